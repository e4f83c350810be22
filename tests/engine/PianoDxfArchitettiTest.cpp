// Plans as architects' CAD programs save them: the small files under
// tests/fixtures/dxf are written by genera.py there with ezdxf; the damaged
// ones are written here.
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "engine/RiferimentoDxf.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

QString Fixture(const char* nome)
{
    return testsupport::CartellaFixture() + "/dxf/" + QLatin1String(nome);
}

QString Scrivi(const char* nome, const QByteArray& gruppi)
{
    QFile f(testsupport::CartellaTemporanea() + "/" + nome);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // Groups one a line; '~' stands for a space inside a value.
    QByteArray testo = gruppi;
    testo.replace(' ', '\n').replace('~', ' ');
    f.write(testo + '\n');
    return f.fileName();
}

// A shape that must be drawn: its kind, where (the box; for texts its
// centre), its colour and text when given.
struct FormaAttesa {
    Primitiva::Tipo tipo;
    QRectF box;
    double tolleranza = 0.5;
    int colore = -1;
    QString testo = {};
};

struct CasoPiano {
    const char* nome;
    std::function<QString()> file;
    QRectF estensione;
    std::vector<FormaAttesa> forme;
    int avviso = 0;         // the notice number, 0 none
    unsigned motivi = 0;    // what it says was left out
    double margine = 0.005; // of the extents, a share of their size
};

bool Corrisponde(const ListaVisualizzazione& l, const Primitiva& p, const FormaAttesa& f)
{
    const QRectF box = l.Box(p);
    if (p.morto || p.tipo != f.tipo || (f.colore >= 0 && p.colore != f.colore))
        return false;
    const double t = f.tolleranza;
    // An edge given as NaN is not checked.
    auto vicino = [t](double a, double b) { return std::isnan(b) || std::abs(a - b) <= t; };
    if (f.tipo == Primitiva::Testo) {
        return p.testo >= 0 && l.testi[size_t(p.testo)] == f.testo &&
               vicino(box.center().x(), f.box.center().x()) &&
               vicino(box.center().y(), f.box.center().y()) && box.height() <= f.box.height();
    }
    return vicino(box.left(), f.box.left()) && vicino(box.right(), f.box.right()) &&
           vicino(box.top(), f.box.top()) && vicino(box.bottom(), f.box.bottom());
}

QRectF R(double x1, double y1, double x2, double y2)
{
    return QRectF(QPointF(x1, y1), QPointF(x2, y2));
}

// A text whose box centre is at (x, y), its box not taller than `h`.
QRectF T(double x, double y, double h)
{
    return QRectF(x - 1000, y - h / 2, 2000, h);
}

