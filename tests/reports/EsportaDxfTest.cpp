#include "CanvasFixture.h"
#include "PaginaPdf.h"
#include "engine/GeometriaDxf.h"
#include "engine/RiferimentoDxf.h"
#include "engine/UscitaDisegno.h"
#include "reports/drawing/SalvaDisegno.h"

#include <map>

// The DXF export read back by ezdxf: the architect's plan under the project
// kept entity by entity, the project's line types kept.
namespace
{

// An architect's plan as a CAD program writes it (DXF 2010): walls, a door
// swing, two rendered dimensions, a pattern and a solid hatch, a two-line
// MTEXT, an open polyline, a window block of one closed polyline, a text
// with percent codes, a layer and a block named as the export's own, and
// curves: a closed polyline with an arc side (bulge 0.5) and a spline.
constexpr const char* kPiano = R"(
import sys, ezdxf
doc = ezdxf.new('R2010', setup=True)
msp = doc.modelspace()
for n in ('MURI', 'PORTE', 'QUOTE', 'TRATTEGGI', 'TESTI', 'ARREDI', 'CALIDORANE', 'CURVE'):
    doc.layers.add(n)
msp.add_line((0, 0), (1000, 0), dxfattribs={'layer': 'MURI'})
msp.add_line((1000, 0), (1000, 600), dxfattribs={'layer': 'MURI'})
msp.add_arc((200, 0), 90, 0, 90, dxfattribs={'layer': 'PORTE'})
msp.add_linear_dim(base=(500, -100), p1=(0, 0), p2=(1000, 0),
                   dxfattribs={'layer': 'QUOTE'}).render()
msp.add_linear_dim(base=(1100, 300), p1=(1000, 0), p2=(1000, 600), angle=90,
                   dxfattribs={'layer': 'QUOTE'}).render()
h = msp.add_hatch(color=1, dxfattribs={'layer': 'TRATTEGGI'})
h.set_pattern_fill('ANSI31', scale=10)
h.paths.add_polyline_path([(100, 100), (300, 100), (300, 300), (100, 300)], is_closed=True)
s = msp.add_hatch(color=3, dxfattribs={'layer': 'TRATTEGGI'})
s.paths.add_polyline_path([(400, 100), (600, 100), (500, 300)], is_closed=True)
msp.add_mtext('Soggiorno\\PPiano terra', dxfattribs={'layer': 'TESTI', 'char_height': 20,
                                                      'insert': (600, 500)})
msp.add_text('Scala 1:100 %%%%u', dxfattribs={'layer': 'TESTI', 'height': 10,
                                              'insert': (0, 650)})
msp.add_lwpolyline([(700, 100), (800, 150), (900, 100)], dxfattribs={'layer': 'ARREDI'})
b = doc.blocks.new('FINESTRA')
b.add_lwpolyline([(0, 0), (100, 0), (100, 20), (0, 20)], close=True)
msp.add_blockref('FINESTRA', (300, 0), dxfattribs={'layer': 'MURI'})
c = doc.blocks.new('CALIDORANA')
c.add_circle((0, 0), 5)
msp.add_blockref('CALIDORANA', (950, 550), dxfattribs={'layer': 'CALIDORANE'})
msp.add_lwpolyline([(0, 700, 0.5), (200, 700, 0), (200, 800, 0), (0, 800, 0)], format='xyb',
                   close=True, dxfattribs={'layer': 'CURVE'})
msp.add_open_spline([(300, 700), (400, 800), (500, 700), (600, 800), (700, 700)],
                    dxfattribs={'layer': 'CURVE'})
doc.saveas(sys.argv[1])
)";

// Entities of the plan's layers by kind: "KIND@LAYER=n" (polylines with
// open/closed and their vertices, a dimension and its block reference both
// as DIM), texts as they read, the window block's content, and the extents
// of everything but texts.
constexpr const char* kConta = R"(
import sys, ezdxf
from ezdxf import bbox
doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
piano = ('MURI', 'PORTE', 'QUOTE', 'TRATTEGGI', 'TESTI', 'ARREDI', 'CALIDORANE_1', 'CURVE')
def tipo(e):
    t = e.dxftype()
    if t == 'DIMENSION' or (t == 'INSERT' and e.dxf.name[:2] in ('*D', '_D')):
        return 'DIM'
    if t == 'INSERT':
        return 'INSERT:' + e.dxf.name
    if t in ('POLYLINE', 'LWPOLYLINE'):
        n = len(e.vertices) if t == 'POLYLINE' else len(e)
        return 'POLY%s%d' % ('C' if e.is_closed else 'O', n)
    return t
n = {}
for e in msp:
    if e.dxf.layer in piano:
        k = tipo(e) + '@' + e.dxf.layer
        n[k] = n.get(k, 0) + 1
print(' '.join('%s=%d' % (k, n[k]) for k in sorted(n)))
testi = []
for e in msp.query('TEXT MTEXT[layer=="TESTI"]'):
    testi += e.plain_text().split('\n') if e.dxftype() == 'MTEXT' else [e.plain_text()]
