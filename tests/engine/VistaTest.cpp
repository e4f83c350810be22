#include "TestSupport.h"
#include "engine/DrawingEngine.h"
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

QString Nome(const QString& base)
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

bool Bianco(const QImage& img, QPoint p)
{
    return img.pixelColor(p) == QColor(Qt::white);
}

// Any non-white pixel within r of p.
bool Disegnato(const QImage& img, QPoint p, int r = 1)
{
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            const QPoint q = p + QPoint(dx, dy);
            if (img.rect().contains(q) && !Bianco(img, q)) return true;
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
        dbc.DbcLayerCorrente("LOCALE");
        dbc.DbcAggiungiLinea("", 0, 50, 100, 50); // horizontal through the middle
        dbc.DbcLayerCorrente("ZONA");
        dbc.DbcAggiungiLinea("", 50, 0, 50, 100); // vertical through the middle
        dbc.DbcSelezionaDatabase("");
        dbc.DbcImpostaVista(0, 0, 100, 100);
    }
    // The scene on a 200 x 200 image: drawing unit u at pixel 2u (y up).
    QImage Immagine()
    {
        dbc.NotaDimensione(QSize(200, 200));
        QImage img(200, 200, QImage::Format_RGB32);
        QPainter p(&img);
        dbc.DisegnaScena(p, img.size());
        return img;
    }
    void Ridisegna(bool mostraZone)
    {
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
    EXPECT_TRUE(Disegnato(img, QPoint(20, 100)));  // LOCALE at y = 50
    EXPECT_FALSE(Disegnato(img, QPoint(100, 20))); // ZONA hidden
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
    dbc.DbcCerca("E1");
    dbc.DbcScriviCampo("VY1", " 25");
    dbc.DbcScriviCampo("VY2", " 25");
    dbc.DbcSelezionaDatabase("");
    QImage img = Immagine();
    EXPECT_TRUE(Disegnato(img, QPoint(20, 150)));
    EXPECT_FALSE(Disegnato(img, QPoint(20, 100)));
    dbc.DbcZoom(1); // window 25..75: y = 25 lies below the view
    img = Immagine();
    EXPECT_FALSE(Disegnato(img, QPoint(20, 150), 3));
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
    dbc.DbcZoom(1);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 50);
    EXPECT_DOUBLE_EQ((x1 + x2) / 2, 50);
    dbc.DbcZoom(-1);
    dbc.DbcZoom(-1);
    dbc.DbcLeggiVista(x1, y1, x2, y2, a, b);
    EXPECT_DOUBLE_EQ(x2 - x1, 200);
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
    dbc.DbcCreaDatabase(Nome("DBCAppoggio"), 50);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcCreaLayer("LINEA", 7, 0);
    dbc.DbcLayerCorrente("LINEA");
    dbc.DbcAggiungiLinea("a", 10, 10, 90, 10);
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
    dbc.DbcCancellaRecord();
    EXPECT_FALSE(Disegnato(Immagine(), QPoint(100, 100)));
    dbc.DbcDisegnaXor("nothing", -256); // no record: nothing drawn, no failure
}

TEST_F(Vista, HighlightAndRestore)
{
    Ridisegna(true);
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcEvidenzia("1", 1);
    QImage img = Immagine();
    EXPECT_EQ(img.pixelColor(20, 100), QColor(255, 0, 255));
    dbc.DbcEvidenzia("1", 256);
    img = Immagine();
    EXPECT_EQ(img.pixelColor(20, 100).red(), 255);
    EXPECT_EQ(img.pixelColor(20, 100).blue(), 0);
}

TEST_F(Vista, PointSearchFollowsRecordOrderAndContinues)
{
    dbc.NotaDimensione(QSize(200, 200)); // 2 pixels per unit
    dbc.DbcSelezionaDatabase(Nome("DBCMain"));
    dbc.DbcLayerCorrente("0");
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
    EXPECT_EQ(trovati.size(), 2); // the point and the region's own polygon
}

TEST_F(Vista, PicksEndWithClickKeyOrClose)
{
    QWidget finestra;
    VistaDisegno* v = dbc.CreaVista(&finestra);
    v->resize(200, 200);
    finestra.resize(200, 200);
    finestra.show();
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
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 13);
    EXPECT_NEAR(x, 25, 0.6);
    EXPECT_NEAR(y, 25, 0.6);

    x = y = -1;
    clic(Qt::RightButton, QPointF(10, 10));
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 2);
    EXPECT_EQ(x, -1);

    tasto(Qt::Key_Escape);
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 27);

    double x2 = 0, y2 = 0;
    clic(Qt::LeftButton, QPointF(150, 50));
    dbc.DbcChiediSecondoPunto("", x2, y2, 10, 10, 2);
    EXPECT_EQ(dbc.DbcTastoUscita(), 13);
    EXPECT_NEAR(x2, 75, 0.6);
    EXPECT_NEAR(y2, 75, 0.6);

    QTimer::singleShot(0, [&] { finestra.close(); });
    dbc.DbcChiediPunto("", x, y);
    EXPECT_EQ(dbc.DbcTastoUscita(), 27);

    DrawingEngine nascosto; // no view: a pick cannot run
    nascosto.DbcChiediPunto("", x, y);
    EXPECT_EQ(nascosto.DbcTastoUscita(), 27);
}

TEST_F(Vista, MouseEventsArriveInDrawingUnits)
{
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
