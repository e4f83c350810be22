/*
 * Runs InizializzaDBGrafico against the drawing engine itself and inspects its StatoVista
 * afterwards: the raster laid under the drawing, its pixel-to-world mapping and any attached
 * vector reference. SetUp builds the database once with the true call. Each test then picks a
 * background option and runs the false call, a drawing page. Messages go through
 * testsupport::Messaggi: tests queue the expected answer with Prevedi, then check that nothing
 * unexpected was shown.
 */
#include "GraficoFixture.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "engine/StatoVista.h"
#include "project/DisegnoPrincipale.h"

#include <QImage>

using namespace testgrafico;
using project::InizializzaDBGrafico;

// The set-up on the drawing engine itself: what ends up under the drawing.
namespace
{

class DisegnoSulMotore : public ProgettoGrafico
{
protected:
    void SetUp() override
    {
        ProgettoGrafico::SetUp();
        // This is a 40000 x 30000 area at 1000 units, so one raster pixel stands for 2000 world
        // units.
        dati.DimensioneDisegnoH = 40000;
        dati.DimensioneDisegnoV = 30000;
        dati.Unita = 1000;
        InizializzaDBGrafico(dbc, dati, dataDatiGenerali, true);
    }
    void Pagina() { InizializzaDBGrafico(dbc, dati, dataDatiGenerali, false); }
    const engine::StatoVista& Vista() { return dbc.StatoDellaVista(); }

    // Mapped points are compared with a tolerance because the pixel-to-world transform is floating
    // point.
    static void Vicino(QPointF a, QPointF b)
    {
        EXPECT_NEAR(a.x(), b.x(), 1e-6);
        EXPECT_NEAR(a.y(), b.y(), 1e-6);
    }
};

} // namespace

TEST_F(DisegnoSulMotore, BlankRasterUnderTheDrawingArea)
{
    dati.OpzioneSfondo = 1;
    Pagina();
    EXPECT_TRUE(Vista().rasterVuoto);
    // 40000 / 1000 x 0.5 + 5 = 25 and 30000 / 1000 x 0.5 + 5 = 20. The area itself covers 20 x 15
    // pixels and the raster adds 5 beyond it.
    EXPECT_EQ(Vista().raster.size(), QSize(25, 20));
    // Pixel (0, 0) is world (0, 30000) and pixel (20, 15), the far end of the area, is world
    // (40000, 0). So y grows downward in pixels and upward in the world.
    Vicino(Vista().pixelAMondo.map(QPointF(0, 0)), QPointF(0, 30000));
    Vicino(Vista().pixelAMondo.map(QPointF(20, 15)), QPointF(40000, 0));
    // The page also draws the border, so its id is set.
    EXPECT_FALSE(dati.IDLineaBordo.isEmpty());
}

TEST_F(DisegnoSulMotore, RasterPlanFromItsFile)
{
    dati.OpzioneSfondo = 2;
    dati.NomeFileSfondo = cartella + "/pianta.bmp";
    QImage piano(8, 6, QImage::Format_RGB32);
    piano.fill(Qt::blue);
    ASSERT_TRUE(piano.save(dati.NomeFileSfondo, "BMP"));
    Pagina();
    EXPECT_FALSE(Vista().rasterVuoto);
    // A loaded plan keeps its own size and is stretched over the area from its first pixel to its
    // last, (7, 5).
    EXPECT_EQ(Vista().raster.size(), QSize(8, 6));
    Vicino(Vista().pixelAMondo.map(QPointF(0, 0)), QPointF(0, 30000));
    Vicino(Vista().pixelAMondo.map(QPointF(7, 5)), QPointF(40000, 0));
}

