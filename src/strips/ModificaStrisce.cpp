/*
 * Moves and stretches a drawn strip interactively. The menu commands register the canvas modes and
 * start one. The mode callbacks keep a preview copy of the strip in the scratch database, hiding
 * it with a repeated XOR draw before each change. The final click removes the copy and runs the
 * real edit through SpostaStriscia or RidimensionaStriscia. The steps share idCopia_,
 * orientamento_, the copy's initial centre and length, and the reference point stored in the
 * canvas state.
 */
#include "strips/ModificaStrisce.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/ComandiZone.h"
#include "canvas/Prompt.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/mProgetto.h"
#include "strips/RidimensionaStriscia.h"
#include "strips/SpostaStriscia.h"

#include <QScopeGuard>

namespace strips
{

namespace
{

// The four stretch modes 15 to 18 are used as literals below.
constexpr qint16 ModoSposta = 13, ModoEstremo = 14;

// The strip row and the strip set shown again after a stretch.
void AggiornaDati(project::mProgetto& p, qint32 IDCalid)
{
    // Each data control is refreshed only when it has a record source. The strip set then moves
    // back to the edited row, if it is open.
    db::DataControl& lunghezze = p.dbDatiLunghezze();
    if (!lunghezze.RecordSource().isEmpty())
        lunghezze.Refresh();
    db::DataControl& calid = p.DataDatiCalid();
    if (calid.RecordSource().isEmpty())
        return;
    calid.Refresh();
    if (calid.Aperto())
        calid.Rs().FindFirst(QStringLiteral("ID"), IDCalid);
}

} // namespace

canvas::Canvas* ModificaStrisce::Canvas() const
{
    return canvas::Canvas::Di(p_);
}

void ModificaStrisce::RegistraModi()
{
    canvas::Canvas* c = Canvas();
    if (!c)
        return;
    canvas::PassiModo sposta;
    // Right click drops the copy without an edit, so its coordinates of 0 go unused.
    sposta.clic = [this](double x, double y) { ClicFinale(x, y, false); };
    sposta.movimento = [this](double x, double y) { MuoviCopiaCalidorana(x, y); };
    sposta.destro = [this] { TerminaSpostaCalidorana(0, 0, false); };
    c->RegistraModo(ModoSposta, sposta);

    // An end is judged where the click was made, and the stretch is
    // measured on that same kind of point.
    canvas::PassiModo estremo;
    estremo.clic = [this](double x, double y) { ClicEstremo(x, y); };
    estremo.clicAgganciato = false;
    c->RegistraModo(ModoEstremo, estremo);
    // The four stretch modes share the same steps. Which end moves is read later from
    // p_.ModoComando.
    for (qint16 modo : {15, 16, 17, 18}) {
        canvas::PassiModo stira;
        stira.clic = [this](double x, double y) { ClicFinale(x, y, true); };
        stira.clicAgganciato = false;
        stira.movimento = [this](double x, double y) { RidimensionaCopiaCalidorana(x, y); };
        stira.movimentoAgganciato = false;
        stira.destro = [this] { TerminaRidimensionaCalidorana(0, 0, false); };
        c->RegistraModo(modo, stira);
    }
}

// --- The context menu ----------------------------------------------------------

void ModificaStrisce::mnSpostaCalidorana_Click()
{
    p_.PopupAperto = false;
    canvas::Canvas* c = Canvas();
    if (!c)
        return;
    // The move starts only when the selected strip is the strip of the current row.
    const QString selezionata = c->Stato().IDCalidoranaSelezionata.trimmed();
    if (selezionata.isEmpty())
        return;
    const std::optional<RigaStrisciaDisegnata> riga = RigaStrisciaCorrente(p_);
    if (!riga || riga->idStriscia != selezionata) {
        AvvisoStriscia(TestoStrisciaSenzaRiga());
        return;
    }
    if (!LeggiStriscia(p_, selezionata))
        return;
    RegistraModi();
    // The mode starts before the copy is made. If InserisciCopia finds no strip, the final click
    // finds no copy and ends the mode without an edit.
    c->Avvia(ModoSposta, 312);
    orientamento_ = riga->orientamento;
    InserisciCopia(selezionata);
}

void ModificaStrisce::mnModificaCalidorana_Click()
{
    p_.PopupAperto = false;
    canvas::Canvas* c = Canvas();
    if (!c)
        return;
    RegistraModi();
    c->Avvia(ModoEstremo, 308);
}

// --- The edits -------------------------------------------------------------------

bool ModificaStrisce::SpostaCalidorana(double X, double Y)
{
    canvas::Canvas* c = Canvas();
    if (!c)
        return false;
    const std::optional<RigaStrisciaDisegnata> riga = RigaStrisciaCorrente(p_);
    if (!riga) {
        AvvisoStriscia(TestoStrisciaSenzaRiga());
        return false;
    }
    // The zone under the clicked point goes with the point, and SpostaStriscia decides on it.
    return SpostaStriscia(p_, *riga, c->Zone().ZonaNelPunto(X, Y), X, Y);
}

void ModificaStrisce::ControllaPuntoSuCalidorana(double X, double Y)
{
    canvas::Canvas* c = Canvas();
    const std::optional<RigaStrisciaDisegnata> riga = RigaStrisciaCorrente(p_);
    if (!c || !riga)
        return;
    const std::optional<GeometriaStriscia> g = LeggiStriscia(p_, riga->idStriscia);
    if (!g)
        return;
    // A result of 0 means no end was hit. The point is stored either way as the stretch's
    // reference, but the mode changes only on a hit.
    const qint16 modo = EstremoColpito(*g, riga->orientamento, X, Y, p_.Unita);
    c->Stato().XPuntoIniziale = X;
    c->Stato().YPuntoIniziale = Y;
    if (modo)
        c->ImpostaModo(modo);
}

bool ModificaStrisce::RidimensionaCalidorana(double X, double Y)
{
    canvas::Canvas* c = Canvas();
    if (!c)
        return false;
    const std::optional<RigaStrisciaDisegnata> riga = RigaStrisciaCorrente(p_);
    if (!riga) {
        AvvisoStriscia(TestoStrisciaSenzaRiga());
        return false;
    }
    const canvas::StatoCanvas& s = c->Stato();
    // The current mode tells RidimensionaStriscia which end moves. The data is refreshed only when
    // the drawing changed.
    if (!RidimensionaStriscia(p_, *riga, p_.ModoComando, s.XPuntoIniziale, s.YPuntoIniziale,
                              c->Zone().ZonaNelPunto(X, Y), X, Y))
        return false;
    AggiornaDati(p_, riga->IDCalidorane);
    return true;
}

// --- The steps ---------------------------------------------------------------------

bool ModificaStrisce::InserisciCopia(const QString& idStriscia)
{
    const std::optional<GeometriaStriscia> g = LeggiStriscia(p_, idStriscia);
    if (!g)
        return false;
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcInserisciBlocco(QString(), QStringLiteral("CALIDORANA"), g->x, g->y, g->sx, g->sy,
                           g->rad, QString());
    // The new copy's id is read right after the insertion and kept for every later step.
    idCopia_ = dbc.DbcIDCorrente().trimmed();
    dbc.DbcDisegnaXor(idCopia_, 256);
    graphicdb::RilasciaDatabase(dbc);
    return true;
}

template <class Scrivi> void ModificaStrisce::AggiornaCopia(Scrivi scrivi)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    // When the copy is gone, nothing is drawn or written, but the database is still released.
    if (graphicdb::CercaEntitaEsatta(dbc, idCopia_)) {
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        dbc.DbcDisegnaXor(idCopia_, 256);
        // The writer formats each value with TestoNumerico into the named field of the record
        // found above.
        scrivi([&](const char* campo, double valore) {
            dbc.DbcScriviCampo(QLatin1String(campo), app::TestoNumerico(valore));
        });
        dbc.DbcDisegnaXor(idCopia_, 256);
    }
    graphicdb::RilasciaDatabase(dbc);
}

