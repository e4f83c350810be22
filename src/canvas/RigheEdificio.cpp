#include "canvas/RigheEdificio.h"

#include "db/Database.h"
#include "project/mProgetto.h"

namespace canvas
{

void CancellaRigheEdificio(project::mProgetto& p)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    db::Transaction tx(dbLavoro);
    for (const char* tabella :
         {"DatiTubi", "DatiTubiCalcolo", "DatiAnalisiReti", "DatiIDGraficiTubi", "DatiUSP",
          "DatiSottozone", "LunghezzeStriscie", "DatiCalidorane", "ZoneCalcSemplificato",
          "DatiZone"})
        dbLavoro.Execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabella));
    dbLavoro.Execute(QStringLiteral("UPDATE DatiGenerali SET StatoBtn3 = 0, StatoBtn4 = 0, "
                                    "StatoBtn8 = 0, LocaleDisegnato = 0"));
    tx.Commit();
}

} // namespace canvas
