/*
 * Opens the zone detail dialog on a given zone of the project's zone data control. The dialog is
 * shown modally, or passed to a test hook when one is installed. Afterwards the zone rows are
 * refreshed and the current row is put back. The hook is a single process-wide function, shared by
 * every call.
 */
#include "sizing/DettaglioZona.h"

#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "platform/Errore.h"
#include "sizing/mDatiZona.h"

namespace sizing
{
namespace
{

// A function-local static holds the test hook. It stays empty, which means exec, until
// ImpostaEsecuzioneDettaglioZona sets it.
std::function<void(mDatiZona&)>& esecuzione()
{
    static std::function<void(mDatiZona&)> e;
    return e;
}

} // namespace

void ImpostaEsecuzioneDettaglioZona(std::function<void(mDatiZona&)> e)
{
    esecuzione() = std::move(e);
}

double MostraDatiZona(const ProgettoZone& progetto, qint32 IDZona, double FabbisognoTotale)
{
    db::DataControl& zone = *progetto.dataDatiZone;
    // The dialog works on the window's current zone row.
    if (zone.RigaCorrente() < 0 || zone.Rs()[QStringLiteral("ID")].Lungo() != IDZona) {
        zone.Rs().FindFirst(QStringLiteral("ID"), IDZona);
        if (zone.Rs().NoMatch())
            throw platform::Errore(platform::codici::ChiamataNonValida,
                                   app::CaricaTesto(883).arg(IDZona));
    }
    mDatiZona dialogo(progetto.finestra);
    dialogo.SetDataZone(&zone);
    dialogo.SetNomeProgetto(progetto.nomeFileLavoro);
    dialogo.SetFabbisognoTotale(FabbisognoTotale);
    dialogo.SetIDZona(IDZona);
    if (esecuzione())
        esecuzione()(dialogo);
    else
        dialogo.exec();

    // The row index is read before Refresh. It is restored only when it still lies within the
    // refreshed record count.
    const int riga = zone.RigaCorrente();
    zone.Refresh();
    if (riga >= 0 && riga < zone.Rs().RecordCount())
        zone.ImpostaRigaCorrente(riga);
    return dialogo.FabbisognoLocale();
}

} // namespace sizing
