/*
 * Tests how SeguiTubi walks a drawn pipe network outward from a point into a tree of TrattoRete
 * segments. Each test fills a TubiRete with pipes and a TerminaliRete with strips or door units,
 * calls Prepara on the pipes, and only then builds the follower and calls SeguiTubiDalPunto with a
 * running segment counter. The checks cover which pipes are followed by kind, how a terminal
 * segment takes its values from the strip or unit at its end, and the segment numbering. They also
 * cover the highlight list, loop detection, and a chain long enough that the walk must not grow
 * the stack.
 */
#include "network/SeguiTubi.h"
#include "PilaRidotta.h"
#include "ReteFinta.h"
#include "network/TrattoRete.h"

#include <gtest/gtest.h>
#include <memory>

using namespace network;
using retefinta::Attacco;
using retefinta::Libero;
using retefinta::Striscia;
using retefinta::Tubo;

namespace
{

// Bundles the pipe and terminal stores a follower reads; riga is passed to Tubo for each pipe
// added.
struct Rete {
    // Pipe store built with a tolerance of one thousandth of retefinta::Unita.
    TubiRete tubi{retefinta::Unita * 0.001};
    TerminaliRete terminali;
    qint64 riga = 0;

    // Adds one pipe with an id, a kind and polyline points; both ends default to free, unattached
    // nodes.
    void T(const QString& id, qint16 tipologia, std::initializer_list<std::pair<double, double>> p,
           retefinta::Nodo i = Libero(), retefinta::Nodo f = Libero())
    {
        Tubo(tubi, riga, id, tipologia, p, i, f);
    }
};

} // namespace

TEST(SeguiTubi, NoPipeAtThePointLeavesTheListEmpty)
{
    Rete r;
    r.T("T1", 2, {{100, 100}, {200, 100}});
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    TrattiDalNodo lista;
    qint32 n = 1;
    // Nothing lies within tolerance of (0, 0), so the call reports an empty result with true and
    // leaves the counter untouched.
    EXPECT_TRUE(s.SeguiTubiDalPunto(0, 0, 2, n, lista, QString()));
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(n, 1);
}

TEST(SeguiTubi, APipeToAStripIsOneTerminalSegment)
{
    Rete r;
    // Drawn from the strip towards the plant room: walked in reverse.
    r.T("T1", 2, {{500, 300}, {500, 0}, {0, 0}}, Attacco("C1", 3), Libero());
    // Strip whose connections include C1, so the pipe's far end resolves to it; the expectations
    // read its "12", 80 and 300 back as number, flow and drop.
    r.terminali.AggiungiStriscia(Striscia(7, 1, "12", 1, 80, 300, {"C1", "C2"}));
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    TrattiDalNodo lista;
    qint32 n = 1;
    // The tolerance (0.1 units) still meets.
    EXPECT_FALSE(s.SeguiTubiDalPunto(0.1, -0.1, 2, n, lista, QString()));
    ASSERT_EQ(lista.Count(), 1);
    const TrattoRete& t = lista.Item(1);
    EXPECT_TRUE(t.TrattoTerminale);
    EXPECT_EQ(t.TipoDiTratto, 2);
    EXPECT_EQ(t.TipoNodoCollegato, 1);
    EXPECT_EQ(t.NumeroEstremoCollegato, QStringLiteral("12"));
    EXPECT_EQ(t.NumeroEstremoCollegatoBAbb, QStringLiteral(" "));
    EXPECT_EQ(t.IDGraficoNodoEstremo, QStringLiteral("C1"));
    EXPECT_EQ(t.PortataAValle, 80);
    EXPECT_EQ(t.DPTerminale, 300);
    // The polyline is 300 + 500 = 800 drawing units long and is expected as 8, so lengths are
    // scaled by retefinta::Unita.
    EXPECT_DOUBLE_EQ(t.Lunghezza, 8);
    // The segment starts at the followed point and stops at the strip end, the reverse of the
    // drawing order.
    EXPECT_EQ(std::tie(t.XStart, t.YStart, t.XStop, t.YStop),
              std::make_tuple(0.0, 0.0, 500.0, 300.0));
    EXPECT_EQ(t.IDUnivoco, 1);
    // One segment was created, so the counter moved from 1 to 2 and the segment took 1.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(s.DaEvidenziare(), QStringList({"T1"}));
}

