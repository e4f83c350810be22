/*
 * Exercises TrattiDalNodo, a list of TrattoRete segments in which every segment owns a child list
 * reached through Figli(), so lists and segments nest into trees. The helpers Nuovo and Albero
 * build small trees. The checks cover 1-based positions and removal, and depth-first search that
 * never enters a terminal segment's children. They also cover setters that reach any segment by
 * number, resetting computed results, and moving a subtree between lists. Chains of 100000 nested
 * segments must be freed, searched, walked and numbered inside SuPilaRidotta, which runs its
 * callable on a reduced stack.
 */
#include "PilaRidotta.h"
#include "network/TrattoRete.h"
#include "platform/Errore.h"

#include <gtest/gtest.h>

using network::TrattiDalNodo;
using network::TrattoRete;

namespace
{

// Appends a segment to the list and gives it the same ID_Tratto and IDUnivoco, so lookups by
// number find it either way. Tests that need the two numbers to differ overwrite IDUnivoco on the
// returned reference.
TrattoRete& Nuovo(TrattiDalNodo& lista, qint32 idTratto, bool terminale)
{
    TrattoRete& t = lista.Add();
    t.ID_Tratto = idTratto;
    t.IDUnivoco = idTratto;
    t.TrattoTerminale = terminale;
    return t;
}

// 1 -> (2 terminal, 3 -> (4 terminal)), 5 terminal
void Albero(TrattiDalNodo& radice)
{
    // Segment 3 is non-terminal, so 4 can be reached only through 1 and then 3. A depth-first walk
    // therefore yields 1, 2, 3, 4, 5.
    TrattoRete& uno = Nuovo(radice, 1, false);
    Nuovo(uno.Figli(), 2, true);
    TrattoRete& tre = Nuovo(uno.Figli(), 3, false);
    Nuovo(tre.Figli(), 4, true);
    Nuovo(radice, 5, true);
}

} // namespace

// Positions run from 1 to Count() in insertion order. Removing position 2 from {10, 20, 30} shifts
// 30 down to position 2.
TEST(TrattiDalNodo, PositionsAreOneBasedInTheOrderAdded)
{
    TrattiDalNodo lista;
    EXPECT_EQ(lista.Count(), 0);
    Nuovo(lista, 10, true);
    Nuovo(lista, 20, true);
    Nuovo(lista, 30, true);
    EXPECT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista.Item(1).ID_Tratto, 10);
    EXPECT_EQ(lista.Item(3).ID_Tratto, 30);
    lista.Remove(2);
    EXPECT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Item(2).ID_Tratto, 30);
    // After the removal Count() is 2, so 0, 3 and -1 are all out of range. Each must throw
    // platform::Errore with code ChiamataNonValida.
    for (int pos : {0, 3, -1}) {
        try {
            lista.Item(pos);
            ADD_FAILURE() << "position " << pos;
        } catch (const platform::Errore& e) {
            EXPECT_EQ(e.Numero(), platform::codici::ChiamataNonValida);
        }
    }
    EXPECT_THROW(lista.Remove(5), platform::Errore);
}

// RemoveItem matches on IDUnivoco, not on position. Of two segments both numbered 7, only the
// first goes, and an unknown number such as 99 changes nothing.
TEST(TrattiDalNodo, RemoveItemTakesOnlyTheFirstCarrierOfTheNumber)
{
    TrattiDalNodo lista;
    Nuovo(lista, 1, true).IDUnivoco = 7;
    Nuovo(lista, 2, true).IDUnivoco = 7;
    Nuovo(lista, 3, true).IDUnivoco = 8;
    lista.RemoveItem(99);
    EXPECT_EQ(lista.Count(), 3);
    lista.RemoveItem(7);
    ASSERT_EQ(lista.Count(), 2);
    EXPECT_EQ(lista.Item(1).ID_Tratto, 2);
    EXPECT_EQ(lista.Item(2).ID_Tratto, 3);
}

