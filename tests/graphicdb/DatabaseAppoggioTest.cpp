/*
 * Tests the scratch database helpers: renewal, emptying, and the size the file reaches under
 * repeated use. SetUp creates the file with CreaDatabaseAppoggio and records its fresh .dbf size
 * in nuovo. Consuma grows the file with records that are added and deleted. Conta and
 * TipoLineaLayerZero read the file back after a renewal. The tests expect RinnovaDatabaseAppoggio
 * to rebuild the file only when it is larger than the given size and holds no entity, restoring
 * its layer and "N" records.
 */
#include "graphicdb/DatabaseAppoggio.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace graphicdb;

namespace
{

class DatabaseAppoggio : public testing::Test
{
protected:
    void SetUp() override
    {
        app = testsupport::CartellaTemporanea() + "/DBCAppoggio";
        // The 2 comes back as layer "0"'s ELINE after a renewal, as the first test checks.
        CreaDatabaseAppoggio(dbc, app, 2);
        nuovo = Dimensione();
    }

    qint64 Dimensione() const { return QFileInfo(app + ".dbf").size(); }

    // n lines added and deleted again: records that keep their place.
    void Consuma(int n)
    {
        // Consuma's growth is what the first test's ASSERT_GT relies on before it renews.
        ApriDatabase(dbc, app);
        dbc.DbcLayerCorrente("LINEA");
        for (int i = 0; i < n; ++i) {
            dbc.DbcAggiungiLinea("", 0, 0, i, i);
            dbc.DbcCancellaRecord();
        }
        RilasciaDatabase(dbc);
    }

    int Conta(const QString& sezione)
    {
        ApriDatabase(dbc, app);
        int n = 0;
        // DbcCerca positions on the section's first record, and the loop steps one record at a
        // time while InSezione holds.
        for (dbc.DbcCerca(sezione); InSezione(dbc, sezione); dbc.DbcAvanza(1))
            ++n;
        RilasciaDatabase(dbc);
        return n;
    }

    int TipoLineaLayerZero()
    {
        ApriDatabase(dbc, app);
        // The layer record is found by the id of the layer named "0", and then its ELINE field is
        // read.
        CercaEsatta(dbc, "L", IdLayerPerNome(dbc, "0"));
        const int tipo = int(CampoNumerico(dbc, "ELINE"));
        RilasciaDatabase(dbc);
        return tipo;
    }

    engine::DrawingEngine dbc;
    QString app;
    qint64 nuovo = 0;
};

} // namespace

TEST_F(DatabaseAppoggio, PastItsSizeAndEmptyItIsMadeAnewWithItsLayersAndBlocks)
{
    Consuma(200);
    ASSERT_GT(Dimensione(), nuovo);
    // The renewal reports true and shrinks the file exactly back to its fresh size.
    EXPECT_TRUE(RinnovaDatabaseAppoggio(dbc, app, nuovo));
    EXPECT_EQ(Dimensione(), nuovo);
    // These are the 4 "L" records and 3 "N" records that the fresh file held.
    EXPECT_EQ(Conta("L"), 4);
    EXPECT_EQ(Conta("N"), 3);
    EXPECT_EQ(TipoLineaLayerZero(), 2);
}

TEST_F(DatabaseAppoggio, AnEntityStillThereOrASmallFileKeepsIt)
{
    Consuma(200);
    const qint64 cresciuto = Dimensione();
    // With the current size as the limit, the file is not past it, so it is kept unchanged.
    EXPECT_FALSE(RinnovaDatabaseAppoggio(dbc, app, cresciuto));
    EXPECT_EQ(Dimensione(), cresciuto);

    ApriDatabase(dbc, app);
    dbc.DbcLayerCorrente("LINEA");
    dbc.DbcAggiungiLinea("a", 0, 0, 1, 1);
    RilasciaDatabase(dbc);
    // The file is larger than nuovo, but entity "a" is still there, so no renewal happens and "a"
    // survives.
    EXPECT_FALSE(RinnovaDatabaseAppoggio(dbc, app, nuovo));
    ApriDatabase(dbc, app);
    EXPECT_TRUE(CercaEntitaEsatta(dbc, "a"));
    RilasciaDatabase(dbc);
}

// Commands that end by emptying the scratch database, one after the other:
// it never grows much past its size, and keeps what it is made with.
TEST_F(DatabaseAppoggio, EmptiedAgainAndAgainItStaysNearItsSize)
{
    qint64 massimo = 0;
    bool rinnovato = false;
    for (int comando = 0; comando < 12; ++comando) {
        ApriDatabase(dbc, app);
        dbc.DbcLayerCorrente("LINEA");
        for (int i = 0; i < 300; ++i)
            dbc.DbcAggiungiLinea("", 0, 0, i, i);
        RilasciaDatabase(dbc);
        const qint64 prima = Dimensione();
        SvuotaDisegnoAppoggio(dbc, app);
        // Whether any of the 12 emptyings shrank the file shows that at least one renewal
        // happened.
        rinnovato = rinnovato || Dimensione() < prima;
        massimo = std::max(massimo, Dimensione());
    }
    EXPECT_TRUE(rinnovato);
    // The allowance is DimensioneMassimaAppoggio plus 301 times nuovo/30 bytes. For example, a
    // fresh size of 3000 bytes allows 30100 extra bytes.
    EXPECT_LE(massimo, DimensioneMassimaAppoggio + 301 * (nuovo / 30));
    EXPECT_EQ(Conta("E"), 0);
    EXPECT_EQ(Conta("L"), 4);
    EXPECT_EQ(Conta("N"), 3);
}

// A pillar command checks each point against the outline through the
// scratch database: many checks leave it near its size, the answers right.
TEST_F(DatabaseAppoggio, OutlineChecksLeaveItNearItsSize)
{
    const QString main = testsupport::CartellaTemporanea() + "/DBCMain";
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(main, 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("LOCALE", 7, 0);
    dbc.DbcLayerCorrente("LOCALE");
    dbc.DbcIniziaPoligono("", 7, "");
    for (int i = 0; i < 50; ++i) // a saw-tooth lower side: many vertices
        dbc.DbcAggiungiVertice(i * 20, (i % 2) * 5);
    dbc.DbcAggiungiVertice(1000, 1000);
    dbc.DbcAggiungiVertice(0, 1000);
    RilasciaDatabase(dbc);

    qint64 massimo = 0;
    for (int i = 0; i < 60; ++i) {
        // (500, 500) lies inside the outline, and (500, 1500) lies above its top side at y 1000.
        EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 500, 500, 1), 1);
        EXPECT_EQ(PuntoInternoLocale(dbc, main, app, 500, 1500, 1), 0);
        massimo = std::max(massimo, Dimensione());
    }
    EXPECT_LE(massimo, DimensioneMassimaAppoggio + 60 * (nuovo / 30));
    EXPECT_EQ(Conta("E"), 0);
}
