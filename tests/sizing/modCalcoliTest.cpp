/*
 * Checks the modCalcoli sizing functions against figures worked out by hand. ModelloA and Dati
 * build one model and one strip with round numbers (100 W per metre, 500 W of headers, dT 50 K).
 * Table-driven tests then cover a single model, the rounding of the line count, D-series
 * sub-zones, a drawn piece, the choice of a model from an archive, and the error numbers and
 * descriptions for invalid data. Results are compared through AttesoVicino with a relative
 * tolerance. The language test changes the global app::IMPOSTAZIONI.LINGUA and sets it back to 0
 * at its end.
 */
#include "sizing/modCalcoli.h"
#include "TestSupport.h"

#include "app/Impostazioni.h"
#include "platform/Errore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace sizing;
namespace mc = sizing::modCalcoli;

namespace
{

// A model whose figures are easy to follow by hand: with dT = 50 K one metre
// gives 0.04 * 50^2 = 100 W, the headers 0.2 * 50^2 = 500 W.
DatiModello ModelloA()
{
    DatiModello m;
    m.ID = 1;
    m.Modello = "A";
    m.Larghezza = 0.6;
    m.C1 = 0.04;
    m.N1 = 2;
    m.C2 = 0.2;
    m.N2 = 2;
    // The expected PortataTubo values are Portata divided by these 4 tubes, as in 32.966667 / 4 =
    // 8.2416667.
    m.Ntubi = 4;
    // The expected drops use the D coefficient for types 0 and 3 and the B one, half as large, for
    // types 1 and 4: 32.966667^2 * 0.001 * 10 = 10.868 against 5.434.
    m.KdpCollD = 0.001;
    m.KdpCollB = 0.0005;
    m.Espdp = 2;
    // Water content is lines * length * ContH2O_ST plus one header set of ContH2O_Coll, as in 3 *
    // 10 * 1.0 + 2 = 32. The special execution uses ContH2O_SP instead: 3 * 10 * 0.8 + 2 = 26.
    m.ContH2O_ST = 1.0;
    m.ContH2O_SP = 0.8;
    m.ContH2O_Coll = 2.0;
    return m;
}

// Supply 80, drop 20, room 20: dT = 80 - 10 - 20 = 50 K. Lines of 10 m in a
// zone 9 m wide.
DatiStriscia Dati(double fabbisogno, int tipo = 0, int y = 1, int esecuzione = 0)
{
    DatiStriscia d;
    d.TempMandata = 80;
    d.DT = 20;
    d.TempAmbiente = 20;
    d.LunghezzaLinee = 10;
    // The spacing is this width over the lines, as in 9 / 3 = 3.0. With ValoreY 2 the lines count
    // double: 9 / 6 = 1.5.
    d.LarghezzaZona = 9;
    d.AltezzaInstallazione = 5;
    d.ValoreY = y;
    d.TipoAttacco = tipo;
    d.Fabbisogno = fabbisogno;
    d.TipoEsecuzione = esecuzione;
    return d;
}

// A single sub-zone with no strip length. Like the empty last sub-zone in SottozoneDiUnaSerieD, it
// leaves the calculation on LunghezzaLinee and one header set.
const std::vector<LunghezzaSottozona> NessunaSottozona{{0, 0}};

void AttesoVicino(double atteso, double valore, const char* campo)
{
    // The tolerance is relative with a floor of 1. Expecting 3500 allows 0.0035, while expecting
    // 0.7396 allows only 1e-6.
    EXPECT_NEAR(atteso, valore, 1e-6 * std::max(1.0, std::abs(atteso))) << campo;
}

// One hand-worked scenario per row. The fields after nLinee are the expected RisultatoCalcolo
// values.
struct CasoResa {
    const char* nome;
    int tipo, y, esecuzione;
    double fabbisogno;
    int nLinee; // 0: computed
    double NLinee, Resa, Portata, PortataTubo, InterasseLinee, DpLinea, ContH2O;
};

// Flow of one line with 2300 W over 3 lines: 2300 * 0.86 / (3 * 20) = 32.96667 kg/h.
const CasoResa casiResa[] = {
    {"computed, D", 0, 1, 0, 2300, 0, 3, 3500, 32.966667, 8.2416667, 3.0, 10.868011, 32},
    {"given, D", 0, 1, 0, 2300, 3, 3, 3500, 32.966667, 8.2416667, 3.0, 10.868011, 32},
    {"B opposite sides", 1, 1, 0, 2300, 3, 3, 3500, 32.966667, 8.2416667, 3.0, 5.4340056, 32},
    {"B series: n-fold flow, drop over n lengths", 4, 1, 0, 2300, 3, 3, 3500, 98.9, 24.725, 3.0,
     16.302017, 32},
    {"double lines", 1, 2, 0, 2300, 3, 3, 6500, 32.966667, 8.2416667, 1.5, 10.868011, 64},
    {"special execution", 0, 1, 1, 2300, 3, 3, 3500, 32.966667, 8.2416667, 3.0, 16.302017, 26},
    {"quotient 2.0 gives 2 lines", 0, 1, 0, 2000, 0, 2, 2500, 43, 10.75, 4.5, 18.49, 22},
    {"exact odd quotient 3.0 gives 3 lines", 0, 1, 0, 3000, 0, 3, 3500, 43, 10.75, 3.0, 18.49, 32},
    {"quotient 0.2 gives 1 line", 0, 1, 0, 200, 0, 1, 1500, 8.6, 2.15, 9.0, 0.7396, 12},
};

} // namespace