TEST(TrattiDalNodo, SearchesGoDepthFirstThroughNonTerminalItemsOnly)
{
    TrattiDalNodo radice;
    Albero(radice);
    // Cerca finds both top-level segments and segments nested two levels down.
    for (qint32 id : {1, 2, 3, 4, 5}) {
        ASSERT_NE(radice.Cerca(id), nullptr) << id;
        EXPECT_EQ(radice.Cerca(id)->ID_Tratto, id);
    }
    EXPECT_EQ(radice.Cerca(6), nullptr);
    std::vector<qint32> ordine;
    radice.PerOgniTratto([&](TrattoRete& t) { ordine.push_back(t.ID_Tratto); });
    EXPECT_EQ(ordine, (std::vector<qint32>{1, 2, 3, 4, 5}));

    // A terminal segment's children are never visited.
    radice.Item(1).Figli().Item(2).TrattoTerminale = true;
    // Item(1).Figli().Item(2) is segment 3. Once it is terminal, the search no longer descends
    // into it and segment 4 becomes unreachable.
    EXPECT_EQ(radice.Cerca(4), nullptr);
}

// SalvaCodiceTubo returns true and sets TuboImposto on the segment it finds. An unknown number
// returns false, and CercaCodiceTubo then answers 0. MemorizzaCorrezioni stores its three values
// as Lunghezza, CorrezLunghezza and AltreCurve, in that order.
TEST(TrattiDalNodo, ImposedPipeAndCorrectionsReachAnySegmentByNumber)
{
    TrattiDalNodo radice;
    Albero(radice);
    EXPECT_TRUE(radice.SalvaCodiceTubo(3, 41)); // a non-terminal node too
    EXPECT_EQ(radice.CercaCodiceTubo(3), 41);
    EXPECT_TRUE(radice.Cerca(3)->TuboImposto);
    EXPECT_FALSE(radice.SalvaCodiceTubo(9, 41));
    EXPECT_EQ(radice.CercaCodiceTubo(9), 0);

    EXPECT_TRUE(radice.MemorizzaCorrezioni(4, 12.5, 1.5, 3));
    EXPECT_EQ(radice.Cerca(4)->Lunghezza, 12.5);
    EXPECT_EQ(radice.Cerca(4)->CorrezLunghezza, 1.5);
    EXPECT_EQ(radice.Cerca(4)->AltreCurve, 3);
    EXPECT_FALSE(radice.MemorizzaCorrezioni(9, 1, 1, 1));
}

TEST(TrattiDalNodo, OperationsOnAnEmptyListDoNothing)
{
    TrattiDalNodo lista;
    EXPECT_EQ(lista.Cerca(1), nullptr);
    EXPECT_FALSE(lista.SalvaCodiceTubo(1, 1));
    EXPECT_EQ(lista.CercaCodiceTubo(1), 0);
    EXPECT_FALSE(lista.MemorizzaCorrezioni(1, 1, 1, 1));
    lista.AzzeraCalcoliPrecedenti(true);
    lista.SetBilanciata(true);
    lista.RemoveItem(1);
    EXPECT_EQ(lista.Count(), 0);
}

