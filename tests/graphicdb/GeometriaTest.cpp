/*
 * Tests the graphic-database geometry: rounding, grid and angle snaps, snapping a point onto
 * vertices, segments, zone sides and outline sides, rectangle overlap against zones, and
 * inside-outline checks. Zone and Profilo build vertex lists in the shape the functions read. The
 * Interno fixture draws outlines in a main database and checks PuntoInternoLocale through a
 * scratch one. Many cases are parameterised, and each case's name appears in its failure messages.
 */
#include "graphicdb/Geometria.h"
#include "TestSupport.h"
#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/Errore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace graphicdb;

namespace
{

// Zone rectangles as the zone reader delivers them: four vertices each.
ListaVertici Zone(std::initializer_list<std::array<double, 4>> rettangoli)
{
    ListaVertici v;
    for (const auto& r : rettangoli) {
        const double x1 = r[0], y1 = r[1], x2 = r[2], y2 = r[3];
        // Each rectangle gives four corners in the order (x1, y1), (x1, y2), (x2, y2), (x2, y1),
        // with nothing between one rectangle and the next.
        for (auto [x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}) {
            VerticePoligono p;
            p.X = x;
            p.Y = y;
            v.append(p);
        }
    }
    return v;
}

ListaVertici Profilo(std::initializer_list<std::pair<double, double>> punti)
{
    ListaVertici v;
    for (auto [x, y] : punti) {
        VerticePoligono p;
        p.X = x;
        p.Y = y;
        v.append(p);
    }
    return v;
}

TEST(Arrotondamento, EqualsFormattingAndReadingBack)
{
    // The hand-picked values sit on or near halfway points, where binary doubles make rounding
    // disagree with text.
    std::vector<double> valori = {2.675,     -2.675, 1.005,      0.125,     -0.125, 1e8 + 0.005,
                                  0.0049999, -0.004, 123456.785, 0.1 + 0.2, 7.0,    -3.335};
    // The fixed seed 7 gives the same 20000 values on every run.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    for (int i = 0; i < 20000; ++i)
        valori.push_back(std::round(d(gen) * 1000) / 1000 + (i % 3 ? 0.0 : 0.0005));
    for (int decimali : {2, 3})
        for (double v : valori)
            ASSERT_EQ(ArrotondaDecimali(v, decimali),
                      app::ValoreNumerico(app::Formatta(v, decimali)))
                << v << " to " << decimali;
}

struct CasoGriglia {
    // The fields are the point, the grid origin, the step, the units per step and the expected
    // node.
    double x, y, ox, oy, passo, unita, gx, gy;
};

class Griglia : public testing::TestWithParam<CasoGriglia>
{
};

TEST_P(Griglia, NearestNodeHalfStepUp)
{
    const CasoGriglia c = GetParam();
    double x = c.x, y = c.y;
    // The same step is passed for both axes, and the grid spacing is step times units.
    AgganciaGriglia(x, y, c.ox, c.oy, c.passo, c.passo, c.unita);
    EXPECT_DOUBLE_EQ(x, c.gx);
    EXPECT_DOUBLE_EQ(y, c.gy);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Griglia,
    testing::Values(CasoGriglia{2.5, -2.5, 0, 0, 1, 1, 3, -2},
                    CasoGriglia{3.5, 0.49, 0, 0, 1, 1, 4, 0},
                    CasoGriglia{-2.6, -0.51, 0, 0, 1, 1, -3, -1},
                    // 1 cm snap at 1000 units per metre, 400 m from the origin.
                    CasoGriglia{400004.4, -400005.4, 0, 0, 0.01, 1000, 400000, -400010},
                    // Origin off zero, negative coordinates.
                    CasoGriglia{-7.2, -7.8, 0.5, 0.5, 2, 1, -7.5, -7.5},
                    CasoGriglia{123.0, 77.0, 100, 50, 0.5, 100, 100, 100}));

TEST(Griglia, ZeroStepRaisesWithNothingMoved)
{
    double x = 1.3, y = 2.7;
    // A zero step or zero units raises DivisionePerZero before x or y is touched.
    EXPECT_EQ(testsupport::NumeroErrore([&] { AgganciaGriglia(x, y, 0, 0, 0, 1, 1); }),
              platform::codici::DivisionePerZero);
    EXPECT_EQ(testsupport::NumeroErrore([&] { AgganciaGriglia(x, y, 0, 0, 1, 1, 0); }),
              platform::codici::DivisionePerZero);
    EXPECT_EQ(x, 1.3);
    EXPECT_EQ(y, 2.7);
}

struct CasoSnap {
    const char* nome;
    double x, y;
    short atteso;
    double xa, ya;
};

class SnapVertice : public testing::TestWithParam<CasoSnap>
{
};

TEST_P(SnapVertice, OpenBandOnBothAxes)
{
    const CasoSnap c = GetParam();
    double x = c.x, y = c.y;
    // (5, 5) and (5.1, 5.1) are 0.1 apart, so with tolerance 0.25 their bands overlap. A point
    // must lie strictly within 0.25 on each axis to snap.
    const ListaVertici v = Profilo({{0, 0}, {5, 5}, {5.1, 5.1}, {-1000.5, -2000.25}});
    EXPECT_EQ(PuntoSuVertice(x, y, v, 0.25), c.atteso) << c.nome;
    EXPECT_EQ(x, c.xa) << c.nome;
    EXPECT_EQ(y, c.ya) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Casi, SnapVertice,
                         testing::Values(CasoSnap{"inside", 5.125, 4.875, 1, 5, 5},
                                         // On the band of (5, 5), so the next vertex takes it.
                                         CasoSnap{"band is open", 5.25, 5, 1, 5.1, 5.1},
                                         CasoSnap{"first in index order wins", 5.05, 5.05, 1, 5, 5},
                                         CasoSnap{"negative", -1000.3, -2000.4, 1, -1000.5,
                                                  -2000.25},
                                         CasoSnap{"beyond", 6, 6, 0, 6, 6}));

class SnapSegmento : public testing::TestWithParam<CasoSnap>
{
};

TEST_P(SnapSegmento, VerticalSegmentEndsExcluded)
{
    const CasoSnap c = GetParam();
    double x = c.x, y = c.y, x1 = 2, y1 = 0, x2 = 2, y2 = 4;
    // The segment is vertical at x 2 from y 0 to y 4, with tolerance 0.1 and the move flag set.
    EXPECT_EQ(PuntoSuSegmento(x, y, x1, y1, x2, y2, 0.1, 1), c.atteso) << c.nome;
    EXPECT_EQ(x, c.xa) << c.nome;
    EXPECT_EQ(y, c.ya) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Casi, SnapSegmento,
                         testing::Values(CasoSnap{"near", 2.04, 1.5, 1, 2, 1.5},
                                         CasoSnap{"at the end", 2.04, 4, 0, 2.04, 4},
                                         CasoSnap{"rounded first", 2.004, 1.5, 1, 2, 1.5},
                                         CasoSnap{"rounded, not moved", 2.2049, 1, 0, 2.2, 1},
                                         CasoSnap{"at the band", 2.1, 1, 0, 2.1, 1}));

TEST(SnapSegmento, DiagonalNeverMatchesAndFlagClearLeavesThePoint)
{
    double x = 1, y = 1, x1 = 0, y1 = 0, x2 = 2, y2 = 2;
    // The point (1, 1) lies on the diagonal, yet no match is expected.
    EXPECT_EQ(PuntoSuSegmento(x, y, x1, y1, x2, y2, 0.5, 1), 0);
    double a = 5.05, b = 1, h1 = 0, k1 = 5, h2 = 10, k2 = 5;
    // The arguments are swapped here, so y is 5.05 against the horizontal segment at y 5. With the
    // flag clear, it matches and stays where it is.
    EXPECT_EQ(PuntoSuSegmento(b, a, h1, k1, h2, k2, 0.1, 0), 1);
    EXPECT_EQ(a, 5.05); // not moved onto y = 5
}

TEST(SnapZone, SidesOfAnyZoneFarFromTheOrigin)
{
    ListaVertici z = Zone({{0, 0, 10, 10}, {500000, -300000, 500020, -299990}});
    double x = 500010.03, y = -299990.04;
    // The point lies 0.04 below the second zone's top side at y -299990, so only y snaps and x
    // stays.
    EXPECT_EQ(PuntoSuPoligono(x, y, z, 0.1), 1);
    EXPECT_EQ(x, 500010.03);
    EXPECT_EQ(y, -299990);
    x = 5, y = 5;
    // The centre of the first zone lies 5 from every side, far outside the 0.1 band.
    EXPECT_EQ(PuntoSuPoligono(x, y, z, 0.1), 0);
    // A list of one vertex gives no side to snap to.
    ListaVertici vuota(1);
    EXPECT_EQ(PuntoSuPoligono(x, y, vuota, 0.1), 0);
}

TEST(SnapProfilo, BandOfEachSideIncludingTheClosingOne)
{
    const ListaVertici p = Profilo({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
    double x = 0.05, y = 4;
    EXPECT_EQ(PuntoSuPerimetro(x, y, p, 0.1), 1); // closing side (0,10)-(0,0)
    EXPECT_EQ(x, 0);
    x = 12, y = 9.95;
    EXPECT_EQ(PuntoSuPerimetro(x, y, p, 0.1), 1);
    EXPECT_EQ(y, 10);
    x = 10, y = 5;
    EXPECT_EQ(PuntoSuPerimetro(x, y, p, 0.1), 0);
    EXPECT_EQ(x, 10);
    const ListaVertici uno = Profilo({{3, 3}});
    x = 3, y = 3;
    EXPECT_EQ(PuntoSuPerimetro(x, y, uno, 0.1), 0);
}

struct CasoSovrapposizione {
    const char* nome;
    double x1, y1, x2, y2;
    short libero;
};

class Sovrapposizione : public testing::TestWithParam<CasoSovrapposizione>
{
};

TEST_P(Sovrapposizione, AgainstAZoneFromZeroToTen)
{
    const auto c = GetParam();
    const ListaVertici z = Zone({{0, 0, 10, 10}});
    // The expected value is 1 when the rectangle is free of the zone and 0 when it overlaps.
    EXPECT_EQ(PoligoniSiIntersecano(c.x1, c.y1, c.x2, c.y2, z), c.libero) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Sovrapposizione,
    testing::Values(CasoSovrapposizione{"equal", 0, 0, 10, 10, 0},
                    CasoSovrapposizione{"equal, corners swapped", 10, 10, 0, 0, 0},
                    CasoSovrapposizione{"half covering", 0, 5, 10, 15, 0},
                    CasoSovrapposizione{"first corner inside", 5, 5, 20, 20, 0},
                    CasoSovrapposizione{"plus sign", -5, 3, 15, 7, 0},
                    CasoSovrapposizione{"through the top side", 2, 15, 8, 5, 0},
                    CasoSovrapposizione{"covering it whole", -1, -1, 11, 11, 0},
                    CasoSovrapposizione{"sharing a side", 10, 0, 20, 10, 1},
                    CasoSovrapposizione{"touching a corner", 10, 10, 20, 20, 1},
                    CasoSovrapposizione{"sharing part of a side", 10, 5, 20, 30, 1},
                    CasoSovrapposizione{"disjoint", 30, 30, 40, 40, 1},
                    CasoSovrapposizione{"flat", 20, 20, 30, 20, 0},
                    CasoSovrapposizione{"off by less than a hundredth", 9.996, 0, 20, 10, 1}));

TEST(Sovrapposizione, NoZoneYetIsFree)
{
    // A list of one vertex reads as no zone drawn yet, so any rectangle is free.
    EXPECT_EQ(PoligoniSiIntersecano(0, 0, 5, 5, ListaVertici(1)), 1);
}

TEST(Geometria, BoxesSegmentsAndOrdering)
{
    EXPECT_EQ(IngombriSiSovrappongono(5, 5, 10, 10, 0, 0), 1);
    EXPECT_EQ(IngombriSiSovrappongono(10, 5, 0, 0, 10, 10), 0);
    EXPECT_EQ(SegmentoObliquo(0, 0, 0, 3), 0);
    EXPECT_EQ(SegmentoObliquo(0, 0, 1, 3), 1);
    EXPECT_EQ(SegmentoAttraversaRettangolo(5, -5, 5, 5, 0, 0, 10, 10), 1);
    // A segment lying along a side, or ending on one, does not count as crossing the rectangle.
    EXPECT_EQ(SegmentoAttraversaRettangolo(0, -5, 0, 15, 0, 0, 10, 10), 0); // along a side
    EXPECT_EQ(SegmentoAttraversaRettangolo(5, 0, 5, 5, 0, 0, 10, 10), 0);   // ends on one
    // A null QVariant yields null, and mixing int 3 with 3.0 yields a Double.
    EXPECT_EQ(Massimo(QVariant(), QVariant(-1)), QVariant());
    EXPECT_EQ(Minimo(QVariant(3), QVariant(3.0)).typeId(), QMetaType::Double);
    EXPECT_EQ(Massimo(2.0, 3.0), 3.0);
    EXPECT_EQ(Minimo(2.0, 3.0), 2.0);
}

struct CasoAngolo {
    double dx, dy, gradi;
};

class Angoli : public testing::TestWithParam<CasoAngolo>
{
};

TEST_P(Angoli, DirectionInDegrees)
{
    const auto c = GetParam();
    EXPECT_NEAR(AngoloInGradi(c.dx, c.dy), c.gradi, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Casi, Angoli,
                         testing::Values(CasoAngolo{1, 0, 0}, CasoAngolo{0, 0, 90},
                                         CasoAngolo{0, 1, 90}, CasoAngolo{-1, 0, 180},
                                         CasoAngolo{0, -1, 270}, CasoAngolo{1, -1, 315},
                                         CasoAngolo{-1, -1, 225}));

TEST(Angoli, RoundingTo45AndTheSnap)
{
    // The rounding goes to the nearest multiple of 45, with halves upward, and wraps 337.5 and -10
    // to 0.
    for (auto [a, r] : {std::pair{22.4, 0.0},
                        {22.5, 45.0},
                        {337.4, 315.0},
                        {337.5, 0.0},
                        {-10.0, 0.0},
                        {100.0, 90.0}})
        EXPECT_EQ(ArrotondaA45Gradi(a), r) << a;
    double x = 10, y = 1;
    // The point keeps its distance from the origin and turns onto the nearest 45-degree line: (10,
    // 1) becomes (√101, 0).
    Aggancia45Gradi(0, 0, x, y);
    EXPECT_NEAR(x, std::sqrt(101.0), 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    x = 3, y = 2.9;
    Aggancia45Gradi(0, 0, x, y);
    EXPECT_NEAR(AngoloInGradi(x, y), 45, 1e-9);
    EXPECT_NEAR(Distanza(0, 0, x, y), Distanza(0, 0, 3, 2.9), 1e-12);
}

class Interno : public testing::Test
{
protected:
    // Outlines are drawn on LOCALE in the main database, and the scratch database holds only layer
    // "0" so its record count can be checked.
    void SetUp() override
    {
        main = testsupport::CartellaTemporanea() + "/DBCMain";
        app = testsupport::CartellaTemporanea() + "/DBCAppoggio";
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(main, 50);
        for (const char* l : {"0", "LOCALE"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcSelezionaDatabase("");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(app, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcSelezionaDatabase("");
    }

    void Profilo(std::initializer_list<std::pair<double, double>> punti)
    {
        ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente("LOCALE");
        dbc.DbcIniziaPoligono("", 7, "");
        for (auto [x, y] : punti)
            dbc.DbcAggiungiVertice(x, y);
        RilasciaDatabase(dbc);
    }

    int RecordAppoggio()
    {
        ApriDatabase(dbc, app);
        const int n = dbc.DbcNumeroRecord();
        RilasciaDatabase(dbc);
        return n;
    }

    engine::DrawingEngine dbc;
    QString main, app;
};

TEST_F(Interno, AnLShapedOutlineAndNoTemporariesLeft)
{
    // The L shape's notch is the square from (10, 10) to (20, 20), so (15, 15) is outside.
    Profilo({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    const int prima = RecordAppoggio();
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 5, 15, 1), 1);
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 15, 5, 1), 1);
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 15, 15, 1), 0);
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, -1, 5, 1), 0);
    // An unchanged scratch record count shows that the checks left no temporary entities behind.
    EXPECT_EQ(RecordAppoggio(), prima);
}

TEST_F(Interno, FlatOrMissingOutlineHasNoInside)
{
    // With no outline drawn, and then with three collinear vertices, the point is never reported
    // inside.
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 5, 0, 1), 0);
    Profilo({{0, 0}, {10, 0}, {20, 0}});
    EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 5, 0, 1), 0);
    EXPECT_EQ(RecordAppoggio(), 1); // the layer record only
}

} // namespace
