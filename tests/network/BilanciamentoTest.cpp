/*
 * Builds small trees of segments with a local helper that imposes pipe 1 of a catalogue whose
 * formula gives no drop, so the balancing depends only on the terminals' flows and drops. Each
 * test runs the balancing over a root list, then reads back the balancing drop, the drop below
 * each segment and the flow below it. Failure cases check that the segment which stopped the
 * balancing is reported together with its outcome. The last test repeats the balancing on a chain
 * of 50000 tees run on a reduced stack.
 */
#include "network/Bilanciamento.h"
#include "PilaRidotta.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <gtest/gtest.h>

using namespace network;

namespace
{

// A pipe whose formula carries no drop: imposed on every segment, the
// balancing sees the terminals' drops alone.
const CatalogoTubi senzaPerdite({{1, "zero", "DN0", 20, 24, 0}});

// Defaults give a supply segment (network 2) whose terminal is of type 1. A segment that is not a
// terminal gets -1 as its connected node type. A terminal's drop below starts equal to its own
// drop, and every segment has its pipe imposed, so nothing is sized.
TrattoRete& Tratto(TrattiDalNodo& lista, qint32 id, bool terminale, double portata = 0,
                   double dpTerminale = 0, qint16 rete = 2, qint16 tipo = 1)
{
    TrattoRete& t = lista.Add();
    t.ID_Tratto = id;
    t.TrattoTerminale = terminale;
    t.TipoDiTratto = rete;
    t.TipoNodoCollegato = terminale ? tipo : -1;
    t.TuboImposto = true;
    t.IDTuboScelto = 1;
    t.Lunghezza = 10;
    if (terminale) {
        t.PortataAValle = portata;
        t.DPTerminale = dpTerminale;
        t.DPAValle = dpTerminale;
    }
    return t;
}

} // namespace

TEST(Bilanciamento, IlRamoPiuLeggeroRiceveLaDifferenza)
{
    TrattiDalNodo nodo;
    TrattoRete& a = Tratto(nodo, 1, true, 100, 120);
    TrattoRete& b = Tratto(nodo, 2, true, 100, 150);
    // a starts at 120 and b at 150, so a gets the 30 that brings it level with b.
    ASSERT_TRUE(Bilanciati(nodo, senzaPerdite, 10));
    EXPECT_DOUBLE_EQ(a.DPBilanciamento, 30);
    EXPECT_DOUBLE_EQ(b.DPBilanciamento, 0);
    EXPECT_DOUBLE_EQ(CalcolaDPValle(a), 150);
    EXPECT_DOUBLE_EQ(CalcolaDPValle(b), 150);
}

TEST(Bilanciamento, RamoInternoBilanciatoAiSuoiTerminali)
{
    TrattiDalNodo nodo;
    TrattoRete& interno = Tratto(nodo, 1, false);
    TrattoRete& x = Tratto(interno.Figli(), 2, true, 40, 80);
    TrattoRete& y = Tratto(interno.Figli(), 3, true, 60, 120);
    TrattoRete& z = Tratto(nodo, 4, true, 10, 140);
    ASSERT_TRUE(Bilanciati(nodo, senzaPerdite, 10));
    // Below the node 80 gets 40; the branch then evaluates to 120, 20
    // below the terminal beside it: both terminals below get 20 more.
    EXPECT_DOUBLE_EQ(x.DPBilanciamento, 60);
    EXPECT_DOUBLE_EQ(y.DPBilanciamento, 20);
    EXPECT_DOUBLE_EQ(z.DPBilanciamento, 0);
    EXPECT_DOUBLE_EQ(interno.DPBilanciamento, 0);
    EXPECT_DOUBLE_EQ(interno.PortataAValle, 100);
    // The node's own row counts the 20 added below it.
    EXPECT_DOUBLE_EQ(interno.DPAValle, 140);
    EXPECT_DOUBLE_EQ(CalcolaDPValle(interno), 140);
}

TEST(Bilanciamento, MediaDeiFigliEListaVuota)
{
    TrattiDalNodo nodo;
    TrattoRete& interno = Tratto(nodo, 1, false);
    Tratto(interno.Figli(), 2, true, 1, 80);
    Tratto(interno.Figli(), 3, true, 1, 120);
    // Before any balancing, a node's drop below is the mean of its children: (80 + 120) / 2 = 100.
    EXPECT_DOUBLE_EQ(CalcolaDPValle(interno), 100);
    EXPECT_DOUBLE_EQ(interno.DPAValle, 100);
    TrattoRete& vuoto = Tratto(nodo, 4, false);
    // A node with no children evaluates to 0, and an empty list still counts as balanced.
    EXPECT_DOUBLE_EQ(CalcolaDPValle(vuoto), 0);
    TrattiDalNodo lista;
    EXPECT_TRUE(Bilanciati(lista, senzaPerdite, 10));
}

// Which terminals count the drop below their end.
TEST(Bilanciamento, TerminaliCheContanoLaValle)
{
    struct Caso {
        qint16 rete, tipo;
        bool conta;
    };
    // Network 2 counts every terminal type, network 3 counts from type 2 up, and 4/2 does not
    // count.
    const Caso casi[] = {{2, 0, true},    {2, 1, true},  {2, 1000, true}, {3, 0, false},
                         {3, 1, false},   {3, 2, true},  {3, 3, true},    {3, 4, true},
                         {3, 1000, true}, {4, 2, false}, {5, 3, true},    {7, 4, true}};
    for (const Caso& c : casi) {
        TrattiDalNodo lista;
        TrattoRete& t = Tratto(lista, 1, true, 1, 50, c.rete, c.tipo);
        t.DPTubo = 7;
        t.DPBilanciamento = 3;
        EXPECT_EQ(ContaDPAValle(t), c.conta) << c.rete << "/" << c.tipo;
        // When the drop below counts, the result is 50 below + 7 pipe + 3 balancing = 60;
        // otherwise it is 7 + 3 = 10.
        EXPECT_DOUBLE_EQ(CalcolaDPValle(t), c.conta ? 60 : 10) << c.rete << "/" << c.tipo;
    }
}

