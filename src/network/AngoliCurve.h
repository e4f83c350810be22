#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

namespace network
{

// One straight piece of a drawn pipe (a DatiTubi row), drawing units.
struct PezzoRetto {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Joints counted by their angle in whole degrees, 0 to 179: 90 a right
// angle, 0 a pipe turning straight back; straight on (180) is not counted.
using IstogrammaAngoli = std::array<qint32, 180>;

// The angle between two consecutive pieces at the end they share (the
// pair of ends nearest each other), from the pieces' direction vectors, so
// that it does not depend on the order the pieces are read in or on the
// way each was drawn; rounded to whole degrees half to even. -1 when either
// piece has no length.
int AngoloGiunto(const PezzoRetto& a, const PezzoRetto& b);

// Adds the joints of one drawn pipe, its pieces in order along it, to the
// histogram. A piece without length is passed over (the joint is taken
// between its neighbours).
void ContaAngoli(const std::vector<PezzoRetto>& pezzi, IstogrammaAngoli& conteggi);

// The local-loss coefficient of the bends: (180 - a) / 90 x 1.5 for each
// joint of angle a; a right angle weighs 1.5, a turn back 3.
double CurveEquivalenti(const IstogrammaAngoli& conteggi);

} // namespace network
