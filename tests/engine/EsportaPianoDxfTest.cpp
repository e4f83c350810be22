// A plan put into a graphic database and exported again, as the DXF export
// with the plan does: the exported file read back.
#include "PaginaPdf.h"
#include "PianoDiProva.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"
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

// ---- dimensions without their block, tolerance frames -----------------------------------

// A plan in metres: a rotated, an aligned and an angular dimension whose
// blocks are missing, a dimension drawn by its block, a tolerance frame turned
// upright.
Piano PianoQuote()
{
    QList<QByteArray> blocco = {"0",  "LINE", "8",  "0", "10", "0",
                                "20", "-5",   "11", "4", "21", "-5"};
    return Piano()
        .Variabile("$DIMTXT", "40", "0.25")
        .Variabile("$DIMASZ", "40", "0.18")
        .Layer("QUOTE", 3)
        .Blocco("*D5", {0, 0}, blocco)
        .E({"0",  "DIMENSION", "8",  "QUOTE", "2",  "*D1", "10", "-1", "20", "0",
            "11", "-1.3",      "21", "1.5",   "70", "0",   "1",  "",   "13", "0",
            "23", "0",         "14", "4",     "24", "3",   "50", "90"})
        .E({"0",  "DIMENSION", "8",  "QUOTE", "2",  "*D2", "10", "12.2", "20", "4.6", "11", "10.54",
            "21", "2.72",      "70", "1",     "13", "10",  "23", "0",    "14", "13",  "24", "4"})
        .E({"0",  "DIMENSION", "8",  "QUOTE", "2",  "*D3",   "10", "30", "20", "10", "11", "22",
            "21", "3",         "70", "2",     "1",  "45%%d", "13", "20", "23", "0",  "14", "25",
            "24", "0",         "15", "20",    "25", "0",     "16", "24", "26", "4"})
        .E({"0",  "DIMENSION", "8",  "QUOTE", "2",  "*D5", "10", "4",  "20", "-5", "11", "2",
            "21", "-4.8",      "70", "32",    "13", "0",   "23", "-6", "14", "4",  "24", "-6"})
        .E({"0", "TOLERANCE", "8", "QUOTE", "1", "{\\Fgdt;j}%%v0.05%%vA", "10", "0", "20", "10",
            "11", "0", "21", "1"});
}

struct Disegnato {
    std::vector<QLineF> linee;
    struct Scritta {
        QString testo;
        QPointF a;
        double dimensione, rotazione;
    };
    std::vector<Scritta> testi;
};

// The lines (outlines flattened) and texts a plan shows.
Disegnato Mostrato(const QString& file)
{
    const auto lista = LeggiPianoDxf(file).lista;
    Disegnato d;
    for (const Primitiva& p : lista->primitive) {
        if (p.morto)
            continue;
        if (p.tipo == Primitiva::Linea) {
            d.linee.emplace_back(p.a, p.b);
        } else if (p.tipo == Primitiva::Percorso) {
            for (const QPolygonF& q : lista->percorsi[size_t(p.percorso)].toSubpathPolygons())
                for (qsizetype i = 1; i < q.size(); ++i)
                    if (q[i] != q[i - 1])
                        d.linee.emplace_back(q[i - 1], q[i]);
        } else if (p.tipo == Primitiva::Testo) {
            d.testi.push_back({lista->testi[size_t(p.testo)], p.a, p.r, p.rotazione});
        }
    }
    return d;
}

// Whether the line is among the lines, both ends within `tolleranza`.
bool Tra(const QLineF& l, const std::vector<QLineF>& linee, double tolleranza)
{
    return std::any_of(linee.begin(), linee.end(), [&](const QLineF& m) {
        auto vicini = [&](QPointF a, QPointF b) { return QLineF(a, b).length() <= tolleranza; };
        return (vicini(l.p1(), m.p1()) && vicini(l.p2(), m.p2())) ||
               (vicini(l.p1(), m.p2()) && vicini(l.p2(), m.p1()));
    });
}

// At 1:50 a tenth of a millimetre on paper is 5 mm of the plan.
constexpr double kDecimoDiMillimetro = 0.005;

