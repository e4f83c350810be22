/*
 * Checks printing to PDF and DXF export and import for a DrawingEngine driven through
 * UscitaDisegno. The Stampa fixture fills a database with a 1000 x 500 unit frame and a red cross.
 * Its tests print at a scale or fitted to a rectangle, render the page at ten pixels a millimetre
 * and look for dark pixels where the paper millimetres predict. The Dxf fixture builds layers, a
 * block, references, a polygon, a point and styled texts. Its tests export them, read them back
 * with LeggiPianoDxf or ezdxf, and import them into a second engine. A print runs DbcIniziaStampa,
 * then drawing calls, then DbcFineStampa, and the writer is destroyed before the file is read.
 */
#include "PaginaPdf.h"
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/RegistroDatabase.h"
#include "engine/RiferimentoDxf.h"
#include "engine/ScritturaFile.h"
#include "engine/UscitaDisegno.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <cerrno>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Every file goes in the shared temporary folder, so the same base name used by two tests names
// the same file.
QString Nome(const QString& base)
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

// A PDF point is 1/72 inch, so one point is about 0.3528 mm; this turns the corner offsets given
// in points into page millimetres.
constexpr double kMmPerPunto = 25.4 / 72;

// A 10 m x 5 m frame (100 drawing units a metre) with a red cross at (200, 100).
class Stampa : public testing::Test
{
protected:
    void SetUp() override
    {
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(Nome("DBCMain"), 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcLayerCorrente("0");
        dbc.DbcAggiungiLinea("", 0, 0, 1000, 0);
        dbc.DbcAggiungiLinea("", 1000, 0, 1000, 500);
        dbc.DbcAggiungiLinea("", 1000, 500, 0, 500);
        dbc.DbcAggiungiLinea("", 0, 500, 0, 0);
        // Palette entry 1 reads back as pure red, so the cross is the only coloured shape; the
        // frame keeps the colour in force before this call.
        dbc.DbcColoreCorrente(1);
        dbc.DbcAggiungiLinea("", 150, 100, 250, 100);
        dbc.DbcAggiungiLinea("", 200, 50, 200, 150);
        dbc.DbcRigenera();
        dbc.DbcSelezionaDatabase("");
    }
    // An A4 portrait PDF without margins: the printable area is the page.
    std::unique_ptr<QPdfWriter> Pdf(const QString& file)
    {
        auto w = std::make_unique<QPdfWriter>(file);
        // Even at 600 dpi, DbcLeggiStampante(4, 3) and (4, 4) report about 595 and 841, so those
        // queries are not in device pixels.
        w->setResolution(600);
        w->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        return w;
    }
    DrawingEngine dbc;
    // out keeps a reference to dbc, and members are built in declaration order, so dbc must stay
    // declared above it.
    UscitaDisegno out{dbc};
};

TEST_F(Stampa, AtScaleEveryLineLandsWhereThePaperMillimetresSay)
{
    // Table of cases: scale and top left corner (points).
    struct Caso {
        double scala;
        int alto, sinistra;
    };
    // At 1:100 the 10 m frame is 100 mm x 50 mm on paper, and at 1:50 it is 200 mm x 100 mm; the
    // top and left offsets are in points.
    for (const Caso c : {Caso{100, 100, 50}, Caso{50, 40, 20}}) {
        const QString file = Nome(QStringLiteral("scala%1.pdf").arg(c.scala));
        auto pdf = Pdf(file);
        out.DbcIniziaStampa(pdf.get());
        out.DbcParametroStampaA(0);
        out.DbcParametroStampaB(1);
        // A4 is 595.3 x 841.9 points (to the device's pixel).
        EXPECT_NEAR(out.DbcLeggiStampante(4, 3), 595, 1);
        EXPECT_NEAR(out.DbcLeggiStampante(4, 4), 841, 1);
        double x1 = 0, y1 = 0, x2 = 1000, y2 = 500, u = 100;
        // u is 100 drawing units a metre, as in SetUp, which the scale needs to turn units into
        // paper length.
        out.DbcStampaInScala(c.alto, c.sinistra, x1, y1, x2, y2, u, c.scala);
        EXPECT_TRUE(out.PaginaStampata());
        out.DbcFineStampa(0);
        // Destroying the writer finishes the PDF, so the file is complete before it is rendered.
        pdf.reset();

        // Ten pixels a millimetre.
        const QImage pagina = testsupport::PaginaPdf(file, 254);
        ASSERT_FALSE(pagina.isNull());
        // For example, 1000 mm / 100 units / 100 gives 0.1 mm a unit at 1:100. px(1000) with a 50
        // point left offset is 17.64 + 100 mm, which is pixel 1176.
        const double mmPerUnita = 1000.0 / 100 / c.scala;
        const double sinistraMm = c.sinistra * kMmPerPunto, altoMm = c.alto * kMmPerPunto;
        auto px = [&](double x) { return int(std::lround((sinistraMm + x * mmPerUnita) * 10)); };
        // Drawing y grows upwards and page y downwards, so the top edge (y = 500) sits exactly at
        // the top offset.
        auto py = [&](double y) {
            return int(std::lround((altoMm + (500 - y) * mmPerUnita) * 10));
        };
        // The frame's corners and the cross centre, each to a millimetre.
        EXPECT_LT(testsupport::Scuro(pagina, px(0), py(250), 10), 128) << c.scala;
        EXPECT_LT(testsupport::Scuro(pagina, px(1000), py(250), 10), 128) << c.scala;
        EXPECT_LT(testsupport::Scuro(pagina, px(500), py(0), 10), 128) << c.scala;
        EXPECT_LT(testsupport::Scuro(pagina, px(500), py(500), 10), 128) << c.scala;
        // The cross is probed within 0.3 mm of its centre, where both arms meet, with a looser
        // limit than the black frame.
        EXPECT_LT(testsupport::Scuro(pagina, px(200), py(100), 3), 200) << c.scala;
        // Nothing beyond the frame.
        EXPECT_EQ(testsupport::Scuro(pagina, px(1000) + 30, py(250), 10), 255) << c.scala;
        EXPECT_EQ(testsupport::Scuro(pagina, px(500), py(500) - 30, 10), 255) << c.scala;
    }
}

TEST_F(Stampa, FittedTheWindowFillsTheRectangleCentred)
{
    const QString file = Nome("adattata.pdf");
    auto pdf = Pdf(file);
    out.DbcIniziaStampa(pdf.get());
    // A rectangle 400 x 300 points at (100, 100): the 2:1 window fills its width.
    double x1 = 0, y1 = 0, x2 = 1000, y2 = 500;
    // The fit is min(400/1000, 300/500) = 0.4 points a unit. The 500 unit height then takes 200
    // points and leaves 50 above and 50 below, so the top and bottom edges are at 150 and 350 and
    // the sides at 100 and 500.
    out.DbcStampaFinestra(100, 100, 400, 500, x1, y1, x2, y2, 1);
    out.DbcFineStampa(0);
    pdf.reset();
    const QImage pagina = testsupport::PaginaPdf(file, 254);
    ASSERT_FALSE(pagina.isNull());
    // Converts a position in points to a pixel of the 10 px/mm render.
    auto mm = [](double punti) { return int(std::lround(punti * kMmPerPunto * 10)); };
    // Width 400 points for 1000 units; height 200 points centred in 300.
    EXPECT_LT(testsupport::Scuro(pagina, mm(100), mm(250), 10), 128);
    EXPECT_LT(testsupport::Scuro(pagina, mm(500), mm(250), 10), 128);
    EXPECT_LT(testsupport::Scuro(pagina, mm(300), mm(150), 10), 128);
    EXPECT_LT(testsupport::Scuro(pagina, mm(300), mm(350), 10), 128);
}

TEST_F(Stampa, APrintThatPrintsNothingLeavesNoDocument)
{
    const QString file = Nome("niente.pdf");
    {
        auto pdf = Pdf(file);
        out.DbcIniziaStampa(pdf.get());
        EXPECT_FALSE(out.PaginaStampata());
        out.DbcFineStampa(0);
    }
    // Nothing was drawn, so closing the print must not leave even an empty PDF behind.
    EXPECT_FALSE(QFile::exists(file));
    // A window without size is refused before anything is printed.
    auto pdf = Pdf(file);
    out.DbcIniziaStampa(pdf.get());
    // x1 equals x2, so the window has zero width; the scale print below is also given scale 0.
    double x1 = 5, y1 = 5, x2 = 5, y2 = 100, u = 100;
    EXPECT_NE(testsupport::NumeroErrore(
                  [&] { out.DbcStampaFinestra(0, 0, 100, 100, x1, y1, x2, y2, 1); }),
              0);
    EXPECT_NE(testsupport::NumeroErrore([&] { out.DbcStampaInScala(0, 0, x1, y1, x2, y2, u, 0); }),
              0);
    EXPECT_FALSE(out.PaginaStampata());
    out.DbcFineStampa(0);
}

TEST_F(Stampa, ThePaletteInForceColoursThePrint)
{
    int r = 0, g = 0, b = 0;
    // The default palette maps colour 1 to red, the colour the cross was drawn with.
    dbc.DbcLeggiPalette(1, r, g, b);
    EXPECT_EQ(QColor(r, g, b), QColor(Qt::red));
    const QString file = Nome("nera.pdf");
    auto pdf = Pdf(file);
    // The palette is blackened after the shapes exist, so the print must look colours up in the
    // palette at print time.
    for (int i = 1; i <= 255; ++i)
        dbc.DbcScriviPalette(i, 0, 0, 0);
    out.DbcIniziaStampa(pdf.get());
    double x1 = 0, y1 = 0, x2 = 1000, y2 = 500, u = 100;
    out.DbcStampaInScala(100, 50, x1, y1, x2, y2, u, 100);
    out.DbcFineStampa(0);
    pdf.reset();
    QProcess p;
    // pdftoppm with -singlefile writes one file named from the prefix plus ".ppm", which the next
    // lines open.
    p.start("pdftoppm", {"-r", "254", "-singlefile", file, file + ".colori"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage pagina(file + ".colori.ppm");
    ASSERT_FALSE(pagina.isNull());
    // The cross at (200, 100): black, not red.
    const int x = int(std::lround((50 * kMmPerPunto + 20) * 10));
    const int y = int(std::lround((100 * kMmPerPunto + 40) * 10));
    bool rosso = false, nero = false;
    // Scans 3 mm each way along the horizontal arm, which spans 5 mm either side of the centre.
    for (int dx = -30; dx <= 30; ++dx) {
        const QColor c = pagina.pixelColor(x + dx, y);
        rosso = rosso || (c.red() > 150 && c.green() < 100);
        nero = nero || (c.red() < 100 && c.green() < 100 && c.blue() < 100);
    }
    EXPECT_TRUE(nero);
    EXPECT_FALSE(rosso);
}

// ---- DXF -------------------------------------------------------------------------

class Dxf : public testing::Test
{
protected:
    // Two layers, a block with a circle and a line, two references to it
    // (one rotated), a polygon, a point, a left and a centred text with a style.
    void SetUp() override
    {
        nome = Nome("DBCMain");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(nome, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcCreaLayer("MURI", 1, 0);
        dbc.DbcCreaStileTesto("NUMERI", "Arial", 400, 0, 1);
        dbc.DbcLayerCorrente("0");
        dbc.DbcIniziaBlocco("SIMBOLO");
        dbc.DbcAggiungiCerchio("", 0, 0, 1);
        dbc.DbcAggiungiLinea("", -1, 0, 1, 0);
        dbc.DbcChiudiBlocco();
        dbc.DbcLayerCorrente("MURI");
        dbc.DbcAggiungiLinea("", 0, 0, 100, 0);
        dbc.DbcAggiungiLinea("", 100, 0, 100, 60);
        dbc.DbcColoreCorrente(3);
        // Three vertices in colour 3 on MURI; ezdxf later reports them as one closed POLYLINE with
        // 3 points, layer MURI and colour 3.
        dbc.DbcIniziaPoligono("", 7, "");
        dbc.DbcAggiungiVertice(10, 10);
        dbc.DbcAggiungiVertice(40, 10);
        dbc.DbcAggiungiVertice(40, 30);
        dbc.DbcColoreCorrente(256);
        dbc.DbcLayerCorrente("0");
        // One reference is scaled by 2 and the other is rotated 90 degrees, so the export has to
        // carry both scale and rotation.
        dbc.DbcInserisciBlocco("", "SIMBOLO", 50, 50, 2, 2, 0, "");
        dbc.DbcInserisciBlocco("", "SIMBOLO", 80, 20, 1, 1, 90, "");
        dbc.DbcAggiungiPunto("", 5, 55);
        dbc.DbcStileCorrente("NUMERI");
        // The accented text checks that non-ASCII characters survive the export, as ezdxf reads it
        // back.
        dbc.DbcAggiungiTesto("", 20, 40, "L", 2, 0, 0, QString::fromUtf8("Zona è 1"));
        dbc.DbcAggiungiTesto("", 70, 40, "C", 3, 0, 90, "A12");
    }
    QString nome;
    DrawingEngine dbc;
    UscitaDisegno out{dbc};
};

TEST_F(Dxf, AnExportReadsBackWithTheSameShapesAndExtents)
{
    const QString file = Nome("disegno.dxf");
    out.DbcEsportaDXF(file);
    ASSERT_TRUE(QFile::exists(file));
    const auto originale = ListaVisualizzazione::DaDatabase(*RegistroDatabase::Aperto(nome));
    const auto letto = LeggiPianoDxf(file).lista;
    auto conta = [](const ListaVisualizzazione& l, Primitiva::Tipo t) {
        // Primitives marked morto are skipped, so only live shapes are counted.
        return std::count_if(l.primitive.begin(), l.primitive.end(),
                             [&](const Primitiva& p) { return !p.morto && p.tipo == t; });
    };
    // Lines: 2 + one per block reference; circles: one per reference.
    EXPECT_EQ(conta(*originale, Primitiva::Linea), 4);
    EXPECT_EQ(conta(*letto, Primitiva::Cerchio), conta(*originale, Primitiva::Cerchio));
    EXPECT_EQ(conta(*letto, Primitiva::Cerchio), 2);
    // The reader may give the polygon back as lines, a polygon or a path, so only a lower bound on
    // the total holds.
    EXPECT_GE(conta(*letto, Primitiva::Linea) + conta(*letto, Primitiva::Poligono) +
                  conta(*letto, Primitiva::Percorso),
              conta(*originale, Primitiva::Linea) + conta(*originale, Primitiva::Poligono));
    const QRectF a = originale->estensione, b = letto->estensione;
    EXPECT_NEAR(a.left(), b.left(), 1e-6);
    EXPECT_NEAR(a.right(), b.right(), 1e-6);
    EXPECT_NEAR(a.top(), b.top(), 1e-6);
    EXPECT_NEAR(a.bottom(), b.bottom(), 1e-6);
}

TEST_F(Dxf, EzdxfReadsTheLayersBlocksColoursAndTexts)
{
    const QString python = testsupport::PythonConEzdxf();
    // This test needs an external Python with ezdxf, and is skipped rather than failed without it.
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QString file = Nome("ezdxf.dxf");
    out.DbcEsportaDXF(file);
    const QString script = QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
tipi = {}
for e in msp:
    tipi[e.dxftype()] = tipi.get(e.dxftype(), 0) + 1
print(' '.join('%s=%d' % (k, tipi[k]) for k in sorted(tipi)))
print(' '.join(sorted(l.dxf.name for l in doc.layers if l.dxf.name != 'Defpoints')))
print(len(doc.blocks.get('SIMBOLO')))
poly = msp.query('POLYLINE')[0]
print(poly.is_closed, len(list(poly.points())), poly.dxf.layer, poly.dxf.color)
ins = msp.query('INSERT')
print(' '.join('%s@%g,%g*%g/%g' % (i.dxf.name, i.dxf.insert.x, i.dxf.insert.y, i.dxf.xscale, i.dxf.rotation) for i in ins))
for t in sorted(msp.query('TEXT'), key=lambda t: t.dxf.text):
    print('%s|%g|%g|%s|%s' % (t.dxf.text, t.dxf.height, t.dxf.rotation, t.dxf.style, t.get_align_enum().name if hasattr(t, 'get_align_enum') else t.get_align()))
)");
    const QStringList righe = testsupport::Ezdxf(python, script, file).split('\n');
    ASSERT_GE(righe.size(), 7) << righe.join('\n').toStdString();
    // The block's circle and line stay inside the block, so model space holds just the two wall
    // lines and the two references.
    EXPECT_EQ(righe[0], "INSERT=2 LINE=2 POINT=1 POLYLINE=1 TEXT=2");
    EXPECT_EQ(righe[1], "0 MURI");
    EXPECT_EQ(righe[2], "2");
    EXPECT_EQ(righe[3], "True 3 MURI 3");
    EXPECT_EQ(righe[4], "SIMBOLO@50,50*2/0 SIMBOLO@80,20*1/90");
    // The centred text comes back as MIDDLE_CENTER, and the left one as LEFT.
    EXPECT_EQ(righe[5], "A12|3|90|NUMERI|MIDDLE_CENTER");
    EXPECT_EQ(righe[6], QString::fromUtf8("Zona è 1|2|0|NUMERI|LEFT"));
}

TEST_F(Dxf, AnImportPutsTheDrawingInPlaceOfTheContent)
{
    const QString file = Nome("andata.dxf");
    out.DbcEsportaDXF(file);
    // A second engine with its own database, holding a layer and a line that the import must
    // replace.
    DrawingEngine altro;
    UscitaDisegno outAltro(altro);
    altro.DbcPrepara(1);
    altro.DbcCreaDatabase(Nome("DXF"), 50);
    altro.DbcCreaLayer("VECCHIO", 2, 0);
    altro.DbcAggiungiLinea("", -500, -500, -400, -400);
    outAltro.DbcImportaDisegno(file);
    // The earlier content is gone; the drawing is there with its names.
    const auto prima = ListaVisualizzazione::DaDatabase(*RegistroDatabase::Aperto(nome));
    const auto dopo = ListaVisualizzazione::DaDatabase(*RegistroDatabase::Aperto(Nome("DXF")));
    // Equal extents and primitive counts show that the earlier line at -500 is gone.
    EXPECT_EQ(dopo->estensione, prima->estensione);
    EXPECT_EQ(dopo->primitive.size(), prima->primitive.size());
    QStringList layers, blocchi;
    // DbcCerca positions at the first record of section L; the walk stops at the end or when the
    // section changes.
    for (altro.DbcCerca("L"); !altro.DbcFineRecord() && altro.DbcLeggiCampo("SECTION") == "L";
         altro.DbcAvanza(1))
        layers << altro.DbcLeggiCampo("DESCR").trimmed();
    for (altro.DbcCerca("N"); !altro.DbcFineRecord() && altro.DbcLeggiCampo("SECTION") == "N";
         altro.DbcAvanza(1))
        blocchi << altro.DbcLeggiCampo("DESCR").trimmed();
    layers.sort();
    EXPECT_EQ(layers, QStringList({"0", "MURI"}));
    EXPECT_EQ(blocchi, QStringList({"SIMBOLO"}));
    // The same again: the round trip keeps everything.
    const QString ritorno = Nome("ritorno.dxf");
    outAltro.DbcEsportaDXF(ritorno);
    const auto letto = LeggiPianoDxf(ritorno).lista;
    // Exporting the imported drawing again gives the same extents as the first export.
    EXPECT_EQ(letto->estensione, LeggiPianoDxf(file).lista->estensione);
}

TEST_F(Dxf, AFailedExportSaysWhyAndLeavesNothing)
{
    const QString cartella = Nome("uscita");
    QDir().mkpath(cartella);
    // The disk fills up at the first write.
    ScritturaFile::SimulaGuasto(2, ENOSPC);
    QString descrizione;
    const int numero =
        testsupport::NumeroErrore([&] { out.DbcEsportaDXF(cartella + "/x.dxf"); }, &descrizione);
    ScritturaFile::SimulaGuasto(0, 0);
    EXPECT_NE(numero, 0);
    // The error message names the file that could not be written.
    EXPECT_TRUE(descrizione.contains("x.dxf")) << descrizione.toStdString();
    // Neither the target nor any hidden temporary file may remain in the folder.
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden), QStringList());
    // A file that is no DXF is refused and the database keeps its content.
    const QString falso = Nome("falso.dxf");
    QFile f(falso);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a drawing\n");
    f.close();
    // The live record count is taken before the import so it can be compared after the refusal.
    const uint32_t vivi = RegistroDatabase::Aperto(nome)->NumeroVivi();
    EXPECT_NE(testsupport::NumeroErrore([&] { out.DbcImportaDisegno(falso); }), 0);
    EXPECT_EQ(RegistroDatabase::Aperto(nome)->NumeroVivi(), vivi);
}

} // namespace
