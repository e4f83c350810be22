/*
 * Searches the selected graphic database for what lies at a picked point or, for annotation texts,
 * inside a window. Each public search opens the named database, asks the entity index for
 * insertion, text, line or polygon entries that pass a geometric test, and releases the database
 * before returning. Block references are matched by the block's id, looked up by name, and the
 * first index hit wins. Plant rooms are the exception: their hit is confirmed by the engine's own
 * point search. Connection and annotation searches also move the caller's point onto what they
 * hit, using the block's POINT record or the foot on a line or polygon side.
 */
#include "graphicdb/RicercheNelPunto.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace graphicdb
{

namespace
{

using Coordinate = IndiceEntita::Coordinate;
using Id = IndiceEntita::Id;

// The trimmed id of the first reference of the block that passes the test.
template <typename F>
QString PrimoRiferimento(engine::DrawingEngine& dbc, const QString& nomeBlocco, F&& test)
{
    // An unknown block name yields an empty id, and the search ends with no hit without walking
    // the index.
    const Id blocco = Id::Da(IdBloccoPerNome(dbc, nomeBlocco));
    if (blocco.testo.isEmpty())
        return {};
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    // The coordinate test runs before the block check; r holds matching record numbers in index
    // order, so front() is the first hit.
    const auto r = indice.Trova(IndiceEntita::Inserimento, [&](size_t i, const Coordinate& c) {
        return test(c) && indice.ConId(i, blocco);
    });
    return r.empty() ? QString() : indice.IdRecord(r.front());
}

bool NelRettangolo(double x, double y, double cx, double cy, double mezzoX, double mezzoY)
{
    // Half sizes come from scale factors, which can be negative; abs keeps the box from turning
    // inside out. Example: centre (10, 10) with half sizes -2 and 3 gives x in [8, 12] and y in
    // [7, 13].
    mezzoX = std::abs(mezzoX);
    mezzoY = std::abs(mezzoY);
    return cx - mezzoX <= x && x <= cx + mezzoX && cy - mezzoY <= y && y <= cy + mezzoY;
}

// The plant room's square, turned a quarter at 90 and 270 degrees; other
// angles turn the point into the block's own axes.
bool NellaCentrale(const Coordinate& v, double x, double y)
{
    // At 0 and 180 degrees the square is symmetric, so the scale factors VX2 and VY2 alone set its
    // half sizes; at 90 and 270 they swap axes.
    if (v.rad == 0 || v.rad == 180)
        return NelRettangolo(x, y, v.vx1, v.vy1, v.vx2, v.vy2);
    if (v.rad == 90 || v.rad == 270)
        return NelRettangolo(x, y, v.vx1, v.vy1, v.vy2, v.vx2);
    // atan(1)/45 is pi/180, so a is minus RAD in radians: the point's offset from the insertion
    // point is turned back by the reference's rotation and tested against the unturned square.
    // Example: RAD 30 gives a = -pi/6.
    const double a = -v.rad * std::atan(1.0) / 45;
    const double dx = x - v.vx1, dy = y - v.vy1;
    return NelRettangolo(dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a),
                         0, 0, v.vx2, v.vy2);
}

bool FamigliaUnita(const QString& codice)
{
    // A code's family is whether it contains USP; codes of different families never match each
    // other.
    return codice.contains(QLatin1String("USP"));
}

// The connection point of a block: its POINT, (0, 0) when it has none.
void PuntoDelBlocco(engine::DrawingEngine& dbc, const QString& idBlocco, double& px, double& py)
{
    // Defaults to the origin, so a block without a POINT record connects at the reference's
    // insertion point.
    px = py = 0;
    const QString b = QStringLiteral("B");
    for (bool ok = CercaEsatta(dbc, b, idBlocco); ok && InSezione(dbc, b); dbc.DbcAvanza(1)) {
        // Records of section B are keyed by block id; the walk stops at the first record of
        // another block.
        if (CampoTesto(dbc, "ID") != idBlocco.trimmed())
            break;
        if (CampoTesto(dbc, "DESCR") == QLatin1String("POINT")) {
            px = CampoNumerico(dbc, "VX1");
            py = CampoNumerico(dbc, "VY1");
            break;
        }
    }
}

// Where the block's point lands on a plant-room reference turned by RAD.
void PuntoRuotato(const Coordinate& v, double px, double py, double& cx, double& cy)
{
    // The block point is scaled by VX2 and VY2, then turned by a quarter-turn multiple; any other
    // RAD is treated as 0. Example: RAD 90, scales 2 and 3, point (1, 1), insertion (0, 0) lands
    // at (-3, 2).
    const double sx = v.vx2, sy = v.vy2, x0 = v.vx1, y0 = v.vy1;
    if (v.rad == 90)
        cx = x0 - sy * py, cy = y0 + sx * px;
    else if (v.rad == 180)
        cx = x0 - sx * px, cy = y0 - sy * py;
    else if (v.rad == 270)
        cx = x0 + sy * py, cy = y0 - sx * px;
    else
        cx = x0 + sx * px, cy = y0 + sy * py;
}

// Idiom 9: is the reference among the entities the engine finds at the point?
bool TrovataDalMotore(engine::DrawingEngine& dbc, const QString& id, double x, double y)
{
    bool trovata = false;
    // The engine's pick aperture is set to 20 for the search and to 6 afterwards, whatever it was
    // before.
    dbc.DbcApertura(20);
    // Each further search resumes from the position of the last hit, so the walk goes through the
    // engine's hits in turn until none is left.
    for (dbc.DbcCercaInPunto(x, y, 0); dbc.DbcTrovato();
         dbc.DbcCercaInPunto(x, y, dbc.DbcPosizione()))
        if (dbc.DbcIDCorrente().trimmed() == id) {
            trovata = true;
            break;
        }
    dbc.DbcApertura(6);
    return trovata;
}

QString AttaccoVicino(engine::DrawingEngine& dbc, const QString& blocco, double px, double py,
                      double raggio, const QString& codice, double& x, double& y,
                      bool& codiceErrato)
{
    const Id idBlocco = Id::Da(blocco);
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    const auto r = indice.Trova(IndiceEntita::Inserimento, [&](size_t i, const Coordinate& v) {
        // The connection point is the block POINT scaled by the reference's factors, with no
        // rotation; the distance must be strictly below the reach.
        return Distanza(x, y, v.vx1 + v.vx2 * px, v.vy1 + v.vy2 * py) < raggio &&
               indice.ConId(i, idBlocco);
    });
    if (r.empty())
        return {};
    const Coordinate& v = indice.Coord(r.front());
    // Only the first reference within reach is judged: a code mismatch returns empty without
    // trying later references.
    const QString trovato = indice.Campo(r.front(), QStringLiteral("TEXT")).trimmed();
    if (FamigliaUnita(trovato) != FamigliaUnita(codice))
        return {};
    if (trovato != codice.trimmed()) {
        codiceErrato = true;
        return {};
    }
    // A match snaps the caller's point to that connection point.
    x = v.vx1 + v.vx2 * px;
    y = v.vy1 + v.vy2 * py;
    return indice.IdRecord(r.front());
}

QString CentraleVicina(engine::DrawingEngine& dbc, const QString& blocco, double px, double py,
                       double& x, double& y)
{
    const Id idBlocco = Id::Da(blocco);
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    const auto r = indice.Trova(IndiceEntita::Inserimento, [&](size_t i, const Coordinate&) {
        return indice.ConId(i, idBlocco);
    });
    // Every reference of the plant-room block is tried in index order; the engine, not the index
    // geometry, decides whether the point hits it, and the first confirmed one moves the point to
    // its turned connection point.
    for (uint32_t record : r) {
        const Coordinate v = indice.Coord(record);
        const QString id = indice.IdRecord(record);
        if (TrovataDalMotore(dbc, id, x, y)) {
            PuntoRuotato(v, px, py, x, y);
            return id;
        }
    }
    return {};
}

} // namespace

void TrovaStrisciaNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                           QString& id)
{
    id.clear();
    ApriDatabase(dbc, nomeDB);
    id = PrimoRiferimento(dbc, QStringLiteral("CALIDORANA"), [&](const Coordinate& v) {
        // VX2 and VY2 are full sides, so halves are passed: a scale of 4 by 2 at (0, 0) covers x
        // from -2 to 2 and y from -1 to 1.
        return NelRettangolo(x, y, v.vx1, v.vy1, v.vx2 / 2, v.vy2 / 2);
    });
    RilasciaDatabase(dbc);
}

void TrovaCentraleNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                           double, QString& id)
{
    id.clear();
    ApriDatabase(dbc, nomeDB);
    id = PrimoRiferimento(dbc, QStringLiteral("CENTRALE"),
                          [&](const Coordinate& v) { return NellaCentrale(v, x, y); });
    RilasciaDatabase(dbc);
}

void TrovaAeroSoffittoNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x,
                               double y, QString& id, double unita)
{
    id.clear();
    ApriDatabase(dbc, nomeDB);
    id = PrimoRiferimento(dbc, QStringLiteral("AEROTERMOSB"), [&](const Coordinate& v) {
        return NelRettangolo(x, y, v.vx1, v.vy1, unita / 2, unita / 2);
    });
    // Highlighting runs on the result whether or not a unit was found.
    dbc.DbcEvidenzia(id, 1);
    RilasciaDatabase(dbc);
}