TEST(modCalcoli, CalcolaUnModelloComeAMano)
{
    for (const CasoResa& c : casiResa) {
        SCOPED_TRACE(c.nome);
        const DatiStriscia d = Dati(c.fabbisogno, c.tipo, c.y, c.esecuzione);
        // Rows with nLinee 0 let CalcolaLineeModello choose the count. The others pass the count
        // to CalcolaResaModello, and both paths must give the same figures.
        const RisultatoCalcolo r =
            c.nLinee == 0 ? mc::CalcolaLineeModello(ModelloA(), d, NessunaSottozona)
                          : mc::CalcolaResaModello(ModelloA(), c.nLinee, d, NessunaSottozona);
        EXPECT_EQ(1, r.IDModello);
        AttesoVicino(c.NLinee, r.NLinee, "NLinee");
        AttesoVicino(c.Resa, r.Resa, "Resa");
        AttesoVicino(c.Portata, r.Portata, "Portata");
        AttesoVicino(c.PortataTubo, r.PortataTubo, "PortataTubo");
        AttesoVicino(c.InterasseLinee, r.InterasseLinee, "InterasseLinee");
        AttesoVicino(c.DpLinea, r.DpLinea, "DpLinea");
        AttesoVicino(c.ContH2O, r.ContH2O, "ContH2O");
        // The strip width comes straight from the model's Larghezza, whatever the case.
        EXPECT_DOUBLE_EQ(0.6, r.LarghezzaStriscia);
    }
}

TEST(modCalcoli, NumeroLineeArrotondaPerEccesso)
{
    struct {
        double q;
        int n;
    } casi[] = {{2.3, 3}, {2.5, 3},   {2.0, 2},       {3.0, 3},          {4.0, 4},
                {0.2, 1}, {1e-12, 1}, {3.0000001, 4}, {7 * 0.1 / 0.1, 7}};
    // The requirement is scaled by 1000 against a line output of 1000, so the quotient stays q.
    // The 3.0000001 case shows that an excess of 1e-7 already counts as a further line.
    for (const auto& c : casi)
        EXPECT_EQ(c.n, mc::NumeroLinee(c.q * 1000, 1000)) << c.q;
    // A quotient carrying rounding noise above a whole number keeps that number.
    EXPECT_EQ(3, mc::NumeroLinee(0.3 * 10, 1.0)); // 3.0000000000000004
}

