#pragma once

#include <QString>

namespace project
{
class mProgetto;
}

namespace units
{

class DisegnoUSP;
class IngombriTesti;

// Puts the label `idTesto` of the unit `idUSP` at the first of the places
// the table of positions gives it (its own angle's place first) where it
// keeps clear of every other text of `testi`, or at its own angle's place
// when none is clear; `testi` follows. A label that already stands at the
// chosen place is not written again (a new unit's label keeps its turn).
void LiberaEtichettaUSP(project::mProgetto& p, DisegnoUSP& disegno, IngombriTesti& testi,
                        const QString& idUSP, const QString& idTesto);

// The same for one unit, against the texts of the strip drawing as they
// stand.
void LiberaEtichettaUSP(project::mProgetto& p, DisegnoUSP& disegno, const QString& idUSP,
                        const QString& idTesto);

} // namespace units
