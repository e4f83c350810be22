#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

QString File(const QString& nome)
{
    return testsupport::CartellaTemporanea() + "/" + nome;
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray Dxf(const QList<QByteArray>& gruppi)
{
    return gruppi.join('\n') + '\n';
}

// A plan with a layer, a block, lines, a closed LWPOLYLINE, a circle, an arc,
// a text, an insert and an entity the reader does not draw.
QByteArray Pianta()
{
    return Dxf({"0",  "SECTION",  "2",  "TABLES",     "0",  "TABLE",      "2",  "LAYER",
                "70", "1",        "0",  "LAYER",      "2",  "MURI",       "70", "0",
                "62", "1",        "6",  "CONTINUOUS", "0",  "ENDTAB",     "0",  "ENDSEC",
                "0",  "SECTION",  "2",  "BLOCKS",     "0",  "BLOCK",      "8",  "0",
                "2",  "PORTA",    "70", "0",          "10", "0.0",        "20", "0.0",
                "30", "0.0",      "0",  "LINE",       "8",  "0",          "10", "0",
                "20", "0",        "11", "10",         "21", "0",          "0",  "ENDBLK",
                "8",  "0",        "0",  "ENDSEC",     "0",  "SECTION",    "2",  "ENTITIES",
                "0",  "LINE",     "8",  "MURI",       "10", "0",          "20", "0",
                "11", "100",      "21", "0",          "0",  "LWPOLYLINE", "8",  "MURI",
                "90", "3",        "70", "1",          "10", "0",          "20", "10",
                "10", "50",       "20", "10",         "10", "50",         "20", "60",
                "0",  "CIRCLE",   "8",  "MURI",       "10", "80",         "20", "80",
                "40", "5",        "0",  "ARC",        "8",  "MURI",       "10", "50",
                "20", "50",       "40", "10",         "50", "0",          "51", "90",
                "0",  "WIPEOUTX", "8",  "MURI",       "10", "1",          "20", "1",
                "0",  "INSERT",   "8",  "MURI",       "2",  "PORTA",      "10", "20",
                "20", "30",       "41", "2",          "42", "2",          "50", "0",
                "0",  "TEXT",     "8",  "MURI",       "10", "5",          "20", "90",
                "40", "2",        "1",  "Ciao",       "0",  "ENDSEC",     "0",  "EOF"});
}

QImage Scena(DrawingEngine& dbc)
{
    dbc.NotaDimensione(QSize(200, 200));
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    dbc.DisegnaScena(p, img.size());
    return img;
}

// The error number; a raised error always has a description.
int CodiceErrore(const std::function<void()>& f)
{
    QString descrizione;
    const int numero = testsupport::NumeroErrore(f, &descrizione);
    EXPECT_TRUE(numero == 0 || !descrizione.isEmpty());
    return numero;
}

} // namespace

TEST(Sfondo, RasterIsCalibratedOntoTheDrawingArea)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    ASSERT_TRUE(img.save(File("pianta.bmp")));
    DrawingEngine dbc;
    dbc.DbcImpostaVista(0, 0, 100, 100);
    const int h = dbc.DbcApriFileSfondo(File("pianta.bmp"));
    ASSERT_GT(h, 0);
    EXPECT_EQ(dbc.DbcLarghezzaRaster(h), 4);
    EXPECT_EQ(dbc.DbcAltezzaRaster(h), 2);
    dbc.DbcChiudiFileSfondo(h);
    // Stretched over the left half: top-left pixel on (0, 100), last on (50, 0).
    dbc.DbcCalibraRaster(0, 0, 0, 100, 3, 1, 50, 0);
    dbc.DbcCaricaSfondoRaster(File("pianta.bmp"));
    QImage s = Scena(dbc);
    EXPECT_EQ(s.pixelColor(40, 100), QColor(0, 0, 255));
    EXPECT_EQ(s.pixelColor(170, 100), QColor(Qt::white));
    dbc.DbcMostraSfondoRaster(0);
    EXPECT_EQ(Scena(dbc).pixelColor(40, 100), QColor(Qt::white));
    dbc.DbcMostraSfondoRaster(1);

    // Bad files: a clear error, the background already shown stays.
    Scrivi(File("vuoto.bmp"), QByteArray());
    Scrivi(File("testo.bmp"), "not an image at all");
    EXPECT_EQ(CodiceErrore([&] { dbc.DbcCaricaSfondoRaster(File("manca.bmp")); }),
              platform::codici::FileNonTrovato);
    EXPECT_NE(CodiceErrore([&] { dbc.DbcCaricaSfondoRaster(File("vuoto.bmp")); }), 0);
    EXPECT_NE(CodiceErrore([&] { dbc.DbcCaricaSfondoRaster(File("testo.bmp")); }), 0);
    EXPECT_EQ(Scena(dbc).pixelColor(40, 100), QColor(0, 0, 255));
    EXPECT_LT(dbc.DbcApriFileSfondo(File("manca.bmp")), 0);
    EXPECT_LT(dbc.DbcApriFileSfondo(File("testo.bmp")), 0);
    EXPECT_EQ(dbc.DbcLarghezzaRaster(12345), 0);
}

