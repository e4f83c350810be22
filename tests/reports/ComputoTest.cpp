/*
 * Tests the bill of quantities that reports::ScriviRelazione writes into an RTF report, and the
 * price formatter it uses. Before each test, SetUp builds the fixture project and sizes its last
 * pipe segment. Scrivi then writes the report and reads it back as text pieces and as tables,
 * keeping the pieces for searches and for counting section breaks. The table positions are fixed:
 * strip lists and prices with their total in tables 0 to 3, door units and their total in 4 and 5,
 * then pipes, valves and the balancing valve in 6 to 8.
 */
#include "ProgettoRelazione.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "reports/RelazioneRtf.h"
#include "reports/quantities/FormatoPrezzo.h"

#include <gtest/gtest.h>
#include <iostream>

// The bill of quantities of the fixture project, priced from the sample
// archive in Italian (euro, "#,##0.00"); figures worked out by hand from
// the archive's list prices.
namespace
{

using relazione::Tabella;

// The first row of each table, for failure messages.
std::string Intestazioni(const QList<Tabella>& tabelle)
{
    // Each table is reduced to its header row joined with '|', and the tables to one line joined
    // with " / ". An empty table gives an empty entry.
    QStringList r;
    for (const Tabella& t : tabelle)
        r << (t.isEmpty() ? QString() : t[0].join('|'));
    return r.join(" / ").toStdString();
}

QString T(int n)
{
    // Expected headers come from the string table in the current language, so they follow LINGUA
    // set in SetUp.
    return app::CaricaTesto(n);
}

class Computo : public testing::Test
{
protected:
    void SetUp() override
    {
        // Language 0 gives the euro prices with '.' thousands and ',' decimals used in the
        // expectations.
        app::IMPOSTAZIONI.LINGUA = 0;
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        relazione::CreaProgetto(Progetto());
        // Every segment sized: four diameters.
        db::Database(Progetto())
            .Execute(
                "UPDATE DatiTubiCalcolo SET DNTubo = '32', NomeTubo = 'Steel' WHERE Nodi = 'S2'");
    }
    QString Progetto() const { return testsupport::CartellaTemporanea() + "/PrjCalidorane.dat"; }

    // The three discounts are applied one after another to the list price. With {10, 5, 0}, the
    // gross 66,31 becomes 66.31 × 0.9 × 0.95 ≈ 56,70 per metre.
    QList<Tabella> Scrivi(std::array<double, 3> sconti = {10, 5, 0})
    {
        reports::RichiestaRelazione r;
        r.percorso = testsupport::CartellaTemporanea() + "/Computo.rtf";
        r.fileLavoro = Progetto();
        r.progetto = "Hala";
        r.computo = true;
        r.sconti = sconti;
        // apri is false so the written report is not opened; ScriviRelazione must report success.
        r.apri = false;
        EXPECT_TRUE(reports::ScriviRelazione(r));
        // The pieces are kept in the member so tests can count section breaks and search for text
        // after Scrivi returns.
        pezzi = relazione::Pezzi(r.percorso);
        if (qEnvironmentVariableIsSet("KV_DEBUG"))
            for (const QString& p : pezzi.mid(pezzi.size() - 120))
                std::cout << p.toStdString() << "\n";
        return relazione::Tabelle(pezzi);
    }
    QStringList pezzi;
};

} // namespace

TEST_F(Computo, StripsAreCountedPerModelLengthAndPriced)
{
    const QList<Tabella> t = Scrivi();
    // Nine tables appear only when every part of the network is sized.
    ASSERT_EQ(t.size(), 9) << Intestazioni(t);
    EXPECT_EQ(t[0], (Tabella{{T(588), T(589), T(594)},
                             {"KV300/ST/D", T(410), "24"},
                             {"KV300/ST/B", T(411), "32"},
                             {"KV450/ST/B", T(411), "9"},
                             {"KV600/ST/D", T(661), "48"}}));
    // Table 1 lists each strip with its pieces and length; table 2 merges equal model, type and
    // length, so the two 12 m KV300/ST/D rows become 2 pieces.
    EXPECT_EQ(t[1], (Tabella{{T(588), T(589), T(592), T(590)},
                             {"KV300/ST/D", T(410), "1", "12"},
                             {"KV300/ST/D", T(410), "1", "12"},
                             {"KV300/ST/B", T(411), "3", "11"},
                             {"KV450/ST/B", T(411), "2", "5"},
                             {"KV600/ST/D", T(661), "1", "12"},
                             {"KV600/ST/D", T(661), "1", "18"},
                             {"KV600/ST/D", T(410), "1", "18"}}));
    // List price x 0.9 x 0.95 per metre, times pieces and whole metres.
    EXPECT_EQ(t[2], (Tabella{{T(588), T(589), T(590), T(591) + "EUR/m]", T(592), T(593) + "EUR]"},
                             {"KV300/ST/D", T(410), "12.0", "56,70", "2", "1.360,68"},
                             {"KV300/ST/B", T(411), "11.0", "57,22", "3", "1.888,15"},
                             {"KV450/ST/B", T(411), "5.0", "76,14", "2", "761,38"},
                             {"KV600/ST/D", T(661), "12.0", "76,98", "1", "923,71"},
                             {"KV600/ST/D", T(661), "18.0", "74,46", "1", "1.340,32"},
                             {"KV600/ST/D", T(410), "18.0", "74,46", "1", "1.340,32"}}));
    // The discounted total is 8.905,90 × 0.9 × 0.95 = 7.614,54.
    EXPECT_EQ(t[3], (Tabella{{T(626), "7.614,54 [EUR]"}}));
}

