/*
 * Draws the LOCALE outline on the main drawing. The menu command starts mode 1; the first click
 * records the start point and moves to mode 2. Each further point turns the rubber-band entity "a"
 * of the APP database into a side on LOCALE, and all sides share one entity id. Closing reads the
 * sides back, needs at least three distinct corners, and replaces the sides with the closed
 * outline while setting LocaleDisegnato, all in one project change. Cancelling deletes the sides
 * and empties the scratch drawing. Hiding toggles a display flag. Deleting removes the building's
 * rows and rebuilds both drawings, restoring the in-memory drawing data if it fails.
 */
#include "canvas/ComandiLocale.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "canvas/RigheEdificio.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/MessageService.h"
#include "project/DisegnoCalidorane.h"
#include "project/DisegnoPrincipale.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QAction>
#include <QPointF>
#include <QScopeGuard>
#include <QSet>

namespace canvas
{

namespace
{

// Corners of the polygon the closing rule builds from the vertex list
// (first corner ... end of the last side), without the rubber band's
// choice between two corners, which adds one distinct corner either way.
int AngoliDistinti(const graphicdb::ListaVertici& v)
{
    // An end point closer than half a drawing unit to the first corner along an axis counts as
    // lying on that corner's line.
    constexpr double tolleranza = 0.5;
    // An empty list gives 0 and one point gives 1, both below the three the caller needs.
    if (v.size() < 2)
        return int(v.size());
    QList<QPointF> punti;
    // Every entry but the last is the start of a side; the last entry is the end of the final
    // side.
    for (int i = 0; i + 1 < v.size(); ++i)
        punti << QPointF(v[i].X, v[i].Y);
    const QPointF f = punti.first(), l(v.last().X, v.last().Y);
    const bool dx = std::abs(l.x() - f.x()) >= tolleranza;
    const bool dy = std::abs(l.y() - f.y()) >= tolleranza;
    // For example, the entries (0,0), (10,0) and end (10,5) differ on both axes, so (10,5) and
    // (10,0) are added; after duplicates are dropped, three corners remain.
    if (dx && dy)
        punti << l << QPointF(l.x(), f.y());
    else if (!dx)
        punti << QPointF(f.x(), l.y());
    else
        punti << QPointF(l.x(), f.y());
    QList<QPointF> distinti;
    // Points less than 1e-9 apart in Manhattan distance count once, so a side that ends on an
    // earlier corner adds nothing.
    for (const QPointF& p : punti)
        if (std::none_of(distinti.begin(), distinti.end(),
                         [&](const QPointF& q) { return (p - q).manhattanLength() < 1e-9; }))
            distinti << p;
    return int(distinti.size());
}

} // namespace

void ComandiLocale::mnDisegnaLocale_Click()
{
    project::mProgetto& p = c_.Progetto();
    StatoCanvas& s = c_.Stato();
    c_.Avvia(1, 315);
    // The id is cleared so the first side becomes a new entity, whose id the later sides then
    // share.
    s.IDEntitaCorrente.clear();
    graphicdb::ApriDatabase(p.DBC(), p.NomeDBGraficoMAIN);
    p.DBC().DbcLayerCorrente(QStringLiteral("LOCALE"));
    graphicdb::RilasciaDatabase(p.DBC());
    // NumeroPunti counts the clicks; the popup offers closing only when there are more than two.
    s.NumeroPunti = 0;
    c_.MostraEtichetteLocale(true);
}

void ComandiLocale::PrimoVertice(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    StatoCanvas& s = c_.Stato();
    p.Curr_X_Click = x;
    p.Curr_Y_Click = y;
    s.XPuntoIniziale = x;
    s.YPuntoIniziale = y;
    c_.ImpostaModo(2, 274);
    ++s.NumeroPunti;
}

void ComandiLocale::VerticeSuccessivo()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    StatoCanvas& s = c_.Stato();
    Prompt::Scrivi(274);
    ++s.NumeroPunti;
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    // Without the rubber-band entity, the click still counts as a point but no side is drawn.
    if (!graphicdb::CercaEntitaEsatta(dbc, QStringLiteral("a"))) {
        graphicdb::RilasciaDatabase(dbc);
        return;
    }
    const double x1 = graphicdb::CampoNumerico(dbc, "VX1"),
                 y1 = graphicdb::CampoNumerico(dbc, "VY1");
    const double x2 = graphicdb::CampoNumerico(dbc, "VX2"),
                 y2 = graphicdb::CampoNumerico(dbc, "VY2");
    // The rubber band is removed from APP after its two ends have been read, and before the side
    // is written into MAIN.
    dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente(QStringLiteral("LOCALE"));
    // The first side passes an empty id and so creates the entity; later sides pass the id read
    // back just below.
    dbc.DbcAggiungiLinea(s.IDEntitaCorrente, x1, y1, x2, y2);
    s.IDEntitaCorrente = dbc.DbcIDCorrente().trimmed();
    dbc.DbcEvidenzia(s.IDEntitaCorrente, 256);
    // The side's end becomes the current click point, ready for the next side.
    p.Curr_X_Click = x2;
    p.Curr_Y_Click = y2;
    graphicdb::RilasciaDatabase(dbc);
}

