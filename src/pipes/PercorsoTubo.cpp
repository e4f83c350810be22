/*
 * Drives one pipe run from its start to its storage. IniziaTubo resets the shared StatoTubo and
 * sets the start-node mode. ClicNodo accepts a node through AccettazioneNodi, marks it with a
 * scratch cross and raises ModoComando by one, so 22 goes to 23 and then 24 (25 and 28 step the
 * same way). ClicIntermedio turns the rubber band into a scratch leg. "End input" in mode 24, 27
 * or 30 joins the scratch legs and the closing legs, Memorizza stores them with the pipe rows in
 * one project change, and Termina then clears every scratch mark.
 */
#include "pipes/PercorsoTubo.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RecordTubi.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/SegniTubo.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <cmath>

namespace pipes
{

namespace
{

const QString Elastico = QStringLiteral("a");

// True when the points differ by at most 0.001 × unita on each axis; with unita 1, (0, 0) and
// (0.0005, 0.001) count as one point, so no zero-length leg is drawn.
bool Nullo(double x1, double y1, double x2, double y2, double unita)
{
    const double tol = 0.001 * unita;
    return std::abs(x1 - x2) <= tol && std::abs(y1 - y2) <= tol;
}

// Deletes every record of an entity of the selected-by-name database.
void CancellaRecordDi(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id)
{
    if (id.trimmed().isEmpty())
        return;
    graphicdb::ApriDatabase(dbc, nomeDB);
    if (graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), id) > 0)
        dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
}

} // namespace

// With ortho and verticale, from (0, 0) to (10, 5) the legs are (0,0)-(0,5) then (0,5)-(10,5);
// without verticale they are (0,0)-(10,0) then (10,0)-(10,5). Points equal within the tolerance
// give an empty list.
QList<QLineF> TrattiDiChiusura(double x0, double y0, double xF, double yF, bool ortho,
                               bool verticale, double unita)
{
    QList<QLineF> tratti;
    auto aggiungi = [&](double x1, double y1, double x2, double y2) {
        if (!Nullo(x1, y1, x2, y2, unita))
            tratti.append(QLineF(x1, y1, x2, y2));
    };
    if (!ortho || x0 == xF || y0 == yF) {
        // With ortho and one coordinate shared this leg runs along the other.
        aggiungi(x0, y0, xF, yF);
    } else if (verticale) {
        aggiungi(x0, y0, x0, yF);
        aggiungi(x0, yF, xF, yF);
    } else {
        aggiungi(x0, y0, xF, y0);
        aggiungi(xF, y0, xF, yF);
    }
    return tratti;
}

// With a canvas, the mode and prompt 348 go to Avvia; without one, an unfinished run is ended with
// a redraw here. In both cases s_ is reset last, so no node or click of the earlier run survives.
void PercorsoTubo::IniziaTubo(qint16 modo)
{
    // The command in progress ends first, an unfinished run included.
    if (auto* c = canvas::Canvas::Di(p_)) {
        c->Avvia(modo, 348);
    } else {
        if (ModoTubo(p_.ModoComando))
            Termina(true);
        p_.ModoComando = modo;
        canvas::Prompt::Scrivi(348);
    }
    s_ = StatoTubo{};
}

void PercorsoTubo::Interrompi()
{
    Termina(false);
    s_ = StatoTubo{};
}

bool PercorsoTubo::ClicNodo(double X, double Y)
{
    const qint16 modo = p_.ModoComando;
    const bool inizio = modo == 22 || modo == 25 || modo == 28;
    // A failing look-up is reported and refuses the point (Retry looks
    // again: nothing has changed yet).
    bool accettato = false;
    app::ConGestioneErrori(
        QStringLiteral("AcquisisciNodoTubo"),
        [&] {
            // AcquisisciNodoTubo may move the point through its references; the moved point
            // replaces X, Y only when the node is accepted.
            double x = X, y = Y;
            accettato = nodi_.AcquisisciNodoTubo(modo, x, y);
            if (accettato)
                X = x, Y = y;
        },
        app::AbortPassaAlChiamante);
    if (!accettato) {
        if (auto* c = canvas::Canvas::Di(p_)) {
            // The reason is nodi_.Motivo(), or 278 when that gives 0. The prompt asks again for
            // the same node (282 start, 281 end), and mode and state stay as they were, so the
            // next click retries.
            c->Rifiuta(nodi_.Motivo() ? nodi_.Motivo() : 278, inizio ? 282 : 281);
        } else {
            platform::Beep();
            canvas::Prompt::Scrivi(inizio ? 282 : 281);
        }
        return false;
    }
    if (inizio) {
        s_.XInizio = X;
        s_.YInizio = Y;
        p_.Curr_X_Click = X;
        p_.Curr_Y_Click = Y;
    } else {
        s_.XFine = X;
        s_.YFine = Y;
    }
    canvas::Prompt::Scrivi(inizio ? 281 : 283);
    // With 22, 23 becomes the end-node state and 24 the corner state, which is where the popup
    // stores the run.
    p_.ModoComando = qint16(modo + 1);
    ++s_.NumeroClick;
    DisegnaSegnoNodo(p_, inizio ? QStringLiteral("b") : QStringLiteral("e"), X, Y);
    return true;
}

