/*
 * Creates, deletes and shows or hides zones. Creation takes two clicks: PrimoVertice snaps the
 * first corner and switches to mode 6, and VerticeOpposto has the project build the zone and then
 * erases the scratch entities. Deletion picks a point, finds the zone with ZonaNelPunto and asks
 * for confirmation. It then removes the rows, the drawing and the zone's strip layer inside one
 * ModificaProgetto. AggiornaPerNumeroZone then sets buttons, stored button states and the delete
 * menu item by whether any zone row is left.
 */
#include "canvas/ComandiZone.h"

#include "app/GestioneErrori.h"
#include "app/Impostazioni.h"
#include "app/NomiIniziali.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DisegnoIlleggibile.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/CancellazioneZona.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/MessageService.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QScopeGuard>
#include <QSet>
#include <optional>

namespace canvas
{

void ComandiZone::mnCreaZona_Click()
{
    // Starts mode 5, whose clicks go to PrimoVertice.
    c_.Avvia(5, 327);
}

void ComandiZone::PrimoVertice(double x, double y)
{
    bool accettato = false;
    std::optional<engine::DisegnoIlleggibile> illeggibile;
    // Errors from the snap are ignored, except the unreadable-drawing exception; it is kept so it
    // can be reported once the ignoring scope has ended.
    app::IgnoraErrori([&] {
        try {
            accettato = c_.Progetto().AgganciaPuntoAlLocale(x, y);
        } catch (const engine::DisegnoIlleggibile& e) {
            illeggibile = e;
        }
    });
    // No building can be read to place the corner in: said as such, not
    // as a corner outside the building.
    if (illeggibile)
        app::RifiutaDisegnoIlleggibile(*illeggibile);
    else if (accettato)
        c_.ImpostaModo(6, 277);
    else
        c_.Rifiuta(997, 327);
}

void ComandiZone::VerticeOpposto(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    // LINGUA divided by 1000 gives the language index, clamped to 0..9. For example 2040 gives 2
    // and anything from 10000 gives 9. The index picks the initial orientation and attachment
    // names.
    const int lingua = qBound(0, app::IMPOSTAZIONI.LINGUA / 1000, 9);
    QString id;
    bool accettato = false;
    int motivo = 0;
    // Rows, polygon, colour and the strips' layer are one change; a
    // failure undoes it and is told there.
    app::ConGestioneErrori(QStringLiteral("Crea zona"), [&] {
        accettato = p.CreaZonaDaPoligono(x, y, id, app::NomiOrientamentoIniziale[lingua],
                                         app::NomiTipoAttaccoIniziale[lingua], &motivo);
    });
    // A refusal with a reason code keeps mode 6 and shows that reason. Without a code the error
    // was already reported by ConGestioneErrori, so the drawing is redrawn and the corner prompt
    // shown again.
    if (!accettato || id.isEmpty()) {
        if (motivo) {
            c_.Rifiuta(motivo, 277);
            return;
        }
        // The failure was told: the corner may be picked again.
        app::IgnoraErrori([&p] { p.RidisegnaTutto(); });
        Prompt::Scrivi(277);
        return;
    }
    // Mode 0 ends the command. The scratch entities "a" to "d" in the APP database are erased
    // before the redraw.
    p.ModoComando = 0;
    for (const char* k : {"a", "b", "c", "d"})
        graphicdb::CancellaEntita(p.DBC(), p.NomeDBGraficoAPP, QLatin1String(k));
    graphicdb::RilasciaDatabase(p.DBC());
    p.RidisegnaTutto();
    p.AggiornaStatoMenu();
    Prompt::Pulisci();
}

QString ComandiZone::ZonaNelPunto(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    const graphicdb::ListaVertici zone =
        graphicdb::LeggiVerticiPoligoni(p.DBC(), p.NomeDBGraficoMAIN);
    // Polygons are read as groups of four vertices, and vertices i and i+2 are taken as opposite
    // corners. The condition i + 3 < size skips an incomplete group at the end. The first group
    // that tests 1 wins.
    for (int i = 0; i + 3 < zone.size(); i += 4)
        if (graphicdb::IngombriSiSovrappongono(x, y, zone[i].X, zone[i].Y, zone[i + 2].X,
                                               zone[i + 2].Y) == 1)
            return zone[i].IDPoligono.trimmed();
    return {};
}

void ComandiZone::mnCancellaZona_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    Prompt::Scrivi(328);
    double x = 0, y = 0;
    // A negative key returns with the prompt untouched. 13 (Enter) accepts the point, and any
    // other key clears the prompt and cancels.
    const int tasto = c_.ChiediPunto(x, y);
    if (tasto < 0)
        return;
    if (tasto != 13) {
        Prompt::Pulisci();
        return;
    }
    if (ZonaNelPunto(x, y).isEmpty()) {
        c_.Rifiuta(278, 0);
        return;
    }
    // Only a Yes deletes; any other answer still redraws and updates the controls below.
    if (platform::MsgBox(app::CaricaTesto(329), platform::Pulsanti::SiNo, platform::Icona::Domanda,
                         QString(), 2) == platform::rSi) {
        // Zone highlighting is off during the deletion. The scope guard restores it however the
        // block exits, including by exception.
        const bool evidenzia = p.EvidenziaZona;
        p.EvidenziaZona = false;
        const auto ripristina = qScopeGuard([&] { p.EvidenziaZona = evidenzia; });
        QString id;
        {
            // Rows, polygon, strips, pipes and door units go as one change.
            project::ModificaProgetto modifica(p.NomeFileLavoro());
            graphicdb::CancellaZona(dbc, p.NomeDBGraficoMAIN, p.NomeDBGraficoCALID,
                                    p.NomeFileLavoro(), x, y, id);
            graphicdb::RilasciaDatabase(dbc);
            // An empty id means no zone was removed, so the strip layer, the numbering and the
            // pipe calculation are left alone.
            if (!id.isEmpty()) {
                CancellaLayerZona(id);
                p.RinumeraZone();
                c_.AzzeraCalcoloTubi();
            }
            modifica.Conferma();
        }
    }
    p.RidisegnaTutto();
    AggiornaPerNumeroZone();
    Prompt::Pulisci();
}

