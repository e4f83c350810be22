/*
 * Checks how pipes are sized and how pressure drops are computed from a pipe catalogue. The tests
 * build catalogues from `Tubo` rows or from the program's archive. They check that
 * `DiametroMinimo` gives the inside diameter a formula needs for a flow and a drop per metre, and
 * that `CercaTuboMinimo` picks the smallest pipe strictly above that diameter under each pipe's
 * own formula. They also check that `Tubo` looks pipes up by id, and that `CalcolaPerdite` either
 * returns the pipe, its drop and its velocity or returns an outcome explaining why it could not.
 */
#include "TestSupport.h"

#include "db/Database.h"
#include "network/CatalogoTubi.h"
#include "network/PerditeDiCarico.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace network;

namespace
{

// A catalogue row named "T<id>", nominal "DN<id>", with an outside diameter 4 mm above the inside
// one and formula 1 unless given.
TuboCatalogo Tubo(qint32 id, double dint, int formula = 1)
{
    return {id,     QStringLiteral("T%1").arg(id), QStringLiteral("DN%1").arg(id), dint, dint + 4,
            formula};
}

// The archive read in read-only mode by `LettoDallArchivio`.
const QString percorsoArchivio = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";

} // namespace

TEST(CatalogoTubi, DiametroMinimoDellaFormulaUno)
{
    // Formula 1 needs about 12.18 mm inside to carry 100 at 10 per metre; the other tests choose
    // pipe sizes around this value.
    EXPECT_NEAR(DiametroMinimo(Coefficienti(1), 100, 10), 12.18, 0.005);
}

// The smallest inside diameter strictly above the minimum, first row on ties.
TEST(CatalogoTubi, SceltaDelTuboMinimo)
{
    // The exact minimum, so one case can hold a pipe equal to it.
    const double esatto = DiametroMinimo(Coefficienti(1), 100, 10);
    struct Caso {
        const char* nome;
        std::vector<TuboCatalogo> righe;
        qint32 atteso; // 0: none
    };
    // With the minimum at 12.18, 12.0 fails and 12.5 is the smallest that passes, so the first
    // case expects id 3. Zero or negative inside diameters never qualify.
    const Caso casi[] = {
        {"the next larger pipe", {Tubo(1, 16.1), Tubo(2, 12.0), Tubo(3, 12.5)}, 3},
        {"ties go to the first row", {Tubo(4, 16.1), Tubo(5, 12.5), Tubo(6, 12.5)}, 5},
        {"a pipe exactly at the minimum is not enough", {Tubo(7, esatto), Tubo(8, 13)}, 8},
        {"none large enough", {Tubo(9, 10), Tubo(10, 12.0)}, 0},
        {"an empty catalogue", {}, 0},
        {"no inside diameter", {Tubo(11, 0), Tubo(12, -3), Tubo(13, 20)}, 13},
    };
    for (const Caso& c : casi) {
        const CatalogoTubi catalogo(c.righe);
        const TuboCatalogo* t = catalogo.CercaTuboMinimo(100, 10);
        // A null result is compared as id 0, which the "none" cases expect.
        EXPECT_EQ(t ? t->id : 0, c.atteso) << c.nome;
    }
}

// Each pipe is judged by its own formula: a copper pipe of 12.0 mm keeps
// 100 kg/h below 10 daPa/m (its minimum is 11.82 mm), a steel one does not.
TEST(CatalogoTubi, OgniTuboConLaSuaFormula)
{
    EXPECT_NEAR(DiametroMinimo(Coefficienti(2), 100, 10), 11.82, 0.005);
    // Pipe 2 (12.0, formula 1) falls below 12.18. Pipe 3 (12.0, formula 2) clears 11.82 and is
    // smaller than pipe 1 (12.5), so pipe 3 wins.
    const CatalogoTubi catalogo({Tubo(1, 12.5, 1), Tubo(2, 12.0, 1), Tubo(3, 12.0, 2)});
    ASSERT_NE(catalogo.CercaTuboMinimo(100, 10), nullptr);
    EXPECT_EQ(catalogo.CercaTuboMinimo(100, 10)->id, 3);
    // An unknown formula number is sized as formula 1.
    const CatalogoTubi ignoto({Tubo(4, 12.0, 7), Tubo(5, 12.5, 7)});
    // Read as formula 1, 12.0 fails and 12.5 passes, hence id 5.
    EXPECT_EQ(ignoto.CercaTuboMinimo(100, 10)->id, 5);
}

