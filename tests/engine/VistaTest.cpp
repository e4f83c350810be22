/*
 * Exercises DrawingEngine's display side through a fixture that builds DBCMain with a horizontal
 * line on layer LOCALE and a vertical one on ZONA, then paints the scene onto a 200 × 200 image
 * and probes its pixels. What is visible comes from the passes taken at each regeneration, while
 * painting reads the databases directly, so field writes and zooms show at the next paint without
 * regenerating. Other tests cover zoom codes and the view window, XOR rubber-band images,
 * highlights, point and region searches, interactive picks driven by queued mouse and key events,
 * and the display list kept in step with writes. Drawing coordinates map to pixels as 2u with y
 * flipped, and every probe relies on that.
 */
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/VistaDisegno.h"
#include "platform/Errore.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Every database in these tests lives in the temporary folder under its base name; SetUp and
// Ridisegna must build the same name to reach the same database.
QString Nome(const QString& base)
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

// The match is exact against pure white, so antialiased edges or tinted pixels count as drawn.
bool Bianco(const QImage& img, QPoint p)
{
    return img.pixelColor(p) == QColor(Qt::white);
}

// Any non-white pixel within r of p.
bool Disegnato(const QImage& img, QPoint p, int r = 1)
{
    // Scans the (2r+1)-pixel square, 3 × 3 for r = 1, so a line landing one pixel off its ideal
    // row still counts; positions outside the image are skipped rather than read.
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && !Bianco(img, q))
                return true;
        }
    return false;
}

class Vista : public testing::Test
{
protected:
    void SetUp() override
    {
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(Nome("DBCMain"), 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcCreaLayer("LOCALE", 1, 0);
        dbc.DbcCreaLayer("ZONA", 3, 0);
        // Each line is added while its layer is current, so it takes that layer's colour (1 for
        // LOCALE, 3 for ZONA) and Ridisegna can hide the two separately.
        dbc.DbcLayerCorrente("LOCALE");
        dbc.DbcAggiungiLinea("", 0, 50, 100, 50); // horizontal through the middle
        dbc.DbcLayerCorrente("ZONA");
        dbc.DbcAggiungiLinea("", 50, 0, 50, 100); // vertical through the middle
        // An empty name leaves no database current; tests that write fields select DBCMain again
        // first.
        dbc.DbcSelezionaDatabase("");
        // A 0..100 window on a 200-pixel image gives the 2 pixels per unit the probes assume:
        // drawing (10, 50) is pixel (20, 100).
        dbc.DbcImpostaVista(0, 0, 100, 100);
    }
    // The scene on a 200 x 200 image: drawing unit u at pixel 2u (y up).
    QImage Immagine()
    {
        // The size is noted before painting so the view transform matches the image it draws into.
        dbc.NotaDimensione(QSize(200, 200));
        QImage img(200, 200, QImage::Format_RGB32);
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size());
        return img;
    }
    void Ridisegna(bool mostraZone)
    {
        // Mode 2 with DbcPrepara starts a fresh full redraw; each DbcRigenera then records a pass
        // of the layers visible at that moment, so layer 0 and LOCALE end up drawn, and ZONA only
        // when mostraZone holds.
        dbc.DbcModoVista(2);
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(Nome("DBCMain"));
        dbc.DbcNascondiLayer("LOCALE");
        dbc.DbcNascondiLayer("ZONA");
        dbc.DbcMostraLayer("0");
        dbc.DbcRigenera();
        dbc.DbcMostraLayer("LOCALE");
        dbc.DbcRigenera();
        if (mostraZone) {
            dbc.DbcMostraLayer("ZONA");
            dbc.DbcRigenera();
        }
        dbc.DbcSelezionaDatabase("");
    }
    DrawingEngine dbc;
};

} // namespace