TEST(modCalcoli, SottozoneDiUnaSerieD)
{
    // Portata is 6000 * 0.86 / (2 * 20) = 129 kg/h, which is the 129 in the drops below.
    const DatiStriscia d = Dati(6000);
    // 12 + 8 + 10 m of strip: one line of 30 m and three header sets.
    RisultatoCalcolo r = mc::CalcolaResaModello(ModelloA(), 2, d, {{13, 12}, {9, 8}, {11, 10}});
    AttesoVicino(6500, r.Resa, "Resa");         // 2 * 100 * 30 + 500
    AttesoVicino(499.23, r.DpLinea, "DpLinea"); // 129^2 * 0.001 * 30
    AttesoVicino(66, r.ContH2O, "ContH2O");     // 2 * 30 * 1 + 3 * 2
    // The last sub-zone without strip: the given length and one header set.
    r = mc::CalcolaResaModello(ModelloA(), 2, d, {{13, 12}, {9, 8}, {11, 0}});
    AttesoVicino(2500, r.Resa, "Resa");
    AttesoVicino(166.41, r.DpLinea, "DpLinea");
    AttesoVicino(22, r.ContH2O, "ContH2O");
    // Only the D types read the sub-zones.
    r = mc::CalcolaResaModello(ModelloA(), 2, Dati(6000, 1), {{13, 12}, {9, 8}, {11, 10}});
    AttesoVicino(2500, r.Resa, "Resa");
}

TEST(modCalcoli, SottozoneConLunghezzaNegativaRifiutate)
{
    // A negative length in either field of any sub-zone is refused by both entry points. This
    // holds even when the last sub-zone has no strip.
    const std::vector<LunghezzaSottozona> casi[] = {
        {{13, 12}, {9, -8}, {11, 10}},
        {{13, 12}, {-9, 8}, {11, 10}},
        {{13, -12}, {9, 8}, {11, 0}},
    };
    for (const auto& sottozone : casi) {
        EXPECT_EQ(platform::codici::ChiamataNonValida, testsupport::NumeroErrore([&] {
                      mc::CalcolaResaModello(ModelloA(), 2, Dati(6000), sottozone);
                  }));
        EXPECT_EQ(platform::codici::ChiamataNonValida, testsupport::NumeroErrore([&] {
                      mc::CalcolaLineeModello(ModelloA(), Dati(6000), sottozone);
                  }));
    }
}

TEST(modCalcoli, ResaDiUnPezzoDisegnato)
{
    struct {
        int tipo;
        double dp;
    } casi[] = {
        {0, 22.822823}, // K for same side, over the piece's own length
        {3, 22.822823},
        {1, 11.411412},
        {4, 11.411412}, // B series: still the piece's length and one line's flow
    };
    for (const auto& c : casi) {
        // Type, ValoreY 2 and the special execution all vary here. The line output stays 100 * 7 =
        // 700 W, so ValoreY does not enter ResaLinea.
        DatiStriscia d = Dati(2300, c.tipo, 2, 1);
        d.LunghezzaLinee = 7;
        const ResaStriscia r = mc::CalcolaResaStriscia(ModelloA(), 3, d);
        AttesoVicino(700, r.ResaLinea, "ResaLinea"); // no ValoreY
        AttesoVicino(500, r.ResaAggiuntiva, "ResaAggiuntiva");
        // Types 0 and 3 give twice the drop of types 1 and 4, the same ratio as KdpCollD to
        // KdpCollB.
        AttesoVicino(c.dp, r.DpLinea, "DpLinea");
    }
}

namespace
{

// Models that differ only in output: the line of C1 * 25000 W.
std::vector<DatiModello> Modelli(std::initializer_list<double> c1)
{
    // Each model keeps ModelloA's other figures, so with 10 m lines at dT 50 K its line output is
    // C1 * 2500 * 10.
    std::vector<DatiModello> m;
    int id = 1;
    for (double c : c1) {
        DatiModello x = ModelloA();
        x.ID = id++;
        x.C1 = c;
        m.push_back(x);
    }
    return m;
}

} // namespace