print('|'.join(sorted(t for t in testi if '%' not in t)))
print(' '.join(sorted(tipo(e) for e in doc.blocks.get('FINESTRA'))))
box = bbox.extents(e for e in msp
                   if e.dxf.layer in ('MURI', 'PORTE', 'TRATTEGGI', 'ARREDI'))
print('%.3f %.3f %.3f %.3f' % (box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y))
)";

class EsportaDxf : public CanvasFixture
{
protected:
    void SetUp() override
    {
        CanvasFixture::SetUp();
        DisegnaLocale({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
        ASSERT_TRUE(DisegnaZona(10, 10, 50, 40));
        // A supply pipe (dashed) and an annotation line (solid).
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 0, 30, 100, 30);
        dbc.DbcLayerCorrente("VESTIZIONE");
        dbc.DbcAggiungiLinea("", 0, 20, 100, 20);
        dbc.DbcSelezionaDatabase("");
        testsupport::Messaggi().Azzera();
        python = testsupport::PythonConEzdxf();
    }
    QStringList Testi() const
    {
        QStringList r;
        for (const auto& m : testsupport::Messaggi().Messaggi())
            r << m.testo;
        return r;
    }
    // The drawing exported, the background's question answered (0: none asked).
    QString Esporta(int risposta)
    {
        testsupport::Messaggi().Azzera();
        if (risposta)
            testsupport::Messaggi().Prevedi(risposta);
        testsupport::Messaggi().Prevedi(platform::rOK);
        const QString file = cartella + QStringLiteral("disegno%1.dxf").arg(risposta);
        reports::SalvaFileDisegno(*p, {file, reports::TipoFileDisegno::Dxf});
        EXPECT_EQ(Testi().size(), risposta ? 2 : 1) << Testi().join('|').toStdString();
        EXPECT_TRUE(Testi().constLast().endsWith(Testo(489))) << Testi().join('|').toStdString();
        return file;
    }
    QString python;
};

TEST_F(EsportaDxf, ThePlanUnderTheProjectIsExportedEntityByEntity)
{
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QString piano = cartella + "piano.dxf";
    QProcess scrivi;
    scrivi.start(python, {"-c", kPiano, piano});
    ASSERT_TRUE(scrivi.waitForFinished(60000));
    ASSERT_EQ(scrivi.exitCode(), 0) << scrivi.readAllStandardError().toStdString();
    p->OpzioneSfondo = 3;
    p->NomeFileSfondo = piano;

    const QStringList atteso = testsupport::Ezdxf(python, kConta, piano).split('\n');
    const QString file = Esporta(platform::rSi);
    const QStringList letto = testsupport::Ezdxf(python, kConta, file).split('\n');
    ASSERT_EQ(atteso.size(), 4) << atteso.join('\n').toStdString();
    ASSERT_EQ(letto.size(), 4) << letto.join('\n').toStdString();
    std::map<QString, int> a, l;
    for (const QString& v : atteso[0].split(' '))
        a[v.section('=', 0, 0)] = v.section('=', 1).toInt();
    for (const QString& v : letto[0].split(' '))
        l[v.section('=', 0, 0)] = v.section('=', 1).toInt();
    // What R12 holds as it is: lines, the arc, the open polyline, both
    // dimensions (as their blocks), the window, the renamed block.
    for (const char* k :
         {"LINE@MURI", "ARC@PORTE", "POLYO3@ARREDI", "DIM@QUOTE", "INSERT:FINESTRA@MURI"})
        EXPECT_EQ(l[k], a[k]) << k << "\n" << letto[0].toStdString();
    EXPECT_EQ(a["ARC@PORTE"], 1);
    EXPECT_EQ(a["DIM@QUOTE"], 2);
    EXPECT_EQ(l["LINE@PORTE"], 0) << "the door is not cut into chords";
    // The plan's "CALIDORANE" and "CALIDORANA" renamed, the export's own kept.
    EXPECT_EQ(l["INSERT:CALIDORANA_1@CALIDORANE_1"], 1) << letto[0].toStdString();
    // Each hatch: its boundary, and its pattern's lines or its fill as solids.
    EXPECT_EQ(a["HATCH@TRATTEGGI"], 2);
    EXPECT_EQ(l["POLYC4@TRATTEGGI"], 1) << letto[0].toStdString();
    EXPECT_EQ(l["POLYC3@TRATTEGGI"], 1) << letto[0].toStdString();
    // 45 degree lines 31.75 apart over a square of 200: about nine.
    EXPECT_GE(l["LINE@TRATTEGGI"], 8);
    EXPECT_GE(l["SOLID@TRATTEGGI"], 1);
    // One text per MTEXT line.
    EXPECT_EQ(letto[1], "Piano terra|Soggiorno");
    EXPECT_EQ(atteso[1], letto[1]);
    // The percent codes read as they were written ("%%u" is a text, not the
    // underline), by a reader that follows the codes as CAD programs do.
    const auto testi = engine::LeggiPianoDxf(file).lista->testi;
    EXPECT_TRUE(std::find(testi.begin(), testi.end(), "Scala 1:100 %%u") != testi.end());
    // The curves: the closed polyline with its four vertices, the spline
    // as one open polyline.
    EXPECT_EQ(a["POLYC4@CURVE"], 1);
    EXPECT_EQ(l["POLYC4@CURVE"], 1) << letto[0].toStdString();
    EXPECT_EQ(a["SPLINE@CURVE"], 1);
    const auto spline = std::find_if(l.begin(), l.end(), [](const auto& v) {
        return v.first.startsWith("POLYO") && v.first.endsWith("@CURVE");
    });
    ASSERT_NE(spline, l.end()) << letto[0].toStdString();
    EXPECT_EQ(spline->second, 1);
    // The window block keeps its polyline.
    EXPECT_EQ(atteso[2], "POLYC4");
    EXPECT_EQ(letto[2], atteso[2]);
    // The same extents.
    EXPECT_EQ(letto[3], atteso[3]);
}

// The curves of the plan as the view draws them: the arc side of a closed
// polyline kept as its bulge, a spline as a polyline through the points
// the view draws it through.
TEST_F(EsportaDxf, CurvesOfThePlanKeepTheShapeTheViewShows)
{
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QString piano = cartella + "piano.dxf";
    QProcess scrivi;
    scrivi.start(python, {"-c", kPiano, piano});
    ASSERT_TRUE(scrivi.waitForFinished(60000));
    ASSERT_EQ(scrivi.exitCode(), 0) << scrivi.readAllStandardError().toStdString();
    p->OpzioneSfondo = 3;
    p->NomeFileSfondo = piano;
    const QString letto = testsupport::Ezdxf(python, R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('POLYLINE LWPOLYLINE[layer=="CURVE"]'):
    v = e.get_points('xyb') if e.dxftype() == 'LWPOLYLINE' else [
        (x.dxf.location.x, x.dxf.location.y, x.dxf.bulge) for x in e.vertices]
    print('C' if e.is_closed else 'O', ' '.join('%.9g,%.9g,%.9g' % tuple(p) for p in v))
)",
                                             Esporta(platform::rSi));
    QStringList righe = letto.split('\n');
    righe.sort();
    ASSERT_EQ(righe.size(), 2) << letto.toStdString();
    EXPECT_EQ(righe[0], "C 0,700,0.5 200,700,0 200,800,0 0,800,0");