TEST_F(Vista, PassesDrawTheLayersThatWereVisibleAtEachRegeneration)
{
    Ridisegna(false);
    QImage img = Immagine();
    // Pixel (20, 100) is drawing (10, 50) on the LOCALE line; pixel (100, 20) is drawing (50, 90)
    // on the ZONA line.
    EXPECT_TRUE(Disegnato(img, QPoint(20, 100)));  // LOCALE at y = 50
    EXPECT_FALSE(Disegnato(img, QPoint(100, 20))); // ZONA hidden
    // The line takes LOCALE's colour 1, which paints as full red.
    EXPECT_EQ(img.pixelColor(20, 100).red(), 255); // colour 1 by layer
    Ridisegna(true);
    img = Immagine();
    EXPECT_TRUE(Disegnato(img, QPoint(100, 20)));
    // A new full redraw starts empty.
    dbc.DbcModoVista(2);
    img = Immagine();
    EXPECT_FALSE(Disegnato(img, QPoint(20, 100)));
}

TEST_F(Vista, PaintReadsTheDatabasesSoChangesAndZoomRepaint)
{
    Ridisegna(true);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    // "E1" finds the horizontal line; moving both ends to y = 25 puts it at pixel row 150 (200 −
    // 2·25) with no regeneration between write and paint.
    dbc.DbcCerca("E1");
    dbc.DbcScriviCampo("VY1", " 25");
    dbc.DbcScriviCampo("VY2", " 25");
    dbc.DbcSelezionaDatabase("");
    QImage img = Immagine();
    EXPECT_TRUE(Disegnato(img, QPoint(20, 150)));
    EXPECT_FALSE(Disegnato(img, QPoint(20, 100)));
    // Zoom 1 halves the window about its centre, 0..100 becoming 25..75, so row 150 now shows y =
    // 37.5 and the line falls at the bottom edge of the image, outside the rows probed with r = 3.
    dbc.DbcZoom(1); // window 25..75: y = 25 lies below the view
    img = Immagine();
    EXPECT_FALSE(Disegnato(img, QPoint(20, 150), 3));
    // Zoom −2 returns to the previous window, 0..100, bringing the line back to row 150.
    dbc.DbcZoom(-2);
    EXPECT_TRUE(Disegnato(Immagine(), QPoint(20, 150)));
}

TEST_F(Vista, ZoomCodesAndTheViewWindow)
{
    double x1, y1, x2, y2, a, b;
    dbc.NotaDimensione(QSize(200, 200));
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 100);
    // Zoom 1 halves the width to 50 about the same centre 50; each −1 then doubles it, 50 to 100
    // to 200.
    dbc.DbcZoom(1);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 50);
    EXPECT_DOUBLE_EQ((x1 + x2) / 2, 50);
    dbc.DbcZoom(-1);
    dbc.DbcZoom(-1);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 200);
    // From width 200, each −2 steps back through the earlier windows in turn: 100, then 50.
    dbc.DbcZoom(-2);
    dbc.DbcZoom(-2);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 50);

    // Extents of an empty display keep the view; with passes they fit the drawing.
    dbc.DbcZoom(0);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 50);
    Ridisegna(true);
    dbc.DbcZoom(0);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_LE(x1, 0);
    EXPECT_GE(x2, 100);
    EXPECT_LT(x2 - x1, 110);

    // Pan: the size stays, the window moves.
    dbc.DbcImpostaVista(x1 + 10, y1, x2 + 10, y2);
    double n1, m1, n2, m2;
    dbc.DbcLeggiVista(n1, m1, n2, m2, a, b);
    EXPECT_NEAR(n1, x1 + 10, 1e-9);
    EXPECT_NEAR(n2 - n1, x2 - x1, 1e-9);

    // Flat and empty windows give a usable view.
    dbc.DbcImpostaVista(10, 10, 10, 10);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_GT(x2 - x1, 0);
    EXPECT_NEAR((x1 + x2) / 2, 10, 1e-9);
    dbc.DbcImpostaVista(0, 5, 100, 5);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_GT(y2 - y1, 0);
    EXPECT_GT(x2 - x1, 0);
}

