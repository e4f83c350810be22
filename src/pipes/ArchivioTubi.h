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

// Invalidates the network calculation: the network subsystem's own reset
// when it is installed, otherwise its result tables are emptied. Every
// change of the pipe topology ends here.
void AzzeraCalcoloTubi(project::mProgetto& p);

// Adds the rows of the pipe whose lines carry `id` in the main graphic
// database: the next free pipe number, segments numbered from 1 in route
// order, coordinates to three decimals, the lengths in drawing units and
// the two nodes on every row. Written in the open transaction of
// `dbLavoro`; false (nothing written) when the pipe has no lines.
bool ScriviRigheTubo(project::mProgetto& p, db::Database& dbLavoro, const QString& id,
                     qint16 tipologia, const NodoTubo& inizio, const NodoTubo& fine);

// The same rows for the pipe `id` whose lines, in route order, are given
// (x1, y1, x2, y2 each).
bool ScriviRigheTubo(db::Database& dbLavoro, const QString& id, qint16 tipologia,
                     const NodoTubo& inizio, const NodoTubo& fine,
                     const std::vector<std::array<double, 4>>& linee);

// ScriviRigheTubo in a transaction of its own, then the pipe grid refreshed.
bool SalvaTubo(project::mProgetto& p, const QString& id, qint16 tipologia, const NodoTubo& inizio,
               const NodoTubo& fine);

// True when a pipe starts or ends at the node (an entity of the graphic
// database named `nomeDB`, "DBCMain" or "DBCCalid").
bool EsisteTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB);

// Moves the end of the node's pipe that lies at the old point (within
// 0.001 x Unita on both axes) to the new point: the line, its row and
// the lengths of the analysed segments that cover the pipe. No redraw.
void AggiornaTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB,
                        double vecchioX, double vecchioY, double nuovoX, double nuovoY);

// Deletes the node's pipe, its rows and lines, and invalidates the
// calculation. No redraw.
void CancellaTubiAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB);

} // namespace pipes
