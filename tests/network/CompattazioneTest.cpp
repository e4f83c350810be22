/*
 * Tests two things on a tree of network segments. `CompattaDiramazione` folds chains of single
 * children into one segment, and node numbering labels the segment ends. The local `Tubo` helper
 * appends a segment to a child list with one graphic id "L<n>", 1.5 bends and one 90° angle, and
 * for a terminal segment it adds the strip data. The merge tests check that lengths, bends, angles
 * and graphic ids add up, and that the far end and the terminal data come from the last piece
 * while the first piece's own number and corrections stay. One long tree is compacted and freed on
 * a reduced stack. `AssegnaNumerazioneEstremi`, `VisualizzaNumerazioneEstremi` and `Nodi` are
 * checked on a small tree.
 */
#include "PilaRidotta.h"
#include "network/TrattoRete.h"

#include <gtest/gtest.h>

using network::TrattiDalNodo;
using network::TrattoRete;

namespace
{

// A pipe from (x1, y1) to (x2, y2), one graphic id, one bend of `angolo`.
TrattoRete& Tubo(TrattiDalNodo& lista, qint32 numero, double x1, double y1, double x2, double y2,
                 bool terminale = false)
{
    // `Add` appends to the list and returns the new segment; children are added by passing a
    // parent's `Figli()`.
    TrattoRete& t = lista.Add();
    t.IDUnivoco = numero;
    t.XStart = x1;
    t.YStart = y1;
    t.XStop = x2;
    t.YStop = y2;
    // Horizontal plus vertical extent, so one leg is always its own length.
    t.Lunghezza = std::abs(x2 - x1) + std::abs(y2 - y1);
    t.Curve = 1.5;
    t.AddIDGrafico(QStringLiteral("L%1").arg(numero));
    t.AddAngolo(90, 1);
    t.TrattoTerminale = terminale;
    t.TipoDiTratto = 2;
    // A terminal end carries type 0 and the strip numbers the merge must copy upward; other
    // segments carry -1.
    t.TipoNodoCollegato = terminale ? 0 : -1;
    if (terminale) {
        t.NumeroEstremoCollegato = QStringLiteral("12");
        t.IDGraficoNodoEstremo = QStringLiteral("C9");
        t.PortataAValle = 80;
        t.DPTerminale = 300;
    }
    return t;
}

} // namespace

TEST(Compattazione, AChainToOneStripBecomesOneTerminalSegment)
{
    TrattiDalNodo albero;
    // The chain 1 → 2 → 3 has lengths 10 + 5 + 10 = 25, bends 3 × 1.5 = 4.5 and three 90° angles.
    TrattoRete& a = Tubo(albero, 1, 0, 0, 10, 0);
    TrattoRete& b = Tubo(a.Figli(), 2, 10, 0, 10, 5);
    Tubo(b.Figli(), 3, 10, 5, 20, 5, true);
    // Set on the first segment only, to show they survive the merge.
    a.ID_Tratto = 41;
    a.CorrezLunghezza = 2;

    a.CompattaDiramazione();
    EXPECT_TRUE(a.TrattoTerminale);
    EXPECT_EQ(a.Lunghezza, 25);
    EXPECT_EQ(a.Curve, 4.5);
    EXPECT_EQ(a.GetNumAngoli(90), 3);
    EXPECT_EQ(a.IDGrafici(), QStringList({"L1", "L2", "L3"}));
    // The merged segment runs from the start of pipe 1 to the stop of pipe 3.
    EXPECT_EQ(std::tie(a.XStart, a.YStart, a.XStop, a.YStop), std::make_tuple(0.0, 0.0, 20.0, 5.0));
    EXPECT_EQ(a.NumeroEstremoCollegato, QStringLiteral("12"));
    EXPECT_EQ(a.IDGraficoNodoEstremo, QStringLiteral("C9"));
    EXPECT_EQ(a.TipoNodoCollegato, 0);
    EXPECT_EQ(a.PortataAValle, 80);
    EXPECT_EQ(a.DPTerminale, 300);
    // Its own number, key and corrections stay.
    EXPECT_EQ(a.IDUnivoco, 1);
    EXPECT_EQ(a.ID_Tratto, 41);
    EXPECT_EQ(a.CorrezLunghezza, 2);
    // The children list still exists after the merge, but it is empty.
    ASSERT_NE(a.TrattiAValle, nullptr);
    EXPECT_EQ(a.TrattiAValle->Count(), 0);
}

