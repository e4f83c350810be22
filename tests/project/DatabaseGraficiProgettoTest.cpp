/*
 * Checks the grid helpers. PrimoNodoGriglia picks a node on the lattice through a forced node, and
 * AllineaOrigineGriglia sets the snap origin in StatoProgetto from the node position and the snap
 * steps, both scaled by Unita. NominaDatabaseGrafici builds the four graphics database paths from
 * a folder.
 */
#include "project/DatabaseGraficiProgetto.h"

#include "project/StatoProgetto.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace project;

// Every case expects the smallest lattice value not below start. With node 325 and step 100 the
// lattice holds 25, 125 and so on, so from 0 the answer is 25; from -250 with node 0 it is -200.
TEST(GrigliaProgetto, FirstGridNodeLiesOnTheLatticeThroughTheForcedNode)
{
    struct Caso {
        double start, nodo, passo, atteso;
    };
    for (const Caso c : {Caso{0, 0, 2, 0}, Caso{0, 325, 100, 25}, Caso{0, 300, 100, 0},
                         Caso{-250, 0, 100, -200}, Caso{10, 10.5, 0.5, 10},
                         // A node before the origin: the grid still passes through it.
                         Caso{0, -30, 100, 70}, Caso{0, -200, 100, 0}})
        EXPECT_NEAR(PrimoNodoGriglia(c.start, c.nodo, c.passo), c.atteso, 1e-9)
            << c.start << " " << c.nodo << " " << c.passo;
}

TEST(GrigliaProgetto, SnapOriginPassesThroughTheForcedNode)
{
    StatoProgetto s;
    s.Unita = 100;
    s.PassoHSnap = 0.5;
    s.PassoVSnap = 1;
    s.PosizioneXNodo = 3.2;
    s.PosizioneYNodo = 0;
    AllineaOrigineGriglia(s);
    // Step and node are scaled by Unita: 0.5 x 100 = 50 and 3.2 x 100 = 320, and 320 - 7 x 50 =
    // -30.
    EXPECT_DOUBLE_EQ(s.PrimoNodoSnapX, -30);
    EXPECT_DOUBLE_EQ(s.PrimoNodoSnapY, 0);
}

TEST(GrigliaProgetto, SnapOriginFarFromTheDrawingOriginDoesNotOverflow)
{
    StatoProgetto s;
    s.Unita = 1000;
    s.PassoHSnap = 0.01;
    s.PassoVSnap = 0.01;
    s.PosizioneXNodo = 500; // 50 000 steps away
    s.PosizioneYNodo = 0.25;
    AllineaOrigineGriglia(s);
    // The step is 0.01 x 1000 = 10 and the node is at 500000, so the origin must lie a whole
    // number of steps from the node.
    const double passi = (500000 - s.PrimoNodoSnapX) / 10;
    EXPECT_NEAR(passi, std::round(passi), 1e-6);
    EXPECT_LE(s.PrimoNodoSnapX, 0);
    EXPECT_GT(s.PrimoNodoSnapX, -20);
}

TEST(GrigliaProgetto, DatabaseNamesFollowTheFolder)
{
    StatoProgetto s;
    NominaDatabaseGrafici(s, "/lavori/Alfa/");
    EXPECT_EQ(s.NomeDBGraficoMAIN, "/lavori/Alfa/DBCMain");
    EXPECT_EQ(s.NomeDBGraficoAPP, "/lavori/Alfa/DBCAppoggio");
    EXPECT_EQ(s.NomeDBGraficoGRID, "/lavori/Alfa/DBCGrid");
    EXPECT_EQ(s.NomeDBGraficoCALID, "/lavori/Alfa/DBCCalid");
}
