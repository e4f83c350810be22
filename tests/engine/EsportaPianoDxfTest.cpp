// A plan put into a graphic database and exported again, as the DXF export
// with the plan does: the exported file read back.
#include "PianoDiProva.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/UscitaDisegno.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

// A namespace of its own: unity builds put test files together.
namespace esportapiano
{

using namespace engine;
using testsupport::File;
using testsupport::Piano;

constexpr double kPi = std::numbers::pi;

QByteArray N(double v)
{
    return QByteArray::number(v, 'g', 17);
}

// The plan imported into a fresh graphic database and exported as `uscita`.
QString Esportato(const Piano& piano, const QString& uscita)
{
    DrawingEngine dbc;
    UscitaDisegno out(dbc);
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(File("DXF"), 50);
    out.DbcImportaDisegno(piano.Scrivi("piano.dxf"));
    const QString file = File(uscita);
    out.DbcEsportaDXF(file);
    dbc.DbcSelezionaDatabase(QString());
    return file;
}

// The polylines of a DXF file, each closed when its flag says so.
class Polilinee : public DL_CreationAdapter
{
public:
    struct Polilinea {
        std::vector<QPointF> punti;
        bool chiusa = false;
    };
    std::vector<Polilinea> lette;

    void addPolyline(const DL_PolylineData& d) override
    {
        lette.push_back({{}, (d.flags & 1) != 0});
    }
    void addVertex(const DL_VertexData& d) override
    {
        if (!lette.empty())
            lette.back().punti.emplace_back(d.x, d.y);
    }
};

std::vector<Polilinee::Polilinea> LeggiPolilinee(const QString& file)
{
    Polilinee p;
    DL_Dxf dxf;
    EXPECT_TRUE(dxf.in(QFile::encodeName(file).toStdString(), &p));
    return p.lette;
}

double DistanzaDaSegmento(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double l2 = QPointF::dotProduct(d, d);
    const double t = l2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / l2, 0.0, 1.0) : 0;
    return QLineF(p, a + d * t).length();
}

// A curve given by its points at t in [0, 1], drawn `s` plan units large.
struct CasoCurva {
    const char* nome;
    std::function<Piano(double s)> piano;
    std::function<QPointF(double t, double s)> curva;
};

std::vector<CasoCurva> CasiCurva()
{
    // An ellipse 1.6 s wide, 0.8 s high, turned 30 degrees about (s, 2 s).
    const double ruota = kPi / 6;
    auto ellisse = [ruota](double t, double s) {
        const QPointF q(0.8 * s * std::cos(2 * kPi * t), 0.4 * s * std::sin(2 * kPi * t));
        return QPointF(s + q.x() * std::cos(ruota) - q.y() * std::sin(ruota),
                       2 * s + q.x() * std::sin(ruota) + q.y() * std::cos(ruota));
    };
    // A clamped cubic spline of four control points is one Bézier.
    const QPointF c[4] = {{0, 0}, {1, 2}, {2, -1}, {3, 0}};
    auto bezier = [c](double t, double s) {
        const double u = 1 - t;
        return (c[0] * (u * u * u) + c[1] * (3 * u * u * t) + c[2] * (3 * u * t * t) +
                c[3] * (t * t * t)) *
               s;
    };
    // A hatch bounded by a circle of radius 0.5 s, given as one arc edge.
    auto cerchio = [](double t, double s) {
        return QPointF(s + 0.5 * s * std::cos(2 * kPi * t), s + 0.5 * s * std::sin(2 * kPi * t));
    };
    return {
        {"ellipse",
         [ruota](double s) {
             return Piano().E({"0", "ELLIPSE", "8", "0", "10", N(s), "20", N(2 * s), "11",
                               N(0.8 * s * std::cos(ruota)), "21", N(0.8 * s * std::sin(ruota)),
                               "40", "0.5", "41", "0", "42", N(2 * kPi)});
         },
         ellisse},
        {"spline",
         [c](double s) {
             QList<QByteArray> g = {"0",  "SPLINE", "8",  "0", "70", "8", "71", "3", "72", "8",
                                    "73", "4",      "74", "0", "40", "0", "40", "0", "40", "0",
                                    "40", "0",      "40", "1", "40", "1", "40", "1", "40", "1"};
             for (const QPointF& p : c)
                 g << "10" << N(p.x() * s) << "20" << N(p.y() * s);
             return Piano().E(g);
         },
         bezier},
        {"hatch edge",
         [](double s) {
             return Piano().E({"0",  "HATCH", "8",  "0",   "2",  "SOLID", "70", "1",
                               "71", "0",     "91", "1",   "92", "1",     "93", "1",
                               "72", "2",     "10", N(s),  "20", N(s),    "40", N(0.5 * s),
                               "50", "0",     "51", "360", "73", "1",     "97", "0",
                               "75", "0",     "76", "1",   "98", "0"});
         },
         cerchio},
    };
}

class CurvaEsportata : public ::testing::TestWithParam<std::tuple<int, double>>
{
};

// Every vertex lies on the curve and the polyline never strays from it by
// more than a thousandth of the curve's size, whatever the plan's unit.
TEST_P(CurvaEsportata, FollowsTheCurveWithinAThousandthOfItsSize)
{
    const auto [indice, s] = GetParam();
    const CasoCurva caso = CasiCurva()[size_t(indice)];
    SCOPED_TRACE(caso.nome);
    SCOPED_TRACE(s);
    const auto polilinee = LeggiPolilinee(Esportato(caso.piano(s), "curva.dxf"));
    ASSERT_EQ(polilinee.size(), 1u);
    std::vector<QPointF> v = polilinee.front().punti;
    ASSERT_GE(v.size(), 2u);
    if (polilinee.front().chiusa)
        v.push_back(v.front());
    constexpr int kCampioni = 20000;
    std::vector<QPointF> curva;
    for (int i = 0; i <= kCampioni; ++i)
        curva.push_back(caso.curva(double(i) / kCampioni, s));
    const auto [xmin, xmax] = std::minmax_element(
        curva.begin(), curva.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
    const auto [ymin, ymax] = std::minmax_element(
        curva.begin(), curva.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const double limite = 1e-3 * std::max(xmax->x() - xmin->x(), ymax->y() - ymin->y());
    double vertice = 0;
    for (const QPointF& p : v) {
        double d = 1e300;
        for (size_t i = 1; i < curva.size(); ++i)
            d = std::min(d, DistanzaDaSegmento(p, curva[i - 1], curva[i]));
        vertice = std::max(vertice, d);
    }
    double scarto = 0;
    for (const QPointF& p : curva) {
        double d = 1e300;
        for (size_t i = 1; i < v.size(); ++i)
            d = std::min(d, DistanzaDaSegmento(p, v[i - 1], v[i]));
        scarto = std::max(scarto, d);
    }
    EXPECT_LE(vertice, limite);
    EXPECT_LE(scarto, limite);
}

INSTANTIATE_TEST_SUITE_P(Unita, CurvaEsportata,
                         ::testing::Combine(::testing::Range(0, int(CasiCurva().size())),
                                            ::testing::Values(1.0, 10.0, 1000.0)));

} // namespace esportapiano