TEST(modCalcoli, SceltaAutomaticaPerInterasse)
{
    // 6000 W, zone 20 m wide: lines of 1000, 750 and 860 W give 6, 8 and 7
    // lines, spaced 3.33, 2.5 and 2.86 m.
    DatiStriscia d = Dati(6000);
    // A zone 20 m wide makes the spacings differ enough to separate the models.
    d.LarghezzaZona = 20;
    d.AltezzaInstallazione = 3.0;
    struct {
        std::initializer_list<double> c1;
        double altezza;
        int id;
    } casi[] = {
        {{0.04, 0.03, 0.0344}, 3.0, 3},         // a model above the height comes first
        {{0.03, 0.0344, 0.04}, 3.0, 2},         // the widest below the height
        {{0.0344, 0.0344, 0.03}, 3.0, 1},       // equal spacing: the first
        {{0.04, 0.03, 0.0344}, 2.0, 2},         // none below the height: the narrowest
        {{0.04, 0.03, 0.0344, 0.0267}, 2.5, 4}, // a spacing equal to the height is not below it
    };
    for (const auto& c : casi) {
        d.AltezzaInstallazione = c.altezza;
        // The rows show the rule. A model whose spacing is strictly below AltezzaInstallazione is
        // preferred, and among those the widest wins, the earlier one on a tie. When none is
        // below, the narrowest wins. In the last row, 0.0267 gives 667.5 W and 9 lines spaced 2.22
        // m. The 2.5 m spacing equals the height, so it is not below it.
        const RisultatoCalcolo r = mc::CalcolaLineeArchivio(Modelli(c.c1), d, NessunaSottozona);
        EXPECT_EQ(c.id, r.IDModello) << c.altezza;
    }
    // Height 3.0 picks the 860 W model. Its line count comes from 6000 / 860 = 6.98, which rounds
    // up to 7.
    d.AltezzaInstallazione = 3.0;
    const RisultatoCalcolo r =
        mc::CalcolaLineeArchivio(Modelli({0.04, 0.03, 0.0344}), d, NessunaSottozona);
    EXPECT_EQ(7, r.NLinee);
    AttesoVicino(20.0 / 7, r.InterasseLinee, "InterasseLinee");
    AttesoVicino(7 * 860 + 500, r.Resa, "Resa");
}

TEST(modCalcoli, SceltaPerNumeroDiLineeDato)
{
    // 3000 W over 3 lines: each line must give 1000 W.
    const DatiStriscia d = Dati(3000);
    struct {
        std::initializer_list<double> c1;
        int id;
    } casi[] = {
        {{0.048, 0.04, 0.036, 0.04}, 2}, // equal outputs: the one nearer the start
        {{0.048, 0.04, 0.036}, 2},       // the last model too small does not block the choice
        {{0.036, 0.048, 0.044}, 3},      // the smallest that covers
        {{0.02, 0.036, 0.03}, 2},        // none covers: the largest
    };
    // Here C1 0.048, 0.04, 0.036, 0.044 and 0.02 give 1200, 1000, 900, 1100 and 500 W per line.
    // The smallest output of at least 1000 W wins, otherwise the largest; the earlier model wins a
    // tie.
    for (const auto& c : casi)
        EXPECT_EQ(c.id, mc::CalcolaArchivio(Modelli(c.c1), 3, d, NessunaSottozona).IDModello);
}

TEST(modCalcoli, EsecuzioneSpecialeSullaSceltaIntera)
{
    const RisultatoCalcolo st =
        mc::CalcolaArchivio(Modelli({0.04}), 3, Dati(2300, 0, 1, 0), NessunaSottozona);
    const RisultatoCalcolo sp =
        mc::CalcolaArchivio(Modelli({0.04}), 3, Dati(2300, 0, 1, 1), NessunaSottozona);
    // The special execution raises the drop by 1.5 on the archive paths as well, both with given
    // lines and with computed ones.
    AttesoVicino(st.DpLinea * 1.5, sp.DpLinea, "DpLinea");
    const RisultatoCalcolo la =
        mc::CalcolaLineeArchivio(Modelli({0.04}), Dati(2300, 0, 1, 1), NessunaSottozona);
    AttesoVicino(st.DpLinea * 1.5, la.DpLinea, "DpLinea");
}

TEST(modCalcoli, SenzaModelliNessunaScelta)
{
    // An empty archive yields IDModello -1 instead of an error, and Resa stays 0.
    EXPECT_EQ(-1, mc::CalcolaLineeArchivio({}, Dati(2300), NessunaSottozona).IDModello);
    const RisultatoCalcolo r = mc::CalcolaArchivio({}, 3, Dati(2300), NessunaSottozona);
    EXPECT_EQ(-1, r.IDModello);
    EXPECT_EQ(0, r.Resa);
}