TEST(Compattazione, TheSharedEndMovesWhicheverWayTheChildWasDrawn)
{
    // The child's ends and the parent's expected start and stop after the merge.
    struct Caso {
        const char* nome;
        double fx1, fy1, fx2, fy2; // child
        double xs, ys, xe, ye;     // expected start and stop
    };
    // Parent from (0,0) to (10,0).
    const Caso casi[] = {
        {"stop on child start", 10, 0, 10, 7, 0, 0, 10, 7},
        {"stop on child stop", 10, 7, 10, 0, 0, 0, 10, 7},
        {"start on child start", 0, 0, 0, 7, 0, 7, 10, 0},
        {"start on child stop", 0, 7, 0, 0, 0, 7, 10, 0},
        {"no shared end", 50, 50, 60, 60, 0, 0, 10, 0},
    };
    // The parent's end that touches the child moves to the child's other end, whichever way the
    // child was drawn. When no end touches, the ends stay as they were, yet the pieces are still
    // merged.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TrattiDalNodo albero;
        TrattoRete& a = Tubo(albero, 1, 0, 0, 10, 0);
        Tubo(a.Figli(), 2, c.fx1, c.fy1, c.fx2, c.fy2, true);
        a.CompattaDiramazione();
        EXPECT_EQ(std::tie(a.XStart, a.YStart, a.XStop, a.YStop),
                  std::make_tuple(c.xs, c.ys, c.xe, c.ye));
        EXPECT_TRUE(a.TrattoTerminale);
        EXPECT_EQ(a.IDGrafici(), QStringList({"L1", "L2"}));
    }
}

TEST(Compattazione, ABranchStaysAndAGrandchildChainMergesFirst)
{
    // 1 -> (2 -> 4 -> 5 terminal), (3 terminal)
    TrattiDalNodo albero;
    // Pipe 1 has two children and is left alone; the chain 2 → 4 → 5 merges into 2, giving 10 + 10
    // + 5 = 25.
    TrattoRete& uno = Tubo(albero, 1, 0, 0, 10, 0);
    TrattoRete& due = Tubo(uno.Figli(), 2, 10, 0, 10, 10);
    Tubo(uno.Figli(), 3, 10, 0, 20, 0, true);
    TrattoRete& quattro = Tubo(due.Figli(), 4, 10, 10, 10, 20);
    Tubo(quattro.Figli(), 5, 10, 20, 15, 20, true);

    uno.CompattaDiramazione();
    EXPECT_FALSE(uno.TrattoTerminale);
    ASSERT_EQ(uno.TrattiAValle->Count(), 2);
    // `Item` counts from 1.
    const TrattoRete& ramo = uno.TrattiAValle->Item(1);
    EXPECT_EQ(ramo.IDUnivoco, 2);
    EXPECT_TRUE(ramo.TrattoTerminale);
    EXPECT_EQ(ramo.IDGrafici(), QStringList({"L2", "L4", "L5"}));
    EXPECT_EQ(ramo.Lunghezza, 25);
    EXPECT_EQ(uno.IDGrafici(), QStringList({"L1"}));
}