bool ModificaStrisce::TogliCopia()
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    const bool trovata = graphicdb::CercaEntitaEsatta(dbc, idCopia_);
    if (trovata) {
        dbc.DbcDisegnaXor(idCopia_, 256);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), idCopia_);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    // The id is cleared in every case, so a second call returns false and cannot start a second
    // edit.
    idCopia_.clear();
    return trovata;
}

void ModificaStrisce::MuoviCopiaCalidorana(double X, double Y)
{
    // Across the length only: the copy keeps its place along it.
    AggiornaCopia([&](auto scrivi) {
        // With orientation 1 only the Y follows the pointer, and with 2 only the X. Any other
        // orientation leaves the copy where it is.
        if (orientamento_ == 1)
            scrivi("VY1", Y);
        else if (orientamento_ == 2)
            scrivi("VX1", X);
    });
}

void ModificaStrisce::ClicEstremo(double X, double Y)
{
    ControllaPuntoSuCalidorana(X, Y);
    if (p_.ModoComando == ModoEstremo)
        return; // no end there: the designer may click again
    // A hit has switched the mode to 15 to 18, which the initial centre and length depend on.
    IniziaRidimensionaCalidorana();
    canvas::Prompt::Scrivi(280);
}

void ModificaStrisce::IniziaRidimensionaCalidorana()
{
    p_.PopupAperto = false;
    const std::optional<RigaStrisciaDisegnata> riga = RigaStrisciaCorrente(p_);
    if (!riga)
        return;
    const std::optional<GeometriaStriscia> g = LeggiStriscia(p_, riga->idStriscia);
    if (!g || !InserisciCopia(riga->idStriscia))
        return;
    orientamento_ = riga->orientamento;
    // Modes 15 and 16 measure along X (x, sx), and 17 and 18 along Y (y, sy). The fields written
    // later follow orientamento_ instead.
    const bool lungoX = p_.ModoComando == 15 || p_.ModoComando == 16;
    centroIniziale_ = lungoX ? g->x : g->y;
    lunghezzaIniziale_ = lungoX ? g->sx : g->sy;
}