void PercorsoTubo::ClicIntermedio()
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    if (graphicdb::CercaEntitaEsatta(dbc, Elastico)) {
        const double x1 = graphicdb::CampoNumerico(dbc, "VX1");
        const double y1 = graphicdb::CampoNumerico(dbc, "VY1");
        const double x2 = graphicdb::CampoNumerico(dbc, "VX2");
        const double y2 = graphicdb::CampoNumerico(dbc, "VY2");
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), Elastico);
        dbc.DbcAggiorna();
        graphicdb::RilasciaDatabase(dbc);
        // A band within the tolerance is dropped. Otherwise its end becomes the current click
        // point, where the next leg and the closing legs start.
        if (!Nullo(x1, y1, x2, y2, p_.Unita)) {
            AggiungiTrattoTemporaneo(p_, x1, y1, x2, y2);
            s_.IDPolilineaCorrente = ChiaveTratti;
            p_.Curr_X_Click = x2;
            p_.Curr_Y_Click = y2;
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    ++s_.NumeroClick;
}

PercorsoTubo::LayerTubo PercorsoTubo::ImpostaLayerTubo() const
{
    // The start node's code wins: a run starting on code 2 in mode 24 gets ABBINATI with kind 3,
    // not ANDATARITORNO with 1. Any other mode gives an empty layer and kind 0.
    switch (s_.NodiTubo[0].TipoNodo) {
    case TipoNodo::Abbinato:
        return {QStringLiteral("ABBINATI"), 3};
    case TipoNodo::DSerieAndata:
        return {QStringLiteral("ANDATA_DSERIE"), 5};
    case TipoNodo::DSerieRitorno:
        return {QStringLiteral("RITORNO_DSERIE"), 6};
    case TipoNodo::BSerie:
        return {QStringLiteral("B_DSERIE"), 7};
    default:
        break;
    }
    switch (p_.ModoComando) {
    case 24:
        return {QStringLiteral("ANDATARITORNO"), 1};
    case 27:
        return {QStringLiteral("ANDATA"), 2};
    case 30:
        return {QStringLiteral("RITORNO"), 3};
    default:
        return {};
    }
}

bool PercorsoTubo::UltimoElasticoVerticale()
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    // The band counts as vertical only when its two x values are exactly equal; with no band the
    // result is false.
    const bool verticale =
        graphicdb::CercaEntitaEsatta(dbc, Elastico) &&
        graphicdb::CampoNumerico(dbc, "VX1") == graphicdb::CampoNumerico(dbc, "VX2");
    graphicdb::RilasciaDatabase(dbc);
    return verticale;
}

QString PercorsoTubo::DividiTubo(db::Database& dbLavoro, const NodoTubo& nodo,
                                 graphicdb::DivisioneTubo& divisione)
{
    QString trovato, nuovo;
    double x = nodo.X, y = nodo.Y;
    graphicdb::SpezzaTubo(p_.DBC(), p_.NomeDBGraficoMAIN, p_.Unita, nodo.Layer, dbLavoro, x, y,
                          trovato, nuovo, divisione);
    // An empty `trovato` throws, so the change is never confirmed; otherwise the node takes
    // `nuovo` when SpezzaTubo filled it, and `trovato` when it did not.
    if (trovato.isEmpty())
        throw platform::Errore(platform::codici::ChiamataNonValida, app::CaricaTesto(889));
    return nuovo.isEmpty() ? trovato : nuovo;
}