TEST(Compattazione, AChildWithChildrenHandsThemToItsParent)
{
    // 1 -> 2 -> (3 terminal, 4 terminal)
    TrattiDalNodo albero;
    // Pipe 2 has two children. It merges into 1, which takes over 3 and 4 and stretches its stop
    // to 20.
    TrattoRete& uno = Tubo(albero, 1, 0, 0, 10, 0);
    TrattoRete& due = Tubo(uno.Figli(), 2, 10, 0, 20, 0);
    Tubo(due.Figli(), 3, 20, 0, 20, 5, true);
    Tubo(due.Figli(), 4, 20, 0, 20, -5, true);
    uno.CompattaDiramazione();
    EXPECT_FALSE(uno.TrattoTerminale);
    ASSERT_EQ(uno.TrattiAValle->Count(), 2);
    EXPECT_EQ(uno.TrattiAValle->Item(1).IDUnivoco, 3);
    EXPECT_EQ(uno.TrattiAValle->Item(2).IDUnivoco, 4);
    EXPECT_EQ(uno.XStop, 20);
}

TEST(Compattazione, ANonTerminalChildWithNoChildrenLeavesAnEmptyList)
{
    TrattiDalNodo albero;
    TrattoRete& uno = Tubo(albero, 1, 0, 0, 10, 0);
    TrattoRete& due = Tubo(uno.Figli(), 2, 10, 0, 20, 0);
    // Creates an empty child list on 2. After the merge, pipe 1 inherits that empty list rather
    // than a null one.
    due.Figli();
    uno.CompattaDiramazione();
    EXPECT_FALSE(uno.TrattoTerminale);
    ASSERT_NE(uno.TrattiAValle, nullptr);
    EXPECT_EQ(uno.TrattiAValle->Count(), 0);
    EXPECT_EQ(uno.XStop, 20);
}

TEST(Compattazione, ALongMainWithATeeAtEveryOtherPipeIsCompactedOnASmallStack)
{
    // Main pipes 1, 3, 5, ... in series; pipe 2k+1 is followed by the pipe
    // 2k+2, whose far end is a tee to the strip pipe -(k+1) and to the next
    // main pipe; the last main pipe ends at a strip.
    const int tee = 20000;
    TrattiDalNodo albero;
    TrattoRete* t = &Tubo(albero, 1, 0, 0, 10, 0);
    for (int k = 0; k < tee; ++k) {
        const double x = 20.0 * k;
        // Pipe 2k+2 runs from x+10 to x+20. Its far end is the tee, with the strip pipe drawn
        // first and the next main pipe second.
        TrattoRete& prima = Tubo(t->Figli(), 2 * k + 2, x + 10, 0, x + 20, 0);
        Tubo(prima.Figli(), -(k + 1), x + 20, 0, x + 20, 5, true);
        t = &Tubo(prima.Figli(), 2 * k + 3, x + 20, 0, x + 30, 0);
    }
    Tubo(t->Figli(), 2 * tee + 2, 20.0 * tee + 10, 0, 20.0 * tee + 20, 0, true);

    // Compaction must finish on the 256 KiB stack even though the tree is 40000 levels deep.
    ASSERT_TRUE(SuPilaRidotta([&] { albero.Item(1).CompattaDiramazione(); }));
    // Each pipe pair up to a tee is one segment with two children: the strip
    // pipe and the next pair; the last pair ends at its strip.
    const TrattoRete* s = &albero.Item(1);
    for (int k = 0; k < tee; ++k) {
        ASSERT_FALSE(s->TrattoTerminale) << k;
        ASSERT_EQ(s->IDUnivoco, 2 * k + 1);
        ASSERT_EQ(s->IDGrafici(), QStringList({QStringLiteral("L%1").arg(2 * k + 1),
                                               QStringLiteral("L%1").arg(2 * k + 2)}));
        // Each pair is 10 + 10 = 20 long and stops at 20k+20, the tee.
        ASSERT_EQ(s->Lunghezza, 20);
        ASSERT_EQ(s->XStop, 20.0 * k + 20);
        ASSERT_EQ(s->TrattiAValle->Count(), 2);
        ASSERT_EQ(s->TrattiAValle->Item(1).IDUnivoco, -(k + 1));
        ASSERT_TRUE(s->TrattiAValle->Item(1).TrattoTerminale);
        s = &s->TrattiAValle->Item(2);
    }
    EXPECT_TRUE(s->TrattoTerminale);
    EXPECT_EQ(s->IDGrafici(), QStringList({QStringLiteral("L%1").arg(2 * tee + 1),
                                           QStringLiteral("L%1").arg(2 * tee + 2)}));
    EXPECT_EQ(s->XStop, 20.0 * tee + 20);
    EXPECT_EQ(s->TrattiAValle->Count(), 0);
    // Removing the compacted tree must also fit on the small stack.
    EXPECT_TRUE(SuPilaRidotta([&] { albero.Remove(1); }));
}

