#pragma once

#include "pipes/NodoTubo.h"

#include <QString>

namespace db
{
class Database;
}
namespace project
{
class mProgetto;
}

namespace pipes
{

class ModificheDisegno;

// The pipe a multiple connection joins branches to: its id (every LINE of
// a pipe carries it), its layer, its node code (5, 6 or 7) and the ends of
// the picked segment (x0, y0) to (x1, y1).
struct TuboScelto {
    QString id;
    QString layer;
    qint16 tipoNodo = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The ends and the kind of a pipe as the command that cut it knows them,
// so that the next cut of the same pipe need not read them back.
struct CapiTubo {
    QString id;
    NodoTubo inizio, fine;
    qint16 tipologia = 0;
};

// Cuts the picked pipe at the tee (tx, ty) of a branch just stored, so
// that the network is again made of pipes that meet at their ends: the
// piece from the pipe's start to the tee and the piece from the tee to
// its end become two new pipes (next pipe numbers, segments numbered
// from 1, the old ends kept, the two meeting with node code 0), and
// `tubo` then names the first piece with its segment ending at the tee.
// A tee at the pipe's own start or end, or at an earlier tee, attaches
// there and cuts nothing; a tee at a vertex between two segments cuts
// there without a zero-length piece. The rows change in the open
// transaction of `dbLavoro` and the lines through `disegno`, so that the
// caller takes both back on a failure. False (nothing changed) when the
// picked segment is no longer a segment of the pipe. `numero`: the next
// pipe number as the command keeps it (ScriviRigheTubo); `capi`: the ends
// of the pipe it names, used when they are the picked pipe's and then
// set to the first piece's.
bool CreaTubiCollegamento(project::mProgetto& p, db::Database& dbLavoro, ModificheDisegno& disegno,
                          TuboScelto& tubo, double tx, double ty, int* numero = nullptr,
                          CapiTubo* capi = nullptr);

} // namespace pipes
