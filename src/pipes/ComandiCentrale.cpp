/*
 * Carries out the plant-room commands on the main graphic database. A point pick either inserts
 * the CENTRALE block or moves the existing plant room. Rotate and delete act at once, while move
 * and resize first drag an XOR-drawn copy in the scratch (APP) database. Every real change goes
 * through Cambia, which writes the record inside one project change and carries the end of any
 * attached pipe from the old connection point to the new one. PreparaCopia must run before the
 * mode-31 and mode-32 handlers, since they work on the copy in idCopia_ and the plant room in
 * idSelezionata_.
 */
#include "pipes/ComandiCentrale.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/NodoTubo.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <cmath>

namespace pipes
{

namespace
{

const QString Blocco = QStringLiteral("CENTRALE");

void ScriviCampo(engine::DrawingEngine& dbc, const char* campo, double valore)
{
    dbc.DbcScriviCampo(QLatin1String(campo), app::TestoNumerico(valore));
}

// Writes the fields of the plant room record; false when it is gone.
bool ScriviCentrale(project::mProgetto& p, const SimboloCentrale& c)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    const bool trovata = graphicdb::CercaEntitaEsatta(dbc, c.id);
    if (trovata) {
        ScriviCampo(dbc, "VX1", c.x);
        ScriviCampo(dbc, "VY1", c.y);
        ScriviCampo(dbc, "VX2", c.sx);
        ScriviCampo(dbc, "VY2", c.sy);
        ScriviCampo(dbc, "RAD", c.rad);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovata;
}

} // namespace

void ComandiCentrale::ScalaDalPunto(double x0, double y0, double rad, double X, double Y,
                                    double& sx, double& sy)
{
    // A quarter or three-quarter turn swaps the axes: from (10, 5) to (13, 9) gives sx 3, sy 4 at
    // rad 0 but sx 4, sy 3 at rad 90. Only exact 90 and 270 swap; every other angle, 180 included,
    // keeps them.
    if (rad == 90 || rad == 270) {
        sx = std::abs(y0 - Y);
        sy = std::abs(x0 - X);
    } else {
        sx = std::abs(x0 - X);
        sy = std::abs(y0 - Y);
    }
}

void ComandiCentrale::Cambia(const SimboloCentrale& vecchio, const SimboloCentrale& nuovo)
{
    // The symbol and the pipes that start at it move as one change.
    project::ModificaProgetto modifica(p_.NomeFileLavoro());
    // A record that is gone returns before Conferma, so the change is not confirmed and no pipe is
    // touched.
    if (!ScriviCentrale(p_, nuovo))
        return;
    // The old and new connection points both come from PuntoAttacco, so the pipe end follows a
    // move, a resize or a turn alike.
    if (EsisteTuboAlNodo(p_, nuovo.id, DBMain)) {
        double vx, vy, nx, ny;
        vecchio.PuntoAttacco(vx, vy);
        nuovo.PuntoAttacco(nx, ny);
        AggiornaTuboAlNodo(p_, nuovo.id, DBMain, vx, vy, nx, ny);
    }
    modifica.Conferma();
}

void ComandiCentrale::Concludi()
{
    graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, false);
    p_.RidisegnaTutto();
}