std::vector<CasoPiano> Casi()
{
    std::vector<CasoPiano> c;
    // The embedded object repeats the point as (1, 0), the direction as the
    // point, the height as the column width: none of them is the text's.
    c.push_back({"MTEXT with an embedded object",
                 [] { return Fixture("mtext_101.dxf"); },
                 R(0, 0, 100, 50),
                 {{Primitiva::Testo, T(58, 21.5, 5), 4, -1, "Soggiorno"}}});
    // The geometry blocks come after the block holding the dimensions: the
    // measure with its scale factor (400 x 10), the angular one, the arc.
    // The extents reach the angular measure's text, as its font measures it.
    c.push_back({"dimensions inside a block",
                 [] { return Fixture("quote_in_blocchi.dxf"); },
                 R(994.47, -94.85, 1492, 450),
                 {{Primitiva::Testo, T(1200, -39.9, 40), 6, -1, "4000"},
                  {Primitiva::Testo, T(1457.1, -57.1, 80), 10, -1, QString::fromUtf8("270°")},
                  {Primitiva::Percorso, R(1330.0, -70.71, 1470.71, 70.0), 1.5}},
                 0,
                 0,
                 0.01});
    // Counts of 10^8 in a file of a few hundred bytes: the points there are drawn.
    c.push_back({"absurd counts",
                 [] {
                     return Scrivi("conteggi.dxf",
                                   "0 SECTION 2 ENTITIES "
                                   "0 LWPOLYLINE 8 0 90 100000000 70 0 10 0 20 0 10 10 20 0 10 "
                                   "10 20 10 "
                                   "0 LEADER 8 0 71 0 76 100000000 10 0 20 10 10 5 20 10 "
                                   "0 SPLINE 8 0 70 8 71 1 72 100000000 73 100000000 74 0 40 0 "
                                   "40 0 40 1 40 1 10 2 20 5 10 5 20 5 "
                                   "0 ENDSEC 0 EOF");
                 },
                 R(0, 0, 10, 10),
                 {{Primitiva::Linea, R(0, 0, 10, 0)},
                  {Primitiva::Linea, R(10, 0, 10, 10)},
                  {Primitiva::Percorso, R(0, 10, 5, 10)},
                  {Primitiva::Percorso, R(2, 5, 5, 5)}},
                 codiciDxf::Omissioni,
                 OmissioniDxf::Conteggi});
    // Explicit white shows as colour 7; a layer's true colour is its colour.
    c.push_back({"true colours",
                 [] { return Fixture("colori.dxf"); },
                 R(0, 0, 100, 20),
                 {{Primitiva::Linea, R(0, 0, 100, 0), 0.01, 7},
                  {Primitiva::Linea, R(0, 10, 100, 10), 0.01, 1},
                  {Primitiva::Linea, R(0, 20, 100, 20), 0.01, 5}}});
    // Ellipse edges end at the points seen at their angles: 120 degrees is
    // x = 44.29 on an ellipse of 40 x 10, its parameter would reach x = 30.
    c.push_back({"ellipse edges of hatches",
                 [] { return Fixture("ellisse_tratteggio.dxf"); },
                 R(44.29, 40, 90, 60),
                 {{Primitiva::Percorso, R(44.29, 50, 90, 60), 0.05, 1},
                  {Primitiva::Percorso, R(44.29, 40, 90, 50), 0.05, 3}}});
    // Left out, and told: nesting of 13 levels, an external reference, the
    // columns of an array past 1000, an image whose file is not there.
    c.push_back({"what is left out",
                 [] { return Fixture("omissioni.dxf"); },
                 R(0, 0, 999.5, 100),
                 {{Primitiva::Linea, R(0, 0, 100, 100)}, {Primitiva::Linea, R(999, 0, 999.5, 0)}},
                 codiciDxf::Omissioni,
                 OmissioniDxf::Annidati | OmissioniDxf::Esterni | OmissioniDxf::Matrici |
                     OmissioniDxf::Immagini});
    // Spaces before or after a centred label neither shift it nor count in its width.
    c.push_back({"MTEXT spaces",
                 [] {
                     return Scrivi("spazi.dxf", "0 SECTION 2 ENTITIES 0 LINE 8 0 10 0 20 0 11 100 "
                                                "21 100 0 MTEXT 8 0 10 50 20 60 40 5 41 0 71 5 1 "
                                                "Bagno~~~~~~ 0 MTEXT 8 0 10 50 20 40 40 5 41 40 "
                                                "71 5 1 ~~~~~~Cucina 0 ENDSEC 0 EOF");
                 },
                 R(0, 0, 100, 100),
                 {{Primitiva::Testo, T(50, 60, 10), 0.6, -1, "Bagno"},
                  {Primitiva::Testo, T(50, 40, 10), 0.6, -1, "Cucina"}}});
    // $PDMODE 35: a cross in a circle, $PDSIZE across.
    c.push_back({"point styles",
                 [] {
                     return Scrivi("punti.dxf",
                                   "0 SECTION 2 HEADER 9 $PDMODE 70 35 9 $PDSIZE 40 10 "
                                   "0 ENDSEC 0 SECTION 2 ENTITIES 0 POINT 8 0 10 20 20 "
                                   "20 0 ENDSEC 0 EOF");
                 },
                 R(15, 15, 25, 25),
                 {{Primitiva::Cerchio, R(15, 15, 25, 25)},
                  {Primitiva::Linea, R(16.46, 16.46, 23.54, 23.54)}}});
    // Each field of a feature control frame in a box of twice the text height.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    c.push_back({"tolerance frames",
                 [] {
                     return Scrivi("tolleranza.dxf",
                                   "0 SECTION 2 HEADER 9 $DIMTXT 40 2.5 0 ENDSEC 0 SECTION 2 "
                                   "ENTITIES 0 TOLERANCE 8 0 1 {\\Fgdt;j}%%v0.05%%vA 10 10 20 "
                                   "10 11 1 21 0 0 ENDSEC 0 EOF");
                 },
                 R(10, 7.5, nan, 12.5),
                 {{Primitiva::Percorso, R(10, 7.5, nan, 12.5), 0.01},
                  {Primitiva::Testo, T(nan, 10, 5), 1, -1, "0.05"}}});
    // A schedule alone: drawn through its block, at its point.
    c.push_back(
        {"a table",
         [] {
             return Scrivi("tabella.dxf",
                           "0 SECTION 2 BLOCKS 0 BLOCK 8 0 2 *T1 70 1 10 0 20 0 0 LINE 8 0 "
                           "10 0 20 0 11 50 21 0 0 LINE 8 0 10 0 20 -10 11 50 21 -10 0 "
                           "ENDBLK 8 0 0 ENDSEC 0 SECTION 2 ENTITIES 0 ACAD_TABLE 8 0 100 "
                           "AcDbBlockReference 2 *T1 10 100 20 200 100 AcDbTable 11 1 21 0 "
                           "91 1 92 1 1 Bagno 10 7 20 7 0 ENDSEC 0 EOF");
         },
         R(100, 190, 150, 200),
         {{Primitiva::Linea, R(100, 200, 150, 200)}, {Primitiva::Linea, R(100, 190, 150, 190)}}});
    return c;
}