void ComandiLocale::ApriPopup()
{
    project::mProgetto& p = c_.Progetto();
    if (QAction* chiudi = p.azione(QStringLiteral("mnChiudiLocale")))
        chiudi->setVisible(c_.Stato().NumeroPunti > 2);
    c_.ApriPopup(QStringLiteral("mnPopUpLocale"));
}

void ComandiLocale::mnChiudiLocale_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    StatoCanvas& s = c_.Stato();
    p.PopupAperto = false;
    // Outside mode 2, only the popup flag is reset.
    if (c_.Modo() != 2)
        return;

    // The sides in drawing order: the start of each, then the end of the last.
    graphicdb::ListaVertici vertici;
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    double xFine = 0, yFine = 0;
    // The sides are read as consecutive records of section E while the ID matches, stopping at the
    // first other ID or at the end of the section.
    if (graphicdb::CercaEntitaEsatta(dbc, s.IDEntitaCorrente)) {
        while (graphicdb::InSezione(dbc, QStringLiteral("E")) &&
               graphicdb::CampoTesto(dbc, "ID") == s.IDEntitaCorrente) {
            vertici.append({s.IDEntitaCorrente, graphicdb::CampoNumerico(dbc, "VX1"),
                            graphicdb::CampoNumerico(dbc, "VY1"), QString()});
            xFine = graphicdb::CampoNumerico(dbc, "VX2");
            yFine = graphicdb::CampoNumerico(dbc, "VY2");
            dbc.DbcAvanza(1);
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    // The final side's end completes the list. If no side was found, the list stays empty and
    // counts zero corners.
    if (!vertici.isEmpty())
        vertici.append({s.IDEntitaCorrente, xFine, yFine, QString()});
    // With fewer than three distinct corners the outline cannot close, so the whole drawing is
    // cancelled instead.
    if (AngoliDistinti(vertici) < 3) {
        mnAnnullaInsLocale_Click();
        return;
    }

    // The outline and the project's note that it is drawn are one change;
    // a failure leaves the sides drawn so far and the command going.
    const bool chiuso = app::ConGestioneErrori(QStringLiteral("Chiudi Locale"), [&] {
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        // The open sides are deleted before ChiudiLocale writes the closed outline from the vertex
        // list.
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), s.IDEntitaCorrente);
        dbc.DbcAggiorna();
        graphicdb::ChiudiLocale(dbc, p.NomeDBGraficoMAIN, p.NomeDBGraficoAPP, vertici);
        graphicdb::RilasciaDatabase(dbc);
        modifica.Db().Execute(QStringLiteral("UPDATE DatiGenerali SET LocaleDisegnato = 1"));
        modifica.Conferma();
    });
    // After a failure the mode stays 2, so the user can carry on drawing or cancel; the drawing is
    // only redrawn.
    if (!chiuso) {
        p.RidisegnaTutto();
        return;
    }
    p.DataDatiGenerali().Refresh();
    c_.MostraEtichetteLocale(false);
    p.ModoComando = 0;
    s.XPuntoIniziale = s.YPuntoIniziale = 0;
    p.AggiornaStatoMenu();
    Prompt::Pulisci();
    p.RidisegnaTutto();
}