void ComandiCentrale::PosizionaCentrale()
{
    engine::DrawingEngine& dbc = p_.DBC();
    auto* cv = canvas::Canvas::Di(p_);
    // A pipe run in progress ends first, as its cancel would end it: it
    // must not go on from where the plant room was.
    if (cv)
        cv->InterrompiComando();
    canvas::Prompt::Scrivi(347);
    double x = 0, y = 0;
    int tasto = 0;
    if (cv) {
        // A negative result means the window went away. Without a canvas the engine's own pick is
        // used, with the main database selected only around it.
        tasto = cv->ChiediPunto(x, y);
        if (tasto < 0)
            return; // the window went away
    } else {
        graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
        dbc.DbcChiediPunto(QString(), x, y);
        graphicdb::RilasciaDatabase(dbc);
        tasto = dbc.DbcTastoUscita();
    }
    // Any key code but 13 ends the command with nothing changed.
    if (tasto != 13) {
        canvas::Prompt::Pulisci();
        return;
    }
    if (p_.StatoSnap)
        graphicdb::AgganciaGriglia(x, y, p_.PrimoNodoSnapX, p_.PrimoNodoSnapY, p_.PassoHSnap,
                                   p_.PassoVSnap, p_.Unita);
    SimboloCentrale c;
    // An empty id asks for the plant room already there; finding one turns placing into a move of
    // that symbol.
    if (LeggiCentrale(dbc, p_.NomeDBGraficoMAIN, QString(), c)) {
        SimboloCentrale nuovo = c;
        nuovo.x = app::ValoreNumerico(app::Formatta(x, 3));
        nuovo.y = app::ValoreNumerico(app::Formatta(y, 3));
        Cambia(c, nuovo);
        Concludi();
    } else {
        graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
        // Without the block definition nothing can be inserted. The database is released and the
        // prompt cleared before the throw, which skips the cleanup below.
        if (graphicdb::IdBloccoPerNome(dbc, Blocco).isEmpty()) {
            graphicdb::RilasciaDatabase(dbc);
            canvas::Prompt::Pulisci();
            throw platform::Errore(platform::codici::ChiamataNonValida, app::CaricaTesto(888));
        }
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        dbc.DbcLayerCorrente(QStringLiteral("ANDATARITORNO"));
        // The new symbol goes on layer ANDATARITORNO at the picked point, scaled by Unita on both
        // axes and unturned. The change is confirmed only after the database is released.
        dbc.DbcInserisciBlocco(QString(), Blocco, x, y, p_.Unita, p_.Unita, 0, QString());
        dbc.DbcEvidenzia(dbc.DbcIDCorrente().trimmed(), 256);
        graphicdb::RilasciaDatabase(dbc);
        modifica.Conferma();
    }
    canvas::Prompt::Pulisci();
}

void ComandiCentrale::mnRuotaCentrale_Click(const QString& selezionata)
{
    p_.PopupAperto = false;
    SimboloCentrale c;
    if (selezionata.trimmed().isEmpty() ||
        !LeggiCentrale(p_.DBC(), p_.NomeDBGraficoMAIN, selezionata, c))
        return;
    SimboloCentrale nuovo = c;
    // A turn of 0 is read as 360, so one step gives 270 rather than -90. Each step takes 90 off,
    // and the result passes through Massimo with 0.
    nuovo.rad = graphicdb::Massimo(0.0, (c.rad == 0 ? 360.0 : c.rad) - 90);
    Cambia(c, nuovo);
    Concludi();
}

void ComandiCentrale::PreparaCopia(const QString& selezionata, qint16 modo, int prompt)
{
    p_.PopupAperto = false;
    SimboloCentrale c;
    if (selezionata.trimmed().isEmpty() ||
        !LeggiCentrale(p_.DBC(), p_.NomeDBGraficoMAIN, selezionata, c))
        return;
    // The command in progress ends before the copy is made.
    if (auto* cv = canvas::Canvas::Di(p_)) {
        cv->Avvia(modo, prompt);
    } else {
        p_.ModoComando = modo;
        canvas::Prompt::Scrivi(prompt);
    }
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    dbc.DbcLayerCorrente(QStringLiteral("0"));
    // The copy repeats the plant room's insertion point, scales and turn on layer 0 of the scratch
    // database. It is drawn in XOR, so drawing it again erases it.
    dbc.DbcInserisciBlocco(QString(), Blocco, c.x, c.y, c.sx, c.sy, c.rad, QString());
    idCopia_ = dbc.DbcIDCorrente().trimmed();
    dbc.DbcDisegnaXor(idCopia_, 256);
    graphicdb::RilasciaDatabase(dbc);
    idSelezionata_ = c.id;
    // A resize measures from the insertion point, which ScalaDalPunto later reads back from
    // Curr_X_Click and Curr_Y_Click.
    if (modo == 31) {
        p_.Curr_X_Click = c.x;
        p_.Curr_Y_Click = c.y;
    }
}

void ComandiCentrale::mnSpostaCentrale_Click(const QString& selezionata)
{
    PreparaCopia(selezionata, 32, 311);
}

void ComandiCentrale::mnScalaCentrale_Click(const QString& selezionata)
{
    PreparaCopia(selezionata, 31, 310);
}

