/*
 * Moves and rotates placed door units and lays every unit's label afresh. CollocaUSP is the shared
 * path: inside one change it writes the block's insertion point, and on a rotation its angle, then
 * puts the label and connections where the positions table sets them for that angle, moves the
 * label clear of other texts, and drags the pipe ends at each connection from its old point to its
 * new one. A move is a canvas mode: mnSpostaAerotermo_Click draws an XOR copy of the block in the
 * APP drawing, its id kept in idCopia_, which mouse moves drag and which the click or right button
 * removes before Sposta commits or nothing is written.
 */
#include "units/SpostaUSP.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/NodoTubo.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "units/DisegnoUSP.h"
#include "units/EtichettaUSP.h"
#include "units/IngombriTesti.h"
#include "units/PosizionaUSP.h"
#include "units/PosizioniUSP.h"
#include "units/RigaUSP.h"
#include "units/ZonaUSP.h"

#include <QScopeGuard>
#include <cmath>
#include <limits>
#include <vector>

namespace units
{

namespace
{

// The same number registers the mode's callbacks and starts it.
constexpr qint16 ModoSposta = 52;

struct Blocco {
    double x = 0, y = 0, angolo = 0;
};

std::optional<Blocco> LeggiBlocco(DisegnoUSP& disegno, const QString& id)
{
    QPointF punto;
    if (!disegno.Punto(id, punto))
        return std::nullopt;
    // A stored angle of 360 is read as 0, so the step lookup accepts it.
    double angolo = app::ValoreNumerico(disegno.Leggi(id, QStringLiteral("RAD")));
    if (angolo == 360)
        angolo = 0;
    return Blocco{punto.x(), punto.y(), angolo};
}

// The ends of the pipes at a connection follow it from `da` to `a`.
void SpostaTubi(project::mProgetto& p, const QString& attacco, const QPointF& da, const QPointF& a)
{
    // Nothing is dragged when there is no connection id, its old point is NaN because it was not
    // found, the point did not change, or no pipe ends there.
    if (attacco.isEmpty() || std::isnan(da.x()) || da == a ||
        !pipes::EsisteTuboAlNodo(p, attacco, pipes::DBCalid))
        return;
    pipes::AggiornaTuboAlNodo(p, attacco, pipes::DBCalid, da.x(), da.y(), a.x(), a.y());
}

std::optional<RigaUSP> RigaSelezionata(project::mProgetto& p)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    return LeggiRigaUSP(dbLavoro, p.IDUSPSelezionato);
}

void Normale(project::mProgetto& p, const QString& id)
{
    app::IgnoraErrori([&] {
        graphicdb::ApriDatabase(p.DBC(), p.NomeDBGraficoCALID);
        p.DBC().DbcEvidenzia(id, 256);
        graphicdb::RilasciaDatabase(p.DBC());
    });
}

} // namespace

void RiposizionaTestoEAttacchiUSP(project::mProgetto& p, DisegnoUSP& disegno, const RigaUSP& r,
                                  double x, double y, double angolo, QPointF& vecchiaMandata,
                                  QPointF& vecchioRitorno)
{
    // Both old points start as NaN, so a connection that is not found stays NaN, which SpostaTubi
    // takes as nothing to drag.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    vecchiaMandata = vecchioRitorno = QPointF(nan, nan);
    const std::optional<PosizioniUSP> pos =
        CalcolaPosizioniUSP(x, y, angolo, p.Unita, p.DimTestoCalid);
    // An angle off the eight steps gives no positions: nothing is written.
    if (!pos)
        return;
    // The label's X and rotation are written only when its Y could be written, that is when the
    // label exists.
    if (disegno.Scrivi(r.idTesto, QStringLiteral("VY1"), pos->testo.y())) {
        disegno.Scrivi(r.idTesto, QStringLiteral("VX1"), pos->testo.x());
        disegno.Scrivi(r.idTesto, QStringLiteral("VX2"), pos->rotazioneTesto);
    }
    QPointF vecchio;
    // The old point is kept before the new one is written, for the pipes to follow.
    if (disegno.Punto(r.idAttacco1, vecchio)) {
        vecchiaMandata = vecchio;
        disegno.Scrivi(r.idAttacco1, QStringLiteral("VY1"), pos->mandata.y());
        disegno.Scrivi(r.idAttacco1, QStringLiteral("VX1"), pos->mandata.x());
    }
    if (disegno.Punto(r.idAttacco2, vecchio)) {
        vecchioRitorno = vecchio;
        disegno.Scrivi(r.idAttacco2, QStringLiteral("VY1"), pos->ritorno.y());
        disegno.Scrivi(r.idAttacco2, QStringLiteral("VX1"), pos->ritorno.x());
    }
}

