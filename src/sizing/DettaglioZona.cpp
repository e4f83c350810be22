#include "sizing/DettaglioZona.h"

#include "db/DataControl.h"
#include "db/Recordset.h"
#include "sizing/mDatiZona.h"

namespace sizing
{
namespace
{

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

void MostraDettaglioZona(const ProgettoZone& progetto)
{
    db::DataControl& zone = *progetto.dataDatiZone;
    db::DataControl& generali = *progetto.dataDatiGenerali;
    if (!zone.Aperto() || zone.Rs().RecordCount() < 1)
        return;
    mDatiZona dialogo(progetto.finestra);
    dialogo.SetDataZone(&zone);
    dialogo.SetNomeProgetto(progetto.nomeFileLavoro);
    const QVariant totale = generali.Rs()[QStringLiteral("FabbisognoTotaleEdificio")].Valore();
    dialogo.SetFabbisognoTotale(totale.isNull() ? 0.0 : totale.toDouble());
    if (zone.Rs().RecordCount() == 1 || zone.RigaCorrente() < 0)
        zone.Rs().MoveFirst();
    dialogo.SetIDZona(qint32(zone.Rs()[QStringLiteral("ID")].Lungo()));
    if (esecuzione())
        esecuzione()(dialogo);
    else
        dialogo.exec();

    db::Recordset& g = generali.Rs();
    g.Edit();
    g[QStringLiteral("FabbisognoTotaleEdificio")] = dialogo.FabbisognoLocale();
    g.Update();
    // The dialog wrote other zones through connections of its own.
    const int riga = zone.RigaCorrente();
    zone.Refresh();
    if (riga >= 0 && riga < zone.Rs().RecordCount())
        zone.ImpostaRigaCorrente(riga);
}

} // namespace sizing
