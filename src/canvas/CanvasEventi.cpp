// The canvas's right click and pointer feedback.
#include "canvas/Canvas.h"

#include "app/GestioneErrori.h"
#include "app/NumeriLingua.h"
#include "app/modGenerale.h"
#include "canvas/ComandiLocale.h"
#include "canvas/ComandiSottozone.h"
#include "canvas/ComandiVista.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RecordTubi.h"
#include "graphicdb/RicercheNelPunto.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/mProgetto.h"

#include <QFrame>

namespace canvas
{

namespace
{

// Deletes every scratch record under a mark's key, erasing its image first.
void CancellaEntitaTemporanea(engine::DrawingEngine& dbc, const QString& nomeDBApp,
                              const QString& chiave)
{
    // The mark is looked up by its exact key first, so a key with no scratch record does nothing.
    // The database is released at the end whether or not the key was found.
    graphicdb::ApriDatabase(dbc, nomeDBApp);
    if (graphicdb::CercaEntitaEsatta(dbc, chiave)) {
        // The image is drawn in XOR while the record can still be found, because after
        // CancellaRecordId the key no longer leads to it. DbcAggiorna then shows the erased state.
        dbc.DbcDisegnaXor(chiave, 1);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), chiave);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
}

} // namespace

// The order of checks matters. Panning comes first, so a right click during a pan ends only the
// pan. Next comes a registered confirmation, which takes the place of the cancel. Only after both
// does the per-mode cancel run, which empties its own scratch marks.
void Canvas::ClicDestro(double X, double Y)
{
    const qint16 modo = Modo();
    engine::DrawingEngine& dbc = p_.DBC();
    const QString& app = p_.NomeDBGraficoAPP;
    // Runs the `destro` step registered for the mode captured above. A mode with no steps, or with
    // no `destro`, passes silently.
    auto esterno = [this, modo] {
        const auto it = passiEsterni_.constFind(modo);
        if (it != passiEsterni_.constEnd() && it->destro)
            it->destro();
    };
    // Goes idle before the whole redraw, so the emptied scratch drawing leaves no rubber lines on
    // screen.
    auto svuotaERidisegna = [&] {
        graphicdb::SvuotaDisegnoAppoggio(dbc, app);
        Termina();
        p_.RidisegnaTutto();
    };

    // The mode is left untouched: the command that was running before the pan goes on.
    if (p_.PanAttivo) {
        vista_->Termina();
        return;
    }
    // A mode with a `conferma` step acts on its choice here and never reaches its cancel below.
    if (Conferma())
        return;
    switch (modo) {
    // Idle: the context menu of the current page, chosen by what lies under the click.
    case 0:
        PopupDiPagina(X, Y);
        return;
    // Modes run by other subsystems: their own ending, then idle.
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 31:
    case 32:
        esterno();
        Termina();
        return;
    // Unlike the modes above, the whole drawing is redrawn after the subsystem's ending and before
    // going idle.
    case 52:
        esterno();
        p_.RidisegnaTutto();
        Termina();
        return;
    // The outline group's own popup decides what follows; the mode is not changed here.
    case 1:
    case 2:
        locale_->ApriPopup();
        return;
    // The rubber line is emptied, but the mode stays until an item of the polyline menu is chosen.
    case 12:
        graphicdb::SvuotaDisegnoAppoggio(dbc, app);
        ApriPopup(QStringLiteral("mnPopUpPolilinea"));
        return;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: // the polyline before its first point ends like the line
        svuotaERidisegna();
        MostraEtichetteLocale(false);
        return;
    // Only mode 6 has the four scratch marks `a` to `d` to delete. Both modes then go idle with a
    // full redraw.
    case 5:
    case 6:
        if (modo == 6)
            for (const char* k : {"a", "b", "c", "d"})
                graphicdb::CancellaEntita(dbc, app, QLatin1String(k));
        graphicdb::RilasciaDatabase(dbc);
        Termina();
        p_.RidisegnaTutto();
        return;
    // The scratch marks `b` and `e` are deleted one by one, with no full redraw.
    case 22:
    case 23:
    case 25:
    case 26:
    case 28:
    case 29:
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("b"));
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("e"));
        Termina();
        return;
    // The polyline menu opens with the scratch drawing kept, unlike mode 12.
    case 24:
    case 27:
    case 30:
        ApriPopup(QStringLiteral("mnPopUpPolilinea"));
        return;
    case 37:
    case 38:
    case 39:
    case 40:
        svuotaERidisegna();
        return;
    // The scratch marks `fe` and `ff` are deleted, then idle, with no redraw.
    case 41:
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("fe"));
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("ff"));
        Termina();
        return;
    // Same marks as mode 41, plus the subsystem's own ending. Only mode 43 also empties and
    // redraws the scratch drawing.
    case 42:
    case 43:
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("fe"));
        CancellaEntitaTemporanea(dbc, app, QStringLiteral("ff"));
        esterno(); // the picked pipe back to normal display
        if (modo == 43)
            svuotaERidisegna();
        Termina();
        return;
    // Mode 45 empties the scratch drawing and redraws; mode 44 only goes idle.
    case 44:
    case 45:
        if (modo == 45)
            svuotaERidisegna();
        Termina();
        return;
    case 46:
        sottozone_->Destro();
        return;
    // Only on the pipe page does the right click drop the selected strip and end the mode. On any
    // other page it is ignored.
    case 47:
    case 48:
    case 49:
        if (p_.PaginaCorrente == project::Pagina::DisegnoTubi) {
            stato_.IDCalidoranaSelezionata.clear();
            Termina();
        }
        return;
    default:
        return; // the text windows (19, 20, 33 to 36) keep going
    }
}