TEST(Sfondo, BlankRasterAndItsLimits)
{
    DrawingEngine dbc;
    dbc.DbcImpostaVista(0, 0, 100, 100);
    dbc.DbcColoreRaster(0, 255, 0);
    dbc.DbcCreaRasterVuoto(10, 10);
    dbc.DbcCalibraRaster(0, 0, 0, 100, 9, 9, 100, 0);
    EXPECT_EQ(Scena(dbc).pixelColor(100, 100), QColor(0, 255, 0));
    dbc.DbcCalibraRaster(0, 0, 0, 0, 0, 0, 0, 0); // cannot place: no change
    EXPECT_EQ(Scena(dbc).pixelColor(100, 100), QColor(0, 255, 0));
    EXPECT_NE(CodiceErrore([&] { dbc.DbcCreaRasterVuoto(100000, 100000); }), 0);
    // A bitmap whose header claims 100000 x 100000 pixels is refused unread.
    QByteArray bmp("BM");
    auto intero = [&](quint32 v, int byte) {
        for (int i = 0; i < byte; ++i)
            bmp.append(char((v >> (8 * i)) & 0xFF));
    };
    intero(54 + 16, 4);
    intero(0, 4);
    intero(54, 4);
    intero(40, 4);
    intero(100000, 4);
    intero(100000, 4);
    intero(1, 2);
    intero(24, 2);
    intero(0, 4);
    intero(0, 4);
    intero(2835, 4);
    intero(2835, 4);
    intero(0, 4);
    intero(0, 4);
    bmp.append(QByteArray(16, '\0'));
    Scrivi(File("enorme.bmp"), bmp);
    EXPECT_NE(CodiceErrore([&] { dbc.DbcCaricaSfondoRaster(File("enorme.bmp")); }), 0);
    EXPECT_EQ(Scena(dbc).pixelColor(100, 100), QColor(0, 255, 0));
    EXPECT_NE(CodiceErrore([&] { dbc.DbcCreaRasterVuoto(0, 5); }), 0);
}

TEST(Sfondo, DxfPlanIsDrawnUnderTheDrawing)
{
    Scrivi(File("pianta.dxf"), Pianta());
    DrawingEngine dbc;
    const int h = dbc.DbcApriFileSfondo(File("pianta.dxf"));
    ASSERT_GT(h, 0);
    double x1, y1, x2, y2;
    dbc.DbcEstremoMin(h, x1, y1);
    dbc.DbcEstremoMax(h, x2, y2);
    dbc.DbcChiudiFileSfondo(h);
    EXPECT_NEAR(x1, 0, 1e-9);
    EXPECT_NEAR(y1, 0, 1e-9);
    EXPECT_GE(x2, 100);
    EXPECT_GE(y2, 90);

    dbc.DbcAllegaRiferimento("", File("pianta.dxf"), "BK_Vect");
    dbc.DbcImpostaVista(0, 0, 100, 100);
    QImage s = Scena(dbc);
    EXPECT_EQ(s.pixelColor(100, 199).red(), 255);         // LINE on MURI, colour 1, y = 0
    EXPECT_NE(s.pixelColor(100, 180), QColor(Qt::white)); // LWPOLYLINE side at y = 10
    EXPECT_NE(s.pixelColor(80, 140), QColor(Qt::white));  // insert: block line doubled, y = 30
    dbc.DbcMostraRiferimento("BK_Vect", 0);
    EXPECT_EQ(Scena(dbc).pixelColor(100, 180), QColor(Qt::white));
    dbc.DbcMostraRiferimento("BK_Vect", 1);
    dbc.DbcZoom(0);
    double a, b;
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_LE(x1, 0);
    EXPECT_GE(x2, 100);
    // A new full redraw without the background call shows no plan.
    dbc.DbcModoVista(2);
    EXPECT_EQ(Scena(dbc).pixelColor(100, 180), QColor(Qt::white));
}