void PercorsoTubo::Memorizza(bool verticale)
{
    QList<QLineF> tratti;
    for (const Tratto& t : TrattiTemporanei(p_))
        tratti.append(QLineF(t.x1, t.y1, t.x2, t.y2));
    tratti += TrattiDiChiusura(p_.Curr_X_Click, p_.Curr_Y_Click, s_.XFine, s_.YFine, p_.StatoORTHO,
                               verticale, p_.Unita);
    if (tratti.isEmpty() || s_.NumeroNodiTubo < 2)
        return;
    const LayerTubo layer = ImpostaLayerTubo();
    // These are copies, so the ids set by the division reach s_ only after the change is
    // confirmed; a throw leaves s_ as it was.
    NodoTubo inizio = s_.NodiTubo[0], fine = s_.NodiTubo[1];

    // The pipes under the nodes are divided now that the run is stored, in
    // the run's own change: all of it is stored or none, rows and lines.
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::DivisioneTubo divisioni[2];
    QString id;
    {
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        if (SuTubo(inizio.TipoNodo))
            inizio.IdGrafico = DividiTubo(dbLavoro, inizio, divisioni[0]);
        if (SuTubo(fine.TipoNodo))
            fine.IdGrafico = DividiTubo(dbLavoro, fine, divisioni[1]);
        graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
        if (!layer.layer.isEmpty())
            dbc.DbcLayerCorrente(layer.layer);
        // The first leg is added with an empty id and gets a new one, read back trimmed. Every
        // later leg goes under that id, so the whole run is one entity, and the rows then name it.
        for (const QLineF& l : tratti) {
            dbc.DbcAggiungiLinea(id, l.x1(), l.y1(), l.x2(), l.y2());
            if (id.isEmpty())
                id = dbc.DbcIDCorrente().trimmed();
        }
        graphicdb::RilasciaDatabase(dbc);
        ScriviRigheTubo(p_, dbLavoro, id, layer.tipologia, inizio, fine);
        project::SvuotaCalcoloRete(p_, dbLavoro);
        modifica.Conferma();
    }
    s_.NodiTubo = {inizio, fine};
    s_.IDPolilineaCorrente = id;
    project::AzzeraCalcoloRete(p_);
}

void PercorsoTubo::Termina(bool ridisegna)
{
    // The run ends first: a failure clearing its marks is told, but never
    // leaves a stored run open to be stored again.
    p_.ModoComando = 0;
    canvas::Prompt::Pulisci();
    engine::DrawingEngine& dbc = p_.DBC();
    CancellaEntitaTemporanea(p_, ChiaveTratti);
    CancellaEntitaTemporanea(p_, QStringLiteral("b"));
    CancellaEntitaTemporanea(p_, QStringLiteral("e"));
    CancellaEntitaTemporanea(p_, Elastico);
    graphicdb::CancellaCroce(dbc, p_.NomeDBGraficoAPP, true);
    if (ridisegna)
        p_.RidisegnaTutto();
}

void PercorsoTubo::mnTerminaIns_Click()
{
    p_.PopupAperto = false;
    const qint16 modo = p_.ModoComando;
    if (modo == 24 || modo == 27 || modo == 30) {
        // Verticality must be read before the next line deletes the rubber band; after that the
        // result would always be false.
        const bool verticale = p_.StatoORTHO && UltimoElasticoVerticale();
        CancellaEntitaTemporanea(p_, Elastico);
        // A failure still clears the scratch marks and redraws before the error passes on.
        try {
            Memorizza(verticale);
        } catch (...) {
            Termina(true);
            throw;
        }
        Termina(true);
        return;
    }
    // Any other chain (the annotation polyline) keeps its sides.
    CancellaEntitaTemporanea(p_, Elastico);
    // Once the canvas's current entity id is forgotten, a later Cancel can no longer delete these
    // sides.
    if (auto* c = canvas::Canvas::Di(p_))
        c->Stato().IDEntitaCorrente.clear();
    p_.ModoComando = 0;
    canvas::Prompt::Pulisci();
    graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, true);
    p_.RidisegnaTutto();
}

void PercorsoTubo::mnAnnullaIns_Click()
{
    p_.PopupAperto = false;
    if (ModoTubo(p_.ModoComando)) {
        Termina(true);
        return;
    }
    // Any other chain: its sides go.
    CancellaEntitaTemporanea(p_, Elastico);
    if (auto* c = canvas::Canvas::Di(p_)) {
        CancellaRecordDi(p_.DBC(), p_.NomeDBGraficoMAIN, c->Stato().IDEntitaCorrente);
        c->Stato().IDEntitaCorrente.clear();
    }
    p_.ModoComando = 0;
    canvas::Prompt::Pulisci();
    p_.RidisegnaTutto();
}

} // namespace pipes
