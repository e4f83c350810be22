#pragma once

#include "strips/StrisciaDisegnata.h"

#include <array>

namespace strips
{

// The end of the strip under a click, as the mode that stretches it: 15
// left, 16 right (length along x), 17 top, 18 bottom (along y); 0 when the
// point lies on neither end. An end is hit within 0.3 m of its line
// (open band) and strictly between its corners; the left or top end is
// tested first. x and y come back rounded to two decimals.
qint16 EstremoColpito(const GeometriaStriscia& g, int orientamento, double& x, double& y, double U);

// The change of length of a stretch of the end of `modo` picked at
// (px, py), with the pointer at (x, y): positive when the strip grows, in
// whole metres (halves to the even metre) given in drawing units. `verso`
// is the side the moved end lies on (+1 right or top, -1 left or bottom).
double VariazioneLunghezza(qint16 modo, double px, double py, double x, double y, double U,
                           int& verso);

// The connections (0 to 3) that sit at the end of `modo`.
std::array<bool, 4> AttacchiAllEstremo(qint16 modo, int tipo, int verso);

// Stretches the strip of row `r` by the end of `modo` (picked at px, py)
// to the clicked point (x, y) of zone `zonaDelPunto`: the far end stays,
// the label stays centred, the connections at the moved end and their
// pipe ends move with it; the row's length and the output of its strip
// set are stored in one transaction. Refused with a message, changing
// nothing: a point outside the strip's own zone (342), a strip no longer
// drawn, a new length under one metre. A failure part-way puts the
// drawing, pipes and rows back and passes on. True when it stretched.
bool RidimensionaStriscia(project::mProgetto& p, const RigaStrisciaDisegnata& r, qint16 modo,
                          double px, double py, const QString& zonaDelPunto, double x, double y);

} // namespace strips
