/*
 * Finds and splits drawn pipes, each a run of E-section lines under one id, mirrored by one
 * DatiTubi row per segment in a work database. The search takes the first line in key order on the
 * pipe layer near the point, reads the pipe's route by walking the drawing, cuts it there and
 * numbers it into groups kept in PuntiPercorso. Only a route of exactly two parts goes on to
 * Dividi, which swaps the pipe's rows and lines for the two parts'. Dividi records in a
 * DivisioneTubo what AnnullaDivisione needs to restore the drawing after a failure.
 */
#include "graphicdb/RecordTubi.h"

#include "app/TabellaStringhe.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/Errore.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>

namespace graphicdb
{

namespace
{

using Coordinate = IndiceEntita::Coordinate;
using Id = IndiceEntita::Id;
using IdParti = std::array<QString, 2>;

const QString DBMain = QStringLiteral("DBCMain");

// Each axis may differ by at most a thousandth of the unit, e.g. 1 when unita is 1000.
bool Coincide(double x1, double y1, double x2, double y2, double unita)
{
    const double tol = 0.001 * unita;
    return std::abs(x1 - x2) <= tol && std::abs(y1 - y2) <= tol;
}

// The first line (key order) of the selected database that passes.
template <typename F>
uint32_t PrimaLinea(const IndiceEntita& indice, const std::vector<Id>& layers, F&& test)
{
    const auto r = indice.TrovaSuLayer(IndiceEntita::Linea, layers, test);
    // Record numbers start at 1, so 0 means no line passed.
    return r.empty() ? 0 : r.front();
}

// The pipe's records in route order, with their record numbers.
Percorso SegmentiTubo(engine::DrawingEngine& dbc, const QString& idTubo,
                      std::vector<int>* records = nullptr)
{
    Percorso p;
    const QString e = QStringLiteral("E"), id = idTubo.trimmed();
    // Starts from the exact match and takes the following records while they stay in section E
    // under the same id; record positions line up by index with the segments.
    for (bool ok = CercaEntitaEsatta(dbc, id);
         ok && InSezione(dbc, e) && CampoTesto(dbc, "ID") == id; dbc.DbcAvanza(1)) {
        p.push_back({CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1"),
                     CampoNumerico(dbc, "VX2"), CampoNumerico(dbc, "VY2"), 0});
        if (records)
            records->push_back(dbc.DbcPosizione());
    }
    return p;
}

// The parts before and after the point, numbered from 1.
bool NumeraPercorso(const Percorso& segmenti, double x, double y, bool dopo, double unita,
                    Percorso& percorso, short& parti)
{
    Percorso p;
    short n = 1;
    bool risultato = false, fine = false, primo = true;
    // With dopo a segment ending on the point closes its group; otherwise a segment starting on it
    // opens a new one. Route A, B, C with the point at the end of A gives groups 1, 2, 2 and parti
    // 2; at the end of C it gives 1, 1, 1 and the unused number is taken back, so parti is 1.
    for (SegmentoPercorso s : segmenti) {
        s.Gruppo = 0;
        fine = false;
        if (dopo && Coincide(s.X2, s.Y2, x, y, unita)) {
            s.Gruppo = n++;
            risultato = fine = true;
        } else if (dopo || !Coincide(s.X1, s.Y1, x, y, unita)) {
            s.Gruppo = n;
        } else if (!primo) {
            s.Gruppo = ++n;
            risultato = true;
        }
        primo = false;
        p.push_back(s);
    }
    if (fine)
        --n;
    percorso = std::move(p);
    parti = n;
    return risultato;
}

// A route is drawn as two pipes: group 1, then one other group.
void ControllaDueParti(const Percorso& percorso)
{
    // Counts changes from an assumed group 1 and accepts exactly one, so 1, 1, 2 passes while 1,
    // 2, 3 or 1, 1, 1 throws.
    short gruppo = 1;
    int cambi = 0;
    for (const SegmentoPercorso& s : percorso)
        if (s.Gruppo != gruppo) {
            gruppo = s.Gruppo;
            ++cambi;
        }
    if (cambi != 1)
        throw platform::Errore(platform::codici::ChiamataNonValida, app::CaricaTesto(889));
}

// Draws the two parts; `ids` names them as soon as they exist, so that a
// failure can still take them back.
void DisegnaParti(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& layer,
                  const Percorso& percorso, IdParti& ids)
{
    ApriDatabase(dbc, nomeDB);
    dbc.DbcLayerCorrente(layer);
    short gruppo = 1;
    int parte = 0;
    for (const SegmentoPercorso& s : percorso) {
        // The first group change switches to the second part for the rest of the route.
        if (s.Gruppo != gruppo) {
            parte = 1;
            gruppo = s.Gruppo;
        }
        dbc.DbcAggiungiLinea(ids[parte], s.X1, s.Y1, s.X2, s.Y2);
        // Each line goes in under the part's id as it stands, and the id the engine then reports
        // is kept, so later lines join the part and the caller holds the id even if a later call
        // throws.
        ids[parte] = dbc.DbcIDCorrente().trimmed();
    }
    RilasciaDatabase(dbc);
}

void CancellaLinee(engine::DrawingEngine& dbc, const QString& nomeDB, const QStringList& ids,
                   bool aggiornaSempre)
{
    ApriDatabase(dbc, nomeDB);
    int n = 0;
    for (const QString& id : ids)
        n += CancellaRecordId(dbc, QStringLiteral("E"), id);
    // aggiornaSempre refreshes the drawing even when no line was found to delete.
    if (n > 0 || aggiornaSempre)
        dbc.DbcAggiorna();
    RilasciaDatabase(dbc);
}

bool LeggiNodi(db::Database& dbLavoro, const QString& idTubo, NodiTubo& nodi)
{
    db::Recordset rs(dbLavoro, QStringLiteral("SELECT * FROM DatiTubi WHERE id_grafico = ?"),
                     {idTubo.trimmed()});
    // No row leaves nodi untouched; null node types and tipology read as 0.
    if (rs.EOF_())
        return false;
    nodi.idNodoI = rs["id_graficoNodoI"].Testo();
    nodi.dbNodoI = rs["DBGraficoNodoI"].Testo();
    nodi.tipoNodoI = short(rs["TipoNodoI"].IsNull() ? 0 : rs["TipoNodoI"].Intero());
    nodi.idNodoF = rs["id_graficoNodoF"].Testo();
    nodi.dbNodoF = rs["DBGraficoNodoF"].Testo();
    nodi.tipoNodoF = short(rs["TipoNodoF"].IsNull() ? 0 : rs["TipoNodoF"].Intero());
    nodi.tipologia = short(rs["Tipologia"].IsNull() ? 0 : rs["Tipologia"].Intero());
    return true;
}

void CancellaRighe(db::Database& dbLavoro, const QString& idTubo)
{
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"),
                     {idTubo.trimmed()});
}

// One row per segment; the two parts take the next two pipe numbers and
// meet at node code 0.
void ScriviRighe(db::Database& dbLavoro, const Percorso& percorso, const IdParti& ids,
                 const NodiTubo& n)
{
    const QVariant massimo =
        dbLavoro.Valore(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi"));
    // Parts take the numbers after the highest OrdineTubo: with a maximum of 41 the first part's
    // rows get 42 and the second's 43; an empty table starts at 1.
    int numero = massimo.isNull() ? 1 : massimo.toInt() + 1;
    // Node columns per part: the first runs from the old start node to the second part's id in
    // DBMain, the second from the first part's id to the old end node.
    const QVariantList capi[2] = {
        {n.idNodoI, n.dbNodoI, n.tipoNodoI, ids[1], DBMain, 0},
        {ids[0], DBMain, 0, n.idNodoF, n.dbNodoF, n.tipoNodoF},
    };
    short gruppo = 1;
    int parte = 0, segmento = 1;
    for (const SegmentoPercorso& s : percorso) {
        if (s.Gruppo != gruppo) {
            parte = 1;
            gruppo = s.Gruppo;
            ++numero;
            // Segment numbering restarts at 1 for each part.
            segmento = 1;
        }
        // The stored ends are rounded to three decimals, while the length comes from the unrounded
        // coordinates.
        QVariantList valori = {ids[parte],
                               segmento++,
                               n.tipologia,
                               numero,
                               ArrotondaDecimali(s.X1, 3),
                               ArrotondaDecimali(s.Y1, 3),
                               ArrotondaDecimali(s.X2, 3),
                               ArrotondaDecimali(s.Y2, 3),
                               Distanza(s.X1, s.Y1, s.X2, s.Y2)};
        valori += capi[parte];
        dbLavoro.Execute(
            QStringLiteral("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, Tipologia, "
                           "OrdineTubo, VX1, VY1, VX2, VY2, Lunghezza, id_graficoNodoI, "
                           "DBGraficoNodoI, TipoNodoI, id_graficoNodoF, DBGraficoNodoF, "
                           "TipoNodoF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            valori);
    }
}

// Divides the pipe along the route in the open transaction: its rows are
// replaced by the two parts' rows, its lines by theirs. `divisione`
// follows every change of the drawing; returns the two parts' ids.
IdParti Dividi(engine::DrawingEngine& dbc, const QString& nomeDB, db::Database& dbLavoro,
               const QString& layer, const QString& idTubo, const Percorso& vecchio,
               const Percorso& percorso, DivisioneTubo& divisione)
{
    // The check throws before anything changes; nodes are read before their rows go, and divisione
    // is filled before drawing so a failure while drawing can be undone; the old lines go last.
    ControllaDueParti(percorso);
    NodiTubo nodi;
    LeggiNodi(dbLavoro, idTubo, nodi);
    CancellaRighe(dbLavoro, idTubo);
    divisione = {idTubo.trimmed(), layer, vecchio, {}};
    DisegnaParti(dbc, nomeDB, layer, percorso, divisione.nuovi);
    ScriviRighe(dbLavoro, percorso, divisione.nuovi, nodi);
    CancellaLinee(dbc, nomeDB, {idTubo}, true);
    return divisione.nuovi;
}

} // namespace

Percorso& PuntiPercorso()
{
    // Shared across calls: CercaDivisione writes the numbered route here and SpezzaTubo hands it
    // to Dividi.
    static Percorso percorso;
    return percorso;
}

void TrovaTuboNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double& x, double& y,
                       double unita, QString& idTubo)
{
    static const QSet<QString> nomi = {"ANDATARITORNO", "ANDATA",   "RITORNO",
                                       "ABBINATI",      "B_DSERIE", "ANDATA_DSERIE",
                                       "RITORNO_DSERIE"};
    idTubo.clear();
    ApriDatabase(dbc, nomeDB);
    std::vector<Id> layers;
    const QString l = QStringLiteral("L");
    // Collects the ids of layers whose trimmed name is in the set; with none, idTubo stays empty
    // and x, y keep their values.
    for (dbc.DbcCerca(l); InSezione(dbc, l); dbc.DbcAvanza(1))
        if (nomi.contains(CampoTesto(dbc, "DESCR")))
            layers.push_back(Id::Da(CampoTesto(dbc, "ID")));
    if (!layers.empty()) {
        const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
        double px, py;
        const uint32_t r = PrimaLinea(indice, layers, [&](size_t, const Coordinate& v) {
            return PiedeSulSegmento(v.vx1, v.vy1, v.vx2, v.vy2, x, y, 0.1 * unita, px, py);
        });
        // The foot is computed again on the chosen line, moving x and y onto it; on a miss they
        // stay unchanged.
        if (r) {
            const Coordinate& v = indice.Coord(r);
            PiedeSulSegmento(v.vx1, v.vy1, v.vx2, v.vy2, x, y, 0.1 * unita, x, y);
            idTubo = indice.IdRecord(r);
        }
    }
    RilasciaDatabase(dbc);
}

namespace
{

// Steps a to c of the search on one line: the code and the split point.
short CodiceSullaLinea(const Coordinate& v, double x, double y, double r, bool interno, double& px,
                       double& py)
{
    // The start is tried first, then the end, then the interior, so a point within reach of both
    // ends of a short line gets code 2.
    if (Distanza(x, y, v.vx1, v.vy1) < r) {
        px = v.vx1, py = v.vy1;
        return 2;
    }
    if (Distanza(x, y, v.vx2, v.vy2) < r) {
        px = v.vx2, py = v.vy2;
        return 1;
    }
    if (interno && PiedeSulSegmento(v.vx1, v.vy1, v.vx2, v.vy2, x, y, r, px, py))
        return 3;
    return -1;
}

} // namespace

namespace
{

// The division that SpezzaTubo would make: the pipe's route before it, and
// in PuntiPercorso the route numbered into the two parts.
struct Divisione {
    bool dividi = false, dopo = false;
    Percorso vecchio;
};

// The search of SpezzaTubo; with `spezza` also the route of the division.
short CercaDivisione(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                     const QString& layerTubo, double& x, double& y, QString& idTrovato,
                     bool interno, bool spezza, LineaTubo* linea, Divisione& d)
{
    ApriDatabase(dbc, nomeDB);
    const Id layer = Id::Da(IdLayerPerNome(dbc, layerTubo));
    const IndiceEntita& indice = IndiceEntita::DelSelezionato(dbc);
    double px = 0, py = 0;
    const double r = 0.1 * unita;
    // A layer name with no L record gives an empty id and no search at all.
    const uint32_t record =
        layer.testo.isEmpty() ? 0 : PrimaLinea(indice, {layer}, [&](size_t, const Coordinate& v) {
            // Out of the line's box widened by the reach: no code at all.
            return Minimo(v.vx1, v.vx2) - r <= x && x <= Massimo(v.vx1, v.vx2) + r &&
                   Minimo(v.vy1, v.vy2) - r <= y && y <= Massimo(v.vy1, v.vy2) + r &&
                   CodiceSullaLinea(v, x, y, r, interno, px, py) > 0;
        });
    if (!record) {
        RilasciaDatabase(dbc);
        return -1;
    }
    // The test runs on every candidate before sorting, so px and py hold the last tested line's
    // values; recomputing on the chosen line restores its split point.
    const Coordinate v = indice.Coord(record);
    const short codice = CodiceSullaLinea(v, x, y, 0.1 * unita, interno, px, py);
    x = px;
    y = py;
    idTrovato = indice.IdRecord(record);
    if (linea)
        *linea = {v.vx1, v.vy1, v.vx2, v.vy2};
    if (!spezza) {
        RilasciaDatabase(dbc);
        return codice;
    }

    // The division is worked out on the route first; the drawing and the
    // rows change only once it is known to give two pipes.
    std::vector<int> records;
    Percorso segmenti = SegmentiTubo(dbc, idTrovato, &records);
    RilasciaDatabase(dbc);
    d.vecchio = segmenti;
    // An interior cut shortens the hit segment to end at the split point and appends the
    // remainder, from the split point to the old end, after the last segment.
    if (codice == 3) {
        for (size_t k = 0; k < records.size(); ++k)
            if (uint32_t(records[k]) == record) {
                segmenti.push_back({px, py, segmenti[k].X2, segmenti[k].Y2, 0});
                segmenti[k].X2 = px;
                segmenti[k].Y2 = py;
                break;
            }
    }
    // A split at an end point or inside numbers by segment ends, a split at a start point by
    // segment starts.
    d.dopo = codice != 2;
    Percorso& percorso = PuntiPercorso();
    short parti = 0;
    // A point that leaves the route in one part, such as the end of its last segment, gives no
    // division.
    if (!NumeraPercorso(segmenti, px, py, d.dopo, unita, percorso, parti) || parti < 2)
        return codice;
    // Route A, B, C cut inside B into B1 and B2 is numbered A 1, B1 1, C 2, B2 2; moving the
    // remainder gives A, B1, B2, C.
    if (codice == 3)
        AzzeraPercorso(percorso);
    ControllaDueParti(percorso);
    d.dividi = true;
    return codice;
}

} // namespace

short SpezzaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                 const QString& layerTubo, const QString& fileLavoro, double& x, double& y,
                 QString& idTrovato, bool interno, QString& idNuovo, bool spezza, LineaTubo* linea)
{
    idTrovato.clear();
    idNuovo.clear();
    Divisione d;
    const short codice =
        CercaDivisione(dbc, nomeDB, unita, layerTubo, x, y, idTrovato, interno, spezza, linea, d);
    // With no division planned only the search result comes back and nothing changes.
    if (!d.dividi)
        return codice;
    db::Database dbLavoro(fileLavoro);
    // The work database is committed only after the whole division; on any failure the drawing is
    // restored from what Dividi recorded in fatta and the exception goes on to the caller.
    db::Transaction tx(dbLavoro);
    DivisioneTubo fatta;
    try {
        const IdParti ids =
            Dividi(dbc, nomeDB, dbLavoro, layerTubo, idTrovato, d.vecchio, PuntiPercorso(), fatta);
        tx.Commit();
        // A split at an end or inside returns the first part's id, a split at a start point the
        // second's.
        idNuovo = d.dopo ? ids[0] : ids[1];
    } catch (...) {
        AnnullaDivisione(dbc, nomeDB, fatta);
        throw;
    }
    return codice;
}

short SpezzaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                 const QString& layerTubo, db::Database& dbLavoro, double& x, double& y,
                 QString& idTrovato, QString& idNuovo, DivisioneTubo& divisione)
{
    idTrovato.clear();
    idNuovo.clear();
    divisione = {};
    Divisione d;
    const short codice =
        CercaDivisione(dbc, nomeDB, unita, layerTubo, x, y, idTrovato, true, true, nullptr, d);
    // Runs in the caller's database with no transaction of its own; divisione tells the caller
    // what to undo.
    if (d.dividi) {
        const IdParti ids = Dividi(dbc, nomeDB, dbLavoro, layerTubo, idTrovato, d.vecchio,
                                   PuntiPercorso(), divisione);
        idNuovo = d.dopo ? ids[0] : ids[1];
    }
    return codice;
}