TEST_F(Vista, XorImagesToggleAndVanishWithTheirRecord)
{
    // The new database receives the layers and line "a", from (10, 10) to (90, 10), which crosses
    // pixel (100, 180).
    dbc.DbcCreaDatabase(Nome("DBCAppoggio"), 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("LINEA", 7, 0);
    dbc.DbcLayerCorrente("LINEA");
    dbc.DbcAggiungiLinea("a", 10, 10, 90, 10);
    // Each XOR call toggles the record's image: the first shows it, the second removes it, with no
    // regeneration in between.
    dbc.DbcDisegnaXor("a", -256);
    EXPECT_TRUE(Disegnato(Immagine(), QPoint(100, 180)));
    dbc.DbcDisegnaXor("a", -256);
    EXPECT_FALSE(Disegnato(Immagine(), QPoint(100, 180)));

    // The rubber-band step: erase, rewrite, draw.
    dbc.DbcDisegnaXor("a", -256);
    dbc.DbcCerca("Ea");
    dbc.DbcDisegnaXor("a", -256);
    dbc.DbcScriviCampo("VY2", " 90");
    dbc.DbcDisegnaXor("a", -256);
    QImage img = Immagine();
    EXPECT_FALSE(Disegnato(img, QPoint(100, 180)));
    EXPECT_TRUE(Disegnato(img, QPoint(100, 100)));

    // Deleted without erasing: gone at the next repaint.
    dbc.DbcCerca("Ea");
    // The record is deleted while its XOR image is on; the image goes with it at the next paint
    // without an erase.
    dbc.DbcCancellaRecord();
    EXPECT_FALSE(Disegnato(Immagine(), QPoint(100, 100)));
    // An ID with no record draws nothing and raises no error.
    dbc.DbcDisegnaXor("nothing", -256); // no record: nothing drawn, no failure
}

// The cursor cross removed without erasing its images (a page switch), then
// drawn again on the next move: the new record shows at the first draw and
// the usual erase, rewrite, draw keeps exactly one image.
TEST_F(Vista, XorImageOfARecordDeletedWithoutErasingDoesNotHideItsSuccessor)
{
    dbc.DbcCreaDatabase(Nome("DBCAppoggio"), 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("CROCE", 7, 0);
    dbc.DbcLayerCorrente("CROCE");
    dbc.DbcAggiungiLinea("z", 10, 10, 90, 10);
    dbc.DbcDisegnaXor("z", -256);
    ASSERT_TRUE(Disegnato(Immagine(), QPoint(100, 180)));

    dbc.DbcCerca("Ez");
    // After deleting the shown record and DbcAggiorna, no image remains; the search below confirms
    // the record is gone before a new "z" goes at y = 30, pixel row 140.
    dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
    EXPECT_FALSE(Disegnato(Immagine(), QPoint(100, 180)));

    dbc.DbcCerca("Ez");
    ASSERT_EQ(dbc.DbcTrovato(), 0);
    dbc.DbcAggiungiLinea("z", 10, 30, 90, 30);
    // One XOR call must show the new record: the deleted record's on state is not carried to its
    // successor under the same ID, which would make this call erase it.
    dbc.DbcDisegnaXor("z", -256);
    EXPECT_TRUE(Disegnato(Immagine(), QPoint(100, 140)));

    dbc.DbcCerca("Ez");
    dbc.DbcDisegnaXor("z", -256);
    // Moving to y = 70 puts the line at pixel row 60, and only that one image remains.
    dbc.DbcScriviCampo("VY1", " 70");
    dbc.DbcScriviCampo("VY2", " 70");
    dbc.DbcDisegnaXor("z", -256);
    const QImage img = Immagine();
    EXPECT_FALSE(Disegnato(img, QPoint(100, 140)));
    EXPECT_TRUE(Disegnato(img, QPoint(100, 60)));
}

TEST_F(Vista, HighlightAndRestore)
{
    Ridisegna(true);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    // Code 1 paints entity 1 as (255, 0, 255) instead of its layer's red; code 256 brings the
    // layer colour back.
    dbc.DbcEvidenzia("1", 1);
    QImage img = Immagine();
    EXPECT_EQ(img.pixelColor(20, 100), QColor(255, 0, 255));
    dbc.DbcEvidenzia("1", 256);
    img = Immagine();
    EXPECT_EQ(img.pixelColor(20, 100).red(), 255);
    EXPECT_EQ(img.pixelColor(20, 100).blue(), 0);
}

// Highlights are kept per entity: a second highlight of the same entity
// changes nothing, one call takes it off, the others stay whatever the
// order of the calls.
TEST_F(Vista, HighlightsOfSeveralEntities)
{
    Ridisegna(true);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    const QColor evidenza(255, 0, 255);
    const QPoint linea1(20, 100), linea2(100, 20);
    dbc.DbcEvidenzia("1", 1);
    dbc.DbcEvidenzia("2", 1);
    // " 1 " names the same entity as "1", so this third call duplicates the first and a single
    // removal below still clears it.
    dbc.DbcEvidenzia(" 1 ", 1);
    QImage img = Immagine();
    EXPECT_EQ(img.pixelColor(linea1), evidenza);
    EXPECT_EQ(img.pixelColor(linea2), evidenza);
    dbc.DbcEvidenzia("1", 0);
    img = Immagine();
    EXPECT_NE(img.pixelColor(linea1), evidenza);
    EXPECT_EQ(img.pixelColor(linea2), evidenza);
    // Code 256 clears a highlight just as 0 does; entity 1 is highlighted again after 2 is
    // cleared, so the order of calls makes no difference.
    dbc.DbcEvidenzia("2", 256);
    dbc.DbcEvidenzia("1", 1);
    img = Immagine();
    EXPECT_EQ(img.pixelColor(linea1), evidenza);
    EXPECT_NE(img.pixelColor(linea2), evidenza);
    dbc.DbcEvidenzia("1", 0);
    img = Immagine();
    EXPECT_NE(img.pixelColor(linea1), evidenza);
    EXPECT_NE(img.pixelColor(linea2), evidenza);
}

TEST_F(Vista, PointSearchFollowsRecordOrderAndContinues)
{
    // At 2 pixels per unit the aperture counts pixels: DbcApertura(1) is half a unit, 20 is ten
    // units.
    dbc.NotaDimensione(QSize(200, 200)); // 2 pixels per unit
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcLayerCorrente("0");
    // The point becomes record 3 after SetUp's two lines; the block's lines belong to block Q, and
    // its reference at (20, 80) is the next record.
    dbc.DbcAggiungiPunto("", 50.5, 50);
    dbc.DbcIniziaBlocco("Q");
    dbc.DbcAggiungiLinea("", -5, -5, 5, -5);
    dbc.DbcAggiungiLinea("", 5, 5, -5, 5);
    dbc.DbcChiudiBlocco();
    dbc.DbcInserisciBlocco("", "Q", 20, 80, 1, 1, 0, "");
    const QString blocco = dbc.DbcIDCorrente();

    dbc.DbcApertura(20);
    double x = 50, y = 50;
    QStringList trovati;
    // Each continuation passes DbcPosizione so the search resumes after the current record; the
    // block, about 35 units from (50, 50), stays outside the ten-unit aperture.
    for (dbc.DbcCercaInPunto(x, y, 0); dbc.DbcTrovato();
         dbc.DbcCercaInPunto(x, y, dbc.DbcPosizione()))
        trovati << dbc.DbcIDCorrente();
    EXPECT_EQ(trovati, QStringList({"1", "2", "3"}));

    dbc.DbcApertura(0);
    dbc.DbcCercaInPunto(x, y, 0); // both lines pass through the point exactly
    EXPECT_TRUE(dbc.DbcTrovato());
    x = 50.4;
    y = 50.4;
    dbc.DbcApertura(1); // half a unit
    // At (50.4, 50.4) with a 0.5-unit aperture, both lines are 0.4 away and the point at (50.5,
    // 50) about 0.41, so all three come in record order and a fourth call finds none.
    dbc.DbcCercaInPunto(x, y, 0);
    EXPECT_EQ(dbc.DbcIDCorrente(), "1");
    dbc.DbcCercaInPunto(x, y, dbc.DbcPosizione());
    EXPECT_EQ(dbc.DbcIDCorrente(), "2");
    dbc.DbcCercaInPunto(x, y, dbc.DbcPosizione());
    EXPECT_EQ(dbc.DbcIDCorrente(), "3"); // the point at 50.5
    dbc.DbcCercaInPunto(x, y, dbc.DbcPosizione());
    EXPECT_FALSE(dbc.DbcTrovato());

    // A block reference is found anywhere inside its outline.
    x = 21;
    y = 79;
    dbc.DbcApertura(6);
    dbc.DbcCercaInPunto(x, y, 0);
    ASSERT_TRUE(dbc.DbcTrovato());
    EXPECT_EQ(dbc.DbcIDCorrente(), blocco);
    EXPECT_EQ(dbc.DbcLeggiCampo("SECTION"), "E");
}

TEST_F(Vista, RegionSearchFindsEntitiesInsideAPolygon)
{
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcLayerCorrente("0");
    // The polygon's ID is taken before its vertices are added and later used as the region; the
    // vertices form the square 10..40.
    dbc.DbcIniziaPoligono("", 7, "");
    const QString regione = dbc.DbcIDCorrente();
    for (auto [px, py] : {std::pair{10.0, 10.0}, {10.0, 40.0}, {40.0, 40.0}, {40.0, 10.0}})
        dbc.DbcAggiungiVertice(px, py);
    dbc.DbcAggiungiPunto("", 20, 20);
    const QString dentro = dbc.DbcIDCorrente();
    dbc.DbcAggiungiPunto("", 60, 20);
    dbc.DbcImpostaRegione(regione);
    QStringList trovati;
    for (dbc.DbcCercaInRegione(1, 0); dbc.DbcTrovato();
         dbc.DbcCercaInRegione(1, dbc.DbcPosizione()))
        trovati << dbc.DbcIDCorrente();
    EXPECT_TRUE(trovati.contains(dentro));
    // The point at (60, 20) and SetUp's lines at x = 50 and y = 50 lie outside the square, so only
    // the inside point and the polygon itself are found.
    EXPECT_EQ(trovati.size(), 2); // the point and the region's own polygon
}

TEST_F(Vista, PicksEndWithClickKeyOrClose)
{
    QWidget finestra;
    VistaDisegno* v = dbc.CreaVista(&finestra);
    v->resize(200, 200);
    finestra.resize(200, 200);
    finestra.show();
    // Events go on zero-delay timers because DbcChiediPunto waits in its own event loop until the
    // pick ends; sent directly they would arrive before the pick starts.
    auto clic = [&](Qt::MouseButton b, QPointF pos) {
        QTimer::singleShot(0, [=] {
            QMouseEvent e(QEvent::MouseButtonPress, pos, v->mapToGlobal(pos), b, b, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        });
    };
    auto tasto = [&](int k) {
        QTimer::singleShot(0, [=] {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        });
    };
    double x = -1, y = -1;
    clic(Qt::LeftButton, QPointF(50, 150));
    // Pixel (50, 150) is drawing (25, 25), x = 50/2 and y = (200 − 150)/2; a left click ends the
    // pick with exit key 13.
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 13);
    EXPECT_NEAR(x, 25, 0.6);
    EXPECT_NEAR(y, 25, 0.6);

    x = y = -1;
    // A right click ends the pick with exit key 2 and leaves x and y untouched.
    clic(Qt::RightButton, QPointF(10, 10));
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 2);
    EXPECT_EQ(x, -1);

    tasto(Qt::Key_Escape);
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 27);

    double x2 = 0, y2 = 0;
    clic(Qt::LeftButton, QPointF(150, 50));
    // The second point is picked from base (10, 10); pixel (150, 50) is drawing (75, 75).
    dbc.DbcChiediSecondoPunto("", x2, y2, 10, 10, 2);
    EXPECT_EQ(dbc.DbcTastoUscita(), 13);
    EXPECT_NEAR(x2, 75, 0.6);
    EXPECT_NEAR(y2, 75, 0.6);

    // Closing the window during a pick ends it with 27, as Escape does.
    QTimer::singleShot(0, [&] { finestra.close(); });
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 27);

    DrawingEngine nascosto; // no view: a pick cannot run
    nascosto.DbcChiediPunto("", x, y);
    EXPECT_EQ(nascosto.DbcTastoUscita(), 27);
}