TEST(Bilanciamento, ValoriAiTerminaliPerNumero)
{
    TrattiDalNodo albero;
    TrattoRete& interno = Tratto(albero, 1, false);
    TrattoRete& t = Tratto(interno.Figli(), 2, true);
    t.DPAbbinamento = 12;
    const IndiceTratti indice(albero);
    // Segment 1 is not a terminal, so the update is refused and its flow stays 0.
    EXPECT_FALSE(AggiornaDpEPortata(indice, 1, 30, 95));
    EXPECT_DOUBLE_EQ(interno.PortataAValle, 0);
    EXPECT_TRUE(AggiornaDpEPortata(indice, 2, 30, 95));
    // The given 30 plus the pairing drop 12 gives 42.
    EXPECT_DOUBLE_EQ(t.DPAValle, 42);
    EXPECT_DOUBLE_EQ(t.PortataAValle, 95);
    EXPECT_TRUE(AssegnaDPAbbinamento(indice, 2, 5));
    // Replacing the pairing drop 12 with 5 gives 30 + 5 = 35; id 9 is not in the tree.
    EXPECT_DOUBLE_EQ(t.DPAValle, 35);
    EXPECT_FALSE(AssegnaDPAbbinamento(indice, 9, 5));
}

// A terminal without flow stops the balancing and is named.
TEST(Bilanciamento, FallimentoNominaIlTratto)
{
    TrattiDalNodo nodo;
    TrattoRete& interno = Tratto(nodo, 1, false);
    Tratto(interno.Figli(), 2, true, 50, 10);
    TrattoRete& secco = Tratto(interno.Figli(), 3, true, 0, 10);
    Tratto(nodo, 4, true, 50, 10);
    FallimentoDimensionamento f;
    EXPECT_FALSE(Bilanciati(nodo, senzaPerdite, 10, &f));
    EXPECT_EQ(f.tratto, &secco);
    EXPECT_EQ(f.esito, EsitoPerdite::PortataNulla);

    TrattiDalNodo auto_;
    TrattoRete& t = Tratto(auto_, 5, true, 50, 10);
    t.TuboImposto = false;
    FallimentoDimensionamento g;
    // A pipe that is not imposed cannot be sized when the linear drop is 0.
    EXPECT_FALSE(Bilanciati(auto_, senzaPerdite, 0, &g));
    EXPECT_EQ(g.esito, EsitoPerdite::DpLineareNullo);
}

// A main of tees in series, each feeding a strip and the rest of the main:
// balanced, its drop summed and a drop handed to its strips on a small
// stack. A strip without flow at the far end stops the balancing there.
TEST(Bilanciamento, TeeInSerieSuPilaRidotta)
{
    const int tee = 50000;
    for (bool secco : {false, true}) {
        SCOPED_TRACE(secco ? "the last strip dry" : "every strip flowing");
        TrattiDalNodo albero;
        std::vector<TrattoRete*> strisce;
        TrattoRete* t = &Tratto(albero, 1, false);
        for (int k = 0; k < tee; ++k) {
            // Strips take the even ids and drops cycling from 100 to 106; the main takes the odd
            // ids.
            strisce.push_back(&Tratto(t->Figli(), 2 * k + 2, true, 1, 100 + k % 7));
            const bool ultimo = k == tee - 1;
            // The final main segment becomes a terminal with drop 100, dry in the second pass.
            t = &Tratto(t->Figli(), 2 * k + 3, ultimo, secco && ultimo ? 0 : 1, 100);
        }
        strisce.push_back(t);
        FallimentoDimensionamento f;
        bool riuscito = false;
        double valle = 0;
        ASSERT_TRUE(SuPilaRidotta([&] {
            riuscito = Bilanciati(albero, senzaPerdite, 10, &f);
            valle = CalcolaDPValle(albero.Item(1));
            AssegnaDPBilanciamento(albero.Item(1), 5);
        }));
        if (secco) {
            EXPECT_FALSE(riuscito);
            EXPECT_EQ(f.tratto, strisce.back());
            EXPECT_EQ(f.esito, EsitoPerdite::PortataNulla);
            continue;
        }
        ASSERT_TRUE(riuscito);
        // Every strip's circuit brought to the heaviest, 106, then 5 more.
        EXPECT_DOUBLE_EQ(valle, 106);
        // Flow is 1 for each of the 50000 strips plus 1 for the last main segment.
        EXPECT_DOUBLE_EQ(albero.Item(1).PortataAValle, tee + 1);
        int diversi = 0;
        for (const TrattoRete* s : strisce)
            diversi += s->DPBilanciamento + s->DPAValle != 111;
        EXPECT_EQ(diversi, 0);
        // The first strip has k = 0, so its drop is 100 and its balancing drop is 106 - 100 + 5 =
        // 11.
        EXPECT_DOUBLE_EQ(strisce.front()->DPBilanciamento, 11);
    }
}
