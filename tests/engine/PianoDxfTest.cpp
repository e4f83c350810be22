/*
 * Writes small DXF plans with Piano and checks what the engine makes of them: extents read from a
 * background file, pixels painted over a view window, texts decoded from the file, failure notices
 * and cancelled reading. Vista attaches a plan and paints it on 200 x 200 pixels, mapping world
 * points to pixels through the view's transform. Estensione opens the plan as a background file
 * and reads its extremes. Testi reads the plan's texts through LeggiRiferimentoDxf. Each test
 * writes its own file, so none depends on another's state.
 */
#include "PianoDiProva.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace engine;
using testsupport::File;
using testsupport::Piano;

namespace
{

// LINE groups: 8 the layer, 10 and 20 the start, 11 and 21 the end.
QList<QByteArray> Linea(QPointF a, QPointF b, const QByteArray& layer = "0")
{
    return {"0",  "LINE",
            "8",  layer,
            "10", QByteArray::number(a.x()),
            "20", QByteArray::number(a.y()),
            "11", QByteArray::number(b.x()),
            "21", QByteArray::number(b.y())};
}

// With both justifications zero, p is the insertion point; otherwise the insertion point is
// written as (0, 0) and p goes to the alignment point in 11 and 21 with 72 and 73: Testo("HHHH",
// {50, 50}, 1, 0) writes 10 0, 20 0, 72 1, 73 0, 11 50, 21 50.
QList<QByteArray> Testo(const QByteArray& testo, QPointF p, int h, int v, double altezza = 10)
{
    QList<QByteArray> g = {"0",  "TEXT",
                           "8",  "0",
                           "10", QByteArray::number(h || v ? 0.0 : p.x()),
                           "20", QByteArray::number(h || v ? 0.0 : p.y()),
                           "40", QByteArray::number(altezza),
                           "1",  testo};
    if (h || v)
        g << "72" << QByteArray::number(h) << "73" << QByteArray::number(v) << "11"
          << QByteArray::number(p.x()) << "21" << QByteArray::number(p.y());
    return g;
}

// The plan attached and painted on 200 x 200 pixels over the given window.
struct Vista {
    DrawingEngine dbc;
    QImage img;
    Vista(const QString& file, const QRectF& finestra)
    {
        // Attaching happens before the window and size are set; the image is painted only after
        // both.
        dbc.DbcAllegaRiferimento("", file, "BK_Vect");
        dbc.DbcImpostaVista(finestra.left(), finestra.top(), finestra.right(), finestra.bottom());
        dbc.NotaDimensione(QSize(200, 200));
        img = QImage(200, 200, QImage::Format_RGB32);
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size());
    }
    // World to pixel mapping for the 200 x 200 image; every pixel lookup and Inchiostro's mapping
    // back go through it.
    QTransform M() const { return dbc.StatoDellaVista().Trasformazione(QSize(200, 200)); }
    // The mapped point is rounded to the nearest pixel, so a lookup can land up to half a pixel
    // from the exact place.
    QColor Colore(QPointF mondo) const { return img.pixelColor(M().map(mondo).toPoint()); }
    // Anything painted within a pixel of that point.
    bool Scuro(QPointF mondo) const
    {
        const QPoint c = M().map(mondo).toPoint();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.valid(c + QPoint(dx, dy)) &&
                    img.pixelColor(c + QPoint(dx, dy)) != QColor(Qt::white))
                    return true;
        return false;
    }
    // What is painted, in drawing units.
    QRectF Inchiostro() const
    {
        // Starts with an inverted box, so x2 stays -1 when no pixel is painted and the box is
        // empty.
        int x1 = 200, y1 = 200, x2 = -1, y2 = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (img.pixelColor(x, y) != QColor(Qt::white)) {
                    x1 = std::min(x1, x);
                    x2 = std::max(x2, x);
                    y1 = std::min(y1, y);
                    y2 = std::max(y2, y);
                }
        if (x2 < 0)
            return {};
        // The +1 takes in the whole last pixel; mapRect through the inverse gives a normalised
        // rectangle, so top() is its smaller y.
        return M().inverted().mapRect(QRectF(QPointF(x1, y1), QPointF(x2 + 1, y2 + 1)));
    }
};

// Expects a positive handle and prints the engine's notice if there is none, then closes the file
// so each call stands alone.
QRectF Estensione(const QString& file)
{
    DrawingEngine dbc;
    const int h = dbc.DbcApriFileSfondo(file);
    EXPECT_GT(h, 0) << dbc.PrendiAvvisoSfondo().descrizione.toStdString();
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    dbc.DbcEstremoMin(h, x1, y1);
    dbc.DbcEstremoMax(h, x2, y2);
    dbc.DbcChiudiFileSfondo(h);
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

std::vector<QString> Testi(const QString& file)
{
    return LeggiRiferimentoDxf(file)->testi;
}

bool Contiene(const std::vector<QString>& testi, const QString& t)
{
    return std::find(testi.begin(), testi.end(), t) != testi.end();
}

} // namespace

// ---- extents: what the file means, each kind alone -------------------------------