TEST(modCalcoli, FabbisognoNulloConLineeDate)
{
    // A zero requirement is accepted when the lines are given: output is still 3 * 1000 + 500,
    // with no flow and no drop.
    const RisultatoCalcolo r = mc::CalcolaResaModello(ModelloA(), 3, Dati(0), NessunaSottozona);
    EXPECT_EQ(0, r.Portata);
    EXPECT_EQ(0, r.DpLinea);
    AttesoVicino(3500, r.Resa, "Resa");
}

namespace
{

// The error number; a raised error always has a description.
int NumeroErroreDescritto(const std::function<void()>& f)
{
    QString descrizione;
    const int numero = testsupport::NumeroErrore(f, &descrizione);
    // A nonzero error number must come with a non-empty description. A zero return passes without
    // one.
    EXPECT_TRUE(numero == 0 || !descrizione.isEmpty());
    return numero;
}

} // namespace

TEST(modCalcoli, DatiNonValidiDannoUnErroreChiaro)
{
    namespace k = platform::codici;
    // Each case changes one field of the valid 2300 W strip, so the expected error comes from that
    // field alone.
    const auto conDati = [](auto modifica) {
        DatiStriscia d = Dati(2300);
        modifica(d);
        return d;
    };
    struct {
        const char* nome;
        DatiStriscia dati;
        int lineeDate; // 0: computed
        int numero;
    } casi[] = {
        {"DT 0", conDati([](DatiStriscia& d) { d.DT = 0; }), 3, k::DivisionePerZero},
        {"DT negative", conDati([](DatiStriscia& d) { d.DT = -5; }), 3, k::ChiamataNonValida},
        {"dT 0", conDati([](DatiStriscia& d) { d.TempAmbiente = 70; }), 3, k::ChiamataNonValida},
        {"dT negative", conDati([](DatiStriscia& d) { d.TempAmbiente = 75; }), 0,
         k::ChiamataNonValida},
        {"requirement 0, lines computed", conDati([](DatiStriscia& d) { d.Fabbisogno = 0; }), 0,
         k::ChiamataNonValida},
        {"requirement negative", conDati([](DatiStriscia& d) { d.Fabbisogno = -1; }), 3,
         k::ChiamataNonValida},
        {"length 0, lines computed", conDati([](DatiStriscia& d) { d.LunghezzaLinee = 0; }), 0,
         k::DivisionePerZero},
        {"ValoreY 0", conDati([](DatiStriscia& d) { d.ValoreY = 0; }), 3, k::ChiamataNonValida},
        {"ValoreY 3", conDati([](DatiStriscia& d) { d.ValoreY = 3; }), 3, k::ChiamataNonValida},
        {"ValoreY whose product wraps", conDati([](DatiStriscia& d) { d.ValoreY = 1 << 30; }), 4,
         k::ChiamataNonValida},
        {"no lines given", Dati(2300), -1, k::ChiamataNonValida},
        {"lines beyond 16 bits", conDati([](DatiStriscia& d) { d.Fabbisogno = 1e9; }), 0,
         k::Overflow},
        {"connection type 5", conDati([](DatiStriscia& d) { d.TipoAttacco = 5; }), 3,
         k::ChiamataNonValida},
        {"connection type -1", conDati([](DatiStriscia& d) { d.TipoAttacco = -1; }), 0,
         k::ChiamataNonValida},
    };
    for (const auto& c : casi) {
        // lineeDate -1 is mapped to 0 below, so that case reaches CalcolaResaModello with zero
        // lines instead of taking the computed-lines path. In the ValoreY case, 4 lines times 2^30
        // is 2^32, past the range of a 32-bit int. A requirement of 1e9 asks for 1e6 lines, beyond
        // 16 bits.
        const int n = c.lineeDate;
        EXPECT_EQ(c.numero, NumeroErroreDescritto([&] {
                      if (n == 0)
                          mc::CalcolaLineeModello(ModelloA(), c.dati, NessunaSottozona);
                      else
                          mc::CalcolaResaModello(ModelloA(), n < 0 ? 0 : n, c.dati,
                                                 NessunaSottozona);
                  }))
            << c.nome;
    }
}

