/*
 * Tests the rubber-band helpers that draw temporary lines, rectangles, text, segments and a cross
 * in a scratch database. Record reads a stored line back by key. Immagini reads the engine's
 * on-screen images for a key. ContaAggiornamenti counts view refreshes from the moment it is
 * called. The tests expect each helper to rewrite the same fixed keys in place, with one image per
 * key: "a" for a line, "a" to "d" for a rectangle, "z" and "w" for the cross.
 */
#include "graphicdb/Elastici.h"
#include "TestSupport.h"
#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"
#include "graphicdb/RecordGrafici.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace graphicdb;

namespace
{

class Elastici : public testing::Test
{
protected:
    void SetUp() override
    {
        app = testsupport::CartellaTemporanea() + "/DBCAppoggio";
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(app, 50);
        // The LAYER values 1 and 2 expected by the tests match this creation order for LINEA and
        // CROCE.
        for (const char* l : {"0", "LINEA", "CROCE"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcSelezionaDatabase("");
    }

    // (x1, y1, x2, y2, layer id) of the record under the key; empty when none.
    std::vector<double> Record(const QString& chiave)
    {
        std::vector<double> r;
        ApriDatabase(dbc, app);
        if (CercaEntitaEsatta(dbc, chiave))
            r = {CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1"), CampoNumerico(dbc, "VX2"),
                 CampoNumerico(dbc, "VY2"), CampoNumerico(dbc, "LAYER")};
        RilasciaDatabase(dbc);
        return r;
    }

    // The images on screen under the key, each as the line it shows.
    std::vector<std::vector<double>> Immagini(const QString& chiave)
    {
        std::vector<std::vector<double>> r;
        // Only images whose shape has primitives count, and the first primitive's endpoints stand
        // for the line.
        for (const auto& im : dbc.StatoDellaVista().immagini)
            if (im.chiave == chiave && !im.forma->primitive.empty()) {
                const auto& p = im.forma->primitive.front();
                r.push_back({p.a.x(), p.a.y(), p.b.x(), p.b.y()});
            }
        return r;
    }

    // Counts the view refreshes the engine asks for from now on.
    int* ContaAggiornamenti()
    {
        // The lambda captures this and lives as long as dbc's connection, so the returned pointer
        // keeps counting after the call.
        QObject::connect(&dbc, &engine::DrawingEngine::aggiornamentoRichiesto,
                         [this] { ++aggiornamenti; });
        return &aggiornamenti;
    }

    engine::DrawingEngine dbc;
    QString app;
    int aggiornamenti = 0;
};

TEST_F(Elastici, LineIsCreatedOnceThenMovedWithOneImage)
{
    const int* rigenerazioni = ContaAggiornamenti();
    double x = 10, y = 5;
    ElasticoLinea(dbc, app, 1, 2, x, y, false);
    EXPECT_EQ(Record("a"), (std::vector<double>{1, 2, 10, 5, 1}));
    EXPECT_EQ(Immagini("a"), (std::vector<std::vector<double>>{{1, 2, 10, 5}}));
    // The fixed point moved without the owner deleting "a": it stays.
    x = 20, y = 7;
    // A second call keeps the stored start (1, 2) and moves only the end. The test also expects no
    // refresh request, since the image is updated in place.
    ElasticoLinea(dbc, app, 100, 100, x, y, false);
    EXPECT_EQ(Record("a"), (std::vector<double>{1, 2, 20, 7, 1}));
    EXPECT_EQ(Immagini("a"), (std::vector<std::vector<double>>{{1, 2, 20, 7}}));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(*rigenerazioni, 0);
}

TEST_F(Elastici, OrthoHoldsTo45DegreesAndHandsThePointBack)
{
    const double r = 10;
    // The point lies at 30 degrees and distance 10. It is expected back at 45 degrees, with both
    // coordinates equal to 10·√0.5, and this is the end stored in the record.
    double x = r * std::cos(30 * M_PI / 180), y = r * std::sin(30 * M_PI / 180);
    ElasticoLinea(dbc, app, 0, 0, x, y, true);
    EXPECT_NEAR(x, r * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(y, r * std::sqrt(0.5), 1e-9);
    const auto rec = Record("a");
    ASSERT_EQ(rec.size(), 5u);
    EXPECT_NEAR(rec[2], x, 1e-9);
    EXPECT_NEAR(rec[3], y, 1e-9);
}

TEST_F(Elastici, RectangleSidesFollowTheCursorIncludingFlatOnes)
{
    ElasticoRettangolo(dbc, app, 0, 0, 4, 3);
    ElasticoRettangolo(dbc, app, 0, 0, 6, 0); // on the fixed point's horizontal
    // For corners (0, 0) and (6, 0), the sides run a from (x1, y1) to (x1, y2), b to (x2, y2), c
    // down to (x2, y1) and d back to the start. With no height, a and c collapse to points.
    const std::vector<std::vector<double>> attesi = {
        {0, 0, 0, 0, 1}, {0, 0, 6, 0, 1}, {6, 0, 6, 0, 1}, {6, 0, 0, 0, 1}};
    int i = 0;
    for (const char* k : {"a", "b", "c", "d"}) {
        EXPECT_EQ(Record(k), attesi[i]) << k;
        std::vector<double> linea(attesi[i].begin(), attesi[i].begin() + 4);
        EXPECT_EQ(Immagini(k), (std::vector<std::vector<double>>{linea})) << k;
        ++i;
    }
}

TEST_F(Elastici, TextKeepsHeightAndRotationAndTakesThePlaceAndText)
{
    ElasticoTesto(dbc, app, "Txt", 5, 6, 100, "3.50", 90);
    // Position and text follow the second call. RAD stays 60 and VX2 keeps the first call's 90, so
    // the second call's 300 and 0 are not applied.
    ElasticoTesto(dbc, app, "Txt", 7, 8, 300, "4.25", 0);
    ApriDatabase(dbc, app);
    ASSERT_TRUE(CercaEntitaEsatta(dbc, "Txt"));
    EXPECT_EQ(CampoNumerico(dbc, "VX1"), 7);
    EXPECT_EQ(CampoNumerico(dbc, "VY1"), 8);
    EXPECT_EQ(CampoNumerico(dbc, "RAD"), 60);
    EXPECT_EQ(CampoNumerico(dbc, "VX2"), 90);
    EXPECT_EQ(CampoTesto(dbc, "TEXT"), "4.25");
    EXPECT_TRUE(dbc.DbcLeggiCampo("DESCR").contains("TEXT"));
    RilasciaDatabase(dbc);
    int immagini = 0;
    for (const auto& im : dbc.StatoDellaVista().immagini)
        immagini += im.chiave == "Txt";
    EXPECT_EQ(immagini, 1);
}

TEST_F(Elastici, CrossOnItsLayerAndItsDeletion)
{
    // The horizontal "z" runs from x -10 to -10 + 100 = 90 at the cursor's y. The vertical "w"
    // runs from y -20 to -20 + 200 = 180 at the cursor's x. The second call moves both to (5, 6).
    DisegnaCroce(dbc, app, 3, 4, -10, -20, 100, 200);
    DisegnaCroce(dbc, app, 5, 6, -10, -20, 100, 200);
    EXPECT_EQ(Record("z"), (std::vector<double>{-10, 6, 90, 6, 2}));
    EXPECT_EQ(Record("w"), (std::vector<double>{5, -20, 5, 180, 2}));
    EXPECT_EQ(Immagini("z").size(), 1u);
    EXPECT_EQ(Immagini("w").size(), 1u);

    const int* rigenerazioni = ContaAggiornamenti();
    CancellaCroce(dbc, app, true);
    EXPECT_TRUE(Record("z").empty());
    EXPECT_TRUE(Record("w").empty());
    EXPECT_TRUE(Immagini("z").empty());
    // With no cross the view is still refreshed.
    CancellaCroce(dbc, app, false);
    // Each of the two calls requested one refresh, whether a cross was there or not.
    EXPECT_EQ(*rigenerazioni, 2);
}

TEST_F(Elastici, SegmentUnderTheCallersKeyOnly)
{
    double x = 1, y = 1;
    ElasticoLinea(dbc, app, 0, 0, x, y, false);
    ElasticoSegmento(dbc, app, "ab", 1, 2, 3, 4);
    // Only the "ab" record is rewritten, and the line under "a" keeps its end (1, 1).
    ElasticoSegmento(dbc, app, "ab", 5, 6, 7, 8);
    EXPECT_EQ(Record("ab"), (std::vector<double>{5, 6, 7, 8, 1}));
    EXPECT_EQ(Record("a"), (std::vector<double>{0, 0, 1, 1, 1}));
}

} // namespace
