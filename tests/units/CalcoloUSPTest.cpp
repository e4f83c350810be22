#include "units/CalcoloUSP.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace
{

const QString Archivio = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";

// The smallest unit of the sample archive carries the catalogue figures of
// the worked example: 10,000 W at 65 K, Kae 0.05, Esp 1.8.
constexpr qint32 KVA08 = 9;

} // namespace

TEST(CalcoloUSP, WorkedExampleOfTheSampleArchive)
{
    const std::optional<units::DatiTecniciUSP> dati = units::LeggiDatiTecniciUSP(Archivio, KVA08);
    ASSERT_TRUE(dati);
    EXPECT_DOUBLE_EQ(dati->resaAcqua1, 10000);
    EXPECT_DOUBLE_EQ(dati->kae, 0.05);
    EXPECT_DOUBLE_EQ(dati->esp, 1.8);

    // 80/20 water, zone at 15: mean difference 55 K.
    const std::optional<units::RisultatoUSP> r = units::CalcolaUSP(*dati, 80, 20, 15);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->resa, 8051);
    EXPECT_EQ(r->portata, 346); // from 346.193
    EXPECT_EQ(r->dp, 1859);
    EXPECT_DOUBLE_EQ(r->contH2O, 1.9);
    EXPECT_DOUBLE_EQ(r->portataAria, 1900);
}

TEST(CalcoloUSP, CorrectionFactorCases)
{
    struct Caso {
        double deltaT, dt, atteso;
    } casi[] = {
        {55, 20, 1 - 0.0028 * std::sqrt(300.0)},
        {9.9, 20, 1}, // mean difference below 10 K
        {10, 10, 1},  // the drop at which the correction vanishes
        {12, 8, 1},   // a drop below 10 K: no square root of a negative
        {10, 10.5, 1 - 0.0028 * std::sqrt(10.5 * 10.5 - 100)},
    };
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(units::FattoreCorrezioneUSP(c.deltaT, c.dt), c.atteso)
            << c.deltaT << " " << c.dt;
}

TEST(CalcoloUSP, AUnitThatCannotHeatIsNotCalculated)
{
    const units::DatiTecniciUSP d{10000, 0.05, 1.8, 1.9, 1900};
    // ΔT 12 with an 8 K drop: placed, f = 1.
    const std::optional<units::RisultatoUSP> basso = units::CalcolaUSP(d, 80, 8, 64);
    ASSERT_TRUE(basso);
    EXPECT_EQ(basso->resa, 1846); // 10000 x 12 / 65
    EXPECT_EQ(basso->portata, 198);
    struct Caso {
        double tMandata, dt, tZona;
    } rifiutati[] = {
        {80, 20, 70},  // zone as warm as the mean water: ΔT 0
        {80, 20, 75},  // warmer: ΔT -5 (a negative flow)
        {80, 0, 15},   // no drop: no flow can be computed
        {80, -10, 15}, // a drop below zero
    };
    for (const Caso& c : rifiutati)
        EXPECT_FALSE(units::CalcolaUSP(d, c.tMandata, c.dt, c.tZona))
            << c.tMandata << " " << c.dt << " " << c.tZona;
}

TEST(CalcoloUSP, AFlowThatRoundsToNothingIsZero)
{
    // ΔT 0.01 K: 2 W, 0.086 kg/h, stored as 0: the commands refuse it.
    const std::optional<units::RisultatoUSP> r =
        units::CalcolaUSP({10000, 0.05, 1.8, 1.9, 1900}, 80, 20, 69.99);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->resa, 2);
    EXPECT_EQ(r->portata, 0);
}

TEST(CalcoloUSP, AModelOutsideTheArchiveHasNoData)
{
    EXPECT_FALSE(units::LeggiDatiTecniciUSP(Archivio, 999));
    EXPECT_NE(testsupport::NumeroErrore([] {
                  units::LeggiDatiTecniciUSP(testsupport::CartellaTemporanea() + "/manca.dat", 1);
              }),
              0);
}