TEST(SeguiTubi, BranchesAreFollowedDepthFirstAndDeadEndsDropped)
{
    Rete r;
    // T1 leads to a junction at (100, 0) where five pipes meet.
    r.T("T1", 2, {{0, 0}, {100, 0}});
    r.T("A", 2, {{100, 0}, {100, 100}}, Libero(), Attacco("C1"));
    r.T("MORTO", 2, {{100, 0}, {200, 0}});
    r.T("MORTO2", 2, {{200, 0}, {300, 0}});
    // B is kind 1 yet is followed on a kind-2 walk, as the two children below show, while RIT of
    // kind 3 is not.
    r.T("B", 1, {{100, 0}, {100, -100}}, Libero(), Attacco("C2"));
    r.T("RIT", 3, {{100, 0}, {50, 50}}, Libero(), Attacco("C3")); // other kind
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    TrattiDalNodo lista;
    qint32 n = 1;
    EXPECT_FALSE(s.SeguiTubiDalPunto(0, 0, 2, n, lista, QString()));
    ASSERT_EQ(lista.Count(), 1);
    const TrattoRete& radice = lista.Item(1);
    // The root ends at a junction, not a terminal, so it gets -1 and a blank end id.
    EXPECT_FALSE(radice.TrattoTerminale);
    EXPECT_EQ(radice.TipoNodoCollegato, -1);
    EXPECT_EQ(radice.IDGraficoNodoEstremo, QStringLiteral(" "));
    ASSERT_EQ(radice.TrattiAValle->Count(), 2);
    EXPECT_EQ(radice.TrattiAValle->Item(1).IDGrafici(), QStringList({"A"}));
    EXPECT_EQ(radice.TrattiAValle->Item(2).IDGrafici(), QStringList({"B"}));
    // A strip connection whose strip is unknown: a terminal with no data.
    EXPECT_EQ(radice.TrattiAValle->Item(1).TipoNodoCollegato, 0);
    EXPECT_EQ(radice.TrattiAValle->Item(1).PortataAValle, 0);
    // Numbers follow creation: the dropped branch used 3 and 4.
    EXPECT_EQ(radice.TrattiAValle->Item(2).IDUnivoco, 5);
    // T1, A, MORTO, MORTO2 and B took 1 to 5, leaving the counter at 6.
    EXPECT_EQ(n, 6);
    // Dead-end pipes are not highlighted, and the names come back sorted.
    EXPECT_EQ(s.DaEvidenziare(), QStringList({"A", "B", "T1"}));
}

TEST(SeguiTubi, ADoorUnitAndASeriesStripGiveTheirValues)
{
    Rete r;
    r.T("T1", 2, {{0, 0}, {100, 0}});
    // A connection with node code 11 is looked up as a door unit, giving node type 1000 and the
    // unit's drop, flow and drawing number.
    r.T("U", 2, {{100, 0}, {100, 100}}, Libero(), Attacco("UA", 11));
    r.T("S", 2, {{100, 0}, {200, 0}}, Libero(), Attacco("S1", {}));
    r.T("X", 2, {{100, 0}, {100, -100}}, Libero(), Attacco("UB", {}));
    UnitaPorta u;
    u.IDGraficoAttacco1 = "UA";
    u.IDGraficoAttacco2 = "UB";
    u.NumeroAerotermoSuDisegno = "U1";
    u.DpUSP = 150;
    u.PortataUSP = 400;
    r.terminali.AggiungiUnita(u);
    // Two strips sharing their first four values form one series; on supply the segment's drop is
    // their sum, 100 + 120 = 220.
    r.terminali.AggiungiStriscia(Striscia(9, 2, "4", 3, 60, 100, {"S1", "S2", "S3", "S4"}));
    r.terminali.AggiungiStriscia(Striscia(9, 2, "4", 3, 60, 120, {"S5", "S6", "S7", "S8"}));
    r.tubi.Prepara();
    for (qint16 tipo : {2, 3}) {
        SCOPED_TRACE(tipo);
        // A fresh follower per pass, so no state carries between passes.
        SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
        TrattiDalNodo lista;
        qint32 n = 1;
        s.SeguiTubiDalPunto(0, 0, 2, n, lista, QString());
        const TrattiDalNodo& figli = *lista.Item(1).TrattiAValle;
        ASSERT_EQ(figli.Count(), 3);
        EXPECT_EQ(figli.Item(1).TipoNodoCollegato, 1000);
        EXPECT_EQ(figli.Item(1).DPTerminale, 150);
        EXPECT_EQ(figli.Item(1).PortataAValle, 400);
        EXPECT_EQ(figli.Item(1).NumeroEstremoCollegato, QStringLiteral("U1"));
        EXPECT_EQ(figli.Item(2).TipoNodoCollegato, 3);
        EXPECT_EQ(figli.Item(2).DPTerminale, 220); // the whole line on supply
        // A unit connection without its node code is looked up as a strip.
        EXPECT_EQ(figli.Item(3).TipoNodoCollegato, 0);
        EXPECT_EQ(figli.Item(3).PortataAValle, 0);
    }
}

