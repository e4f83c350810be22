#pragma once

#include "network/LegamiStrisce.h"

#include <QString>
#include <vector>

namespace db
{
class Database;
}

namespace network
{

// One strip circuit of the balancing table: the supply terminal's node
// label and flow, the balancing drops of its supply and return terminals
// added together.
struct RigaBilanciamento {
    QString tratto;
    double portata = 0;
    double dpBil = 0;
};

// The circuits of the calculated supply and return terminals, in blocks by
// connection type 0, 3, 1, 4, 2. A supply terminal is paired with the
// return terminal of its own strip, found through the strip's connections
// (either connection of the strip for types 0 and 3, supply-side first by
// id; the strip's other connection for type 1; the far strip's return
// connection for type 4; the second line of the strip row for type 2;
// a line is known by its strip row and line number), never by the order
// of the rows; a terminal without partner and a circuit
// whose sum is 0 give no row. Ids are compared trimmed.
std::vector<RigaBilanciamento> RigheBilanciamento(db::Database& dbLavoro,
                                                  const CodiceAttacco& codice);

// Empties StampaDPBilanciamento and writes the circuits, inside the
// caller's transaction (a failure leaves the previous table to its
// rollback).
void AggiornaStampaDPBilanciamento(db::Database& dbLavoro, const CodiceAttacco& codice);

} // namespace network