// Both cases clear the balancing and pressure-drop results. Only the full reset (completo true)
// also drops the imposed pipe: TuboImposto, GiaAssegnato, IDTuboScelto, DNTubo and NomeTubo.
TEST(TrattiDalNodo, ResetClearsResultsAndOnlyAFullResetTheImposedPipes)
{
    struct Caso {
        bool completo;
        bool restaImposto;
    };
    for (const Caso c : {Caso{false, true}, Caso{true, false}}) {
        TrattiDalNodo radice;
        Albero(radice);
        radice.PerOgniTratto([](TrattoRete& t) {
            t.Bilanciato = true;
            t.DPBilanciamento = 5;
            t.DPAbbinamento = 12;
            t.DPTerminale = 30;
            t.DPTubo = 7;
            t.Velocita = 0.5;
            t.DPAValle = 99;
            t.PortataAValle = 120;
            t.DNTubo = QStringLiteral("DN20");
            t.NomeTubo = QStringLiteral("Steel");
            t.IDTuboScelto = 3;
            t.TuboImposto = true;
            t.GiaAssegnato = true;
            t.DITubo = 21.6f;
            t.Lunghezza = 4;
            t.NodoFinale = 6;
        });
        radice.AzzeraCalcoliPrecedenti(c.completo);
        radice.PerOgniTratto([&](TrattoRete& t) {
            SCOPED_TRACE(t.ID_Tratto);
            EXPECT_FALSE(t.Bilanciato);
            EXPECT_EQ(t.DPBilanciamento, 0);
            EXPECT_EQ(t.DPAbbinamento, 0);
            EXPECT_EQ(t.DPTubo, 0);
            EXPECT_EQ(t.Velocita, 0);
            // On a terminal segment, DPAValle comes out as 30, the DPTerminale value, rather than
            // the 99 written, and PortataAValle keeps 120. Inner segments get 0 for both.
            EXPECT_EQ(t.DPAValle, t.TrattoTerminale ? 30 : 0);
            EXPECT_EQ(t.PortataAValle, t.TrattoTerminale ? 120 : 0);
            EXPECT_EQ(t.DPTerminale, 30);
            EXPECT_EQ(t.TuboImposto, c.restaImposto);
            EXPECT_EQ(t.GiaAssegnato, c.restaImposto);
            EXPECT_EQ(t.IDTuboScelto, c.restaImposto ? 3 : 0);
            EXPECT_EQ(t.DNTubo.isEmpty(), !c.restaImposto);
            EXPECT_EQ(t.NomeTubo.isEmpty(), !c.restaImposto);
            // Pipe diameter, length and end node are left as they were by either kind of reset.
            EXPECT_FLOAT_EQ(t.DITubo, 21.6f);
            EXPECT_EQ(t.Lunghezza, 4);
            EXPECT_EQ(t.NodoFinale, 6);
        });
    }
}

// SetBilanciata touches only the list's own items: segments 1 and 5 at positions 1 and 2. Segment
// 2, a child of 1, stays unbalanced.
TEST(TrattiDalNodo, SetBilanciataLeavesTheChildrenAlone)
{
    TrattiDalNodo radice;
    Albero(radice);
    radice.SetBilanciata(true);
    EXPECT_TRUE(radice.Item(1).Bilanciato);
    EXPECT_TRUE(radice.Item(2).Bilanciato);
    EXPECT_FALSE(radice.Cerca(2)->Bilanciato);
}

// Estrai(1) takes segment 1 out of a together with its whole subtree, and Accoda appends it to b.
// Segment 4 is then found only in b, and a keeps segment 5.
TEST(TrattiDalNodo, HandingOverMovesOwnership)
{
    TrattiDalNodo a;
    TrattiDalNodo b;
    Albero(a);
    b.Accoda(a.Estrai(1));
    EXPECT_EQ(a.Count(), 1);
    ASSERT_EQ(b.Count(), 1);
    EXPECT_NE(b.Cerca(4), nullptr);
    EXPECT_EQ(a.Cerca(4), nullptr);
}