TEST(Numerazione, NodesAreNumberedDepthFirstParentBeforeChildren)
{
    // root -> A (two terminals), B terminal
    TrattiDalNodo albero;
    TrattoRete& radice = Tubo(albero, 1, 0, 0, 10, 0);
    TrattoRete& a = Tubo(radice.Figli(), 2, 10, 0, 10, 10);
    TrattoRete& b = Tubo(radice.Figli(), 3, 10, 0, 20, 0, true);
    TrattoRete& a1 = Tubo(a.Figli(), 4, 10, 10, 5, 10, true);
    TrattoRete& a2 = Tubo(a.Figli(), 5, 10, 10, 15, 10, true);
    // The root's start gets 1 and the counter begins at the next free number. After the walk the
    // counter is 4: nodes 2 and 3 were given out and 4 is next free.
    qint32 contatore = 2;
    radice.AssegnaNumerazioneEstremi(1, contatore);
    EXPECT_EQ(contatore, 4);
    EXPECT_EQ(std::tie(radice.NodoIniziale, radice.NodoFinale), std::make_tuple(1, 2));
    EXPECT_EQ(std::tie(a.NodoIniziale, a.NodoFinale), std::make_tuple(2, 3));
    // Terminal segments keep 0 as their end node.
    EXPECT_EQ(std::tie(a1.NodoIniziale, a1.NodoFinale), std::make_tuple(3, 0));
    EXPECT_EQ(a2.NodoIniziale, 3);
    EXPECT_EQ(b.NodoIniziale, 2);
    EXPECT_EQ(b.NodoFinale, 0);

    std::vector<TrattoRete::TestoNodo> testi;
    // One text per numbered node, placed at that node's point shifted by 0.5 in x and y. Ends
    // numbered 0 produce none, so there are only three texts.
    radice.VisualizzaNumerazioneEstremi(true, 0.5, testi);
    ASSERT_EQ(testi.size(), 3u);
    EXPECT_EQ(testi[0].Testo, QStringLiteral("1"));
    EXPECT_EQ(std::tie(testi[0].X, testi[0].Y), std::make_tuple(0.5, 0.5));
    EXPECT_EQ(testi[1].Testo, QStringLiteral("2"));
    EXPECT_EQ(std::tie(testi[1].X, testi[1].Y), std::make_tuple(10.5, 0.5));
    EXPECT_EQ(testi[2].Testo, QStringLiteral("3"));
    EXPECT_EQ(std::tie(testi[2].X, testi[2].Y), std::make_tuple(10.5, 10.5));

    EXPECT_EQ(radice.Nodi(), QStringLiteral("1 - 2"));
    // A terminal shows its connected strip number in place of the 0 end.
    EXPECT_EQ(a1.Nodi(), QStringLiteral("3 - 12"));
}

TEST(Numerazione, ALinkPipeNamesTheOppositeStripFirst)
{
    // With a start node of 0 and a second connected number, `Nodi` lists that second number first.
    TrattoRete t;
    t.TrattoTerminale = true;
    t.NumeroEstremoCollegato = QStringLiteral("7");
    t.NumeroEstremoCollegatoBAbb = QStringLiteral("8");
    t.NodoIniziale = 0;
    EXPECT_EQ(t.Nodi(), QStringLiteral("8 - 7"));
}
