/*
 * Runs ValutaRete on small synthetic drawings and checks what it finds. The Disegno helper builds
 * each drawing from pipes (T), strips (S) and drawn connections (A) around plant rooms, and
 * DescriviAlbero renders each resulting tree as indented lines. The checks cover supply and return
 * trees and the node numbers placed on the supply drawing. One counter numbers the segments of all
 * trees. Other cases cover the outcomes for no plant room, two plant rooms or a loop, and the
 * paired-strip, D-series and B-series networks, which are evaluated even with no plant room.
 */
#include "network/ValutazioneRete.h"
#include "DescriviAlbero.h"
#include "ReteFinta.h"

#include <gtest/gtest.h>

using namespace network;
using retefinta::Attacco;
using retefinta::Libero;
using retefinta::Striscia;

namespace
{

// A drawing with its plant room at (0, 0).
struct Disegno {
    DisegnoRete d{retefinta::Unita};
    qint64 riga = 0;

    // Every drawing starts with one plant room at the origin. Tests that want none or two clear
    // Centrali first.
    Disegno() { d.Centrali.emplace_back(0, 0); }
    void T(const QString& id, qint16 tipologia, std::initializer_list<std::pair<double, double>> p,
           retefinta::Nodo i = Libero(), retefinta::Nodo f = Libero())
    {
        // The riga counter is handed to retefinta::Tubo with each pipe added, and both ends
        // default to Libero().
        retefinta::Tubo(d.Tubi, riga, id, tipologia, p, i, f);
    }
    void S(qint32 idCalid, qint32 linea, const QString& numero, qint16 tipo,
           std::initializer_list<QString> attacchi, qint16 verso = 0, qint32 progr = 1)
    {
        // The strip's Verso and Progr_DSerie default to 0 and 1. The D- and B-series tests set
        // Progr_DSerie to give each piece's place in its line.
        PezzoStriscia s = Striscia(idCalid, linea, numero, tipo, 50, 100, attacchi);
        s.Verso = verso;
        s.Progr_DSerie = progr;
        d.Terminali.AggiungiStriscia(s);
    }
    void A(const QString& id, double x, double y, const QString& codice)
    {
        AttaccoDisegnato a;
        a.VX1 = x;
        a.VY1 = y;
        // The description is "INSERT", four spaces, then the drawing's IDBloccoAttacco. Testo
        // carries the connection's code, such as R, ABB or DSA.
        a.Descr = QStringLiteral("INSERT    ") + d.IDBloccoAttacco;
        a.Testo = codice;
        d.Attacchi.insert(id, a);
    }
    RisultatoValutazione Valuta()
    {
        // Prepara is called once all pipes are added and before evaluation, as PezziAlPunto
        // lookups on TubiRete need.
        d.Tubi.Prepara();
        return ValutaRete(d);
    }
};

} // namespace