TEST(Sfondo, BrokenOrForeignVectorFilesNeverCrash)
{
    Scrivi(File("pianta.dwg"), "AC1027 binary");
    DrawingEngine dbc;
    platform::Errore dwg(0, "");
    try {
        dbc.DbcAllegaRiferimento("", File("pianta.dwg"), "BK_Vect");
    } catch (const platform::Errore& e) {
        dwg = e;
    }
    EXPECT_NE(dwg.Numero(), 0);
    EXPECT_TRUE(dwg.Descrizione().contains("DXF"));
    EXPECT_LT(dbc.DbcApriFileSfondo(File("pianta.dwg")), 0);

    Scrivi(File("vuoto.dxf"), QByteArray());
    Scrivi(File("testo.dxf"), "hello world\nthis is not a drawing");
    EXPECT_NE(CodiceErrore([&] { dbc.DbcAllegaRiferimento("", File("vuoto.dxf"), "BK_Vect"); }), 0);
    EXPECT_NE(CodiceErrore([&] { dbc.DbcAllegaRiferimento("", File("testo.dxf"), "BK_Vect"); }), 0);
    EXPECT_EQ(CodiceErrore([&] { dbc.DbcAllegaRiferimento("", File("manca.dxf"), "BK_Vect"); }),
              platform::codici::FileNonTrovato);

    // Cut in the middle, with a group value that is not a number, with a
    // block that inserts itself: read as far as it goes.
    const QByteArray p = Pianta();
    const QList<QByteArray> rotti = {
        p.left(p.size() / 2), QByteArray(p).replace("\n80\n20\n80\n", "\nxx\n20\nyy\n"),
        QByteArray(p).replace("ENDBLK", "INSERT\n8\n0\n2\nPORTA\n10\n1\n20\n1\n0\nENDBLK")};
    for (const QByteArray& r : rotti) {
        Scrivi(File("rotto.dxf"), r);
        try {
            dbc.DbcAllegaRiferimento("", File("rotto.dxf"), "BK_Vect");
        } catch (const platform::Errore&) {
        }
        Scena(dbc);
    }
}

// An arc whose angles are far beyond one turn (a broken or hostile file) is
// read like the same arc within one turn, and reading ends.
TEST(Sfondo, ArcWithHugeAnglesIsReadWithoutHanging)
{
    // The first arc lies outside the view; the second is drawn.
    const QByteArray arco =
        Dxf({"0",    "SECTION", "2",    "ENTITIES", "0",    "ARC", "8",      "0",  "10",
             "1000", "20",      "1000", "40",       "40",   "50",  "1e20",   "51", "0",
             "0",    "ARC",     "8",    "0",        "10",   "50",  "20",     "50", "40",
             "40",   "50",      "450",  "51",       "-540", "0",   "ENDSEC", "0",  "EOF"});
    Scrivi(File("arco.dxf"), arco);
    DrawingEngine dbc;
    dbc.DbcImpostaVista(0, 0, 100, 100);
    dbc.DbcAllegaRiferimento("", File("arco.dxf"), "BK_Vect");
    const QImage img = Scena(dbc);
    // 90 to 180 degrees: the upper left quarter (centre at pixel 100, 100,
    // radius 80 pixels); the other quarters stay empty.
    auto scuro = [&](QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(p + QPoint(dx, dy)) != QColor(Qt::white))
                    return true;
        return false;
    };
    EXPECT_TRUE(scuro(QPoint(100 - 57, 100 - 57)));
    EXPECT_FALSE(scuro(QPoint(100 + 57, 100 + 57)));
    EXPECT_FALSE(scuro(QPoint(100 + 57, 100 - 57)));
}