void ModificaStrisce::RidimensionaCopiaCalidorana(double X, double Y)
{
    canvas::Canvas* c = Canvas();
    if (!c)
        return;
    // VariazioneLunghezza gives the change d and a sign s, and the centre moves by s·d/2. For
    // example, centre 500, length 1000, d = 200 and s = 1 give centre 600 and length 1200: the
    // ends go from 0–1000 to 0–1200.
    int s = 0;
    const double d = VariazioneLunghezza(p_.ModoComando, c->Stato().XPuntoIniziale,
                                         c->Stato().YPuntoIniziale, X, Y, p_.Unita, s);
    AggiornaCopia([&](auto scrivi) {
        if (orientamento_ == 1) {
            scrivi("VX1", centroIniziale_ + s * d / 2);
            scrivi("VX2", lunghezzaIniziale_ + d);
        } else if (orientamento_ == 2) {
            scrivi("VY1", centroIniziale_ + s * d / 2);
            scrivi("VY2", lunghezzaIniziale_ + d);
        }
    });
}

bool ModificaStrisce::TerminaSpostaCalidorana(double X, double Y, bool conferma)
{
    // Without a copy or without confirmation, no edit runs and the result is true.
    if (TogliCopia() && conferma)
        return SpostaCalidorana(X, Y);
    return true;
}

bool ModificaStrisce::TerminaRidimensionaCalidorana(double X, double Y, bool conferma)
{
    if (TogliCopia() && conferma)
        return RidimensionaCalidorana(X, Y);
    return true;
}

void ModificaStrisce::ClicFinale(double X, double Y, bool stiramento)
{
    // The guard runs on every exit, returns and exceptions alike. It redraws, ignoring its errors,
    // and always ends the mode. ridisegna starts true, so a missing copy or a failed edit still
    // redraws.
    bool ridisegna = true;
    const auto fine = qScopeGuard([&] {
        if (ridisegna)
            app::IgnoraErrori([this] { p_.RidisegnaTutto(); });
        if (canvas::Canvas* c = Canvas())
            c->Termina();
    });
    if (!TogliCopia())
        return;
    // Retry runs the edit again: a failed one has put everything back.
    bool cambiato = false;
    const bool riuscito =
        stiramento ? app::ConGestioneErrori(QStringLiteral("Ridimensiona Calidorana"),
                                            [&] { cambiato = RidimensionaCalidorana(X, Y); })
                   : app::ConGestioneErrori(QStringLiteral("Sposta Calidorana"),
                                            [&] { cambiato = SpostaCalidorana(X, Y); });
    // Only after a successful run does the redraw depend on whether the drawing changed.
    if (riuscito)
        ridisegna = cambiato;
}

} // namespace strips
