/*
 * Exercises the per-strip checks: the minimum flow per tube against the return temperature, the
 * flow limits with or without a message box, the indicator colours of a stored result, when
 * drawing is allowed, and the length warnings per connection type, including the once-only warning
 * flagged in DatiCalidorane. Message boxes go through testsupport::Messaggi(): a test clears it
 * with Azzera, primes one platform::rOK answer with Prevedi for each box it expects, and then
 * reads back the recorded texts and icons.
 */
#include "ZonaFixture.h"

#include "app/TabellaStringhe.h"
#include "sizing/ControlliStriscia.h"

using namespace sizing;

TEST(ControlliStriscia, MinimumFlowPerTubeFollowsTheReturnTemperature)
{
    // Each pair is a return temperature in °C and the expected minimum in kg/h; the 1e-9 tolerance
    // asks for the formula's own value, not an approximation.
    for (const auto& [tRitorno, minima] :
         {std::pair{30.0, 110.0}, {85.0, 50.0}, {140.0, 30.0}, {57.5, 80.0}, {19.0, 122.0}})
        EXPECT_NEAR(PortataMinimaPerTubo(tRitorno), minima, 1e-9) << tRitorno;
}

TEST(ControlliStriscia, FlowPerTubeLimits)
{
    struct Caso {
        double portata;
        int tipo;
        bool valida;
        int messaggio; // 0 none, else the first message of the box
        // The value ControllaPortataPerTubo is expected to set in its out-parameter.
        bool eccessiva;
    };
    // Return water 80 - 20 = 60 C: minimum 110 - 30 * 60 / 55 = 77.27 kg/h.
    const Caso casi[] = {
        {80, 1, true, 0, false},   {77, 1, false, 74, false}, {40, 0, true, 0, false},
        {38, 0, false, 74, false}, {600, 4, true, 0, false},  {601, 4, false, 774, true},
        {5000, 1, true, 0, false},
    };
    for (const Caso& c : casi) {
        testsupport::Messaggi().Azzera();
        // An OK answer is primed only for a case that must raise a box.
        if (c.messaggio)
            testsupport::Messaggi().Prevedi(platform::rOK);
        bool eccessiva = false;
        // Arguments: flow, connection type, supply 80, drop 20, and true to show a box on failure.
        EXPECT_EQ(ControllaPortataPerTubo(c.portata, c.tipo, 80, 20, true, eccessiva), c.valida)
            << c.portata;
        EXPECT_EQ(eccessiva, c.eccessiva) << c.portata;
        const auto& m = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(m.size(), c.messaggio ? 1 : 0) << c.portata;
        // The box text starts with the stored message, followed by the limit it names: 77 after
        // message 74, 600 after message 774.
        if (c.messaggio)
            EXPECT_TRUE(m[0].testo.startsWith(app::CaricaTesto(c.messaggio) +
                                              (c.messaggio == 74 ? "77" : "600")))
                << m[0].testo.toStdString();
        bool silenziosa = false;
        // Called without a box, the function must give the same verdict and raise nothing, which
        // the final count confirms.
        EXPECT_EQ(ControllaPortataPerTubo(c.portata, c.tipo, 80, 20, false, silenziosa), c.valida);
    }
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 0);
}

