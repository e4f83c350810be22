#include "CanvasFixture.h"
#include "PaginaPdf.h"

#include "TestSupport.h"
#include "engine/RiferimentoDxf.h"
#include "engine/UscitaDisegno.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneStrisce.h"
#include "reports/drawing/SalvaDisegno.h"
#include "reports/drawing/StampaDisegno.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <map>

// The designer's session ends on paper and in a DXF file: a building of two
// zones with their strips, the plant room, a supply-and-return main joined
// to the strips, a door unit, over a vector plan; the drawing printed whole
// to a PDF page and exported to DXF, read back by ezdxf and by the
// program's own reader.
namespace
{

class SessioneStampa : public CanvasFixture
{
protected:
    static constexpr double U = 100;

    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        p->Unita = U;
        p->PassoHSnap = p->PassoVSnap = 1 / U;
        Vista(-300, -300, 1300, 1300);
    }
    void TearDown() override
    {
        reports::ImpostaSceltaStampante(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }

    // Every zone's strip row sized (three same-side lines) and laid out.
    void Strisce()
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                  "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, "
                  "LunghezzaLinee = 6, Orientamento = 'Verticale - Attacco superiore', "
                  "TipoAndataRitorno = 0, ValoreY = 1, TipoDiCalcolo = 1, Resa = 1200, "
                  "DpLinea = 250, InterasseLinee = 1");
        db::Recordset righe(d, "SELECT ID FROM DatiCalidorane ORDER BY ID");
        std::vector<qint32> calid;
        for (; !righe.EOF_(); righe.MoveNext())
            calid.push_back(righe["ID"].Intero());
        for (qint32 id : calid) {
            bool ingresso = true;
            p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(id, U, ingresso, "0", 0);
        }
    }
    // Entity records of a database by kind: LINE, TEXT, INSERT:<block id>...
    std::map<QString, int> Tipi(const QString& nomeDB)
    {
        std::map<QString, int> r;
        for (const QString& e : EntitaDi(nomeDB)) {
            const QString descr = e.section('|', 2);
            if (descr.startsWith("INSERT"))
                ++r["INSERT:" + descr.mid(6).trimmed()];
            else if (descr.startsWith("TEXT"))
                ++r["TEXT"];
            else
                ++r[descr.section(' ', 0, 0)];
        }
        return r;
    }
};

} // namespace