void CancellaTestiFinestra(engine::DrawingEngine& dbc, const QString& nomeDB, double x1, double y1,
                           double x2, double y2)
{
    ApriDatabase(dbc, nomeDB);
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    const Id annotazioni = Id::Da(QStringLiteral("5"));
    const auto r =
        indice.TrovaSuLayer(IndiceEntita::Testo, {annotazioni}, [&](size_t, const Coordinate& v) {
            return IngombriSiSovrappongono(v.vx1, v.vy1, x1, y1, x2, y2);
        });
    // Record numbers are all collected before any deletion, and the drawing is refreshed once
    // after the last one.
    for (uint32_t record : r) {
        dbc.DbcVaiARecord(int(record));
        dbc.DbcCancellaRecord();
    }
    dbc.DbcAggiorna();
    RilasciaDatabase(dbc);
}

QString TrovaAttaccoVicino(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                           const QString& blocco, const QString& codice, double& x, double& y,
                           bool& codiceErrato)
{
    // Cleared first, so a true left by an earlier call cannot survive a search that fails for
    // another reason.
    codiceErrato = false;
    QString risultato;
    ApriDatabase(dbc, nomeDB);
    const QString idBlocco = IdBloccoPerNome(dbc, blocco);
    // An unknown block name returns empty and leaves the point where it was.
    if (!idBlocco.isEmpty()) {
        double px, py;
        PuntoDelBlocco(dbc, idBlocco, px, py);
        risultato =
            blocco.trimmed() == QLatin1String("CENTRALE")
                ? CentraleVicina(dbc, idBlocco, px, py, x, y)
                : AttaccoVicino(dbc, idBlocco, px, py, 0.1 * unita, codice, x, y, codiceErrato);
    }
    RilasciaDatabase(dbc);
    return risultato;
}

namespace
{

struct Vertice {
    double x = 0, y = 0;
};

// The sides of one polygon, the closing one last, through the segment
// test; the point moves at a hit.
bool LatoDelPoligono(engine::DrawingEngine& dbc, const QString& id, double& x, double& y,
                     double raggio)
{
    const QString p = QStringLiteral("P");
    if (!CercaEsatta(dbc, p, id))
        return false;
    const Vertice primo{CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1")};
    Vertice corrente = primo;
    // conta counts vertices; a single vertex has no side, so the closing test is skipped.
    int conta = 1;
    for (dbc.DbcAvanza(1); InSezione(dbc, p) && CampoTesto(dbc, "ID") == id; dbc.DbcAvanza(1)) {
        ++conta;
        const Vertice precedente = corrente;
        corrente = {CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1")};
        // Sides are tested in vertex order and the first within reach ends the walk;
        // PiedeSulSegmento writes the foot back into x and y.
        if (PiedeSulSegmento(precedente.x, precedente.y, corrente.x, corrente.y, x, y, raggio, x,
                             y))
            return true;
    }
    // The closing side, from the last vertex back to the first, is tested last.
    return conta > 1 &&
           PiedeSulSegmento(primo.x, primo.y, corrente.x, corrente.y, x, y, raggio, x, y);
}

} // namespace

void TrovaVestizioneNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double& x,
                             double& y, double unita, QString& id, bool& poligono)
{
    id.clear();
    poligono = false;
    ApriDatabase(dbc, nomeDB);
    const Id layer = Id::Da(IdLayerPerNome(dbc, QStringLiteral("VESTIZIONE")));
    if (layer.testo.isEmpty()) {
        RilasciaDatabase(dbc);
        return;
    }
    // Reach in drawing units: with unita 100 it is 10.
    const double r = 0.1 * unita;
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    double px = 0, py = 0;
    // px and py take the foot while filtering, so the caller's point stays put during the index
    // search; the foot onto the first line found is then written to x and y.
    const auto linee =
        indice.TrovaSuLayer(IndiceEntita::Linea, {layer}, [&](size_t, const Coordinate& v) {
            return PiedeSulSegmento(v.vx1, v.vy1, v.vx2, v.vy2, x, y, r, px, py);
        });
    if (!linee.empty()) {
        const Coordinate& v = indice.Coord(linee.front());
        PiedeSulSegmento(v.vx1, v.vy1, v.vx2, v.vy2, x, y, r, x, y);
        id = indice.IdRecord(linee.front());
        RilasciaDatabase(dbc);
        return;
    }
    QStringList poligoni;
    for (uint32_t record : indice.TrovaSuLayer(IndiceEntita::Poligono, {layer},
                                               [](size_t, const Coordinate&) { return true; }))
        poligoni << indice.IdRecord(record);
    for (const QString& idPoligono : poligoni) {
        // A side within reach lies within reach of the polygon's box.
        IndiceEntita::Box b;
        // A polygon whose box cannot be read is still tested side by side.
        if (indice.BoxPoligono(idPoligono, b) &&
            (x < b.xmin - r || x > b.xmax + r || y < b.ymin - r || y > b.ymax + r))
            continue;
        if (LatoDelPoligono(dbc, idPoligono, x, y, r)) {
            id = idPoligono;
            poligono = true;
        }
    }
    RilasciaDatabase(dbc);
}

} // namespace graphicdb