struct CasoEstensione {
    const char* nome;
    Piano piano;
    QRectF attesa;
};

class EstensioneDxf : public ::testing::TestWithParam<int>
{
};

// One plan per kind of entity, each with one shape or with shapes that must not count.
std::vector<CasoEstensione> CasiEstensione()
{
    std::vector<CasoEstensione> c;
    // Centre (50, 50), major axis end (30, 0) from it and ratio 0.5: half axes 30 and 15 give x 20
    // to 80 and y 35 to 65; group 42 is a full turn.
    c.push_back({"ellipse",
                 Piano().E({"0", "ELLIPSE", "8", "0", "10", "50", "20", "50", "11", "30", "21", "0",
                            "40", "0.5", "41", "0", "42", "6.283185307179586"}),
                 QRectF(QPointF(20, 35), QPointF(80, 65))});
    // A clamped cubic with four control points is one Bézier: it rises to 3/4 of 20.
    c.push_back(
        {"spline",
         Piano().E({"0",  "SPLINE", "8",  "0",  "70", "8",  "71", "3",  "72", "8", "73", "4",
                    "74", "0",      "40", "0",  "40", "0",  "40", "0",  "40", "0", "40", "1",
                    "40", "1",      "40", "1",  "40", "1",  "10", "0",  "20", "0", "10", "10",
                    "20", "20",     "10", "20", "20", "20", "10", "30", "20", "0"}),
         QRectF(QPointF(0, 0), QPointF(30, 15))});
    // A bulge of 1 is a half circle, clockwise below the chord here.
    c.push_back({"bulge",
                 Piano().E({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "0", "20", "0",
                            "42", "1", "10", "20", "20", "0"}),
                 QRectF(QPointF(0, -10), QPointF(20, 0))});
    // The same half circle as the bulge case, with the bulge on the first VERTEX and the polyline
    // closed by SEQEND.
    c.push_back({"bulge of an old POLYLINE",
                 Piano().E({"0", "POLYLINE", "8",  "0",  "66", "1", "70", "0",      "0", "VERTEX",
                            "8", "0",        "10", "0",  "20", "0", "42", "1",      "0", "VERTEX",
                            "8", "0",        "10", "20", "20", "0", "0",  "SEQEND", "8", "0"}),
                 QRectF(QPointF(0, -10), QPointF(20, 0))});
    // A wide polyline covers its width.
    c.push_back(
        {"wide polyline",
         Piano().E({"0", "LWPOLYLINE", "8", "0",  "90",  "3",  "70", "0",  "43",  "10", "10",
                    "0", "20",         "0", "10", "100", "20", "0",  "10", "100", "20", "50"}),
         QRectF(QPointF(0, -5), QPointF(105, 50))});
    // An arc with the extrusion down is mirrored in x.
    c.push_back({"arc -Z",
                 Piano().E({"0",  "ARC", "8",  "0",  "10",  "10", "20",  "0", "40",  "5",
                            "50", "0",   "51", "90", "210", "0",  "220", "0", "230", "-1"}),
                 QRectF(QPointF(-15, 0), QPointF(-10, 5))});
    // Only the line on layer 0 counts: GELO has flag 1 and SPENTO a negative colour, so their far
    // lines leave the box at (0, 0)-(10, 10).
    c.push_back({"hidden layers",
                 Piano()
                     .Layer("GELO", 1, 1)
                     .Layer("SPENTO", -3)
                     .E(Linea({0, 0}, {10, 10}))
                     .E(Linea({1000, 1000}, {2000, 2000}, "GELO"))
                     .E(Linea({-1000, -1000}, {-900, -900}, "SPENTO")),
                 QRectF(QPointF(0, 0), QPointF(10, 10))});
    // A coordinate of 1e300 and a text of height 1e300 do not widen the extents, which stay those
    // of the first line.
    c.push_back({"coordinates beyond any drawing",
                 Piano()
                     .E(Linea({0, 0}, {10, 10}))
                     .E({"0", "LINE", "8", "0", "10", "1e300", "20", "0", "11", "0", "21", "0"})
                     .E({"0", "TEXT", "8", "0", "10", "5", "20", "5", "40", "1e300", "1", "X"}),
                 QRectF(QPointF(0, 0), QPointF(10, 10))});
    // The entity with group 67 set to 1 does not count, however far it lies.
    c.push_back({"paper space",
                 Piano()
                     .E(Linea({0, 0}, {10, 10}))
                     .E({"0", "LINE", "8", "0", "67", "1", "10", "500", "20", "500", "11", "600",
                         "21", "600"}),
                 QRectF(QPointF(0, 0), QPointF(10, 10))});
    // Base (5, 5) is placed at the insert point (100, 100): the lines (5, 5)-(15, 5) and (5,
    // 5)-(5, 10) become (100, 100)-(110, 100) and (100, 100)-(100, 105).
    c.push_back({"block base point",
                 Piano()
                     .Blocco("PORTA", {5, 5}, Linea({5, 5}, {15, 5}) + Linea({5, 5}, {5, 10}))
                     .E({"0", "INSERT", "8", "0", "2", "PORTA", "10", "100", "20", "100"}),
                 QRectF(QPointF(100, 100), QPointF(110, 105))});
    // An insert on a layer that is off hides what lies on layer 0 in its block,
    // not what lies on layers of its own.
    c.push_back(
        {"insert on a layer that is off",
         Piano()
             .Layer("SPENTO", -1)
             .Layer("VISIBILE", 3)
             .Blocco("B", {0, 0}, Linea({0, 0}, {100, 100}) + Linea({0, 0}, {10, 5}, "VISIBILE"))
             .E({"0", "INSERT", "8", "SPENTO", "2", "B", "10", "0", "20", "0"}),
         QRectF(QPointF(0, 0), QPointF(10, 5))});
    // An insert on a layer with flag 1 shows nothing of its block, even what lies on layer 0
    // inside it, so only the line from (0, 0) to (1, 1) remains.
    c.push_back({"frozen layer of an insert",
                 Piano()
                     .Layer("GELO", 1, 1)
                     .Blocco("B", {0, 0}, Linea({0, 0}, {10, 0}))
                     .E(Linea({0, 0}, {1, 1}))
                     .E({"0", "INSERT", "8", "GELO", "2", "B", "10", "500", "20", "500"}),
                 QRectF(QPointF(0, 0), QPointF(1, 1))});
    // The extents are those of block *D1's lines, 40 by 12, drawn in place of the dimension.
    c.push_back({"dimension through its block",
                 Piano()
                     .Blocco("*D1", {0, 0}, Linea({0, 10}, {40, 10}) + Linea({0, 0}, {0, 12}))
                     .E({"0",  "DIMENSION", "8",  "0",  "2",  "*D1", "10", "40", "20",
                         "10", "11",        "20", "21", "10", "70",  "32", "1",  "",
                         "13", "0",         "23", "0",  "14", "40",  "24", "0"}),
                 QRectF(QPointF(0, 0), QPointF(40, 12))});
    // Its lines, and oblique ticks of the arrow size (2) at the dimension line's ends.
    const double t = std::sqrt(0.5);
    // Block *D9 is not defined in the plan, so the shape can only come from the dimension's own
    // points.
    c.push_back(
        {"dimension from its points",
         Piano().Variabile("$DIMASZ", "40", "2").E({"0",  "DIMENSION", "8",  "0",  "2",  "*D9",
                                                    "10", "40",        "20", "10", "11", "20",
                                                    "21", "5",         "70", "32", "13", "0",
                                                    "23", "0",         "14", "40", "24", "0",
                                                    "50", "0"}),
         QRectF(QPointF(-t, 0), QPointF(40 + t, 10 + t))});
    // The block's line from (0, 0) to (30, 30) sets the extents, not the arc dimension's own
    // points at the origin.
    c.push_back({"arc dimension through its block",
                 Piano()
                     .Blocco("*D2", {0, 0}, Linea({0, 0}, {30, 30}))
                     .E(Linea({0, 0}, {1, 1}))
                     .E({"0", "ARC_DIMENSION", "8", "0", "2", "*D2", "10", "0", "20", "0"}),
                 QRectF(QPointF(0, 0), QPointF(30, 30))});
    // The boundary is a polyline of four vertices from (0, 0) to (30, 20); the seed point (5, 5)
    // lies inside and does not change the box.
    c.push_back(
        {"solid hatch",
         Piano().E({"0",  "HATCH", "8",  "0", "2",  "SOLID", "70", "1",  "71", "0", "91", "1",
                    "92", "2",     "72", "0", "73", "1",     "93", "4",  "10", "0", "20", "0",
                    "10", "30",    "20", "0", "10", "30",    "20", "20", "10", "0", "20", "20",
                    "97", "0",     "75", "0", "76", "1",     "98", "1",  "10", "5", "20", "5"}),
         QRectF(QPointF(0, 0), QPointF(30, 20))});
    // The four corners span 10 by 5.
    c.push_back({"solid", Piano().E({"0",  "SOLID", "8",  "0", "10", "0", "20", "0",  "11", "10",
                                     "21", "0",     "12", "0", "22", "5", "13", "10", "23", "5"}),
                 QRectF(QPointF(0, 0), QPointF(10, 5))});
    // Three leader vertices from (0, 0) to (20, 10).
    c.push_back({"leader",
                 Piano().E({"0",  "LEADER", "8",  "0",  "71", "1",  "76", "3",  "10", "0",
                            "20", "0",      "10", "10", "20", "10", "10", "20", "20", "10"}),
                 QRectF(QPointF(0, 0), QPointF(20, 10))});
    return c;
}