void AnnullaDivisione(engine::DrawingEngine& dbc, const QString& nomeDB,
                      const DivisioneTubo& divisione) noexcept
{
    // An empty id means no division began, so there is nothing to restore.
    if (divisione.idTubo.isEmpty())
        return;
    try {
        ApriDatabase(dbc, nomeDB);
        for (const QString& id : divisione.nuovi)
            CancellaRecordId(dbc, QStringLiteral("E"), id);
        // Lines still under the old id are deleted too, so redrawing the old route does not
        // duplicate them.
        CancellaRecordId(dbc, QStringLiteral("E"), divisione.idTubo);
        dbc.DbcLayerCorrente(divisione.layer);
        for (const SegmentoPercorso& s : divisione.linee)
            dbc.DbcAggiungiLinea(divisione.idTubo, s.X1, s.Y1, s.X2, s.Y2);
        dbc.DbcAggiorna();
        RilasciaDatabase(dbc);
    } catch (const std::exception&) {
        // Nothing more can be done for the drawing.
    }
}

bool CercaSegmentoTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& idTubo,
                       Percorso& percorso, double x, double y, bool dopo, short& parti,
                       double unita)
{
    // Released first so the open starts from a fresh selection.
    RilasciaDatabase(dbc);
    ApriDatabase(dbc, nomeDB);
    const Percorso segmenti = SegmentiTubo(dbc, idTubo);
    RilasciaDatabase(dbc);
    // A pipe with no lines cannot be numbered.
    if (segmenti.empty())
        return false;
    return NumeraPercorso(segmenti, x, y, dopo, unita, percorso, parti);
}