TEST_F(DisegnoSulMotore, DxfPlanSetsTheDrawingArea)
{
    dati.OpzioneSfondo = 3;
    dati.NomeFileSfondo = cartella + "/pianta.dxf";
    QFile f(dati.NomeFileSfondo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds a single LINE from (10, 20), group codes 10/20, to (110, 70), codes 11/21.
    // Its extents become the drawing area: 100 x 50 starting at (10, 20), stored in DatiGenerali
    // too.
    f.write(QList<QByteArray>({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8",
                               "0",  "10",      "10", "20",       "20", "11",   "110",
                               "21", "70",      "0",  "ENDSEC",   "0",  "EOF"})
                .join('\n') +
            '\n');
    f.close();
    Pagina();
    ASSERT_NE(Vista().riferimento, nullptr);
    EXPECT_EQ(Vista().nomeRiferimento, "BK_Vect");
    EXPECT_EQ(dati.DimensioneDisegnoH, 100);
    EXPECT_EQ(dati.DimensioneDisegnoV, 50);
    EXPECT_EQ(dati.StartX, 10);
    EXPECT_EQ(dati.StartY, 20);
    EXPECT_EQ(Generale("StartX").toDouble(), 10);
    // A plan wider than tall gets 400 px across and 200 down, plus 5 each: 405 and 202.5, which
    // rounds half to even to 202.
    EXPECT_EQ(Vista().raster.size(), QSize(405, 202));
}

// A plan that cannot be shown, or only in part, is told once, in the
// user's language; switching pages does not tell it again.
TEST_F(DisegnoSulMotore, PlanFailuresAreToldOnce)
{
    app::IMPOSTAZIONI.LINGUA = 1000;
    // Each case writes a plan the engine cannot fully show: a DWG file, a binary DXF, a text file
    // that is not DXF, and a DXF whose only LINE has group 67 = 1. Group 67 = 1 puts that LINE in
    // paper space and leaves model space empty.
    const struct {
        const char* nome;
        QByteArray contenuto;
        int messaggio;
    } casi[] = {
        {"pianta.dwg", "AC1027 binary", 940},
        {"binario.dxf", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(64, '\1'), 941},
        {"testo.dxf", "hello\nworld\n", 942},
        {"vuoto.dxf",
         QList<QByteArray>({"0",  "SECTION", "2",  "ENTITIES", "0",  "LINE", "8",  "0",
                            "67", "1",       "10", "0",        "20", "0",    "11", "5",
                            "21", "5",       "0",  "ENDSEC",   "0",  "EOF"})
                 .join('\n') +
             '\n',
         943},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        dati.OpzioneSfondo = 3;
        dati.NomeFileSfondo = cartella + "/" + c.nome;
        QFile f(dati.NomeFileSfondo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenuto);
        f.close();
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        // Two pages run in a row. Exactly one message and nothing unexpected show that the failure
        // is told on the first page only.
        Pagina();
        Pagina();
        EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const QString testo = testsupport::Messaggi().Messaggi().front().testo;
        EXPECT_EQ(testo,
                  app::CaricaTesto(c.messaggio).arg(QDir::toNativeSeparators(dati.NomeFileSfondo)));
        // No reference stays attached after a failed plan.
        EXPECT_EQ(Vista().riferimento, nullptr);
    }
    testsupport::Messaggi().Azzera();
}

// A plan shown without some of its contents says what was left out and
// why, once, one reason a line.
TEST_F(DisegnoSulMotore, WhatAPlanLeavesOutIsToldOnce)
{
    app::IMPOSTAZIONI.LINGUA = 1000;
    dati.OpzioneSfondo = 3;
    dati.NomeFileSfondo = cartella + "/riferimenti.dxf";
    QFile f(dati.NomeFileSfondo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Block ARCH has flag 70 = 4, which marks an external reference in DXF, pointing to arch.dwg.
    // It is inserted twice, beside a 100 x 50 LINE.
    f.write(QByteArray("0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 ARCH 70 4 10 0 20 0 1 arch.dwg 0 ENDBLK 8 "
                       "0 0 ENDSEC 0 SECTION 2 ENTITIES 0 LINE 8 0 10 0 20 0 11 100 21 50 0 "
                       "INSERT 8 0 2 ARCH 10 0 20 0 0 INSERT 8 0 2 ARCH 10 5 20 5 0 ENDSEC 0 EOF")
                .replace(' ', '\n') +
            '\n');
    f.close();
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rOK);
    Pagina();
    Pagina();
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty());
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    // There is one line for the external reference, naming the block once even though it is
    // inserted twice.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().front().testo,
              app::CaricaTesto(926).arg(QDir::toNativeSeparators(dati.NomeFileSfondo)) + "\n- " +
                  app::CaricaTesto(928).arg("ARCH"));
    // The rest of the plan is still attached, and its LINE sets the area.
    EXPECT_NE(Vista().riferimento, nullptr);
    EXPECT_EQ(dati.DimensioneDisegnoH, 100);
    testsupport::Messaggi().Azzera();
}