bool CollocaUSP(project::mProgetto& p, const RigaUSP& r, double x, double y, double angolo,
                bool ruota)
{
    // The unit, its connections, its label and its pipes' ends: one change.
    project::ModificaProgetto modifica(p.NomeFileLavoro());
    DisegnoUSP disegno(p.DBC(), p.NomeDBGraficoCALID);
    // A block that cannot be written ends the call with false before anything else, and the change
    // is never confirmed.
    if (!disegno.Scrivi(r.idUSP, QStringLiteral("VX1"), x))
        return false;
    disegno.Scrivi(r.idUSP, QStringLiteral("VY1"), y);
    // A move writes the insertion point only: the stored angle stays as written.
    if (ruota)
        disegno.Scrivi(r.idUSP, QStringLiteral("RAD"), angolo);
    QPointF vecchiaMandata, vecchioRitorno;
    RiposizionaTestoEAttacchiUSP(p, disegno, r, x, y, angolo, vecchiaMandata, vecchioRitorno);
    LiberaEtichettaUSP(p, disegno, r.idUSP, r.idTesto);
    QPointF nuovaMandata, nuovoRitorno;
    // The new connection points are read back from the drawing rather than taken from the table.
    disegno.Punto(r.idAttacco1, nuovaMandata);
    disegno.Punto(r.idAttacco2, nuovoRitorno);
    SpostaTubi(p, r.idAttacco1, vecchiaMandata, nuovaMandata);
    SpostaTubi(p, r.idAttacco2, vecchioRitorno, nuovoRitorno);
    modifica.Conferma();
    return true;
}

void RiposizionaTestiUSP(project::mProgetto& p)
{
    project::ModificaProgetto modifica(p.NomeFileLavoro());
    std::vector<RigaUSP> righe;
    {
        db::Database& dbLavoro = modifica.Db();
        db::Recordset rs(dbLavoro, QStringLiteral("SELECT id_graficoUSP FROM DatiUSP ORDER BY "
                                                  "IDusp"));
        // Each row is read again through its block id, so a block with several rows is handled
        // through its lowest IDusp.
        for (; !rs.EOF_(); rs.MoveNext())
            if (std::optional<RigaUSP> r = LeggiRigaUSP(dbLavoro, rs["id_graficoUSP"].Testo()))
                righe.push_back(*r);
    }
    DisegnoUSP disegno(p.DBC(), p.NomeDBGraficoCALID);
    for (const RigaUSP& r : righe) {
        const std::optional<Blocco> b = LeggiBlocco(disegno, r.idUSP);
        if (!b)
            continue; // a row whose block is gone
        QPointF m, t;
        // The label and connections follow the block's current point and angle; m and t only
        // receive the old points.
        RiposizionaTestoEAttacchiUSP(p, disegno, r, b->x, b->y, b->angolo, m, t);
    }
    // Every label at its unit's place first, then each clear of the others.
    IngombriTesti testi(p.DBC(), p.NomeDBGraficoCALID);
    // One IngombriTesti, read after every label stands at its unit's place, serves all the units
    // in row order.
    for (const RigaUSP& r : righe)
        LiberaEtichettaUSP(p, disegno, testi, r.idUSP, r.idTesto);
    modifica.Conferma();
}

// --- Rotations -----------------------------------------------------------------------

void SpostaUSP::Ruota(const QString& voce)
{
    p_.PopupAperto = false;
    const QString id = p_.IDUSPSelezionato.trimmed();
    if (id.isEmpty())
        return;
    const std::optional<RigaUSP> r = RigaSelezionata(p_);
    DisegnoUSP disegno(p_.DBC(), p_.NomeDBGraficoCALID);
    const std::optional<Blocco> b = r ? LeggiBlocco(disegno, id) : std::nullopt;
    if (!b)
        return; // the unit stays highlighted, as when it is not found
    // An unknown item gives a delta of 0; a stored 315 turned by +90 gives 405, brought back to
    // 45.
    const double angolo = RuotaAngolo(b->angolo, DeltaRotazione(voce));
    app::ConGestioneErrori(QStringLiteral("RuotaUSP"),
                           [&] { CollocaUSP(p_, *r, b->x, b->y, angolo, true); });
    // The highlight and redraw follow whether or not the rotation succeeded.
    Normale(p_, id);
    p_.RidisegnaTutto();
}

// --- Move -----------------------------------------------------------------------------