TEST_F(SessioneStampa, TheDrawingGoesOnPaperAndIntoADxfFile)
{
    // The building: two zones 4 m by 8 m.
    DisegnaLocale({{0, 0}, {800, 0}, {800, 800}, {0, 800}});
    ASSERT_TRUE(DisegnaZona(0, 0, 400, 800));
    ASSERT_TRUE(DisegnaZona(400, 0, 800, 800));
    Strisce();
    ASSERT_EQ(Conta("LunghezzeStriscie"), 6);

    // The plant room and a main along the north wall, joined to every strip.
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    RispondiPick({{-200, 900}});
    emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    emit p->tlbFunzioniTubi()->BtnClick(1, QString());
    Punta(-200, 1010);
    Punta(900, 900);
    Punta(-100, 900);
    Scegli("mnTerminaIns");
    Destro(900, 900);
    ASSERT_EQ(Conta("DatiTubi"), 2);
    p->azione("mnCollegamentoMultiplo")->trigger();
    Punta(400, 900);
    Punta(-100, -100);
    Punta(900, 950);
    EXPECT_GT(Conta("DatiTubi"), 2);
    // A supply and a return loop off the main, down the east side of the
    // building to y = 100 and back.
    for (const auto& [bottone, x] : {std::pair{2, 820}, std::pair{3, 860}}) {
        const int prima = Conta("DatiTubi");
        emit p->tlbFunzioniTubi()->BtnClick(qint16(bottone), QString());
        Punta(x, 900);
        Punta(x + 20, 900);
        Punta(x, 100);
        Punta(x + 20, 100);
        Scegli("mnTerminaIns");
        Destro(x + 20, 100);
        EXPECT_GT(Conta("DatiTubi"), prima) << bottone;
    }

    // A door unit, turned by 30 degrees.
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoCALID);
        dbc.DbcInserisciBlocco("", "AEROTERMOSB", 600, 850, 1, 1, 30, "");
        dbc.DbcSelezionaDatabase("");
    }

    // The vector plan under the drawing: a frame 1200 x 1200.
    const QString piano = cartella + "piano.dxf";
    {
        engine::DrawingEngine dbc;
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(cartella + "PIANO", 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcCreaLayer("Pareti.esterne", 5, 0);
        dbc.DbcLayerCorrente("Pareti.esterne");
        for (const QLineF& l : {QLineF(-200, -200, 1000, -200), QLineF(1000, -200, 1000, 1000),
                                QLineF(1000, 1000, -200, 1000), QLineF(-200, 1000, -200, -200)})
            dbc.DbcAggiungiLinea("", l.x1(), l.y1(), l.x2(), l.y2());
        engine::UscitaDisegno(dbc).DbcEsportaDXF(piano);
        dbc.DbcSelezionaDatabase("");
    }
    p->OpzioneSfondo = 3;
    p->NomeFileSfondo = piano;
    p->RidisegnaTutto();
    testsupport::Messaggi().Azzera();

    // The drawing area over the plan, its origin away from zero.
    {
        db::Recordset& rs = p->DataDatiGenerali().Rs();
        rs.Edit();
        rs["StartX"] = -300.0;
        rs["StartY"] = -300.0;
        rs["DimensioneDisegnoH"] = 1600.0;
        rs["DimensioneDisegnoV"] = 1600.0;
        rs.Update();
    }

    // Printed whole, fitted, on an A4 landscape PDF page (785 x 538 points
    // printable), with and without the plan. The page set-up puts the
    // area's origin on the plan's corner; the area is fitted and centred.
    const QString pdf = cartella + "disegno.pdf";
    reports::ImpostaSceltaStampante([&](QPrinter& s, QWidget*) {
        s.setOutputFormat(QPrinter::PdfFormat);
        s.setOutputFileName(pdf);
        s.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        return true;
    });
    const double margine = 10 / 25.4 * 72;
    QRectF area;
    auto punto = [&](double x, double y) {
        const double s = std::min(785 / area.width(), 538 / area.height());
        const double ox = (785 - area.width() * s) / 2, oy = (538 - area.height() * s) / 2;
        return QPoint(int(std::lround(margine + ox + (x - area.left()) * s)),
                      int(std::lround(margine + oy + (area.bottom() - y) * s)));
    };
    for (const bool sfondo : {true, false}) {
        testsupport::Messaggi().Azzera();
        reports::OpzioniStampaDisegno o;
        o.sfondo = sfondo;
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const QImage pagina = testsupport::PaginaPdf(pdf, 72);
        ASSERT_FALSE(pagina.isNull());
        db::Recordset& rs = p->DataDatiGenerali().Rs();
        area = QRectF(rs["StartX"].Reale(), rs["StartY"].Reale(), rs["DimensioneDisegnoH"].Reale(),
                      rs["DimensioneDisegnoV"].Reale());
        ASSERT_GT(area.width(), 0);
        // The plan's north wall, and the building's east wall.
        const QPoint muro = punto(400, 1000), edificio = punto(800, 400);
        EXPECT_EQ(testsupport::Scuro(pagina, muro.x(), muro.y(), 3) < 200, sfondo);
        EXPECT_LT(testsupport::Scuro(pagina, edificio.x(), edificio.y(), 3), 200);
        // The page for a look by eye, where asked for.
        if (const QString shots = qEnvironmentVariable("CV_SHOTS"); sfondo && !shots.isEmpty())
            testsupport::PaginaPdf(pdf, 110).save(shots + "/pagina-stampata.png");
    }

    // With the black pen the dashed main stays dashed on paper: dash 4 and
    // gap 2 pixels of a 96 dpi screen, a period of 6 / 96 inch (1.59 mm).
    {
        testsupport::Messaggi().Azzera();
        reports::OpzioniStampaDisegno o;
        o.penna = 1;
        testsupport::Messaggi().Prevedi(platform::rOK);
        reports::StampaDisegno(*p, o);
        constexpr int dpi = 400;
        const QImage pagina = testsupport::PaginaPdf(pdf, dpi);
        ASSERT_FALSE(pagina.isNull());
        // Dash starts along the main (y = 900) between x = 0 and 350; the
        // median step between them, so that a pipe joining it counts little.
        const QPoint a = punto(0, 900), b = punto(350, 900);
        const double k = dpi / 72.0;
        std::vector<int> inizi;
        bool scuro = false;
        for (int x = int(a.x() * k); x <= int(b.x() * k); ++x) {
            bool s = false;
            for (int dy = -2; dy <= 2; ++dy)
                s = s || testsupport::Scuro(pagina, x, int(a.y() * k) + dy, 0) < 128;
            if (s && !scuro)
                inizi.push_back(x);
            scuro = s;
        }
        ASSERT_GE(inizi.size(), 5u);
        std::vector<int> passi;
        for (size_t i = 1; i < inizi.size(); ++i)
            passi.push_back(inizi[i] - inizi[i - 1]);
        std::nth_element(passi.begin(), passi.begin() + passi.size() / 2, passi.end());
        const double periodo = passi[passi.size() / 2] * 25.4 / dpi;
        EXPECT_GE(periodo, 1.0);
        EXPECT_NEAR(periodo, 6 / 96.0 * 25.4, 0.2);
        // The supply main prints as the supply-and-return one; the return
        // main, which only its colour told apart on screen, with a period
        // of its own. Measured along their west legs, away from the ends,
        // within a point either side (the page points are rounded).
        auto lungo = [&](double x) {
            const QPoint da = punto(x, 750), a = punto(x, 250);
            return testsupport::PeriodoRipetuto(pagina, dpi,
                                                QPoint(int(da.x() * k), int(da.y() * k)),
                                                QPoint(int(a.x() * k), int(a.y() * k)), 4);
        };
        const double mandata = lungo(820), ritorno = lungo(860);
        SCOPED_TRACE("supply " + std::to_string(mandata) + " mm, return " +
                     std::to_string(ritorno) + " mm");
        EXPECT_NEAR(mandata, 6 / 96.0 * 25.4, 0.2);
        EXPECT_GE(ritorno, 1.0);
        EXPECT_GE(std::abs(ritorno - mandata), 0.5);
        if (const QString shots = qEnvironmentVariable("CV_SHOTS"); !shots.isEmpty())
            pagina.save(shots + "/pagina-penna-nera.png");
    }

    // Exported with the plan: the plan's layer renamed, the project on "CALIDORANE".
    const auto main = Tipi(p->NomeDBGraficoMAIN), calid = Tipi(p->NomeDBGraficoCALID);
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(platform::rSi);
    testsupport::Messaggi().Prevedi(platform::rOK);
    const QString dxf = cartella + "disegno.dxf";
    reports::SalvaFileDisegno(*p, {dxf, reports::TipoFileDisegno::Dxf});
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().back().testo.endsWith(Testo(489)));
    EXPECT_FALSE(QFile::exists(cartella + "DXF.dbf"));
    const auto letto = engine::LeggiPianoDxf(dxf).lista;
    QStringList layers;
    for (const auto& l : letto->layers)
        layers << l.nome;
    EXPECT_TRUE(layers.contains("Pareti_esterne")) << layers.join(',').toStdString();
    EXPECT_TRUE(layers.contains("CALIDORANE")) << layers.join(',').toStdString();
    // The plan and the plant room west of it.
    EXPECT_LE(letto->estensione.left(), -200 + 1e-6);
    EXPECT_GE(letto->estensione.right(), 1000 - 1e-6);

    const QString python = testsupport::PythonConEzdxf();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const QString conta = testsupport::Ezdxf(python, QStringLiteral(R"(
import sys, ezdxf
msp = ezdxf.readfile(sys.argv[1]).modelspace()
n = {}
for e in msp:
    k = e.dxftype() + (':' + e.dxf.name if e.dxftype() == 'INSERT' else '') + '@' + e.dxf.layer
    n[k] = n.get(k, 0) + 1
print(' '.join('%s=%d' % (k, n[k]) for k in sorted(n)))
print(' '.join('%g' % e.dxf.rotation for e in msp.query('INSERT[name=="AEROTERMOSB"]')))
)"),
                                             dxf);
    const QStringList righe = conta.split('\n');
    ASSERT_EQ(righe.size(), 2) << conta.toStdString();
    auto quanti = [&](const QString& chiave) {
        for (const QString& v : righe[0].split(' '))
            if (v.section('=', 0, 0) == chiave)
                return v.section('=', 1).toInt();
        return 0;
    };
    // The plan's four lines; on "CALIDORANE" every line and text of the
    // project, a polyline per polygon, a reference per strip, connection
    // and door unit.
    EXPECT_EQ(quanti("LINE@Pareti_esterne"), 4);
    auto di = [](const std::map<QString, int>& m, const QString& k) {
        const auto it = m.find(k);
        return it == m.end() ? 0 : it->second;
    };
    EXPECT_EQ(quanti("LINE@CALIDORANE"), di(main, "LINE") + di(calid, "LINE"));
    EXPECT_EQ(quanti("TEXT@CALIDORANE"), di(main, "TEXT") + di(calid, "TEXT"));
    EXPECT_EQ(quanti("POLYLINE@CALIDORANE"), di(main, "POLYGON"));
    EXPECT_EQ(quanti("INSERT:CALIDORANA@CALIDORANE"), di(calid, "INSERT:" + p->IDBloccoCalidorana));
    EXPECT_EQ(quanti("INSERT:ATTACCO@CALIDORANE"), di(calid, "INSERT:" + p->IDBloccoAttacco));
    EXPECT_EQ(quanti("INSERT:CENTRALE@CALIDORANE"), di(main, "INSERT:" + p->IDBloccoCentrale));
    EXPECT_EQ(quanti("INSERT:AEROTERMOSB@CALIDORANE"), 1);
    EXPECT_GT(quanti("INSERT:CALIDORANA@CALIDORANE"), 0);
    EXPECT_EQ(righe[1], "30");
}
