#pragma once

#include "pipes/NodoTubo.h"

#include <QString>
#include <array>
#include <vector>

namespace db
{
class Database;
}
namespace project
{
class mProgetto;
}

// A pipe exists twice: as LINE records of the main graphic database under
// one entity id, in route order, and as one DatiTubi row per segment that
// carries the pipe's two end nodes. These procedures keep the two in step
// for the pipes of one project window. Values reach the project database
// only as bound parameters.
namespace pipes
{

// Adds the rows of the pipe whose lines carry `id` in the main graphic
// database: the next free pipe number, segments numbered from 1 in route
// order, coordinates to three decimals, the lengths in drawing units and
// the two nodes on every row. Written in the open transaction of
// `dbLavoro`; false (nothing written) when the pipe has no lines.
bool ScriviRigheTubo(project::mProgetto& p, db::Database& dbLavoro, const QString& id,
                     qint16 tipologia, const NodoTubo& inizio, const NodoTubo& fine);

// The same rows for the pipe `id` whose lines, in route order, are given
// (x1, y1, x2, y2 each). A command that stores many pipes keeps the next
// number itself (ProssimoNumeroTubo once, then `numero`, advanced here).
bool ScriviRigheTubo(db::Database& dbLavoro, const QString& id, qint16 tipologia,
                     const NodoTubo& inizio, const NodoTubo& fine,
                     const std::vector<std::array<double, 4>>& linee, int* numero = nullptr);

// The next free pipe number: one above the highest stored (an index keeps
// it), 1 for the first pipe.
int ProssimoNumeroTubo(db::Database& dbLavoro);

// ScriviRigheTubo in a transaction of its own, then the pipe grid refreshed.
bool SalvaTubo(project::mProgetto& p, const QString& id, qint16 tipologia, const NodoTubo& inizio,
               const NodoTubo& fine);

// True when a pipe starts or ends at the node (an entity of the graphic
// database named `nomeDB`, "DBCMain" or "DBCCalid").
bool EsisteTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB);

// Moves the end of each of the node's pipes that lies at the old point
// (within 0.001 x Unita on both axes) to the new point, line and row, and
// invalidates the network calculation, whose lengths no longer hold. One
// change: a failure leaves every line and row as it was. No redraw.
void AggiornaTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB,
                        double vecchioX, double vecchioY, double nuovoX, double nuovoY);

// Deletes the node's pipes, their rows and lines, and invalidates the
// calculation; a pipe whose lines are not in the drawing stays. No redraw.
void CancellaTubiAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB);

} // namespace pipes