TEST(CatalogoTubi, TuboPerIdPrimaRiga)
{
    // Id 2 appears twice; the lookup returns the first row (12 mm), and an absent id gives null.
    const CatalogoTubi catalogo({Tubo(1, 10), Tubo(2, 12), {2, "doppio", "", 30, 34, 1}});
    ASSERT_NE(catalogo.Tubo(2), nullptr);
    EXPECT_EQ(catalogo.Tubo(2)->dint, 12);
    EXPECT_EQ(catalogo.Tubo(99), nullptr);
}

TEST(CatalogoTubi, LettoDallArchivio)
{
    db::Database archivio(percorsoArchivio, db::Apertura::SolaLettura);
    // The second argument changes the names read: 1000 gives the English names, 0 the Italian
    // ones, and 1500 raises an error.
    const CatalogoTubi catalogo = CatalogoTubi::Leggi(archivio, 1000);
    EXPECT_EQ(catalogo.Numero(), 25);
    const TuboCatalogo* t = catalogo.Tubo(7);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->nome, "Black steel EN 10255 DN 15");
    EXPECT_EQ(t->dnom, "DN 15");
    EXPECT_DOUBLE_EQ(t->dint, 16.1);
    EXPECT_DOUBLE_EQ(t->dext, 21.3);
    EXPECT_EQ(t->formula, 1);
    EXPECT_EQ(CatalogoTubi::Leggi(archivio, 0).Tubo(7)->nome, "Acciaio nero EN 10255 DN 15");
    EXPECT_NE(testsupport::NumeroErrore([&] { CatalogoTubi::Leggi(archivio, 1500); }), 0);
}

namespace
{

struct CasoPerdite {
    const char* nome;
    DatiPerdite dati;
    double j;
    EsitoPerdite esito;
    qint32 tubo;
    double dpTubo;
    double velocita;
};

// The per-metre drop c·qⁿ·dᵉ, used to compute each expected value independently of the code under
// test.
double Formula(double c, double n, double e, double q, double d)
{
    return c * std::pow(q, n) * std::pow(d, e);
}

} // namespace

