#pragma once

#include <QString>
#include <array>
#include <vector>

namespace db
{
class Database;
}
namespace engine
{
class DrawingEngine;
}

// Drawn pipes and their rows: one entity id in the main graphic database
// shared by one LINE record per segment, in route order, on one pipe
// layer, and one DatiTubi row per segment. These procedures keep the two
// in step. Reach is 0.1 x unita (strictly); two points coincide when each
// coordinate differs by at most 0.001 x unita. Ids reach the project
// database only as bound values.
namespace graphicdb
{

// One segment of a route; Gruppo is the part it goes to in a division (1
// or 2, 0 for a first segment that starts at the division point).
struct SegmentoPercorso {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    short Gruppo = 0;
};
using Percorso = std::vector<SegmentoPercorso>;

// The shared route of the division steps: filled by CercaSegmentoTubo and
// SpezzaTubo, kept until the next fill.
Percorso& PuntiPercorso();

// The two ends of a pipe as its rows hold them, and its kind.
struct NodiTubo {
    QString idNodoI, dbNodoI;
    short tipoNodoI = 0;
    QString idNodoF, dbNodoF;
    short tipoNodoF = 0;
    short tipologia = 0;
};

// The line SpezzaTubo found, as stored before any change (the window's
// Line_Ini_X, Line_Ini_Y, Line_End_X, Line_End_Y).
struct LineaTubo {
    double iniX = 0, iniY = 0, endX = 0, endY = 0;
};

// The pipe line under the point on any pipe layer; the point moves onto it.
void TrovaTuboNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double& x, double& y,
                       double unita, QString& idTubo);

// Finds the pipe line of the layer near the point: code 2 at its start, 1
// at its end, 3 inside it (only with `interno`), -1 none. The point moves
// there and `idTrovato` names the pipe. With `spezza` the pipe is divided
// there into two new pipes (next free numbers, the ends kept, the new ends
// meeting with node code 0) and `idNuovo` names the one that holds the
// found line; nothing is divided at the pipe's own ends. A pipe that meets
// the point at two or more inner vertices would fall into more than two
// parts: the division is refused with an error and nothing changed. Rows
// change in one transaction, committed once the drawing holds the parts;
// a failure leaves both as they were.
short SpezzaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                 const QString& layerTubo, const QString& fileLavoro, double& x, double& y,
                 QString& idTrovato, bool interno, QString& idNuovo, bool spezza,
                 LineaTubo* linea = nullptr);

// What a division made in a caller's transaction changed in the drawing:
// the divided pipe's id, layer and lines as they were, and the two pipes
// drawn in its place. Empty when nothing changed.
struct DivisioneTubo {
    QString idTubo, layer;
    Percorso linee;
    std::array<QString, 2> nuovi;
};

// SpezzaTubo with `interno` and `spezza`, its rows changed in the caller's
// open transaction of `dbLavoro`, which commits or rolls back with the
// caller's other changes. The drawing changes at once; when the caller's
// transaction does not commit it takes `divisione` back with
// AnnullaDivisione. Several divisions of one change are taken back in the
// reverse order.
short SpezzaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                 const QString& layerTubo, db::Database& dbLavoro, double& x, double& y,
                 QString& idTrovato, QString& idNuovo, DivisioneTubo& divisione);

// Puts the divided pipe's lines back in place of the two pipes; never
// throws.
void AnnullaDivisione(engine::DrawingEngine& dbc, const QString& nomeDB,
                      const DivisioneTubo& divisione) noexcept;

// Numbers the pipe's segments into the parts before and after the point
// (`dopo`: the point ends the segment before the division, else it starts
// the one after it). True when the pipe can be divided there; an absent
// pipe leaves the route and `parti` as they were.
bool CercaSegmentoTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& idTubo,
                       Percorso& percorso, double x, double y, bool dopo, short& parti,
                       double unita);

// Moves the route's last segment (the remainder of a cut) to the start of
// the second part.
void AzzeraPercorso(Percorso& percorso);

// Deletes the pipe's rows (returning the ends of its first row in `nodi`;
// untouched when it has none) and then its drawn lines.
void CancellaSegmentoTubo(engine::DrawingEngine& dbc, const QString& nomeDB,
                          const QString& fileLavoro, const QString& idTubo, NodiTubo& nodi);

// Draws the route's two parts as two new pipes on the layer and adds their
// rows; returns the id of the first part when `primaParte`, else of the
// second. A route of more than two parts is refused with nothing changed.
QString RidisegnaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& fileLavoro,
                      const QString& layerTubo, const NodiTubo& nodi, bool primaParte,
                      const Percorso& percorso = PuntiPercorso());

// Deletes a whole pipe: its rows, then its drawn lines. The pipe popup
// then removes the cursor cross (CancellaCroce without erasing) and
// redraws everything; that is the caller's.
void CancellaTubo(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& fileLavoro,
                  const QString& idTubo);

} // namespace graphicdb
