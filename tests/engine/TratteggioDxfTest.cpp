// Pattern hatches: lines clipped by an index of the boundary's edges, the
// cancel request looked at inside one hatch, dense patterns as a tint.
#include "engine/TratteggioDxf.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <gtest/gtest.h>
#include <numbers>

using namespace engine;

namespace
{

// A circle of radius 50 about (0, 0) as a polygon of n vertices.
QPainterPath Cerchio(int n)
{
    QPolygonF p;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        p << QPointF(50 * std::cos(a), 50 * std::sin(a));
    }
    QPainterPath c;
    c.addPolygon(p);
    c.closeSubpath();
    return c;
}

dxf::LineaMotivo Orizzontali(double passo)
{
    dxf::LineaMotivo l;
    l.offset = QPointF(0, passo);
    return l;
}

QString Scrivi(const char* nome, const QByteArray& gruppi)
{
    QFile f(testsupport::CartellaTemporanea() + "/" + nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(gruppi).replace(' ', '\n') + '\n');
    return f.fileName();
}

} // namespace

// Every line of a boundary of 100,000 edges ends on the boundary, one
// segment per line, whichever way the family's offset points.
TEST(TratteggioDxf, LinesEndOnABoundaryOfManyEdges)
{
    const QPainterPath cerchio = Cerchio(100'000);
    for (double passo : {1.0, -1.0}) {
        SCOPED_TRACE(passo);
        QPainterPath out;
        ASSERT_TRUE(dxf::LineeMotivo(cerchio, {Orizzontali(passo)}, out));
        int segmenti = 0;
        for (int i = 0; i + 1 < out.elementCount(); i += 2) {
            const QPointF a = out.elementAt(i), b = out.elementAt(i + 1);
            EXPECT_NEAR(a.y(), b.y(), 1e-9);
            EXPECT_NEAR(std::hypot(a.x(), a.y()), 50, 1e-3);
            EXPECT_NEAR(std::hypot(b.x(), b.y()), 50, 1e-3);
            EXPECT_NEAR(a.x(), -b.x(), 1e-3);
            ++segmenti;
        }
        EXPECT_EQ(segmenti, 99); // y = -49 .. 49
    }
}

TEST(TratteggioDxf, CancelIsSeenInsideOneHatch)
{
    std::atomic<bool> annulla{true};
    QPainterPath out;
    EXPECT_THROW(dxf::LineeMotivo(Cerchio(1000), {Orizzontali(1)}, out, &annulla),
                 dxf::Annullamento);
    // And at the end of a file too short for the look every few thousand groups.
    AvanzamentoDxf a;
    a.annulla = true;
    const QString f = Scrivi("corto.dxf", "0 SECTION 2 ENTITIES 0 LINE 8 0 10 0 20 0 11 1 21 1 "
                                          "0 ENDSEC 0 EOF");
    EXPECT_EQ(testsupport::NumeroErrore([&] { LeggiPianoDxf(f, &a); }), codiciDxf::Annullato);
}

// A pattern too dense to draw line by line is a light tint over what lies
// under it, never an opaque fill.
TEST(TratteggioDxf, DenseHatchIsATint)
{
    const QString f = Scrivi(
        "denso.dxf",
        "0 SECTION 2 ENTITIES 0 LINE 8 0 62 5 10 0 20 50 11 100 21 50 "
        "0 HATCH 8 0 62 1 2 AR-CONC 70 0 71 0 91 1 92 2 72 0 73 1 93 4 10 10 20 10 10 90 20 10 "
        "10 90 20 90 10 10 20 90 97 0 75 0 76 1 52 0 41 1 77 0 78 1 53 45 43 0 44 0 45 -0.0001 "
        "46 0.0001 79 0 98 0 0 ENDSEC 0 EOF");
    const auto l = LeggiRiferimentoDxf(f);
    const auto area = std::find_if(l->primitive.begin(), l->primitive.end(),
                                   [](const Primitiva& p) { return p.colore == 1; });
    ASSERT_NE(area, l->primitive.end());
    EXPECT_EQ(area->tipo, Primitiva::Percorso);
    EXPECT_EQ(area->stile, 2);
    DrawingEngine dbc;
    dbc.DbcAllegaRiferimento("", f, "BK_Vect");
    dbc.DbcImpostaVista(0, 0, 100, 100);
    dbc.NotaDimensione(QSize(200, 200));
    QImage img(200, 200, QImage::Format_RGB32);
    QPainter p(&img);
    dbc.DisegnaScena(p, img.size());
    p.end();
    const QTransform m = dbc.StatoDellaVista().Trasformazione(QSize(200, 200));
    const QColor dentro = img.pixelColor(m.map(QPointF(30, 30)).toPoint());
    EXPECT_EQ(dentro.red(), 255); // tinted, light
    EXPECT_GT(dentro.green(), 180);
    EXPECT_LT(dentro.green(), 255);
    // The blue line under the hatch still shows.
    const QColor linea = img.pixelColor(m.map(QPointF(30, 50)).toPoint());
    EXPECT_GT(linea.blue(), linea.red());
}