TEST(ControlliStriscia, IndicatorsOfAStoredResult)
{
    using I = Indicatore;
    struct Caso {
        QVariant resa, fabbisogno, interasse, altezza, portata;
        I attesoQ, attesoI, attesoP;
    };
    const QVariant nullo;
    // Each case holds the resa, requirement, spacing, height and flow, then the three expected
    // indicators. A resa of 999 against 1000 turns red and equality stays green; a spacing of 3.01
    // over a 3.0 height turns red and 3.0 stays green; a null input makes its indicator neutral.
    const Caso casi[] = {
        {1000, 1000, 3.0, 3.0, 100, I::Verde, I::Verde, I::Verde},
        {999, 1000, 3.01, 3.0, 100, I::Rosso, I::Rosso, I::Verde},
        {nullo, 1000, nullo, 3.0, nullo, I::Neutro, I::Neutro, I::Neutro},
        {1000, nullo, 2.0, nullo, 100, I::Neutro, I::Neutro, I::Verde},
    };
    for (const Caso& c : casi) {
        const Indicatori i = ControllaRisultati(c.resa, c.fabbisogno, c.interasse, c.altezza,
                                                c.portata, 1, 80, 20, false);
        EXPECT_EQ(i.fabbisogno, c.attesoQ);
        EXPECT_EQ(i.interasse, c.attesoI);
        EXPECT_EQ(i.portataTubo, c.attesoP);
    }
    // A row only shown: an out-of-limits flow turns red without a box.
    EXPECT_EQ(ControllaRisultati(1, 1, 1, 1, 10, 1, 80, 20, false).portataTubo, I::Rosso);
}

TEST(ControlliStriscia, DrawIsAllowedForACurrentResultWithAnOutput)
{
    // Drawing needs a non-zero first argument and a second that is 0 or null.
    EXPECT_TRUE(AbilitaDisegno(988, 0));
    EXPECT_TRUE(AbilitaDisegno(988, QVariant()));
    EXPECT_FALSE(AbilitaDisegno(988, 1));
    EXPECT_FALSE(AbilitaDisegno(0, 0));
}

TEST(ControlliStriscia, RecommendedLengthOfEachConnectionType)
{
    struct Caso {
        int tipo;
        double lunghezza;
        int messaggio;
    };
    // Type 0 warns above 50 m with message 82; types 1, 2 and 4 warn above 100 m with message 83;
    // type 3 stays silent even at 300 m.
    const Caso casi[] = {{0, 50, 0},   {0, 50.5, 82}, {1, 100, 0}, {1, 101, 83},
                         {2, 101, 83}, {4, 101, 83},  {3, 300, 0}, {4, 60, 0}};
    for (const Caso& c : casi)
        EXPECT_EQ(AvvisoLunghezza(c.tipo, c.lunghezza), c.messaggio)
            << c.tipo << " " << c.lunghezza;
}

class AvvisoLunghezzaTest : public ZonaFixture
{
};

TEST_F(AvvisoLunghezzaTest, TheWarningComesOnceUntilItIsReset)
{
    const qint32 z = AggiungiZona({1, 100, 4, 1, 0});
    db::Database d(file);
    d.Execute("INSERT INTO DatiCalidorane (IDZona, TipoAndataRitorno, AvvisatoTroppoLunghe) "
              "VALUES (?, 0, 0)",
              {z});
    const qint32 id = d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
    // 50 m is within the type-0 limit, so no box appears.
    AvvisaLunghezzaLinee(d, id, 50);
    EXPECT_EQ(NumeroMessaggi(), 0);
    testsupport::Messaggi().Prevedi(platform::rOK);
    // The second call finds AvvisatoTroppoLunghe already set and shows nothing, leaving a single
    // box.
    AvvisaLunghezzaLinee(d, id, 50.5);
    AvvisaLunghezzaLinee(d, id, 50.5);
    ASSERT_EQ(NumeroMessaggi(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, app::CaricaTesto(82));
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].icona, platform::Icona::Informazione);
    EXPECT_TRUE(d.Valore("SELECT AvvisatoTroppoLunghe FROM DatiCalidorane").toBool());
    // Clearing the flag lets the next over-length call warn again, and only one new OK answer is
    // primed for it.
    d.Execute("UPDATE DatiCalidorane SET AvvisatoTroppoLunghe = 0");
    testsupport::Messaggi().Prevedi(platform::rOK);
    AvvisaLunghezzaLinee(d, id, 60);
    EXPECT_EQ(NumeroMessaggi(), 2);
}