class PianoArchitetto : public ::testing::TestWithParam<int>
{
};

} // namespace

TEST_P(PianoArchitetto, ShapesExtentsAndNotice)
{
    const CasoPiano caso = Casi()[size_t(GetParam())];
    SCOPED_TRACE(caso.nome);
    const QString file = caso.file();
    DrawingEngine dbc;
    const int h = dbc.DbcApriFileSfondo(file);
    const auto avviso = dbc.PrendiAvvisoSfondo();
    ASSERT_GT(h, 0) << avviso.descrizione.toStdString();
    EXPECT_EQ(avviso.numero, caso.avviso);
    EXPECT_EQ(avviso.omissioni.motivi, caso.motivi);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    dbc.DbcEstremoMin(h, x1, y1);
    dbc.DbcEstremoMax(h, x2, y2);
    const QRectF& e = caso.estensione;
    const double t = caso.margine * std::max(std::isnan(e.width()) ? 0 : e.width(), e.height());
    EXPECT_NEAR(x1, e.left(), t);
    EXPECT_NEAR(y1, e.top(), t);
    if (!std::isnan(e.right())) {
        EXPECT_NEAR(x2, e.right(), t);
    }
    EXPECT_NEAR(y2, e.bottom(), t);
    const auto l = LeggiRiferimentoDxf(file);
    for (const FormaAttesa& f : caso.forme) {
        const bool trovata = std::any_of(l->primitive.begin(), l->primitive.end(),
                                         [&](const Primitiva& p) { return Corrisponde(*l, p, f); });
        EXPECT_TRUE(trovata) << "kind " << int(f.tipo) << " " << f.testo.toStdString() << " at "
                             << f.box.center().x() << ", " << f.box.center().y();
    }
}

INSTANTIATE_TEST_SUITE_P(Casi, PianoArchitetto, ::testing::Range(0, int(Casi().size())));

// A plan whose only drawing lies 13 blocks deep says why it shows nothing.
TEST(PianoArchitetto, NothingShownSaysWhatWasLeftOut)
{
    DrawingEngine dbc;
    EXPECT_LT(dbc.DbcApriFileSfondo(Fixture("annidati.dxf")), 0);
    const auto avviso = dbc.PrendiAvvisoSfondo();
    EXPECT_EQ(avviso.numero, codiciDxf::Vuoto);
    EXPECT_EQ(avviso.omissioni.motivi, unsigned(OmissioniDxf::Annidati | OmissioniDxf::Esterni));
    EXPECT_EQ(avviso.omissioni.esterni, QStringList{"ARCHITETTO"});
}

TEST(PianoArchitetto, MissingImagesAreNamed)
{
    DrawingEngine dbc;
    EXPECT_GT(dbc.DbcApriFileSfondo(Fixture("omissioni.dxf")), 0);
    EXPECT_EQ(dbc.PrendiAvvisoSfondo().omissioni.immagini, QStringList{"rilievo.png"});
    // Told once per plan.
    EXPECT_GT(dbc.DbcApriFileSfondo(Fixture("omissioni.dxf")), 0);
    EXPECT_EQ(dbc.PrendiAvvisoSfondo().numero, 0);
}