TEST(QuoteEsportate, DimensionsWithoutBlocksAndToleranceFramesAreExportedAsShown)
{
    const Piano piano = PianoQuote();
    const Disegnato schermo = Mostrato(piano.Scrivi("quote.dxf"));
    const Disegnato esportato = Mostrato(Esportato(piano, "quote_esportate.dxf"));
    // What the screen shows: the lines of two dimensions and their ticks,
    // the block's line, the frame's three boxes; four texts and the frame's three.
    ASSERT_EQ(schermo.linee.size(), 2u * 5 + 1 + 3 * 4);
    ASSERT_EQ(schermo.testi.size(), 6u);
    for (const QLineF& l : schermo.linee)
        EXPECT_TRUE(Tra(l, esportato.linee, kDecimoDiMillimetro))
            << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
    // Nothing more: a dimension drawn by its block is not drawn twice.
    EXPECT_EQ(esportato.linee.size(), schermo.linee.size());
    for (const QLineF& l : esportato.linee)
        EXPECT_TRUE(Tra(l, schermo.linee, kDecimoDiMillimetro))
            << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
    ASSERT_EQ(esportato.testi.size(), schermo.testi.size());
    for (const auto& t : schermo.testi) {
        SCOPED_TRACE(t.testo.toStdString());
        const auto it = std::find_if(esportato.testi.begin(), esportato.testi.end(),
                                     [&](const auto& e) { return e.testo == t.testo; });
        ASSERT_NE(it, esportato.testi.end());
        EXPECT_LE(QLineF(it->a, t.a).length(), kDecimoDiMillimetro);
        EXPECT_NEAR(it->dimensione, t.dimensione, kDecimoDiMillimetro);
        EXPECT_NEAR(it->rotazione, t.rotazione, 0.01);
    }
}

// A frame in a block stays in its block, placed with each reference.
TEST(QuoteEsportate, AToleranceFrameInABlockIsPlacedWithItsReference)
{
    const Piano piano =
        Piano()
            .Blocco("CORNICE", {0, 0},
                    {"0", "TOLERANCE", "8", "0", "1", "0.1%%vB", "10", "1", "20", "2", "11", "1",
                     "21", "0"})
            .E({"0", "INSERT", "8", "0", "2", "CORNICE", "10", "100", "20", "50"})
            .E({"0", "INSERT", "8", "0", "2", "CORNICE", "10", "-20", "20", "0", "50", "90"});
    const Disegnato schermo = Mostrato(piano.Scrivi("cornice.dxf"));
    const Disegnato esportato = Mostrato(Esportato(piano, "cornice_esportata.dxf"));
    ASSERT_EQ(schermo.linee.size(), 2u * 2 * 4);
    ASSERT_EQ(esportato.linee.size(), schermo.linee.size());
    for (const QLineF& l : schermo.linee)
        EXPECT_TRUE(Tra(l, esportato.linee, 1e-6))
            << l.x1() << "," << l.y1() << " " << l.x2() << "," << l.y2();
    EXPECT_EQ(esportato.testi.size(), schermo.testi.size());
}

TEST(QuoteEsportate, EzdxfReadsEachAsABlockOfLinesAndTexts)
{
    const QString python = testsupport::PythonConEzdxf();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QString file = Esportato(PianoQuote(), "quote_ezdxf.dxf");
    const QString script = QStringLiteral(R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
righe = []
for i in doc.modelspace().query('INSERT'):
    b = doc.blocks.get(i.dxf.name)
    testi = ' '.join(sorted(t.dxf.text for t in b.query('TEXT')))
    righe.append('%s %d %d %s' % (i.dxf.layer, len(b.query('LINE')), len(b.query('TEXT')), testi))
print('\n'.join(sorted(righe)))
)");
    const QStringList righe = testsupport::Ezdxf(python, script, file).split('\n');
    EXPECT_EQ(righe, QStringList({"QUOTE 0 1 45" + QString(QChar(0xB0)), "QUOTE 1 0 ",
                                  "QUOTE 12 3 0.05 A j", "QUOTE 5 1 3", "QUOTE 5 1 5"}))
        << righe.join('\n').toStdString();
}

} // namespace esportapiano