TEST_F(Computo, DoorUnitsArePricedByCoilAndAGroupWithoutPriceKeepsItsRow)
{
    const QList<Tabella> t = Scrivi();
    ASSERT_EQ(t.size(), 9) << Intestazioni(t);
    // A group without a price still gets a row, holding only its count of 1.
    EXPECT_EQ(t[4], (Tabella{{T(588), T(589), T(591) + "EUR]", T(753), T(593) + "EUR]"},
                             {"", "", "", "1", ""},
                             {"KVA 10-2 SX", T(754), "1.239,75", "2", "2.479,50"},
                             {"KVA 15-2 SP", T(755), "1.419,30", "1", "1.419,30"}}));
    EXPECT_EQ(t[5], (Tabella{{T(626), "3.898,80 [EUR]"}}));
    // A non-negative position means the text T(745) appears in the report.
    EXPECT_GE(relazione::Posizione(pezzi, {relazione::L(T(745))}), 0);
}

TEST_F(Computo, PipesValvesAndTheOneBalancingValve)
{
    const QList<Tabella> t = Scrivi();
    ASSERT_EQ(t.size(), 9) << Intestazioni(t);
    // The DN 32 Steel row comes from the segment S2 sized in SetUp.
    EXPECT_EQ(t[6], (Tabella{{T(595), T(596), T(590)},
                             {"15", "Copper", "1"},
                             {"20", "Steel", "8"},
                             {"25", "Steel", "8"},
                             {"32", "Steel", "1"}}));
    // Two valves per connected piece, per model in the order first met.
    EXPECT_EQ(t[7],
              (Tabella{{T(586), T(587)}, {"20", "2"}, {"25", "2"}, {"15", "2"}, {"32", "2"}}));
    EXPECT_EQ(t[8], (Tabella{{T(597), T(598), T(599)}, {"1-2", "96", "0"}}));
    // All three chapters are present, so three section breaks.
    EXPECT_EQ(pezzi.count("\\sect \\sectd"), 3);
}

TEST_F(Computo, WithoutDiscountTheTotalIsTheGrossList)
{
    const QList<Tabella> t = Scrivi({0, 0, 0});
    ASSERT_EQ(t.size(), 9) << Intestazioni(t);
    // With no discount the row carries the gross price: 66,31 × 12 m × 2 pieces = 1.591,44. The
    // total uses the gross heading T(624) instead of T(626).
    EXPECT_EQ(t[2][1], (QStringList{"KV300/ST/D", T(410), "12.0", "66,31", "2", "1.591,44"}));
    EXPECT_EQ(t[3], (Tabella{{T(624), "8.905,90 [EUR]"}}));
    // A 100% second discount brings every price, and the total, to 0,00.
    const QList<Tabella> gratis = Scrivi({0, 100, 0});
    EXPECT_EQ(gratis[3], (Tabella{{T(626), "0,00 [EUR]"}}));
}

TEST_F(Computo, AUnitNamedLikeATotalKeyStaysInThePriceTable)
{
    // Unit 3 is renamed to the text of the total heading T(625); it must still be read as a price
    // row, the fourth in table 4.
    db::Database(Progetto())
        .Execute("UPDATE DatiUSP SET NomeAerotermo = ? WHERE IDAerotermo = 3", {T(625)});
    const QList<Tabella> t = Scrivi();
    ASSERT_EQ(t.size(), 9) << Intestazioni(t);
    EXPECT_EQ(t[4].size(), 4);
    EXPECT_EQ(t[4][3][0], T(625) + " SP");
}

TEST_F(Computo, APartlySizedNetworkHasNoPipeSectionAndEmptyProjectsNoChapter)
{
    // Unsizing S2 drops the pipe, valve and balancing tables, leaving six tables and two section
    // breaks.
    db::Database(Progetto()).Execute("UPDATE DatiTubiCalcolo SET DNTubo = NULL WHERE Nodi = 'S2'");
    EXPECT_EQ(Scrivi().size(), 6);
    EXPECT_EQ(pezzi.count("\\sect \\sectd"), 2);
    {
        db::Database d(Progetto());
        for (const char* t : {"DatiCalidorane", "LunghezzeStriscie", "DatiUSP", "DatiTubiCalcolo"})
            d.Execute(QStringLiteral("DELETE FROM %1").arg(t));
    }
    // With those tables emptied the report has no quantities chapter at all: no tables and no
    // section break.
    EXPECT_TRUE(Scrivi().isEmpty());
    EXPECT_EQ(pezzi.count("\\sect \\sectd"), 0);
}

TEST(FormattaPrezzo, ArchivePatternsInTheReportLanguage)
{
    const struct {
        QVariant valore;
        const char* formato;
        int lingua;
        const char* testo;
    } casi[] = {
        {1360.6812, "#,##0.00", 0, "1.360,68"},  {1360.6812, "#,##0.00", 1000, "1,360.68"},
        {1234567.5, "#,##0", 3000, "1.234.568"}, {0.005, "#,##0.00", 1000, "0.01"},
        {-12.5, "0.0", 1000, "-12.5"},           {-0.001, "0.00", 1000, "0.00"},
        {QVariant(), "#,##0.00", 0, ""},         {999.999, "#,##0.00", 3000, "1.000,00"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(reports::FormattaPrezzo(c.valore, c.formato, c.lingua),
                  QString::fromUtf8(c.testo))
            << c.formato << " " << c.lingua;
}
