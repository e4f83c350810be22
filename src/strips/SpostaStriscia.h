#pragma once

#include "strips/StrisciaDisegnata.h"

namespace strips
{

// The across coordinate of connection k (0 to 3) of a strip whose axis
// lies at `asse`: 0.05 m inside its long sides for the same-side and
// D-series pairs (the first and third connection on the low side), on the
// axis for the other types. U: drawing units per metre.
double AttraversoAttacco(const RigaStrisciaDisegnata& r, int k, double asse, double U);

// Moves the strip of row `r` across its length to the clicked point (x, y)
// of zone `zonaDelPunto` (the zone rectangle holding the point, empty
// when none): its reference, its label 0.15 m beyond its long side and
// every recorded connection, dragging the ends of the pipes attached to
// them. A point outside the strip's own zone (message 341) or a strip no
// longer drawn is refused with its message and changes nothing; with an
// orientation other than 1 and 2 nothing happens. A failure part-way puts
// everything back and passes on. True when the strip moved.
bool SpostaStriscia(project::mProgetto& p, const RigaStrisciaDisegnata& r,
                    const QString& zonaDelPunto, double x, double y);

} // namespace strips