TEST_P(EstensioneDxf, ExtentsAreWhatTheFileMeans)
{
    const CasoEstensione caso = CasiEstensione()[size_t(GetParam())];
    SCOPED_TRACE(caso.nome);
    const QRectF e = Estensione(caso.piano.Scrivi("caso.dxf"));
    // 1% of the larger side: the ellipse's 60 gives a tolerance of 0.6.
    const double tolleranza = 0.01 * std::max(caso.attesa.width(), caso.attesa.height());
    EXPECT_NEAR(e.left(), caso.attesa.left(), tolleranza);
    EXPECT_NEAR(e.top(), caso.attesa.top(), tolleranza);
    EXPECT_NEAR(e.right(), caso.attesa.right(), tolleranza);
    EXPECT_NEAR(e.bottom(), caso.attesa.bottom(), tolleranza);
}

// One instance per index, reading the case list again to know its length.
INSTANTIATE_TEST_SUITE_P(Tipi, EstensioneDxf, ::testing::Range(0, int(CasiEstensione().size())));

// ---- pixels where the shape must be ------------------------------------------------

TEST(PianoDxf, CurvesArePaintedWhereTheyRun)
{
    // A red ellipse with half axes 30 and 15 around (50, 50), and a polyline from (10, 20) to (30,
    // 20) whose bulge 1 makes a half circle of radius 10 around (20, 20).
    const QString f =
        Piano()
            .E({"0",  "ELLIPSE", "8",  "0", "62", "1",   "10", "50", "20", "50",
                "11", "30",      "21", "0", "40", "0.5", "41", "0",  "42", "6.283185307179586"})
            .E({"0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "10", "20", "20", "42",
                "1", "10", "30", "20", "20"})
            .Scrivi("curve.dxf");
    // The window 0..100 covers the 200 pixels each way, so Scuro's neighbourhood reaches about
    // half a unit around each point.
    Vista v(f, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(v.Scuro({80, 50}));  // end of the major axis
    EXPECT_TRUE(v.Scuro({50, 65}));  // end of the minor axis
    EXPECT_FALSE(v.Scuro({50, 80})); // a circle of the major radius would pass here
    EXPECT_TRUE(v.Scuro({20, 10}));  // lowest point of the bulge
    EXPECT_FALSE(v.Scuro({20, 20})); // the chord is not drawn
}

TEST(PianoDxf, HatchesFillTheirBoundaryOnly)
{
    // A solid half disc (a line and an arc edge) and a pattern square with a hole.
    const QString f =
        Piano()
            .E({"0",   "HATCH", "8",  "0",  "62", "1",  "2",  "SOLID", "70", "1",  "71", "0",  "91",
                "1",   "92",    "1",  "93", "2",  "72", "1",  "10",    "10", "20", "10", "11", "50",
                "21",  "10",    "72", "2",  "10", "30", "20", "10",    "40", "20", "50", "0",  "51",
                "180", "73",    "1",  "97", "0",  "75", "0",  "76",    "1",  "98", "0"})
            .E({"0",  "HATCH", "8",  "0",  "62", "5",  "2",  "ANSI31", "70", "0",  "71", "0",
                "91", "2",     "92", "2",  "72", "0",  "73", "1",      "93", "4",  "10", "10",
                "20", "50",    "10", "90", "20", "50", "10", "90",     "20", "90", "10", "10",
                "20", "90",    "97", "0",  "92", "2",  "72", "0",      "73", "1",  "93", "4",
                "10", "40",    "20", "60", "10", "60", "20", "60",     "10", "60", "20", "80",
                "10", "40",    "20", "80", "97", "0",  "75", "0",      "76", "1",  "52", "0",
                "41", "1",     "77", "0",  "78", "1",  "53", "45",     "43", "0",  "44", "0",
                "45", "-2",    "46", "2",  "79", "0",  "98", "0"})
            .Scrivi("tratteggi.dxf");
    // (12, 28) lies about 25.5 from (30, 10), past the radius 20, yet inside the half disc's box.
    Vista v(f, QRectF(0, 0, 100, 100));
    EXPECT_EQ(v.Colore({30, 20}), QColor(255, 0, 0)); // inside the half disc
    EXPECT_EQ(v.Colore({30, 25}), QColor(255, 0, 0));
    EXPECT_EQ(v.Colore({12, 28}), QColor(Qt::white)); // outside the arc, inside its box
    EXPECT_EQ(v.Colore({30, 5}), QColor(Qt::white));  // below the line edge
    // The pattern: lines in the square, none in its hole or outside.
    int dentro = 0, foro = 0, fuori = 0;
    // Three rows of 76 samples: y 55 across the square, below the hole; a slant from y 63.8 to
    // about 75 at x 50, inside the hole from (40, 60) to (60, 80); y 95 above the square.
    for (int x = 12; x < 88; ++x) {
        dentro += v.Scuro({double(x), 55}) ? 1 : 0;
        foro += v.Colore({50, double(x) * 0.15 + 62}) != QColor(Qt::white) ? 1 : 0;
        fuori += v.Colore({double(x), 95}) != QColor(Qt::white) ? 1 : 0;
    }
    // Some samples must hit pattern lines, but not all 76 of them, so a solid fill also fails.
    EXPECT_GT(dentro, 10);
    EXPECT_LT(dentro, 76);
    EXPECT_EQ(foro, 0);
    EXPECT_EQ(fuori, 0);
}

TEST(PianoDxf, HiddenLayersAndLineTypes)
{
    // MURI uses TRATTO, dashes of 10 with gaps of 10 at line type scale 1; GELO has flag 1 and
    // SPENTO a negative colour.
    const QString f = Piano()
                          .Variabile("$LTSCALE", "40", "1")
                          .TipoLinea("TRATTO", {10, -10})
                          .Layer("GELO", 3, 1)
                          .Layer("SPENTO", -3)
                          .Layer("MURI", 1, 0, "TRATTO")
                          .E(Linea({0, 10}, {100, 10}))
                          .E(Linea({0, 50}, {100, 50}, "MURI"))
                          .E(Linea({0, 80}, {100, 80}, "GELO"))
                          .E(Linea({0, 90}, {100, 90}, "SPENTO"))
                          .Scrivi("layer.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    int pieno = 0, tratto = 0;
    // 96 samples from x 2 to 97 along each line, clear of the window's edges.
    for (int x = 2; x < 98; ++x) {
        pieno += v.Colore({double(x), 10}) != QColor(Qt::white) ? 1 : 0;
        tratto += v.Colore({double(x), 50}) != QColor(Qt::white) ? 1 : 0;
    }
    // The continuous line on layer 0 must cover every sample.
    EXPECT_EQ(pieno, 96);
    EXPECT_GT(tratto, 30); // dashes of 10 with gaps of 10: about half
    EXPECT_LT(tratto, 66);
    EXPECT_FALSE(v.Scuro({50, 80}));
    EXPECT_FALSE(v.Scuro({50, 90}));
}

// ---- texts ------------------------------------------------------------------------------

struct CasoGiustificazione {
    // Values for groups 72 and 73.
    int h, v;
    // Where the alignment point lies on the painted text: 0 left / bottom,
    // 0.5 middle, 1 right / top of the capitals; -1 not tested.
    double x, y;
};

class GiustificazioneDxf : public ::testing::TestWithParam<CasoGiustificazione>
{
};

TEST_P(GiustificazioneDxf, TextStandsAtItsAlignmentPoint)
{
    const auto c = GetParam();
    // Four capitals with the alignment point at (50, 50) and height 10.
    const QString f = Piano().E(Testo("HHHH", {50, 50}, c.h, c.v)).Scrivi("testo.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    const QRectF r = v.Inchiostro();
    ASSERT_FALSE(r.isEmpty());
    // Heights are capital heights: "H" is 10 units high.
    EXPECT_NEAR(r.height(), 10, 1.5);
    if (c.x >= 0) {
        // The point c.x of the way across the ink must be at x 50: for h 2 that is the right edge,
        // for h 1 the middle.
        EXPECT_NEAR(r.left() + c.x * r.width(), 50, 1.5) << r.left() << " " << r.right();
    }
    if (c.y >= 0) {
        // top() is the ink's smallest y, its bottom in drawing units, so c.y 0 puts the capitals'
        // base at y 50 and 1 their top.
        EXPECT_NEAR(r.top() + c.y * r.height(), 50, 1.5) << r.top() << " " << r.bottom();
    }
}

// h 4 with v 0 is centred both ways; v 1 cases check only x, since bottom alignment has its own
// test.
INSTANTIATE_TEST_SUITE_P(
    Tutte, GiustificazioneDxf,
    ::testing::Values(CasoGiustificazione{0, 0, 0, 0}, CasoGiustificazione{1, 0, 0.5, 0},
                      CasoGiustificazione{2, 0, 1, 0}, CasoGiustificazione{4, 0, 0.5, 0.5},
                      CasoGiustificazione{0, 2, 0, 0.5}, CasoGiustificazione{1, 2, 0.5, 0.5},
                      CasoGiustificazione{2, 2, 1, 0.5}, CasoGiustificazione{0, 3, 0, 1},
                      CasoGiustificazione{1, 3, 0.5, 1}, CasoGiustificazione{2, 3, 1, 1},
                      CasoGiustificazione{0, 1, 0, -1}, CasoGiustificazione{2, 1, 1, -1}));

TEST(PianoDxf, BottomJustificationLeavesRoomForDescenders)
{
    const QString f = Piano().E(Testo("HHHH", {50, 50}, 0, 1)).Scrivi("basso.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    // The ink starts above y 51, so the alignment point lies below the capitals' base line.
    EXPECT_GT(v.Inchiostro().top(), 51);
}

TEST(PianoDxf, AlignedAndFitTextsSpanTheirTwoPoints)
{
    // Both values of group 72 must stretch the text between (20, 50) and (95, 50), 75 units for
    // six letters.
    for (int h : {3, 5}) {
        SCOPED_TRACE(h);
        const QString f = Piano()
                              .E({"0", "TEXT", "8", "0", "10", "20", "20", "50", "40", "10", "1",
                                  "HHHHHH", "72", QByteArray::number(h), "11", "95", "21", "50"})
                              .Scrivi("allineato.dxf");
        Vista v(f, QRectF(0, 0, 100, 100));
        const QRectF r = v.Inchiostro();
        // Within the glyphs' side bearings.
        EXPECT_NEAR(r.left(), 20, 3);
        EXPECT_NEAR(r.right(), 95, 3);
    }
}

TEST(PianoDxf, RotatedTextRunsAlongItsAngle)
{
    // Height 8 at 90 degrees from (50, 10).
    const QString f = Piano()
                          .E({"0", "TEXT", "8", "0", "10", "50", "20", "10", "40", "8", "50", "90",
                              "1", "HHHHHH"})
                          .Scrivi("ruotato.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    const QRectF r = v.Inchiostro();
    // Six letters run about three times taller than wide once they are turned.
    EXPECT_GT(r.height(), 2 * r.width());
    EXPECT_NEAR(r.top(), 10, 1.5);   // the text starts at its point and goes up
    EXPECT_NEAR(r.right(), 50, 1.5); // capitals to the left of the base line
}

TEST(PianoDxf, SpecialCodesAndCodePages)
{
    // Before the 2007 format the file's code page holds; from it on, UTF-8.
    const QByteArray vecchio = Piano()
                                   .Variabile("$ACADVER", "1", "AC1015")
                                   .Variabile("$DWGCODEPAGE", "3", "ANSI_1252")
                                   .E(Testo("Citt\xe0 \x80 %%c50 %%d %%p1 \\U+00E8", {0, 0}, 0, 0))
                                   .Dxf();
    QFile f(File("cp.dxf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vecchio);
    f.close();
    EXPECT_TRUE(Contiene(Testi(f.fileName()), QString::fromUtf8("Città € \u230050 ° ±1 è")));
    // UTF-8 under an older version and its code page is still read as UTF-8.
    const QString misto = Piano()
                              .Variabile("$ACADVER", "1", "AC1015")
                              .Variabile("$DWGCODEPAGE", "3", "ANSI_1252")
                              .E(Testo("Citt\xc3\xa0", {0, 0}, 0, 0))
                              .Scrivi("misto.dxf");
    EXPECT_TRUE(Contiene(Testi(misto), QString::fromUtf8("Città")));
    // Another code page: Cyrillic.
    QFile c(File("cp1251.dxf"));
    ASSERT_TRUE(c.open(QIODevice::WriteOnly));
    // An AC1018 file with code page ANSI_1251 decodes its bytes in that page.
    c.write(Piano()
                .Variabile("$ACADVER", "1", "AC1018")
                .Variabile("$DWGCODEPAGE", "3", "ANSI_1251")
                .E(Testo("\xcf\xf0\xe8", {0, 0}, 0, 0))
                .Dxf());
    c.close();
    EXPECT_TRUE(Contiene(Testi(c.fileName()), QString::fromUtf8("При")));
    // An AC1032 file with no code page is read as UTF-8.
    const QString nuovo = Piano()
                              .Variabile("$ACADVER", "1", "AC1032")
                              .E(Testo("Citt\xc3\xa0", {0, 0}, 0, 0))
                              .Scrivi("utf8.dxf");
    EXPECT_TRUE(Contiene(Testi(nuovo), QString::fromUtf8("Città")));
}

TEST(PianoDxf, MTextFormattingIsInterpreted)
{
    // The text comes in two groups, 3 then 1, joined; it holds font switches, paragraph breaks, a
    // height change, a stacked fraction, a hard space and escaped braces.
    const QString f =
        Piano()
            .E({"0", "MTEXT", "8", "0", "10", "10", "20", "90", "40", "5", "41", "0", "71", "1",
                "3", "{\\fArial|b1|i0|c0|p34;Soggiorno}\\P{\\H2x;Cucina}\\Pmq \\S1/2;", "1",
                " \\~12\\{a\\}"})
            .Scrivi("mtext.dxf");
    const auto testi = Testi(f);
    EXPECT_TRUE(Contiene(testi, "Soggiorno"));
    EXPECT_TRUE(Contiene(testi, "Cucina"));
    // The stacked fraction \S1/2; gives its two parts as separate texts.
    EXPECT_TRUE(Contiene(testi, "1"));
    EXPECT_TRUE(Contiene(testi, "2"));
    // No formatting code may reach the texts.
    for (const QString& t : testi)
        EXPECT_FALSE(t.contains('\\') || t.contains(';')) << t.toStdString();
    const auto l = LeggiRiferimentoDxf(f);
    // Paragraphs on lines of their own, the doubled height taller.
    double ySoggiorno = 0, yCucina = 0, hSoggiorno = 0, hCucina = 0;
    bool grassetto = false;
    // Reads position a, height r and font of each text primitive; p.testo indexes the list's texts
    // and p.font its fonts.
    for (const auto& p : l->primitive) {
        if (p.tipo != Primitiva::Testo)
            continue;
        if (l->testi[size_t(p.testo)] == "Soggiorno") {
            ySoggiorno = p.a.y();
            hSoggiorno = p.r;
            // The b1 of the font switch must give weight 700.
            grassetto = p.font >= 0 && l->fonts[size_t(p.font)].peso == 700;
        } else if (l->testi[size_t(p.testo)] == "Cucina") {
            yCucina = p.a.y();
            hCucina = p.r;
        }
    }
    EXPECT_TRUE(grassetto);
    // Height 5: Cucina's paragraph lies more than one line height below Soggiorno's.
    EXPECT_LT(yCucina, ySoggiorno - 5);
    ASSERT_GT(hSoggiorno, 0);
    // \H2x doubles the height, so the ratio must be 2 within 0.15.
    EXPECT_NEAR(hCucina / hSoggiorno, 2, 0.15);
}

TEST(PianoDxf, ToleranceFramesAndAsianCharacters)
{
    const QString f = Piano()
                          .E({"0", "TOLERANCE", "8", "0", "1", "{\\Fgdt;j}%%v0.05%%vA", "10", "10",
                              "20", "10", "11", "1", "21", "0"})
                          .E({"0", "MTEXT", "8", "0", "10", "0", "20", "0", "40", "5", "1",
                              "Ta\\Xvola \\M+18140 x"})
                          .Scrivi("tolleranza.dxf");
    const auto testi = Testi(f);
    // The symbol in its own font, then the frame's fields, each in its box.
    EXPECT_TRUE(Contiene(testi, "j"));
    EXPECT_TRUE(Contiene(testi, "0.05"));
    EXPECT_TRUE(Contiene(testi, "A"));
    // The %%v separators must split the fields and never reach a text.
    for (const QString& t : testi)
        EXPECT_FALSE(t.contains('|')) << t.toStdString();
    // A code without a value leaves the text after it; a Shift-JIS pair is decoded.
    EXPECT_TRUE(Contiene(testi, QString::fromUtf8("Tavola \u3000 x")));
}

TEST(PianoDxf, MultileadersDrawTheirLeadersAndText)
{
    // The groups nest CONTEXT_DATA, LEADER and LEADER_LINE, each closed by a } group; the text is
    // Soggiorno at (52, 52) with height 5, the landing (50, 50), the leader line's vertex (10,
    // 10).
    const QString f = Piano()
                          .E({"0",   "MULTILEADER",
                              "8",   "0",
                              "62",  "1",
                              "300", "CONTEXT_DATA{",
                              "40",  "1",
                              "10",  "50",
                              "20",  "50",
                              "41",  "5",
                              "140", "3",
                              "290", "1",
                              "304", "Soggiorno",
                              "12",  "52",
                              "22",  "52",
                              "13",  "1",
                              "23",  "0",
                              "171", "4",
                              "302", "LEADER{",
                              "290", "1",
                              "10",  "50",
                              "20",  "50",
                              "11",  "1",
                              "21",  "0",
                              "40",  "2",
                              "304", "LEADER_LINE{",
                              "10",  "10",
                              "20",  "10",
                              "305", "}",
                              "303", "}",
                              "301", "}"})
                          .Scrivi("richiamo.dxf");
    EXPECT_TRUE(Contiene(Testi(f), "Soggiorno"));
    Vista v(f, QRectF(0, 0, 100, 100));
    EXPECT_TRUE(v.Scuro({30, 30}));  // the leader line from (10, 10) to its landing (50, 50)
    EXPECT_TRUE(v.Scuro({51, 50}));  // the dogleg
    EXPECT_TRUE(v.Scuro({11, 11}));  // the arrow
    EXPECT_FALSE(v.Scuro({30, 60})); // nothing else
    const QRectF e = Estensione(f);
    // The leader line's vertex at x 10 sets the left edge.
    EXPECT_NEAR(e.left(), 10, 0.1);
    // The text, middle left at (52, 52): its capitals reach 54.5, its font a little more.
    EXPECT_GT(e.bottom(), 54.4);
    EXPECT_LT(e.bottom(), 57);
}

TEST(PianoDxf, MTextAttachmentAndWidth)
{
    // Middle centre on (50, 50); a narrow column wraps the words.
    const QString f = Piano()
                          .E({"0", "MTEXT", "8", "0", "10", "50", "20", "50", "40", "6", "41", "30",
                              "71", "5", "1", "HHH HHH HHH"})
                          .Scrivi("colonna.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    const QRectF r = v.Inchiostro();
    EXPECT_NEAR(r.center().x(), 50, 2);
    EXPECT_NEAR(r.center().y(), 50, 3);
    // The ink may not pass the column's 30 units by more than one.
    EXPECT_LE(r.width(), 31);
    EXPECT_GT(r.height(), 20); // three lines
}

TEST(PianoDxf, AttributesOfABlockReference)
{
    // The INSERT's 66 1 is followed by its ATTRIB entities and a SEQEND; the second attribute has
    // 70 set to 1.
    const QString f =
        Piano()
            .Blocco("TAG", {0, 0}, Linea({0, 0}, {20, 0}))
            .E({"0", "INSERT", "8", "0", "66", "1", "2", "TAG", "10", "10", "20", "10"})
            .E({"0", "ATTRIB", "8", "0", "10", "10", "20", "12", "40", "3", "1", "Bagno", "2",
                "NOME", "70", "0"})
            .E({"0", "ATTRIB", "8", "0", "10", "10", "20", "16", "40", "3", "1", "segreto", "2",
                "CODICE", "70", "1"})
            .E({"0", "SEQEND", "8", "0"})
            .Scrivi("attributi.dxf");
    const auto testi = Testi(f);
    EXPECT_TRUE(Contiene(testi, "Bagno"));
    // The attribute with flag 1 must not reach the texts.
    EXPECT_FALSE(Contiene(testi, "segreto"));
}

// The image is looked for beside the plan when its path (written on another
// computer) does not exist here.
TEST(PianoDxf, ImagesAreReferencedRasters)
{
    // A 4 by 2 red image written into the same temporary folder as the plan, so only the name in
    // the IMAGEDEF's path can match it.
    QImage rosso(4, 2, QImage::Format_RGB32);
    rosso.fill(Qt::red);
    ASSERT_TRUE(rosso.save(File("foto.png")));
    // Insertion (20, 20), 10 units per pixel across and up, 4 by 2 pixels: the image covers x 20
    // to 60 and y 20 to 40, and handle 2A links it to its IMAGEDEF.
    const QString f = Piano()
                          .E(Linea({0, 0}, {1, 1}))
                          .E({"0", "IMAGE", "8", "0",  "10", "20", "20", "20", "11", "10",  "21",
                              "0", "12",    "0", "22", "10", "13", "4",  "23", "2",  "340", "2A"})
                          .Oggetti({"0", "IMAGEDEF", "5", "2A", "1", "C:\\disegni\\foto.png"})
                          .Scrivi("immagine.dxf");
    Vista v(f, QRectF(0, 0, 100, 100));
    // (40, 30) lies in the image, (70, 30) past its right edge at 60.
    EXPECT_EQ(v.Colore({40, 30}), QColor(Qt::red));
    EXPECT_EQ(v.Colore({70, 30}), QColor(Qt::white));
    const QRectF e = Estensione(f);
    EXPECT_NEAR(e.right(), 60, 0.6);
    EXPECT_NEAR(e.bottom(), 40, 0.6);
}

// ---- what cannot be shown -------------------------------------------------------------

TEST(PianoDxf, EachFailureHasItsCauseOnce)
{
    QFile dwg(File("pianta.dxf"));
    ASSERT_TRUE(dwg.open(QIODevice::WriteOnly));
    // The .dxf name with AC1018 and zeros after it must be told apart from a DXF text.
    dwg.write(QByteArray("AC1018") + QByteArray(200, '\0'));
    dwg.close();
    QFile binario(File("binario.dxf"));
    ASSERT_TRUE(binario.open(QIODevice::WriteOnly));
    // The binary DXF sentinel line with its 0x1a and 0 bytes, 22 bytes in all, then filler.
    binario.write(QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + QByteArray(100, '\x01'));
    binario.close();
    // A plan whose only line is on a flag 1 layer reads with nothing to show.
    const QString vuoto =
        Piano().Layer("GELO", 1, 1).E(Linea({0, 0}, {1, 1}, "GELO")).Scrivi("v.dxf");
    const struct {
        QString file;
        int numero;
    } casi[] = {{dwg.fileName(), codiciDxf::Dwg},
                {binario.fileName(), codiciDxf::Binario},
                {vuoto, codiciDxf::Vuoto}};
    // A fresh engine per file, so the first notice is never taken as one already told.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.file.toStdString());
        DrawingEngine dbc;
        EXPECT_LT(dbc.DbcApriFileSfondo(c.file), 0);
        const auto a = dbc.PrendiAvvisoSfondo();
        EXPECT_EQ(a.numero, c.numero);
        EXPECT_FALSE(a.descrizione.isEmpty());
        // The same file again: already told.
        EXPECT_LT(dbc.DbcApriFileSfondo(c.file), 0);
        EXPECT_EQ(dbc.PrendiAvvisoSfondo().numero, 0);
        // LeggiRiferimentoDxf reports the same cause number through NumeroErrore.
        EXPECT_EQ(testsupport::NumeroErrore([&] { LeggiRiferimentoDxf(c.file); }), c.numero);
    }
}

TEST(PianoDxf, ReadingCanBeCancelled)
{
    Piano grande;
    // 5000 lines, one primitive each.
    for (int i = 0; i < 5000; ++i)
        grande.E(Linea({double(i), 0}, {double(i), 10}));
    const QString f = grande.Scrivi("grande.dxf");
    AvanzamentoDxf a;
    // Cancellation is asked before reading starts, so LeggiPianoDxf must stop with Annullato.
    a.annulla = true;
    EXPECT_EQ(testsupport::NumeroErrore([&] { LeggiPianoDxf(f, &a); }), codiciDxf::Annullato);
    AvanzamentoDxf b;
    const PianoDxf p = LeggiPianoDxf(f, &b);
    // A full read brings progress to 1000 thousandths with all 5000 primitives and no truncation.
    EXPECT_EQ(b.millesimi, 1000);
    EXPECT_EQ(p.lista->primitive.size(), 5000u);
    EXPECT_FALSE(p.troncato);
}