// Each page clears its selection before its hit test, so a miss leaves the selection empty and no
// menu opens. The zone page is the exception: it writes its finder's result over the previous
// selection.
void Canvas::PopupDiPagina(double X, double Y)
{
    engine::DrawingEngine& dbc = p_.DBC();
    switch (p_.PaginaCorrente) {
    case project::Pagina::DatiCalid: {
        stato_.IDCalidoranaSelezionata.clear();
        graphicdb::TrovaStrisciaNelPunto(dbc, p_.NomeDBGraficoCALID, X, Y,
                                         stato_.IDCalidoranaSelezionata);
        if (stato_.IDCalidoranaSelezionata.isEmpty())
            return;
        // The strip's menu opens only when the strip has at least one row in LunghezzeStriscie.
        // The id is passed trimmed as a bound parameter.
        db::DataControl& lunghezze = p_.dbDatiLunghezze();
        lunghezze.SetRecordSource(
            QStringLiteral("SELECT * FROM LunghezzeStriscie WHERE id_graficoStriscia = ?"),
            {stato_.IDCalidoranaSelezionata.trimmed()});
        lunghezze.Refresh();
        if (lunghezze.Rs().RecordCount() > 0)
            ApriPopup(QStringLiteral("mnPopupCalidorana"));
        return;
    }
    case project::Pagina::DisegnoUSP:
        p_.IDUSPSelezionato.clear();
        graphicdb::TrovaAeroSoffittoNelPunto(dbc, p_.NomeDBGraficoCALID, X, Y, p_.IDUSPSelezionato,
                                             p_.Unita);
        if (!p_.IDUSPSelezionato.isEmpty())
            ApriPopup(QStringLiteral("mnPopupAerotermo"));
        return;
    case project::Pagina::DisegnoTubi: {
        // The pipe finder gets copies of the point, so the plant-room search and the stored click
        // still use X and Y as clicked.
        double x = X, y = Y;
        stato_.IDTuboSelezionato.clear();
        graphicdb::TrovaTuboNelPunto(dbc, p_.NomeDBGraficoMAIN, x, y, p_.Unita,
                                     stato_.IDTuboSelezionato);
        if (!stato_.IDTuboSelezionato.isEmpty()) {
            ApriPopup(QStringLiteral("mnPopupTubazione"));
            return;
        }
        // A plant room is looked for only when no pipe was hit. The click point is kept for the
        // commands of its menu.
        stato_.IDCentraleSelezionata.clear();
        graphicdb::TrovaCentraleNelPunto(dbc, p_.NomeDBGraficoMAIN, X, Y, p_.Unita,
                                         stato_.IDCentraleSelezionata);
        if (!stato_.IDCentraleSelezionata.isEmpty()) {
            p_.Curr_X_Click = X;
            p_.Curr_Y_Click = Y;
            ApriPopup(QStringLiteral("mnPopupCentrale"));
        }
        return;
    }
    case project::Pagina::DisegnoZone: {
        double x = X, y = Y;
        graphicdb::TrovaVestizioneNelPunto(dbc, p_.NomeDBGraficoMAIN, x, y, p_.Unita,
                                           stato_.IDVestizioneSelezionata,
                                           stato_.VestizionePoligono);
        if (!stato_.IDVestizioneSelezionata.isEmpty())
            ApriPopup(QStringLiteral("mnPopupVestizione"));
        return;
    }
    default:
        return;
    }
}