void SpostaUSP::RegistraModo()
{
    canvas::Canvas* c = canvas::Canvas::Di(p_);
    if (!c)
        return;
    canvas::PassiModo passi;
    // The callbacks capture this, so the object must outlive the mode's registration.
    passi.clic = [this](double x, double y) { ClicFinale(x, y); };
    passi.movimento = [this](double x, double y) { MuoviCopiaUSP(x, y); };
    // The right button removes the copy without moving the unit and draws the highlight again.
    passi.destro = [this] {
        TerminaSpostaUSP(0, 0, false);
        Normale(p_, p_.IDUSPSelezionato);
    };
    c->RegistraModo(ModoSposta, passi);
}

void SpostaUSP::mnSpostaAerotermo_Click()
{
    p_.PopupAperto = false;
    const QString id = p_.IDUSPSelezionato.trimmed();
    canvas::Canvas* c = canvas::Canvas::Di(p_);
    if (id.isEmpty() || !c)
        return;
    DisegnoUSP unita(p_.DBC(), p_.NomeDBGraficoCALID);
    const std::optional<Blocco> b = LeggiBlocco(unita, id);
    if (!b)
        return;
    RegistraModo();
    c->Avvia(ModoSposta, 741);
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    // The copy goes on layer "0" of the APP drawing at the block's point, scale and angle, so
    // dragging writes nothing to the CALID drawing.
    dbc.DbcLayerCorrente(QStringLiteral("0"));
    dbc.DbcInserisciBlocco(QString(), QStringLiteral("AEROTERMOSB"), b->x, b->y, p_.Unita, p_.Unita,
                           b->angolo, QString());
    // The new entity's id is kept for every later step of the mode.
    idCopia_ = dbc.DbcIDCorrente().trimmed();
    dbc.DbcDisegnaXor(idCopia_, 256);
    graphicdb::RilasciaDatabase(dbc);
}

void SpostaUSP::MuoviCopiaUSP(double X, double Y)
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    if (graphicdb::CercaEntitaEsatta(dbc, idCopia_)) {
        dbc.DbcLayerCorrente(QStringLiteral("0"));
        // The first XOR draw erases the copy at its old place, the second draws it at the new one.
        dbc.DbcDisegnaXor(idCopia_, 256);
        dbc.DbcScriviCampo(QStringLiteral("VY1"), app::TestoNumerico(Y));
        dbc.DbcScriviCampo(QStringLiteral("VX1"), app::TestoNumerico(X));
        dbc.DbcDisegnaXor(idCopia_, 256);
    }
    graphicdb::RilasciaDatabase(dbc);
}

bool SpostaUSP::TogliCopia()
{
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoAPP);
    // Returns whether the copy was found; when it was not, TerminaSpostaUSP writes nothing.
    const bool trovata = graphicdb::CercaEntitaEsatta(dbc, idCopia_);
    if (trovata) {
        dbc.DbcDisegnaXor(idCopia_, 256);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), idCopia_);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovata;
}

bool SpostaUSP::TerminaSpostaUSP(double X, double Y, bool conferma)
{
    // The copy is removed before any move is attempted, on both confirm and cancel.
    if (!TogliCopia() || !conferma)
        return false;
    bool spostata = false;
    app::ConGestioneErrori(QStringLiteral("SpostaUSP"), [&] { spostata = Sposta(X, Y); });
    return spostata;
}

void SpostaUSP::ClicFinale(double X, double Y)
{
    // The drawing is redrawn whatever happened, and the mode ends.
    const auto fine = qScopeGuard([this] {
        Normale(p_, p_.IDUSPSelezionato);
        app::IgnoraErrori([this] { p_.RidisegnaTutto(); });
        if (canvas::Canvas* c = canvas::Canvas::Di(p_))
            c->Termina();
    });
    TerminaSpostaUSP(X, Y, true);
}

bool SpostaUSP::Sposta(double X, double Y)
{
    const std::optional<RigaUSP> r = RigaSelezionata(p_);
    if (!r)
        return false;
    // A point in another zone, or in none, is refused with message 734, so a unit stays in its
    // zone.
    if (ZonaDelPuntoUSP(p_.DBC(), p_.NomeDBGraficoMAIN, X, Y) != r->idZona) {
        AvvisoUSP(734);
        return false;
    }
    DisegnoUSP unita(p_.DBC(), p_.NomeDBGraficoCALID);
    // The block is read again for its stored angle, which the move keeps.
    const std::optional<Blocco> b = LeggiBlocco(unita, r->idUSP);
    if (!b)
        return false;
    return CollocaUSP(p_, *r, X, Y, b->angolo, false);
}

} // namespace units