TEST(PerditeDiCarico, Tabella)
{
    // Pipes: 20 mm steel, 20 mm copper, 16 mm multilayer, 30 mm of an
    // unknown formula.
    const CatalogoTubi catalogo(
        {Tubo(1, 20, 1), Tubo(2, 20, 2), Tubo(3, 16, 3), Tubo(4, 30, 4), Tubo(5, 40, 0)});
    // The bend drop for 20 mm at 360 with 1.5 bends. It comes to about 7.69, as checked at the
    // end.
    const double bende = 6.332 * 360 * 360 * std::pow(20, -4) * 1.5;
    // Builds input with the pipe imposed by id, so no automatic choice is made.
    auto imposto = [](qint32 id, double q, double l, double corr, double curve) {
        DatiPerdite d;
        d.portata = q;
        d.lunghezza = l;
        d.correzLunghezza = corr;
        d.curve = curve;
        d.tuboImposto = true;
        d.idTuboScelto = id;
        return d;
    };
    // The length correction only scales the straight part: 10 + 2 = 12 m times the formula, plus
    // the unscaled bends. The expected velocity is q·0.36/d², for example 360·0.36/400 = 0.324.
    // Every error case expects no pipe and zero values.
    const CasoPerdite casi[] = {
        {"imposed, formula 1, bend", imposto(1, 360, 10, 0, 1.5), 10, EsitoPerdite::Calcolato, 1,
         Formula(501, 1.87, -5.01, 360, 20) * 10 + bende, 0.324},
        {"imposed, formula 2, correction on the straight part only", imposto(2, 360, 10, 2, 1.5),
         10, EsitoPerdite::Calcolato, 2, Formula(394, 1.75, -4.75, 360, 20) * 12 + bende, 0.324},
        {"imposed, formula 3", imposto(3, 100, 5, 0, 0), 10, EsitoPerdite::Calcolato, 3,
         Formula(394, 1.75, -4.75, 100, 16) * 5, 100 * 0.36 / 256},
        {"imposed, formula 4: bends only", imposto(4, 360, 10, 0, 3), 10, EsitoPerdite::Calcolato,
         4, 6.332 * 360 * 360 * std::pow(30, -4) * 3, 360 * 0.36 / 900},
        {"imposed, formula 0: bends only", imposto(5, 360, 10, 0, 0), 10, EsitoPerdite::Calcolato,
         5, 0, 360 * 0.36 / 1600},
        {"imposed pipe no longer in the archive", imposto(9, 360, 10, 0, 0), 10,
         EsitoPerdite::TuboImpostoMancante, 0, 0, 0},
        {"imposed, no flow", imposto(1, 0, 10, 0, 0), 10, EsitoPerdite::PortataNulla, 0, 0, 0},
        {"negative correction beyond the length", imposto(1, 360, 10, -11, 0), 10,
         EsitoPerdite::LunghezzaNegativa, 0, 0, 0},
        {"negative further bends",
         [&] {
             DatiPerdite d = imposto(1, 360, 10, 0, 1);
             d.altreCurve = -2;
             return d;
         }(),
         10, EsitoPerdite::LunghezzaNegativa, 0, 0, 0},
    };
    for (const CasoPerdite& c : casi) {
        const RisultatoPerdite r = CalcolaPerdite(c.dati, catalogo, c.j);
        EXPECT_EQ(r.esito, c.esito) << c.nome;
        EXPECT_EQ(r.tubo ? r.tubo->id : 0, c.tubo) << c.nome;
        // A relative tolerance of 1e-9 of the drop, and never less than 1e-9 in absolute terms.
        EXPECT_NEAR(r.dpTubo, c.dpTubo, 1e-9 * std::max(1.0, c.dpTubo)) << c.nome;
        EXPECT_NEAR(r.velocita, c.velocita, 1e-12) << c.nome;
    }
    EXPECT_NEAR(bende, 7.69, 0.005);
}

TEST(PerditeDiCarico, SceltaAutomatica)
{
    const CatalogoTubi catalogo({Tubo(1, 12.0), Tubo(2, 12.5), Tubo(3, 16.1)});
    DatiPerdite d;
    d.portata = 100;
    d.lunghezza = 8;
    // Only the flow and length are set, so the pipe is chosen automatically with j = 10.
    const RisultatoPerdite r = CalcolaPerdite(d, catalogo, 10);
    ASSERT_EQ(r.esito, EsitoPerdite::Calcolato);
    // 12.0 lies below the 12.18 minimum, so 12.5 is the first to pass.
    EXPECT_EQ(r.tubo->id, 2);
    // The formula 1 drop per metre times 8 m; there are no bends.
    EXPECT_NEAR(r.dpTubo, Formula(501, 1.87, -5.01, 100, 12.5) * 8, 1e-9);
    EXPECT_LT(r.dpTubo / 8, 10.0);

    d.portata = 5000; // nothing carries it
    EXPECT_EQ(CalcolaPerdite(d, catalogo, 10).esito, EsitoPerdite::NessunTubo);
    d.portata = 100;
    // A zero or negative j is rejected before any pipe is looked at.
    EXPECT_EQ(CalcolaPerdite(d, catalogo, 0).esito, EsitoPerdite::DpLineareNullo);
    EXPECT_EQ(CalcolaPerdite(d, catalogo, -1).esito, EsitoPerdite::DpLineareNullo);
    // An empty catalogue gives `NessunTubo`, the same outcome as a flow that is too large.
    EXPECT_EQ(CalcolaPerdite(d, CatalogoTubi(), 10).esito, EsitoPerdite::NessunTubo);
    d.portata = -4;
    EXPECT_EQ(CalcolaPerdite(d, catalogo, 10).esito, EsitoPerdite::PortataNulla);
    // A NaN flow is treated like a zero or negative one.
    d.portata = std::nan("");
    EXPECT_EQ(CalcolaPerdite(d, catalogo, 10).esito, EsitoPerdite::PortataNulla);
}