// Inserts of arrays of blocks nested in each other would make millions of
// millions of shapes: the plan is read as far as a sane amount of work goes.
TEST(Sfondo, NestedBlockArraysDoNotExhaustTheProgram)
{
    const QByteArray pianta =
        Dxf({"0",  "SECTION", "2",  "BLOCKS", "0",  "BLOCK",   "8",  "0",        "2",  "A",
             "70", "0",       "10", "0",      "20", "0",       "0",  "LINE",     "8",  "0",
             "10", "0",       "20", "0",      "11", "1",       "21", "0",        "0",  "ENDBLK",
             "0",  "BLOCK",   "8",  "0",      "2",  "B",       "70", "0",        "10", "0",
             "20", "0",       "0",  "INSERT", "8",  "0",       "2",  "A",        "10", "0",
             "20", "0",       "70", "1000",   "71", "1000",    "44", "1",        "45", "1",
             "0",  "ENDBLK",  "0",  "ENDSEC", "0",  "SECTION", "2",  "ENTITIES", "0",  "INSERT",
             "8",  "0",       "2",  "B",      "10", "0",       "20", "0",        "70", "1000",
             "71", "1000",    "44", "1000",   "45", "1000",    "0",  "LINE",     "8",  "0",
             "10", "0",       "20", "0",      "11", "5",       "21", "5",        "0",  "ENDSEC",
             "0",  "EOF"});
    Scrivi(File("griglia.dxf"), pianta);
    DrawingEngine dbc;
    dbc.DbcImpostaVista(0, 0, 10, 10);
    try {
        dbc.DbcAllegaRiferimento("", File("griglia.dxf"), "BK_Vect");
    } catch (const platform::Errore& e) {
        EXPECT_FALSE(e.Descrizione().isEmpty());
    }
    // The line after the insert is still read and drawn.
    const QImage img = Scena(dbc);
    bool diagonale = false;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            diagonale = diagonale || img.pixelColor(50 + dx, 150 + dy) != QColor(Qt::white);
    EXPECT_TRUE(diagonale);
    // The plan itself stays usable.
    const int h = dbc.DbcApriFileSfondo(File("griglia.dxf"));
    EXPECT_GT(h, 0);
    dbc.DbcChiudiFileSfondo(h);
}

// A redraw lays the raster again: the same file is not read again, but a
// file changed on disk is.
TEST(Sfondo, RasterLaidAgainFollowsTheFileOnDisk)
{
    QImage blu(4, 2, QImage::Format_RGB32);
    blu.fill(QColor(0, 0, 255));
    ASSERT_TRUE(blu.save(File("pianta.bmp")));
    DrawingEngine dbc;
    dbc.DbcImpostaVista(0, 0, 100, 100);
    dbc.DbcCalibraRaster(0, 0, 0, 100, 3, 1, 50, 0);
    dbc.DbcCaricaSfondoRaster(File("pianta.bmp"));
    ASSERT_EQ(Scena(dbc).pixelColor(40, 100), QColor(0, 0, 255));

    dbc.DbcModoVista(2);
    dbc.DbcCaricaSfondoRaster(File("pianta.bmp"));
    EXPECT_EQ(Scena(dbc).pixelColor(40, 100), QColor(0, 0, 255));

    QImage rosso(8, 4, QImage::Format_RGB32);
    rosso.fill(QColor(255, 0, 0));
    ASSERT_TRUE(rosso.save(File("pianta.bmp")));
    dbc.DbcModoVista(2);
    dbc.DbcCalibraRaster(0, 0, 0, 100, 7, 3, 50, 0);
    dbc.DbcCaricaSfondoRaster(File("pianta.bmp"));
    EXPECT_EQ(Scena(dbc).pixelColor(40, 100), QColor(255, 0, 0));
}
