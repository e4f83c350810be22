/*
 * Checks the pure geometry of door units. CalcolaPosizioniUSP turns an insertion point, an angle,
 * a drawing unit and a text height into the supply and return connection points, the label point
 * and the label's rotation, and it may rewrite the angle it is given. RuotaAngolo and
 * DeltaRotazione turn a rotation menu item into a new angle, and the last test covers the drawing
 * number and label text. Offsets are written in metres and scaled by U, so 0.25 m becomes 25
 * drawing units.
 */
#include "units/PosizioniUSP.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// A unit at (10, 5) m with Unita 100 and labels 0.2 m high.
constexpr double X = 1000, Y = 500, U = 100, H = 0.2;

// Compares both coordinates within 1e-9, since the diagonal angles go through sqrt(2)/2 and cannot
// be matched exactly.
void Vicino(const QPointF& a, double x, double y)
{
    EXPECT_NEAR(a.x(), x, 1e-9);
    EXPECT_NEAR(a.y(), y, 1e-9);
}

} // namespace

TEST(PosizioniUSP, ExactPositionsAtTheRightAngles)
{
    struct Caso {
        double angolo;
        QPointF mandata, ritorno, testo;
        double rotazione;
    } casi[] = {
        {0, {1025, 445}, {975, 445}, {1000, 575}, 0},
        {90, {1055, 525}, {1055, 475}, {925, 500}, 90},
        {180, {975, 555}, {1025, 555}, {1000, 405}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.angolo);
        double angolo = c.angolo;
        // The angle is passed as a variable because the function takes it by reference and may
        // write it back.
        const auto p = units::CalcolaPosizioniUSP(X, Y, angolo, U, H);
        ASSERT_TRUE(p);
        // Exact: the connections of the straight angles and the label's
        // zero offsets are the insertion point's own coordinates.
        EXPECT_EQ(p->mandata, c.mandata);
        EXPECT_EQ(p->ritorno, c.ritorno);
        EXPECT_EQ(p->testo, c.testo);
        EXPECT_EQ(p->rotazioneTesto, c.rotazione);
    }
}

TEST(PosizioniUSP, AllEightAngles)
{
    const double s = std::sqrt(2.0) / 2;
    const double a = 0.5 * s + 0.2, b = 0.5 * s - 0.125; // 0.5536, 0.2286
    // The label sits H/2 + 0.65 m from the insertion point at 0, 45, 90 and 315 degrees, and one
    // text height farther, 3H/2 + 0.65 m, at the other four; with H = 0.2 that is 0.75 m against
    // 0.95 m.
    const double d1 = H / 2 + 0.65, d3 = 3 * H / 2 + 0.65;
    struct Caso {
        double angolo, mx, my, rx, ry, tx, ty, rotazione;
    } casi[] = {
        {0, .25, -.55, -.25, -.55, 0, d1, 0},    {45, a, -b, b, -a, -d1 * s, d1 * s, 45},
        {90, .55, .25, .55, -.25, -d1, 0, 90},   {135, b, a, a, b, -d3 * s, -d3 * s, 315},
        {180, -.25, .55, .25, .55, 0, -d3, 0},   {225, -a, b, -b, a, d3 * s, -d3 * s, 45},
        {270, -.55, -.25, -.55, .25, d3, 0, 90}, {315, -b, -a, -a, -b, d1 * s, d1 * s, 315},
    };
    // Pins the rounded values quoted beside the formulas.
    EXPECT_NEAR(a, 0.5536, 1e-4);
    EXPECT_NEAR(b, 0.2286, 1e-4);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.angolo);
        double angolo = c.angolo;
        const auto p = units::CalcolaPosizioniUSP(X, Y, angolo, U, H);
        ASSERT_TRUE(p);
        Vicino(p->mandata, X + c.mx * U, Y + c.my * U);
        Vicino(p->ritorno, X + c.rx * U, Y + c.ry * U);
        Vicino(p->testo, X + c.tx * U, Y + c.ty * U);
        // At 135, 180, 225 and 270 the label turns 180 degrees less than the unit, so its rotation
        // here is only ever 0, 45, 90 or 315.
        EXPECT_EQ(p->rotazioneTesto, c.rotazione);
        // The label stands on the side away from the connections.
        const QPointF centroAttacchi = (p->mandata + p->ritorno) / 2;
        // A negative dot product of the two offsets from the insertion point means the label and
        // the connections' midpoint point in opposite directions.
        EXPECT_LT((centroAttacchi - QPointF(X, Y)).x() * (p->testo - QPointF(X, Y)).x() +
                      (centroAttacchi - QPointF(X, Y)).y() * (p->testo - QPointF(X, Y)).y(),
                  0);
    }
}

TEST(PosizioniUSP, AngleOf360IsZeroAndOthersGiveNothing)
{
    double angolo = 360;
    const auto p = units::CalcolaPosizioniUSP(X, Y, angolo, U, H);
    ASSERT_TRUE(p);
    // 360 is written back as 0 and placed exactly like 0, at (1025, 445); angles off the 45 degree
    // grid, negative angles or angles above 360 yield an empty result.
    EXPECT_EQ(angolo, 0);
    EXPECT_EQ(p->mandata, QPointF(1025, 445));
    for (double altro : {30.0, -45.0, 405.0, 44.9}) {
        double a = altro;
        EXPECT_FALSE(units::CalcolaPosizioniUSP(X, Y, a, U, H)) << altro;
    }
}

TEST(PosizioniUSP, RotationTable)
{
    // A + item turns counter-clockwise: it raises the angle, counted
    // counter-clockwise as the drawing counts it.
    struct Caso {
        const char* voce;
        double da, a;
    } casi[] = {
        {"mnRuotaP45", 0, 45},  {"mnRuotaM45", 0, 315},  {"mnRuotaP90", 315, 45},
        {"mnRuotaP90", 270, 0}, {"mnRuotaM90", 45, 315}, {"mnRuotaP180", 270, 90},
        {"mnRuotaM90", 90, 0},  {"mnRuotaP180", 0, 180},
    };
    // RuotaAngolo adds the item's delta and wraps the result: 315 + 90 = 405 gives 45, and 45 - 90
    // = -45 gives 315.
    for (const Caso& c : casi)
        EXPECT_EQ(units::RuotaAngolo(c.da, units::DeltaRotazione(QLatin1String(c.voce))), c.a)
            << c.voce << " " << c.da;
    // An item that is not a rotation gives a delta of 0.
    EXPECT_EQ(units::DeltaRotazione("mnSpostaAerotermo"), 0);
    // Eight +45 steps come back to the start.
    double angolo = 135;
    for (int i = 0; i < 8; ++i)
        angolo = units::RuotaAngolo(angolo, units::DeltaRotazione("mnRuotaP45"));
    // Eight additions of 45 wrap back exactly to the start, leaving no drift.
    EXPECT_EQ(angolo, 135);
}

TEST(PosizioniUSP, DrawingNumberAndLabel)
{
    // Number 3 and index 2 become "3,2S"; the label appends the second argument in brackets after
    // " - ".
    EXPECT_EQ(units::NumeroSuDisegno(3, 2), "3,2S");
    EXPECT_EQ(units::TestoEtichetta("3,2S", "M"), "3,2S - (M)");
}
