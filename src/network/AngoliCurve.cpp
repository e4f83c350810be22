/*
 * Measures the bends of drawn pipes. AngoloGiunto finds the angle at the shared end of two
 * straight pieces. ContaAngoli walks one pipe's pieces and adds each joint to a 180-slot
 * histogram. CurveEquivalenti weighs that histogram into a loss coefficient. Squared distances are
 * enough here because they are only compared or tested against zero.
 */
#include "network/AngoliCurve.h"

#include "app/modGenerale.h"

#include <algorithm>
#include <cmath>

namespace network
{

namespace
{

double Distanza2(double ax, double ay, double bx, double by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

bool HaLunghezza(const PezzoRetto& p)
{
    return Distanza2(p.x1, p.y1, p.x2, p.y2) > 0;
}

} // namespace

int AngoloGiunto(const PezzoRetto& a, const PezzoRetto& b)
{
    // A piece with no length has no direction, hence -1.
    if (!HaLunghezza(a) || !HaLunghezza(b))
        return -1;
    // The shared end: the closest of the four pairs of ends.
    struct Coppia {
        bool fineA, fineB;
        double d;
    };
    // min_element keeps the first of equal distances. With ties, a's end meeting b's start wins,
    // then start to start, end to end, and start to end.
    const Coppia coppie[] = {{true, false, Distanza2(a.x2, a.y2, b.x1, b.y1)},
                             {false, false, Distanza2(a.x1, a.y1, b.x1, b.y1)},
                             {true, true, Distanza2(a.x2, a.y2, b.x2, b.y2)},
                             {false, true, Distanza2(a.x1, a.y1, b.x2, b.y2)}};
    const Coppia& giunto =
        *std::min_element(std::begin(coppie), std::end(coppie),
                          [](const Coppia& p, const Coppia& q) { return p.d < q.d; });
    // From the joint towards the far end of each piece.
    const double ux = giunto.fineA ? a.x1 - a.x2 : a.x2 - a.x1;
    const double uy = giunto.fineA ? a.y1 - a.y2 : a.y2 - a.y1;
    const double vx = giunto.fineB ? b.x1 - b.x2 : b.x2 - b.x1;
    const double vy = giunto.fineB ? b.y1 - b.y2 : b.y2 - b.y1;
    // atan2 of |cross| and dot gives 0 to 180 degrees. Example: a (0,0)-(1,0) and b (1,0)-(1,1)
    // give u=(-1,0), v=(0,1), |cross|=1 and dot=0, so 90. With b (1,0)-(2,0) instead, v=(1,0) and
    // dot=-1, so 180.
    const double gradi = std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy) * 180 / M_PI;
    return app::CInt(gradi);
}

void ContaAngoli(const std::vector<PezzoRetto>& pezzi, IstogrammaAngoli& conteggi)
{
    // Only pieces with length become the previous piece, so a zero-length piece never breaks the
    // chain.
    const PezzoRetto* precedente = nullptr;
    for (const PezzoRetto& p : pezzi) {
        if (!HaLunghezza(p))
            continue;
        if (precedente) {
            const int angolo = AngoloGiunto(*precedente, p);
            // This drops -1 as well as 180, because the histogram has no slot for straight on.
            if (angolo >= 0 && angolo < 180)
                ++conteggi[size_t(angolo)];
        }
        precedente = &p;
    }
}

double CurveEquivalenti(const IstogrammaAngoli& conteggi)
{
    double somma = 0;
    for (int a = 0; a < 180; ++a)
        somma += (180.0 - a) / 90 * 1.5 * conteggi[size_t(a)];
    return somma;
}

} // namespace network