void AzzeraPercorso(Percorso& percorso)
{
    // Moves the last segment just before the first segment whose group differs from the first
    // one's; with no such segment it stays last.
    if (percorso.size() < 2)
        return;
    const SegmentoPercorso ultimo = percorso.back();
    Percorso copia;
    copia.reserve(percorso.size());
    short gruppo = percorso.front().Gruppo;
    bool messo = false;
    for (size_t i = 0; i + 1 < percorso.size(); ++i) {
        if (percorso[i].Gruppo != gruppo) {
            gruppo = percorso[i].Gruppo;
            if (!messo)
                copia.push_back(ultimo);
            messo = true;
        }
        copia.push_back(percorso[i]);
    }
    // The remainder is never dropped, wherever it lands.
    if (!messo)
        copia.push_back(ultimo);
    percorso = std::move(copia);
}

void CancellaSegmentoTubo(engine::DrawingEngine& dbc, const QString& nomeDB,
                          const QString& fileLavoro, const QString& idTubo, NodiTubo& nodi)
{
    {
        db::Database dbLavoro(fileLavoro);
        db::Transaction tx(dbLavoro);
        NodiTubo letti;
        // Rows go in their own committed transaction before the lines; nodi changes only when a
        // row existed, and the drawing refreshes only when a line was deleted.
        const bool trovati = LeggiNodi(dbLavoro, idTubo, letti);
        CancellaRighe(dbLavoro, idTubo);
        tx.Commit();
        if (trovati)
            nodi = letti;
    }
    CancellaLinee(dbc, nomeDB, {idTubo}, false);
}