void ComandiLocale::mnAnnullaInsLocale_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    StatoCanvas& s = c_.Stato();
    p.PopupAperto = false;
    // The scratch drawing is always emptied; the sides are deleted only when an entity id has been
    // set.
    graphicdb::SvuotaDisegnoAppoggio(dbc, p.NomeDBGraficoAPP);
    if (!s.IDEntitaCorrente.isEmpty()) {
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), s.IDEntitaCorrente);
        dbc.DbcAggiorna();
        graphicdb::RilasciaDatabase(dbc);
    }
    c_.MostraEtichetteLocale(false);
    p.ModoComando = 0;
    // An outline closed before this drawing began stays the project's.
    ScriviLocaleDisegnato(LocaleEsistente());
    p.AggiornaStatoMenu();
    Prompt::Pulisci();
    p.RidisegnaTutto();
}

void ComandiLocale::mnNascondiLocale_Click()
{
    project::mProgetto& p = c_.Progetto();
    p.MostraLocale = !p.MostraLocale;
    // The menu's check mark follows the flag.
    p.azione(QStringLiteral("mnNascondiLocale"))->setChecked(p.MostraLocale);
    p.RidisegnaTutto();
}

bool ComandiLocale::LocaleEsistente()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    const QString layer = graphicdb::IdLayerPerNome(dbc, QStringLiteral("LOCALE"));
    bool trovato = false;
    const QString e = QStringLiteral("E");
    // An empty layer id ends the loop at once and gives false; otherwise the scan stops at the
    // first entity on the layer.
    for (dbc.DbcCerca(e); !layer.isEmpty() && !trovato && graphicdb::InSezione(dbc, e);
         dbc.DbcAvanza(1))
        trovato = graphicdb::CampoTesto(dbc, "LAYER") == layer;
    graphicdb::RilasciaDatabase(dbc);
    return trovato;
}

void ComandiLocale::ScriviLocaleDisegnato(bool disegnato)
{
    db::Recordset& rs = c_.Progetto().DataDatiGenerali().Rs();
    rs.Edit();
    rs["LocaleDisegnato"] = disegnato;
    rs.Update();
}

void ComandiLocale::mnCancellaLocale_Click()
{
    project::mProgetto& p = c_.Progetto();
    const QString domanda = app::CaricaTesto(316) + QLatin1Char('\r') + app::CaricaTesto(304);
    if (platform::MsgBox(domanda, platform::Pulsanti::SiNo, platform::Icona::Domanda, QString(),
                         2) != platform::rSi)
        return;
    // Zone highlighting is off during the deletion; the scope guard restores it on both return and
    // throw.
    const bool evidenzia = p.EvidenziaZona;
    p.EvidenziaZona = false;
    const auto ripristina = qScopeGuard([&] { p.EvidenziaZona = evidenzia; });
    // Only the DatiDisegno part of the project is copied, and the catch assigns back through that
    // base, so only those fields are restored.
    const project::DatiDisegno prima = p;
    try {
        // Every row that hangs on the building and both drawings made anew:
        // one change. The general data read again inside it, so that the
        // drawings' ids are written into it too.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        CancellaRigheEdificio(p);
        p.DataDatiGenerali().Refresh();
        p.IDLineaBordo.clear();
        p.AreaDimensionata = false;
        RifaiDisegni(p, [&p] {
            project::InizializzaDBGrafico(p.DBC(), p, p.DataDatiGenerali(), false);
            project::InizializzaDBGraficoCalid(p.DBC(), p, p.DataDatiGenerali());
        });
        modifica.Conferma();
    } catch (...) {
        static_cast<project::DatiDisegno&>(p) = prima;
        // Errors from the refresh are ignored, so the exception rethrown is the original one.
        app::IgnoraErrori([&p] { p.DataDatiGenerali().Refresh(); });
        throw;
    }
    // The follow-up steps run only after the change has been confirmed and closed.
    DopoEdificioCancellato(p);
    p.RidisegnaTutto();
    c_.AzzeraCalcoloTubi();
}

} // namespace canvas