void Canvas::DBC_MouseMove(int, int, double X, double Y)
{
    // The unsnapped point is kept before Aggancia changes X and Y, for panning and for the modes
    // that follow the raw pointer.
    const double xGrezza = X, yGrezza = Y;
    // The cursor in metres on the three drawing pages, as reported; also
    // while a pick waits (pillars, plant room).
    if (p_.Unita != 0) {
        // With Unita 100, X 1234 shows as 12.34. A zero Unita skips the labels rather than
        // dividing by zero. This runs before the suspension check, so the labels follow the
        // pointer during a refusal or a pick.
        const QString x = app::FormattaInLingua(X / p_.Unita, 2),
                      y = app::FormattaInLingua(Y / p_.Unita, 2);
        for (const char* nome : {"lblValX", "lblTuboValX", "lblUSPValX"})
            ScriviEtichetta(nome, x);
        for (const char* nome : {"lblValY1", "lblTuboValY1", "lblUSPValY1"})
            ScriviEtichetta(nome, y);
    }
    if (EventiSospesi())
        return;
    // The cross follows the pointer on the pipe page only, and not while panning.
    if (p_.PaginaCorrente == project::Pagina::DisegnoTubi && !p_.PanAttivo)
        graphicdb::DisegnaCroce(p_.DBC(), p_.NomeDBGraficoAPP, X, Y, p_.StartX, p_.StartY,
                                p_.DimensioneDisegnoH, p_.DimensioneDisegnoV);
    if (p_.PanAttivo && p_.PanInCorso)
        vista_->Trascina(xGrezza, yGrezza);
    // Snapping happens after the pan drag, so the feedback below gets the snapped point.
    Aggancia(X, Y);
    Feedback(X, Y, xGrezza, yGrezza);
}

// Each built-in mode draws its own rubber line or rectangle from the last click (Curr_X_Click,
// Curr_Y_Click) to the pointer. Any other mode falls through to its registered `movimento` step,
// if it has one.
void Canvas::Feedback(double X, double Y, double xGrezza, double yGrezza)
{
    engine::DrawingEngine& dbc = p_.DBC();
    const QString& app = p_.NomeDBGraficoAPP;
    // The length of the held rubber line in whole metres (a length beyond
    // the 16-bit range leaves the label as it was).
    auto lunghezza = [&](const char* etichetta) {
        app::IgnoraErrori([&] {
            // The distance is in drawing units, and the label shows whole metres. For example, 340
            // units with Unita 100 gives 3.4, written as 3.
            const double d = graphicdb::Distanza(p_.Curr_X_Click, p_.Curr_Y_Click, X, Y);
            ScriviEtichetta(etichetta, QString::number(app::CInt(d / p_.Unita)));
        });
    };
    const qint16 modo = Modo();
    switch (modo) {
    case 2:
    case 10:
    case 12:
    case 38:
    case 40:
        graphicdb::ElasticoLinea(dbc, app, p_.Curr_X_Click, p_.Curr_Y_Click, X, Y, p_.StatoORTHO);
        // The controls window is shown only for these modes, and only if it was hidden.
        if (!p_.frmControlli()->isVisible())
            p_.frmControlli()->show();
        lunghezza("lblLato1");
        return;
    case 24:
    case 27:
    case 30:
        graphicdb::ElasticoLinea(dbc, app, p_.Curr_X_Click, p_.Curr_Y_Click, X, Y, p_.StatoORTHO);
        lunghezza("lblTubiLato");
        return;
    case 6:
    case 8:
        graphicdb::ElasticoRettangolo(dbc, app, p_.Curr_X_Click, p_.Curr_Y_Click, X, Y);
        return;
    case 20:
    case 34:
    case 36:
    case 43:
    case 45:
        // These rectangles follow the raw pointer, not the snapped one.
        graphicdb::ElasticoRettangolo(dbc, app, p_.Curr_X_Click, p_.Curr_Y_Click, xGrezza, yGrezza);
        return;
    case 46:
        sottozone_->Feedback(X, Y);
        return;
    default:
        break;
    }
    const auto it = passiEsterni_.constFind(modo);
    if (it == passiEsterni_.constEnd() || !it->movimento)
        return;
    if (it->movimentoAgganciato)
        it->movimento(X, Y);
    else
        it->movimento(xGrezza, yGrezza);
}

} // namespace canvas