TEST_F(Vista, MouseEventsArriveInDrawingUnits)
{
    // The view has no parent here, so the test deletes it at the end.
    VistaDisegno* v = dbc.CreaVista();
    v->resize(200, 200);
    v->show();
    struct Evento {
        int pulsante;
        double x, y;
    };
    std::vector<Evento> giu, su, muove;
    QObject::connect(&dbc, &DrawingEngine::MouseDown, [&](int b, int, double x, double y) {
        giu.push_back({b, x, y});
    });
    QObject::connect(&dbc, &DrawingEngine::MouseUp, [&](int b, int, double x, double y) {
        su.push_back({b, x, y});
    });
    QObject::connect(&dbc, &DrawingEngine::MouseMove, [&](int b, int, double x, double y) {
        muove.push_back({b, x, y});
    });
    const QPointF pos(100, 40);
    // MouseDown reports the right button as 2 and MouseUp the left as 1; pixel (100, 40) is
    // drawing (50, 80), y = (200 − 40)/2.
    QMouseEvent p(QEvent::MouseButtonPress, pos, v->mapToGlobal(pos), Qt::RightButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(v, &p);
    QMouseEvent r(QEvent::MouseButtonRelease, pos, v->mapToGlobal(pos), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &r);
    QMouseEvent m(QEvent::MouseMove, pos, v->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(v, &m);
    ASSERT_EQ(giu.size(), 1u);
    EXPECT_EQ(giu[0].pulsante, 2);
    EXPECT_NEAR(giu[0].x, 50, 0.6);
    EXPECT_NEAR(giu[0].y, 80, 0.6);
    ASSERT_EQ(su.size(), 1u);
    EXPECT_EQ(su[0].pulsante, 1);
    EXPECT_EQ(muove.size(), 1u);
    delete v;
}

TEST_F(Vista, DisplayListFollowsWritesLikeAFreshReading)
{
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    auto db = dbc.Stato().db;
    // Dead primitives are skipped and the rest sorted, so a list updated in place compares equal
    // to a fresh reading that orders or drops entries differently.
    auto pezzi = [](const ListaVisualizzazione& l) {
        QStringList v;
        for (const auto& p : l.primitive)
            if (!p.morto)
                v << QStringLiteral("%1 %2 %3,%4 %5,%6 %7 %8")
                         .arg(p.record)
                         .arg(int(p.tipo))
                         .arg(p.a.x())
                         .arg(p.a.y())
                         .arg(p.b.x())
                         .arg(p.b.y())
                         .arg(p.colore)
                         .arg(p.vertici);
        v.sort();
        return v;
    };
    dbc.DbcLayerCorrente("ZONA");
    dbc.DbcIniziaPoligono("", 1, "");
    dbc.DbcAggiungiVertice(0, 0);
    dbc.DbcAggiungiVertice(0, 5);
    dbc.DbcAggiungiVertice(5, 5);
    const auto primaLista = dbc.Lista(db);
    const std::vector<std::function<void()>> passi = {
        [&] { dbc.DbcAggiungiLinea("", 1, 2, 3, 4); },
        [&] {
            dbc.DbcCerca("E1");
            dbc.DbcScriviCampo("VX1", " 7");
            dbc.DbcScriviCampo("ECOLOR", "5");
        },
        [&] {
            dbc.DbcCerca("E2");
            dbc.DbcCancellaRecord();
        },
        [&] {
            // "P3" addresses a vertex record; its new VY1 must reshape the polygon in the list.
            dbc.DbcCerca("P3");
            dbc.DbcScriviCampo("VY1", " 9"); // a vertex moves its polygon
        },
        [&] { dbc.DbcCreaLayer("NUOVO", 4, 0); },
    };
    auto precedente = primaLista;
    for (size_t i = 0; i < passi.size(); ++i) {
        passi[i]();
        const auto aggiornata = dbc.Lista(db);
        EXPECT_EQ(pezzi(*aggiornata), pezzi(*ListaVisualizzazione::DaDatabase(*db))) << i;
        // Entity and vertex writes update the list in place; a new layer reads it again.
        EXPECT_EQ(aggiornata == precedente, i + 1 < passi.size()) << i;
        precedente = aggiornata;
    }
}

TEST_F(Vista, ZoomWindowIsPickedOnTheViewAndThePaletteCanChange)
{
    VistaDisegno* v = dbc.CreaVista();
    v->resize(200, 200);
    v->show();
    auto clic = [&](int ritardo, QPointF pos) {
        QTimer::singleShot(ritardo, [=] {
            QMouseEvent e(QEvent::MouseButtonPress, pos, v->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        });
    };
    // Pixel (20, 180) is drawing (10, 10) and (60, 140) is (30, 30), so Zoom 2 sets the window
    // from 10 to 30.
    clic(0, QPointF(20, 180)); // (10, 10)
    // (30, 30), once the second pick (the rubber rectangle) has started: a
    // click that came while the first pick was ending would be lost.
    QTimer secondo;
    // The timer polls every 2 ms until the view is in pick mode 1, the rubber rectangle, and only
    // then queues the second click.
    QObject::connect(&secondo, &QTimer::timeout, [&] {
        if (v->InScelta() && v->ModoScelta() == 1) {
            secondo.stop();
            clic(0, QPointF(60, 140));
        }
    });
    secondo.start(2);
    dbc.DbcZoom(2);
    double x1, y1, x2, y2, a, b;
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_NEAR(x1, 10, 0.6);
    EXPECT_NEAR(x2, 30, 0.6);
    EXPECT_EQ(a, 200);
    // Esc during the window pick leaves the view.
    QTimer::singleShot(0, [=] {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    });
    dbc.DbcZoom(2);
    double n1, m1, n2, m2;
    dbc.DbcLeggiVista(n1, m1, n2, m2, a, b);
    EXPECT_EQ(n1, x1);
    EXPECT_EQ(n2, x2);

    int r, g, bl;
    dbc.DbcLeggiPalette(1, r, g, bl);
    EXPECT_EQ(QColor(r, g, bl), QColor(255, 0, 0));
    dbc.DbcScriviPalette(1, 0, 0, 0);
    dbc.DbcLeggiPalette(1, r, g, bl);
    EXPECT_EQ(QColor(r, g, bl), QColor(0, 0, 0));
    // Writing entry 0 has no effect, while entry 1 reads red by default and black after its write.
    dbc.DbcScriviPalette(0, 9, 9, 9); // entry 0 is not a colour of its own
    dbc.DbcLeggiPalette(0, r, g, bl);
    EXPECT_NE(QColor(r, g, bl), QColor(9, 9, 9));
}

TEST_F(Vista, TextsFollowJustificationRotationAndStyle)
{
    // Counts non-white pixels in the rectangle, its right and bottom edges included.
    auto inchiostro = [](const QImage& img, const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += img.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        return n;
    };
    dbc.DbcCreaDatabase(Nome("DBCTesti"), 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaStileTesto("STILE1", "DejaVu Sans", 700, 0, 1.0);
    dbc.DbcStileCorrente("STILE1");
    // The text sits at (50, 50), pixel (100, 100), and is 10 units or 20 pixels high; with "L"
    // justification the ink lies right of the point and above it.
    dbc.DbcAggiungiTesto("", 50, 50, "L", 10, 0, 0, "WWWW");
    const QString id = dbc.DbcIDCorrente();
    dbc.DbcModoVista(2);
    dbc.DbcRigenera();
    QImage img = Immagine(); // (50, 50) is pixel (100, 100); the text is 20 pixels high
    EXPECT_GT(inchiostro(img, QRect(102, 82, 60, 17)), 50); // right of the point, above it
    EXPECT_EQ(inchiostro(img, QRect(0, 60, 95, 60)), 0);    // nothing to the left

    dbc.DbcCerca("E" + id);
    // A VX2 of 90 turns the text to run upward, into columns 82..98 and rows 20..94, with nothing
    // to the right.
    dbc.DbcScriviCampo("VX2", "90"); // rotated: the text goes up
    img = Immagine();
    EXPECT_GT(inchiostro(img, QRect(82, 20, 17, 75)), 50);
    EXPECT_EQ(inchiostro(img, QRect(105, 60, 95, 60)), 0);

    dbc.DbcScriviCampo("VX2", "0");
    // Replacing character 10 of DESCR with "C" centres the text, so ink falls on both sides of
    // column 100.
    dbc.DbcScriviCampo("DESCR", dbc.DbcLeggiCampo("DESCR").replace(10, 1, "C"));
    img = Immagine(); // centred on the point
    EXPECT_GT(inchiostro(img, QRect(70, 88, 28, 22)), 20);
    EXPECT_GT(inchiostro(img, QRect(102, 88, 28, 22)), 20);

    // A RAD of 1 makes the text 2 pixels high, drawn as a line in rows 97..102, with nothing above
    // row 90.
    dbc.DbcScriviCampo("RAD", "1"); // 2 pixels: shown as a line
    img = Immagine();
    EXPECT_GT(inchiostro(img, QRect(90, 97, 20, 6)), 3);
    EXPECT_EQ(inchiostro(img, QRect(0, 0, 200, 90)), 0);
}