TEST(SeguiTubi, ConnectionModeEndsOnlyAtTheStartConnection)
{
    Rete r;
    // Coupling pipe from C1 (strip 7) to C2 (strip 8), and a free pipe at
    // the same point leading to strip 9.
    r.T("ABB", 3, {{0, 0}, {0, 50}}, Attacco("C1", 3), Attacco("C2", 3));
    r.T("ALTRO", 3, {{0, 0}, {80, 0}});
    r.T("ALTRO2", 3, {{80, 0}, {80, 50}}, Libero(), Attacco("C9", 3));
    r.terminali.AggiungiStriscia(Striscia(1, 1, "7", 2, 60, 100, {"C1", "CX"}));
    r.terminali.AggiungiStriscia(Striscia(1, 2, "8", 2, 60, 100, {"C2", "CY"}));
    r.terminali.AggiungiStriscia(Striscia(1, 3, "9", 2, 60, 100, {"C9", "CZ"}));
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    TrattiDalNodo lista;
    qint32 n = 1;
    // The start connection is passed padded with blanks; the expectations show it still matches
    // C1.
    EXPECT_FALSE(s.SeguiTubiDalPunto(0, 0, 3, n, lista, QStringLiteral(" C1 ")));
    ASSERT_EQ(lista.Count(), 2);
    const TrattoRete& abb = lista.Item(1);
    EXPECT_TRUE(abb.TrattoTerminale);
    // A pipe joining two strips becomes a kind-4 terminal segment carrying both strip numbers,
    // with Nodi listing 8 before 7.
    EXPECT_EQ(abb.TipoDiTratto, 4);
    EXPECT_EQ(abb.NumeroEstremoCollegato, QStringLiteral("7"));
    EXPECT_EQ(abb.NumeroEstremoCollegatoBAbb, QStringLiteral("8"));
    EXPECT_EQ(abb.Nodi(), QStringLiteral("8 - 7"));
    const TrattoRete& altro = lista.Item(2);
    EXPECT_FALSE(altro.TrattoTerminale);
    EXPECT_EQ(altro.TipoDiTratto, 4);
    EXPECT_EQ(altro.TipoNodoCollegato, -1);
    ASSERT_EQ(altro.TrattiAValle->Count(), 1);
    // The segment past the free pipe keeps that pipe's own kind 3, while its parent is 4.
    EXPECT_EQ(altro.TrattiAValle->Item(1).TipoDiTratto, 3);
    EXPECT_EQ(altro.TrattiAValle->Item(1).NumeroEstremoCollegato, QStringLiteral("9"));
}

TEST(SeguiTubi, AClosedLoopIsRefusedNamingItsPipes)
{
    Rete r;
    r.T("T1", 2, {{0, 0}, {100, 0}});
    r.T("L1", 2, {{100, 0}, {200, 0}});
    r.T("L2", 2, {{200, 0}, {200, 100}});
    // L1, L2 and L3 close a triangle from (100, 0) through (200, 0) and (200, 100) and back.
    r.T("L3", 2, {{100, 0}, {200, 100}});
    r.T("S", 2, {{200, 100}, {300, 100}}, Libero(), Attacco("C1"));
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    TrattiDalNodo lista;
    qint32 n = 1;
    try {
        s.SeguiTubiDalPunto(0, 0, 2, n, lista, QString());
        FAIL() << "loop not seen";
    } catch (const AnelloTubi& a) {
        // The exception names the loop's pipes, sorted, and not T1 or S leading in and out.
        EXPECT_EQ(a.Tubi(), QStringList({"L1", "L2", "L3"}));
    }
}

TEST(SeguiTubi, TenThousandPipesInARowAreFollowed)
{
    Rete r;
    const int n = 10000;
    for (int i = 0; i < n; ++i)
        r.T(QStringLiteral("T%1").arg(i), 2, {{double(i) * 10, 0}, {double(i + 1) * 10, 0}},
            Libero(), i == n - 1 ? Attacco("C1") : Libero());
    r.tubi.Prepara();
    SeguiTubi s(r.tubi, r.terminali, retefinta::Unita);
    auto lista = std::make_unique<TrattiDalNodo>();
    qint32 contatore = 1;
    // On a small stack: the follower's depth must not grow with the run.
    bool vuota = true;
    ASSERT_TRUE(
        SuPilaRidotta([&] { vuota = s.SeguiTubiDalPunto(0, 0, 2, contatore, *lista, QString()); }));
    EXPECT_FALSE(vuota);
    // Ten thousand segments, one per pipe, advance the counter from 1 to 10001.
    EXPECT_EQ(contatore, n + 1);
    // One segment per pipe, each the only child of the one before.
    const TrattoRete* t = &lista->Item(1);
    int profondita = 1;
    for (; !t->TrattoTerminale && t->TrattiAValle; ++profondita) {
        ASSERT_EQ(t->TrattiAValle->Count(), 1);
        t = &t->TrattiAValle->Item(1);
    }
    EXPECT_EQ(profondita, n);
    // Every pipe in the chain is highlighted, since none is a dead end.
    EXPECT_EQ(s.DaEvidenziare().size(), n);
    // Neither freeing the chain as it is nor compacting it grows the stack.
    ASSERT_TRUE(SuPilaRidotta([&] { lista.reset(); }));
    // Resets the follower before it walks the same network again.
    s.NuovaRete();
    TrattiDalNodo compattata;
    ASSERT_TRUE(SuPilaRidotta([&] {
        s.SeguiTubiDalPunto(0, 0, 2, contatore, compattata, QString());
        // Folds the single-child chain into one terminal segment.
        compattata.Item(1).CompattaDiramazione();
    }));
    ASSERT_EQ(compattata.Count(), 1);
    EXPECT_TRUE(compattata.Item(1).TrattoTerminale);
    // Expected as n - 1, matching the last pipe's index in the building loop.
    EXPECT_EQ(compattata.Item(1).UltimoIDGrafico(), n - 1);
}