    // The spline's curve as the view has it, through points as close as its size asks.
    const auto vista = engine::LeggiPianoDxf(piano).lista;
    QPolygonF attesi;
    for (const QPainterPath& percorso : vista->percorsi)
        if (percorso.boundingRect().left() > 299 && percorso.boundingRect().top() > 699)
            attesi = engine::dxf::Poligoni(percorso).value(0);
    ASSERT_GT(attesi.size(), 8);
    const QStringList vertici = righe[1].mid(2).split(' ');
    ASSERT_TRUE(righe[1].startsWith("O ")) << righe[1].toStdString();
    ASSERT_EQ(vertici.size(), attesi.size()) << righe[1].toStdString();
    for (qsizetype i = 0; i < attesi.size(); ++i) {
        const QStringList v = vertici[i].split(',');
        EXPECT_NEAR(v[0].toDouble(), attesi[i].x(), 1e-5) << i;
        EXPECT_NEAR(v[1].toDouble(), attesi[i].y(), 1e-5) << i;
        EXPECT_EQ(v[2], "0") << i;
    }
}

TEST_F(EsportaDxf, PipesKeepTheirLineTypes)
{
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    // Without a plan: the layers keep their line types, defined in the file.
    const QString tipi = testsupport::Ezdxf(python, R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
lt = doc.linetypes.get('DASHED')
print(doc.layers.get('ANDATA').dxf.linetype, doc.layers.get('LOCALE').dxf.linetype,
      doc.layers.get('VESTIZIONE').dxf.linetype, len(lt.simplified_line_pattern()) > 1)
)",
                                            Esporta(0));
    EXPECT_EQ(tipi, "DASHED DOTTED CONTINUOUS True");

    // With a plan the project lies on "CALIDORANE" (dashed): each line keeps its own.
    const QString piano = cartella + "piano.dxf";
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(cartella + "PIANO", 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcAggiungiLinea("", -50, -50, 150, -50);
        engine::UscitaDisegno(dbc).DbcEsportaDXF(piano);
        dbc.DbcSelezionaDatabase("");
    }
    p->OpzioneSfondo = 3;
    p->NomeFileSfondo = piano;
    const QString linee = testsupport::Ezdxf(python, R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def tipo(e):
    t = e.dxf.linetype if e.dxf.hasattr('linetype') else 'BYLAYER'
    return doc.layers.get(e.dxf.layer).dxf.linetype if t == 'BYLAYER' else t
for y in (30, 20):
    print(' '.join(tipo(e) for e in doc.modelspace().query('LINE[layer=="CALIDORANE"]')
                   if abs(e.dxf.start.y - y) < 1e-6 and abs(e.dxf.end.y - y) < 1e-6))
)",
                                             Esporta(platform::rSi));
    EXPECT_EQ(linee, "DASHED\nCONTINUOUS");
}

} // namespace