TEST(TrattiDalNodo, ALongChainOfPipesInSeriesIsFreedOnASmallStack)
{
    // An uncompacted chain, one segment per pipe, held by a list or by a
    // segment of its own.
    const int n = 100000;
    for (bool daLista : {true, false}) {
        SCOPED_TRACE(daLista ? "list" : "segment");
        auto lista = std::make_unique<TrattiDalNodo>();
        auto tratto = std::make_unique<TrattoRete>();
        // In the segment case, the chain hangs from the Figli() of a standalone TrattoRete rather
        // than from a list item.
        TrattoRete* t = daLista ? &Nuovo(*lista, 1, false) : tratto.get();
        for (int i = 2; i <= n; ++i)
            t = &Nuovo(t->Figli(), i, i == n);
        ASSERT_TRUE(t->TrattoTerminale);
        // Both holders are reset inside the reduced stack, so tearing down a 100000-deep chain
        // must not recurse once per level.
        EXPECT_TRUE(SuPilaRidotta([&] {
            lista.reset();
            tratto.reset();
        }));
        EXPECT_EQ(lista, nullptr);
        EXPECT_EQ(tratto, nullptr);
    }
}

TEST(TrattiDalNodo, ALongChainIsSearchedWalkedAndNumberedOnASmallStack)
{
    // A tee at every segment: a terminal (even numbers) and the next
    // segment of the chain (odd numbers), the last one a terminal.
    const int n = 100000;
    TrattiDalNodo lista;
    TrattoRete* t = &Nuovo(lista, 1, false);
    for (int i = 1; i < n; ++i) {
        // Each link adds first an even-numbered terminal child with DPTubo 7, then the
        // odd-numbered next link. That makes 2n-1 segments in all, the deepest being 2n-1.
        Nuovo(t->Figli(), 2 * i, true).DPTubo = 7;
        t = &Nuovo(t->Figli(), 2 * i + 1, i == n - 1);
    }
    t->DPTubo = 7;
    TrattoRete* trovato = nullptr;
    // Starts non-null, and conDP starts at -1, so the later checks show that the calls really ran.
    TrattoRete* assente = &lista.Item(1);
    std::vector<qint32> ordine;
    int conDP = -1;
    qint32 contatore = 2;
    std::vector<TrattoRete::TestoNodo> testi;
    ASSERT_TRUE(SuPilaRidotta([&] {
        trovato = lista.Cerca(2 * n - 1);
        assente = lista.Cerca(-1);
        // 2n-2 is the terminal hanging from the last inner link, 2n-3, at the bottom of the tree.
        EXPECT_TRUE(lista.SalvaCodiceTubo(2 * n - 2, 42));
        EXPECT_EQ(lista.CercaCodiceTubo(2 * n - 2), 42);
        lista.PerOgniTratto([&](TrattoRete& s) { ordine.push_back(s.ID_Tratto); });
        lista.AzzeraCalcoliPrecedenti(true);
        conDP = 0;
        // After the full reset, no segment should still carry a DPTubo or an imposed pipe,
        // including the one saved just above.
        lista.PerOgniTratto([&](TrattoRete& s) { conDP += s.DPTubo != 0 || s.TuboImposto; });
        // The root's start node is numbered 1 and the counter continues from 2. There are n-1
        // inner links, so the counter ends at n+1, which is 100001 here.
        lista.Item(1).AssegnaNumerazioneEstremi(1, contatore);
        lista.Item(1).VisualizzaNumerazioneEstremi(true, 0, testi);
    }));
    EXPECT_EQ(trovato, t);
    EXPECT_EQ(assente, nullptr);
    // Depth first: each segment, then its terminal, then the rest.
    ASSERT_EQ(int(ordine.size()), 2 * n - 1);
    EXPECT_EQ(ordine[0], 1);
    EXPECT_EQ(ordine[1], 2);
    EXPECT_EQ(ordine[2], 3);
    EXPECT_EQ(ordine.back(), 2 * n - 1);
    EXPECT_EQ(conDP, 0);
    // The far node of each inner segment is the next number.
    EXPECT_EQ(contatore, n + 1);
    // The deepest link starts at node n, so its node label is n, " - ", then its connected end.
    EXPECT_EQ(t->Nodi(), QStringLiteral("%1 - ").arg(n) + t->NumeroEstremoCollegato);
    ASSERT_EQ(int(testi.size()), n);
    EXPECT_EQ(testi.back().Testo, QString::number(n));
}
