#pragma once

#include "network/RetiSalvate.h"

#include <vector>

namespace network
{

// The flow and pressure drop a terminal row of DatiTubiCalcolo gets from
// the strip or door unit at its end.
struct ValoreTerminale {
    qint32 idTratto = 0;
    double portata = 0; // kg/h
    double dp = 0;      // daPa
    // A segment of its tree took the values: its row is written with the
    // segment's results.
    bool nellAlbero = false;
};

// Reads the current strips and door units once and gives every terminal
// row of the five networks the flow and drop of what is connected at its
// end (0 and 0 when nothing is): a strip's line flow; the drop of its piece,
// or for a D or B series the drop of the whole line at its supply end and
// 0 elsewhere; a door unit's flow and drop on the supply and return
// networks. The matching terminal segments of the trees take them too;
// the rows are returned for the caller to write.
std::vector<ValoreTerminale> AssegnaTerminaliReti(db::Database& dbLavoro,
                                                  const RetiAnalizzate& reti);

// Writes the terminal values (Portata, DPCalid) into the rows whose
// segment no tree holds, in the caller's transaction; the others are
// written whole with their segment's results.
void ScriviTerminali(db::Database& dbLavoro, const std::vector<ValoreTerminale>& valori);

} // namespace network