QString RidisegnaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& fileLavoro,
                      const QString& layerTubo, const NodiTubo& nodi, bool primaParte,
                      const Percorso& percorso)
{
    // The check runs before anything is drawn or written; ids fills as parts are drawn, so on a
    // failure whatever lines exist are deleted and the exception goes on.
    ControllaDueParti(percorso);
    db::Database dbLavoro(fileLavoro);
    db::Transaction tx(dbLavoro);
    IdParti ids;
    try {
        DisegnaParti(dbc, nomeDB, layerTubo, percorso, ids);
        ScriviRighe(dbLavoro, percorso, ids, nodi);
        tx.Commit();
    } catch (...) {
        CancellaLinee(dbc, nomeDB, {ids[0], ids[1]}, false);
        throw;
    }
    return primaParte ? ids[0] : ids[1];
}

void CancellaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& fileLavoro,
                  const QString& idTubo)
{
    {
        db::Database dbLavoro(fileLavoro);
        db::Transaction tx(dbLavoro);
        // Rows are deleted and committed before the lines, and the drawing refreshes even when no
        // line was found.
        CancellaRighe(dbLavoro, idTubo);
        tx.Commit();
    }
    CancellaLinee(dbc, nomeDB, {idTubo}, true);
}

} // namespace graphicdb