void ComandiZone::CancellaLayerZona(const QString& idGrafico)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoCALID);
    const QString layer = graphicdb::IdLayerPerNome(dbc, idGrafico);
    if (!layer.isEmpty()) {
        graphicdb::CancellaRecordId(dbc, QStringLiteral("L"), layer);
        const QString e = QStringLiteral("E");
        dbc.DbcCerca(e);
        // Walks the E section from its start, deleting each entity on the zone's layer.
        // DbcAggiorna then writes the changes.
        while (graphicdb::InSezione(dbc, e)) {
            if (graphicdb::CampoTesto(dbc, "LAYER") == layer)
                dbc.DbcCancellaRecord();
            dbc.DbcAvanza(1);
        }
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
}

void ComandiZone::AggiornaPerNumeroZone()
{
    project::mProgetto& p = c_.Progetto();
    p.DataDatiZone().Refresh();
    const bool zone = p.DataDatiZone().Rs().RecordCount() > 0;
    // Options buttons 2 to 4, the stored states StatoBtn3, 4 and 8, and the delete-zone menu item
    // all follow whether any zone row exists.
    for (qint16 i = 2; i <= 4; ++i)
        p.sdOptions()->SetBottoneAbilitato(i, zone);
    db::Recordset& rs = p.DataDatiGenerali().Rs();
    rs.Edit();
    rs["StatoBtn3"] = zone;
    rs["StatoBtn4"] = zone;
    rs["StatoBtn8"] = zone;
    rs.Update();
    if (QAction* a = p.azione(QStringLiteral("mnCancellaZona")))
        a->setEnabled(zone);
}

void ComandiZone::mnNascondiZone_Click()
{
    project::mProgetto& p = c_.Progetto();
    p.MostraZone = !p.MostraZone;
    p.azione(QStringLiteral("mnNascondiZone"))->setChecked(p.MostraZone);
    p.RidisegnaTutto();
}

} // namespace canvas