void ComandiCentrale::mnCancellaCentrale_Click(const QString& selezionata)
{
    p_.PopupAperto = false;
    SimboloCentrale c;
    if (selezionata.trimmed().isEmpty() ||
        !LeggiCentrale(p_.DBC(), p_.NomeDBGraficoMAIN, selezionata, c))
        return;
    const bool conTubo = EsisteTuboAlNodo(p_, c.id, DBMain);
    if (conTubo &&
        platform::MsgBox(app::CaricaTesto(352) + QLatin1Char('\n') + app::CaricaTesto(86),
                         platform::Pulsanti::SiNo, platform::Icona::Domanda, app::CaricaTesto(70),
                         2) != platform::rSi)
        return;
    // The symbol goes with its pipes or not at all.
    app::ConGestioneErrori(QStringLiteral("Cancella Centrale"), [&] {
        // A failure inside ConGestioneErrori skips Conferma, so neither the pipes nor the symbol
        // are confirmed gone; Concludi runs afterwards either way.
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        if (conTubo)
            CancellaTubiAlNodo(p_, c.id, DBMain);
        engine::DrawingEngine& dbc = p_.DBC();
        graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), c.id);
        dbc.DbcAggiorna();
        graphicdb::RilasciaDatabase(dbc);
        modifica.Conferma();
    });
    Concludi();
}

bool ComandiCentrale::LeggiCopia(double& rad)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    // An empty id is never searched for. The scratch database is opened on both outcomes, so every
    // caller releases it.
    const bool trovata = !idCopia_.isEmpty() && graphicdb::CercaEntitaEsatta(dbc, idCopia_);
    if (trovata)
        rad = graphicdb::CampoNumerico(dbc, "RAD");
    return trovata; // the scratch database stays selected when found
}

void ComandiCentrale::AggiornaCopia(double X, double Y, bool scala)
{
    engine::DrawingEngine& dbc = p_.DBC();
    double rad = 0;
    if (LeggiCopia(rad)) {
        // Erase the XOR copy, rewrite its scales (VX2, VY2) or its insertion point (VX1, VY1),
        // then draw it again at the new place.
        dbc.DbcDisegnaXor(idCopia_, 256);
        if (scala) {
            double sx, sy;
            ScalaDalPunto(p_.Curr_X_Click, p_.Curr_Y_Click, rad, X, Y, sx, sy);
            ScriviCampo(dbc, "VX2", sx);
            ScriviCampo(dbc, "VY2", sy);
        } else {
            ScriviCampo(dbc, "VX1", X);
            ScriviCampo(dbc, "VY1", Y);
        }
        dbc.DbcDisegnaXor(idCopia_, 256);
    }
    graphicdb::RilasciaDatabase(dbc);
}

void ComandiCentrale::ScalaCopiaCentrale(double X, double Y)
{
    AggiornaCopia(X, Y, true);
}

void ComandiCentrale::MuoviCopiaCentrale(double X, double Y)
{
    AggiornaCopia(X, Y, false);
}

void ComandiCentrale::CancellaCopiaCentrale()
{
    engine::DrawingEngine& dbc = p_.DBC();
    double rad = 0;
    if (LeggiCopia(rad)) {
        dbc.DbcDisegnaXor(idCopia_, 256);
        // After it is erased from the screen, the copy's record is deleted. idCopia_ is cleared
        // even when the copy was already gone, so a later LeggiCopia finds nothing.
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), idCopia_);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    idCopia_.clear();
}

void ComandiCentrale::ConcludiCopia(double X, double Y, bool scala)
{
    double rad = 0;
    // The copy's turn is read before CancellaCopiaCentrale deletes it. The release is needed
    // because CancellaCopiaCentrale opens the scratch database again.
    const bool copia = LeggiCopia(rad);
    graphicdb::RilasciaDatabase(p_.DBC());
    CancellaCopiaCentrale();
    p_.ModoComando = 0;
    canvas::Prompt::Pulisci();
    SimboloCentrale c;
    // With no copy, or no plant room under idSelezionata_, the click ends the mode and changes
    // nothing.
    if (!copia || !LeggiCentrale(p_.DBC(), p_.NomeDBGraficoMAIN, idSelezionata_, c))
        return;
    SimboloCentrale nuovo = c;
    if (scala) {
        ScalaDalPunto(p_.Curr_X_Click, p_.Curr_Y_Click, rad, X, Y, nuovo.sx, nuovo.sy);
    } else {
        nuovo.x = X;
        nuovo.y = Y;
    }
    // A failure has put the plant room back as it was; the designer is told.
    app::ConGestioneErrori(scala ? QStringLiteral("Scala Centrale")
                                 : QStringLiteral("Sposta Centrale"),
                           [&] { Cambia(c, nuovo); });
    Concludi();
}

void ComandiCentrale::TerminaScalaCentrale(double X, double Y)
{
    ConcludiCopia(X, Y, true);
}

void ComandiCentrale::TerminaSpostaCentrale(double X, double Y)
{
    ConcludiCopia(X, Y, false);
}

} // namespace pipes
