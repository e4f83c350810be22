/*
 * Checks DirezioneFreccia on its own, then the two-click arrow and distance commands. Both
 * commands need a first and a second point, and both go back to mode 0 with an empty prompt. An
 * arrow is stored as four main-drawing lines under a single id. A distance only shows a message in
 * metres.
 */
#include "ComandiFixture.h"

#include "canvas/ComandiFrecce.h"
#include "canvas/GruppiComandi.h"

#include <cmath>

namespace
{

constexpr double pi = 3.14159265358979;

class Frecce : public ComandiFixture
{
};

// The angle runs over [0, 2π): tips below the axis wrap past π, for example (10,-10) gives 2π -
// π/4, and a zero-length arrow gives 0.
TEST(DirezioneFreccia, FollowsTheQuadrantOfTheTip)
{
    const struct {
        double x2, y2, attesa;
    } casi[] = {{10, 0, 0},
                {10, 10, pi / 4},
                {10, -10, 2 * pi - pi / 4},
                {-10, 10, 3 * pi / 4},
                {-10, 0, pi},
                {-10, -10, pi + pi / 4},
                {0, 10, pi / 2},
                {0, -10, 3 * pi / 2},
                {0, 0, 0}};
    for (const auto& c : casi)
        EXPECT_NEAR(canvas::DirezioneFreccia(0, 0, c.x2, c.y2), c.attesa, 1e-12)
            << c.x2 << "," << c.y2;
}

TEST_F(Frecce, AnArrowIsFourLinesUnderOneIdWithAOneMetreHead)
{
    // With 10 units per metre the head is 10 units long and spreads 10·tan 35°, about 7, on each
    // side of the shaft.
    p->Unita = 10; // one metre is ten units
    C().Comando("mnInseriscifreccia");
    EXPECT_EQ(Prompt(), Testo(646));
    Punta(10, 50);
    EXPECT_EQ(Modo(), 38);
    EXPECT_EQ(Prompt(), Testo(647));
    Punta(60, 50);
    QStringList righe = EntitaMain("5");
    righe.removeDuplicates();
    ASSERT_EQ(righe.size(), 1);
    const QStringList linee =
        Records(p->NomeDBGraficoMAIN, Id(righe[0]), {"VX1", "VY1", "VX2", "VY2"});
    const double t = 10 * std::tan(35 * pi / 180);
    ASSERT_EQ(linee.size(), 4);
    // The shaft comes first. Then two head lines from the tip back to x = 50, below and above the
    // shaft.
    EXPECT_EQ(linee[0], "10,50,60,50");
    EXPECT_EQ(linee[1].left(8), "60,50,50");
    EXPECT_NEAR(linee[1].section(',', 3).toDouble(), 50 - t, 1e-3);
    EXPECT_EQ(linee[2].section(',', 2, 3).left(2), "60");
    EXPECT_NEAR(linee[3].section(',', 3).toDouble(), 50 + t, 1e-3);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Prompt(), "");
}

// The snap step of 1/unita metres keeps the clicks on whole units. The distance is divided by
// units per metre: (30,40) over 100 gives 0,50, and the 3-4-5 triangle over 1 gives 5,00. Messages
// pile up one per case.
TEST_F(Frecce, TheDistanceIsShownInMetresBetweenTheTwoClicks)
{
    const struct {
        double unita;
        QPointF a, b;
        const char* atteso;
    } casi[] = {{100, {0, 0}, {100, 0}, "1,00"},
                {100, {10, 10}, {40, 50}, "0,50"},
                {1, {0, 0}, {3, 4}, "5,00"}};
    for (const auto& c : casi) {
        p->Unita = c.unita;
        p->PassoHSnap = p->PassoVSnap = 1 / c.unita; // snap to whole units
        testsupport::Messaggi().Prevedi(platform::rOK);
        C().Comando("mnMisuraDistanza");
        EXPECT_EQ(Prompt(), Testo(502));
        Punta(c.a.x(), c.a.y());
        EXPECT_EQ(Prompt(), Testo(503));
        Punta(c.b.x(), c.b.y());
        ASSERT_FALSE(testsupport::Messaggi().Messaggi().isEmpty());
        EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), &c - casi + 1);
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().testo, Testo(622) + c.atteso + " [m]");
        EXPECT_EQ(Modo(), 0);
        EXPECT_TRUE(EntitaMain("5").isEmpty()) << "measuring draws nothing";
    }
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
}

// A second point given by a click without a prior move shows no distance and draws no arrow, yet
// still ends the command.
TEST_F(Frecce, AnEndClickWithoutAMoveShowsNothing)
{
    C().Comando("mnMisuraDistanza");
    Punta(0, 0);
    Clic(30, 0);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    EXPECT_EQ(Modo(), 0);
    C().Comando("mnInseriscifreccia");
    Punta(0, 0);
    Clic(30, 0);
    EXPECT_TRUE(EntitaMain("5").isEmpty());
    EXPECT_EQ(Modo(), 0);
}

} // namespace