TEST(modCalcoli, ModelloNonValidoDaUnErroreChiaro)
{
    // A model without tubes is refused in the archive too, even when another model in the list is
    // valid.
    DatiModello senzaTubi = ModelloA();
    senzaTubi.Ntubi = 0;
    EXPECT_EQ(platform::codici::DivisionePerZero, NumeroErroreDescritto([&] {
                  mc::CalcolaResaModello(senzaTubi, 3, Dati(2300), NessunaSottozona);
              }));
    EXPECT_EQ(platform::codici::DivisionePerZero, NumeroErroreDescritto([&] {
                  mc::CalcolaArchivio({ModelloA(), senzaTubi}, 3, Dati(2300), NessunaSottozona);
              }));
    DatiModello infinito = ModelloA();
    infinito.C1 = std::numeric_limits<double>::infinity();
    EXPECT_EQ(platform::codici::Overflow, NumeroErroreDescritto([&] {
                  mc::CalcolaResaModello(infinito, 3, Dati(2300), NessunaSottozona);
              }));
    DatiModello muto = ModelloA();
    // A line of C1 0 gives no output, so a count can't be computed from it.
    muto.C1 = 0;
    EXPECT_EQ(platform::codici::DivisionePerZero, NumeroErroreDescritto([&] {
                  mc::CalcolaLineeModello(muto, Dati(2300), NessunaSottozona);
              }));
    EXPECT_EQ(platform::codici::DivisionePerZero, NumeroErroreDescritto([&] {
                  DatiStriscia d = Dati(2300);
                  d.DT = 0;
                  mc::CalcolaResaStriscia(ModelloA(), 3, d);
              }));
}

// The cause of a refused calculation is told in the designer's language,
// its numbers with the language's decimal sign (worked out by hand from
// the German table).
TEST(modCalcoli, CausesAreToldInTheDesignersLanguage)
{
    // 3000 selects the German texts, and the global setting is put back to 0 at the end. EXPECT
    // failures do not stop the test, so only an escaping exception skips that reset.
    app::IMPOSTAZIONI.LINGUA = 3000;
    DatiStriscia caldo = Dati(2300);
    caldo.TempAmbiente = 72.5; // dT = 80 - 10 - 72.5 = -2.5 K
    // 80 - 10 / 2 - 75.05 leaves a binary remainder (-0.0499999999999972).
    DatiStriscia tiepido = Dati(2300);
    // The description shows -0,05, so the value is rounded for display and not printed with its
    // binary remainder.
    tiepido.DT = 10;
    tiepido.TempAmbiente = 75.05;
    DatiModello infinito = ModelloA();
    infinito.C1 = std::numeric_limits<double>::infinity();
    DatiModello senzaTubi = ModelloA();
    senzaTubi.Ntubi = 0;
    const struct {
        std::function<void()> calcolo;
        const char* causa;
    } casi[] = {
        {[&] { mc::CalcolaResaModello(ModelloA(), 3, caldo, NessunaSottozona); },
         "Berechnung der Bänder: die mittlere Differenz zwischen Wasser und Raum (-2,5 K) ist "
         "nicht positiv"},
        {[&] { mc::CalcolaResaModello(ModelloA(), 3, tiepido, NessunaSottozona); },
         "Berechnung der Bänder: die mittlere Differenz zwischen Wasser und Raum (-0,05 K) ist "
         "nicht positiv"},
        {[&] { mc::CalcolaResaModello(infinito, 3, Dati(2300), NessunaSottozona); },
         "Berechnung der Bänder: die Leistung eines Bandes liegt außerhalb des Zahlenbereichs"},
        {[&] { mc::CalcolaResaModello(senzaTubi, 3, Dati(2300), NessunaSottozona); },
         "Archiv: das Modell A (ID 1) hat keine Rohre"},
        {[&] { mc::CalcolaLineeModello(ModelloA(), Dati(1e9), NessunaSottozona); },
         "Berechnung der Bänder: es wären 1000000 Bänder nötig"},
    };
    for (const auto& c : casi) {
        QString descrizione;
        EXPECT_NE(testsupport::NumeroErrore(c.calcolo, &descrizione), 0) << c.causa;
        EXPECT_EQ(descrizione, QString::fromUtf8(c.causa));
    }
    // The reset keeps later tests on the default language.
    app::IMPOSTAZIONI.LINGUA = 0;
}