// Each case lists the expected supply and return trees as DescriviAlbero lines, indented two
// spaces per level. It also lists the supply node numbers as text@x,y. Each number sits 20 units
// right of and above its node, so node 2 at (200, 0) reads "2@220,20".
TEST(ValutazioneRete, SupplyAndReturnTreesWorkedOutByHand)
{
    struct Caso {
        const char* nome;
        std::function<void(Disegno&)> disegna;
        QStringList andata, ritorno;
        QStringList numeriAndata; // "n@x,y"
    };
    const Caso casi[] = {
        {"a single strip, reached by a pipe of kind 1 in both trees",
         [](Disegno& g) {
             g.S(1, 1, "12", 0, {"C1", "C2"});
             // A pipe of kind 1 appears in both trees, once as T2 and once as T3.
             g.T("P1", 1, {{0, 0}, {0, 300}, {400, 300}}, Libero(), Attacco("C1"));
         },
         {"P1 T2 E0 1 - 12"},
         {"P1 T3 E0 1 - 12"},
         {"1@20,20"}},
        {"a comb: a main with three teeth, chains merged",
         [](Disegno& g) {
             for (int i = 1; i <= 3; ++i)
                 g.S(1, i, QString::number(i), 0, {QStringLiteral("C%1").arg(i), "X"});
             g.T("M1", 2, {{0, 0}, {100, 0}});
             // M1 and M2 meet end to end with nothing else at (100, 0), so they form the one
             // segment M1+M2. That segment ends at node 2 at (200, 0), where D1 and M3 branch.
             g.T("M2", 2, {{100, 0}, {200, 0}});
             g.T("D1", 2, {{200, 0}, {200, 100}}, Libero(), Attacco("C1"));
             g.T("M3", 2, {{200, 0}, {300, 0}});
             g.T("D2", 2, {{300, 0}, {300, 100}}, Libero(), Attacco("C2"));
             g.T("D3", 2, {{300, 0}, {400, 0}}, Libero(), Attacco("C3"));
         },
         {"M1+M2 T2 E-1 1 - 2", "  D1 T2 E0 2 - 1", "  M3 T2 E-1 2 - 3", "    D2 T2 E0 3 - 2",
          "    D3 T2 E0 3 - 3"},
         {},
         {"1@20,20", "2@220,20", "3@320,20"}},
        {"a fan: three pipes from one point, one drawn backwards",
         [](Disegno& g) {
             for (int i = 1; i <= 3; ++i)
                 g.S(1, i, QString::number(i), 1, {QStringLiteral("C%1").arg(i), "X"});
             g.T("M", 2, {{0, 0}, {500, 0}});
             g.T("F1", 2, {{500, 0}, {600, 100}}, Libero(), Attacco("C1"));
             // F2 is drawn from (600, 0) towards (500, 0), yet it still hangs from node 2 at (500,
             // 0), like F1 and F3.
             g.T("F2", 2, {{600, 0}, {500, 0}}, Attacco("C2"), Libero());
             g.T("F3", 2, {{500, 0}, {600, -100}}, Libero(), Attacco("C3"));
         },
         {"M T2 E-1 1 - 2", "  F1 T2 E1 2 - 1", "  F2 T2 E1 2 - 2", "  F3 T2 E1 2 - 3"},
         {},
         {"1@20,20", "2@520,20"}},
        {"two pipes leave the plant room: both numbered with one counter",
         [](Disegno& g) {
             g.S(1, 1, "1", 0, {"C1", "X"});
             g.S(1, 2, "2", 0, {"C2", "Y"});
             g.T("A1", 2, {{0, 0}, {100, 0}});
             g.T("A2", 2, {{100, 0}, {100, 100}}, Libero(), Attacco("C1"));
             g.T("A3", 2, {{100, 0}, {200, 0}}, Libero(), Attacco("C1"));
             // The second branch from the plant room continues the same counter. Node 3 is at
             // (-100, 0), so its label reads "3@-80,20".
             g.T("B1", 2, {{0, 0}, {-100, 0}});
             g.T("B2", 2, {{-100, 0}, {-100, 100}}, Libero(), Attacco("C2"));
             g.T("B3", 2, {{-100, 0}, {-200, 0}}, Libero(), Attacco("C2"));
         },
         {"A1 T2 E-1 1 - 2", "  A2 T2 E0 2 - 1", "  A3 T2 E0 2 - 1", "B1 T2 E-1 1 - 3",
          "  B2 T2 E0 3 - 2", "  B3 T2 E0 3 - 2"},
         {},
         {"1@20,20", "2@120,20", "3@-80,20"}},
        {"a door unit on the return only",
         [](Disegno& g) {
             UnitaPorta u;
             u.IDGraficoAttacco1 = "UA";
             u.IDGraficoAttacco2 = "UR";
             u.NumeroAerotermoSuDisegno = "U1";
             u.PortataUSP = 300;
             g.d.Terminali.AggiungiUnita(u);
             // The only pipe is of kind 3, so the supply tree is empty and its outcome is
             // NienteTrovato, and no numbers are placed.
             g.T("R1", 3, {{0, 0}, {0, 500}}, Libero(), Attacco("UR", 11));
         },
         {},
         {"R1 T3 E1000 1 - U1"},
         {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Disegno g;
        c.disegna(g);
        const RisultatoValutazione r = g.Valuta();
        EXPECT_EQ(DescriviAlbero(*r.Reti[Andata]), c.andata);
        EXPECT_EQ(DescriviAlbero(*r.Reti[Ritorno]), c.ritorno);
        EXPECT_EQ(r.Esiti[Andata].Esito,
                  c.andata.isEmpty() ? EsitoRete::NienteTrovato : EsitoRete::Valutata);
        QStringList numeri;
        for (const auto& n : r.NumeriAndata)
            numeri << QStringLiteral("%1@%2,%3").arg(n.Testo).arg(n.X).arg(n.Y);
        EXPECT_EQ(numeri, c.numeriAndata);
    }
}

// The supply tree takes IDUnivoco 1 and 2, and the return tree goes on with 3. Evidenziare names
// each segment's pipe in that order, so P appears twice.
TEST(ValutazioneRete, OneCounterNumbersTheSegmentsOfAllTrees)
{
    Disegno g;
    g.S(1, 1, "1", 0, {"C1", "C2"});
    g.T("P", 1, {{0, 0}, {0, 100}}, Libero(), Attacco("C1"));
    g.T("Q", 2, {{0, 0}, {100, 0}}, Libero(), Attacco("C2"));
    const RisultatoValutazione r = g.Valuta();
    ASSERT_EQ(r.Reti[Andata]->Count(), 2);
    ASSERT_EQ(r.Reti[Ritorno]->Count(), 1);
    EXPECT_EQ(r.Reti[Andata]->Item(1).IDUnivoco, 1);
    EXPECT_EQ(r.Reti[Andata]->Item(2).IDUnivoco, 2);
    EXPECT_EQ(r.Reti[Ritorno]->Item(1).IDUnivoco, 3);
    EXPECT_EQ(r.Evidenziare, QStringList({"P", "Q", "P"}));
}

// With 0 plant rooms the outcome is SenzaCentrale, and with 2 it is PiuCentrali. In both cases
// NumeroCentrali holds the count, both trees stay empty and no numbers are placed.
TEST(ValutazioneRete, PlantRoomsMissingOrTwoLeaveTheTreesEmpty)
{
    for (int centrali : {0, 2}) {
        SCOPED_TRACE(centrali);
        Disegno g;
        g.d.Centrali.clear();
        for (int i = 0; i < centrali; ++i)
            g.d.Centrali.emplace_back(i * 1000, 0);
        g.S(1, 1, "1", 0, {"C1", "C2"});
        g.T("P", 1, {{0, 0}, {0, 100}}, Libero(), Attacco("C1"));
        const RisultatoValutazione r = g.Valuta();
        for (Rete rete : {Andata, Ritorno}) {
            EXPECT_EQ(r.Reti[rete]->Count(), 0);
            EXPECT_EQ(r.Esiti[rete].Esito,
                      centrali ? EsitoRete::PiuCentrali : EsitoRete::SenzaCentrale);
            EXPECT_EQ(r.Esiti[rete].NumeroCentrali, centrali);
        }
        EXPECT_TRUE(r.NumeriAndata.empty());
    }
}

// A, B and C close a ring back at the plant room. The supply outcome is Anello, naming the ring's
// pipes, and that tree is left empty.
TEST(ValutazioneRete, ALoopEmptiesItsTreeAndNamesItsPipes)
{
    Disegno g;
    g.S(1, 1, "1", 0, {"C1", "C2"});
    g.T("A", 2, {{0, 0}, {100, 0}});
    g.T("B", 2, {{100, 0}, {100, 100}});
    g.T("C", 2, {{100, 100}, {0, 0}});
    g.T("D", 3, {{0, 0}, {0, -100}}, Libero(), Attacco("C2"));
    const RisultatoValutazione r = g.Valuta();
    EXPECT_EQ(r.Esiti[Andata].Esito, EsitoRete::Anello);
    EXPECT_EQ(r.Esiti[Andata].TubiAnello, QStringList({"A", "B", "C"}));
    EXPECT_EQ(r.Reti[Andata]->Count(), 0);
    EXPECT_TRUE(r.NumeriAndata.empty());
    // The return network is evaluated all the same.
    EXPECT_EQ(DescriviAlbero(*r.Reti[Ritorno]), QStringList({"D T3 E0 1 - 1"}));
}

TEST(ValutazioneRete, PairedStripsOnePipePerLineRecognisedByStripRowAndNumber)
{
    Disegno g;
    // Connections match the drawing's block only when their Descr carries this IDBloccoAttacco, as
    // set by A().
    g.d.IDBloccoAttacco = "7";
    g.d.PuntoAttaccoX = 0;
    // Two strip rows, each with line 1 of two pieces joined by a coupling
    // pipe; the rows follow each other in the table.
    for (qint32 calid : {1, 2}) {
        const double x = calid * 1000;
        const QString k = QString::number(calid);
        g.S(calid, 1, "S" + k + "a", 2, {"R" + k + "a", "B" + k + "a"}, 4);
        g.S(calid, 1, "S" + k + "b", 2, {"B" + k + "b", "R" + k + "b"}, 8);
        g.A("R" + k + "a", x, 0, "R");
        g.A("B" + k + "a", x, 100, "ABB");
        g.A("B" + k + "b", x + 50, 100, "ABB");
        g.A("R" + k + "b", x + 50, 0, "R");
        g.T("ABB" + k, 3, {{x, 100}, {x + 50, 100}}, Attacco("B" + k + "a"),
            Attacco("B" + k + "b"));
    }
    g.d.Centrali.clear();
    const RisultatoValutazione r = g.Valuta();
    // The paired network is evaluated even with no plant room. Its two segments, one per row, read
    // "b - a".
    EXPECT_EQ(r.Esiti[Abbinate].Esito, EsitoRete::Valutata);
    EXPECT_EQ(DescriviAlbero(*r.Reti[Abbinate]),
              QStringList({"ABB1 T4 E2 S1b - S1a", "ABB2 T4 E2 S2b - S2a"}));
    EXPECT_EQ(r.Esiti[DSerie].Esito, EsitoRete::Vuota);
}

TEST(ValutazioneRete, DSeriesHeadersFromConnectionsThreeAndFour)
{
    Disegno g;
    g.d.Centrali.clear();
    // Three pieces of one line, in Progr_DSerie order c, b, a. Each piece's
    // connections 3 and 4 face the next piece's 1 and 2; a's connection 2
    // carries another code, so b4 starts no walk.
    const char* nomi = "cba";
    for (int i = 0; i < 3; ++i) {
        const QString n = QChar(QLatin1Char(nomi[i]));
        g.S(5, 1, "9", 3, {n + "1", n + "2", n + "3", n + "4"}, 0, i + 1);
        g.A(n + "1", i * 1000, 0, "DSA");
        g.A(n + "2", i * 1000, 50, n == "a" ? "DSX" : "DSR");
        g.A(n + "3", i * 1000 + 600, 0, "DSA");
        g.A(n + "4", i * 1000 + 600, 50, "DSR");
    }
    // H1 and H2 join c's connections 3 and 4 to b's 1 and 2, and H3 leaves b's connection 3 for a
    // free end. That free end shows as node 0.
    g.T("H1", 5, {{600, 0}, {1000, 0}}, Attacco("c3"), Attacco("b1"));
    g.T("H2", 6, {{1000, 50}, {600, 50}}, Attacco("b2"), Attacco("c4"));
    g.T("H3", 5, {{1600, 0}, {1700, 0}}, Attacco("b3"), Libero());
    // a's connection 2 carries DSX rather than DSR, so H4 produces no segment.
    g.T("H4", 6, {{1600, 50}, {2000, 50}}, Attacco("b4"), Attacco("a2"));
    const RisultatoValutazione r = g.Valuta();
    EXPECT_EQ(r.Esiti[DSerie].Esito, EsitoRete::Valutata);
    EXPECT_EQ(DescriviAlbero(*r.Reti[DSerie]),
              QStringList({"H1 T5 E3 9 - 9", "H2 T6 E3 9 - 9", "H3 T5 E3 0 - 9"}));
}

TEST(ValutazioneRete, BSeriesLinksOnAlternatingSidesFromTheEndWithoutSupply)
{
    Disegno g;
    g.d.Centrali.clear();
    // Four pieces; the first carries the supply "A" at connection 1, so the
    // walk runs from the fourth: links 4-3 on side 1, 3-2 on side 2; the
    // link 2-1 on side 1 would end at that supply connection: none.
    const QString codici[4][2] = {{"A", "BSE"}, {"BSE", "BSE"}, {"BSE", "BSE"}, {"BSE", "R"}};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        g.S(8, 2, "7", 4, {"p" + n + "a", "p" + n + "b"}, 0, i + 1);
        g.A("p" + n + "a", i * 1000, 0, codici[i][0]);
        g.A("p" + n + "b", i * 1000, 500, codici[i][1]);
    }
    // Piece 1's connection a carries "A", so L21, ending there, is left out. Only L43 and L32 form
    // the B-series tree.
    g.T("L43", 7, {{3000, 0}, {2000, 0}}, Attacco("p4a"), Attacco("p3a"));
    g.T("L32", 7, {{2000, 500}, {1000, 500}}, Attacco("p3b"), Attacco("p2b"));
    g.T("L21", 7, {{1000, 0}, {0, 0}}, Attacco("p2a"), Attacco("p1a"));
    const RisultatoValutazione r = g.Valuta();
    EXPECT_EQ(r.Esiti[BSerie].Esito, EsitoRete::Valutata);
    EXPECT_EQ(DescriviAlbero(*r.Reti[BSerie]), QStringList({"L43 T7 E4 7 - 7", "L32 T7 E4 7 - 7"}));
}
