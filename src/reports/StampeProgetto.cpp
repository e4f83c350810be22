#include "reports/StampeProgetto.h"

#include "db/DataControl.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"
#include "reports/EtichetteModelli.h"

namespace reports
{

QString StampeProgetto::FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR)
{
    const QVariant esecuzione = progetto_.DataDatiGenerali().Rs()["TipoEsecuzione"].Valore();
    return reports::FormattaNomeCalid(NomeCalid, TipoAR, esecuzione);
}

QString StampeProgetto::FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette)
{
    return reports::FormattaNomeUSP(NomeCalid, TipoAlette);
}

void InstallaStampe()
{
    project::InstallaEstensione<project::EstensioneStampe>(
        [](project::mProgetto& progetto) { return std::make_unique<StampeProgetto>(progetto); });
}

} // namespace reports
