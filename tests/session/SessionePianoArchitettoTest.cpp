#include "ComandiFixture.h"

#include "TestSupport.h"
#include "canvas/mSettaAreaDisegno.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/RiferimentoDxf.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>

// The designer lays an architect's plan, saved by a current AutoCAD in
// millimetres, under the drawing: the area takes the plan's extents, the
// room labels stand in their rooms at their size, the dimensions kept in a
// block are drawn through their geometry, the concrete slab is a light tint.
// With KV_FOTO set, the window's picture goes there.
namespace
{

class SessionePianoArchitetto : public ComandiFixture
{
protected:
    QString Piano()
    {
        const QString cartellaPiani = testsupport::CartellaTemporanea() + "/piani/";
        QDir().mkpath(cartellaPiani);
        const QString piano = cartellaPiani + "pianta_architetto.dxf";
        QFile::remove(piano);
        EXPECT_TRUE(
            QFile::copy(testsupport::CartellaFixture() + "/dxf/pianta_architetto.dxf", piano));
        return piano;
    }
    // The shapes of the plan under the drawing whose text is `testo`, with their boxes.
    struct Testo {
        QRectF box;
        double rotazione = 0;
    };
    std::vector<Testo> Testi(const QString& testo)
    {
        std::vector<Testo> r;
        const auto& l = p->DBC().StatoDellaVista().riferimento;
        for (const auto& pr : l->primitive)
            if (pr.tipo == engine::Primitiva::Testo && l->testi[size_t(pr.testo)] == testo)
                r.push_back({l->Box(pr), pr.rotazione});
        return r;
    }
    void PianoSottoIlDisegno()
    {
        File(Piano());
        Dialogo<canvas::mSettaAreaDisegno>([](canvas::mSettaAreaDisegno& d) {
            d.optVett()->click();
            d.cmbUnita()->setCurrentIndex(3); // millimetres
            d.cmbUnita_Click();
            d.cmdOK_Click();
        });
        C().Comando("mnSettaAreaDisegno");
    }
    // Every row of every table of the project database, in stored order.
    QStringList Righe()
    {
        QStringList r;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "righe");
            d.setDatabaseName(FileLavoro());
            EXPECT_TRUE(d.open());
            // The change journal's own table is the mechanism's, not the designer's.
            QSqlQuery tabelle("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> "
                              "'_Modifiche' ORDER BY name",
                              d);
            while (tabelle.next()) {
                const QString t = tabelle.value(0).toString();
                QSqlQuery q("SELECT * FROM \"" + t + "\" ORDER BY rowid", d);
                while (q.next()) {
                    QStringList v{t};
                    for (int i = 0; i < q.record().count(); ++i)
                        v << q.value(i).toString();
                    r << v.join('|');
                }
            }
        }
        QSqlDatabase::removeDatabase("righe");
        return r;
    }
    // Every record of the four graphic databases, every field.
    QStringList Records()
    {
        QStringList r;
        engine::DrawingEngine& dbc = p->DBC();
        for (const QString& nome : {p->NomeDBGraficoMAIN, p->NomeDBGraficoCALID,
                                    p->NomeDBGraficoGRID, p->NomeDBGraficoAPP}) {
            dbc.DbcPrepara(1);
            dbc.DbcSelezionaDatabase(nome);
            for (const char* sezione : {"B", "E", "L", "N", "P"})
                for (dbc.DbcCerca(sezione);
                     !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == sezione;
                     dbc.DbcAvanza(1)) {
                    QStringList v{QFileInfo(nome).fileName()};
                    for (const char* c : {"SECTION", "ID", "DESCR", "LAYER", "VX1", "VY1", "VX2",
                                          "VY2", "RAD", "TEXT", "ECOLOR", "ELINE"})
                        v << dbc.DbcLeggiCampo(c).trimmed();
                    r << v.join('|');
                }
            dbc.DbcSelezionaDatabase(QString());
        }
        return r;
    }
    // Every shape of the plan under the drawing: kind, box, turn, text.
    QStringList Forme()
    {
        QStringList r;
        const auto& l = p->DBC().StatoDellaVista().riferimento;
        EXPECT_NE(l, nullptr);
        if (!l)
            return r;
        for (const auto& pr : l->primitive) {
            const QRectF b = l->Box(pr);
            r << QStringLiteral("%1|%2,%3,%4,%5|%6|%7")
                     .arg(int(pr.tipo))
                     .arg(b.left(), 0, 'f', 3)
                     .arg(b.top(), 0, 'f', 3)
                     .arg(b.width(), 0, 'f', 3)
                     .arg(b.height(), 0, 'f', 3)
                     .arg(pr.rotazione, 0, 'f', 6)
                     .arg(pr.tipo == engine::Primitiva::Testo ? l->testi[size_t(pr.testo)]
                                                              : QString());
        }
        return r;
    }
};

// What reading a junk or binary file leaves in memory: filled with one byte.
[[gnu::noinline]] void RiempiPila(unsigned char byte)
{
    volatile unsigned char pila[256 * 1024];
    std::memset(const_cast<unsigned char*>(pila), byte, sizeof pila);
    asm volatile("" : : "r"(pila) : "memory");
}

} // namespace

TEST_F(SessionePianoArchitetto, AnAutoCadPlanIsLaidUnderTheDrawingAsItsCadShowsIt)
{
    const QString piano = Piano();
    File(piano);
    Dialogo<canvas::mSettaAreaDisegno>([](canvas::mSettaAreaDisegno& d) {
        d.optVett()->click();
        d.cmbUnita()->setCurrentIndex(3); // millimetres
        d.cmbUnita_Click();
        d.cmdOK_Click();
        EXPECT_TRUE(d.ChiusoConOK());
    });
    C().Comando("mnSettaAreaDisegno");
    // Nothing left out, nothing to tell.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

    // The area is the plan's extents: walls, balcony, the dimensions above and
    // right, up to their measures' texts as the font measures them.
    EXPECT_EQ(p->OpzioneSfondo, 3);
    EXPECT_EQ(p->Unita, 1000);
    EXPECT_NEAR(p->StartX, -82.95, 0.5);
    EXPECT_NEAR(p->StartY, -2000, 0.5);
    EXPECT_GE(p->DimensioneDisegnoH, 12982.9);
    EXPECT_LT(p->DimensioneDisegnoH, 13300);
    EXPECT_GE(p->DimensioneDisegnoV, 11482.9);
    EXPECT_LT(p->DimensioneDisegnoV, 11800);
    EXPECT_EQ(Valore("SELECT DimensioneDisegnoH FROM DatiGenerali").toDouble(),
              p->DimensioneDisegnoH);
    EXPECT_NEAR(Valore("SELECT StartY FROM DatiGenerali").toDouble(), -2000, 0.5);

    // The labels in their rooms, 250 high, not the columns' 2500.
    ASSERT_NE(p->DBC().StatoDellaVista().riferimento, nullptr);
    for (const auto& [testo, centro] :
         {std::pair{QString("Camera"), QPointF(8400, 6150)}, {"Cucina", {8400, 2400}}}) {
        const auto t = Testi(testo);
        ASSERT_EQ(t.size(), 1u) << testo.toStdString();
        EXPECT_NEAR(t[0].box.center().x(), centro.x(), 50);
        EXPECT_NEAR(t[0].box.center().y(), centro.y(), 150);
        EXPECT_LT(t[0].box.height(), 500);
        EXPECT_NEAR(t[0].rotazione, 0, 1e-9);
    }
    // The dimensions through their blocks: the measures as the CAD wrote them.
    for (const char* misura : {"12000", "5000", "8000"})
        EXPECT_EQ(Testi(misura).size(), 1u) << misura;
    // The concrete: too dense for its lines at this scale, a tint.
    const auto& l = *p->DBC().StatoDellaVista().riferimento;
    EXPECT_TRUE(std::any_of(l.primitive.begin(), l.primitive.end(), [](const engine::Primitiva& x) {
        return x.tipo == engine::Primitiva::Percorso && x.stile == 2;
    }));

    p->DBC().DbcZoom(0);
    QApplication::processEvents();
    const QString foto = qEnvironmentVariable("KV_FOTO");
    if (!foto.isEmpty())
        p->grab().save(foto + "/pianta_architetto.png");
}

TEST_F(SessionePianoArchitetto, OpeningTheProjectAgainChangesNoStoredValueAndNoDrawnShape)
{
    PianoSottoIlDisegno();
    ASSERT_EQ(p->OpzioneSfondo, 3);
    // The building and a zone on whole metres over the plan.
    p->PassoHSnap = p->PassoVSnap = 1;
    Vista(-1000, -3000, 14000, 12000);
    DisegnaLocale({{0, 0}, {12000, 0}, {12000, 8000}, {0, 8000}});
    ASSERT_TRUE(DisegnaZona(1000, 1000, 5000, 7000));
    const QStringList righe = Righe(), records = Records(), forme = Forme();
    ASSERT_FALSE(forme.isEmpty());
    // The vertical measure on the right reads upward, along its line.
    const auto misura = Testi("8000");
    ASSERT_EQ(misura.size(), 1u);
    EXPECT_NEAR(misura[0].rotazione, 90, 1e-9);

    // A binary and a junk file tried in between, and memory left full of them.
    const QString cartellaPiani = testsupport::CartellaTemporanea() + "/piani/";
    QFile binario(cartellaPiani + "binario.dxf"), spazzatura(cartellaPiani + "spazzatura.dxf");
    ASSERT_TRUE(binario.open(QIODevice::WriteOnly) && spazzatura.open(QIODevice::WriteOnly));
    binario.write(QByteArray("AutoCAD Binary DXF\r\n\x1a\0") + QByteArray(4096, '\0'));
    spazzatura.write("0\nSECTION\n2\nENTITIES\n0\nMTEXT\n" + QByteArray(4096, '\xff'));
    binario.close();
    spazzatura.close();
    const unsigned char bytes[] = {0x00, 0xff, 0x00};
    for (int volta = 1; volta <= 3; ++volta) {
        SCOPED_TRACE(volta);
        for (const QFile* f : {&binario, &spazzatura})
            try {
                engine::LeggiPianoDxf(f->fileName());
            } catch (const std::exception&) {
            }
        p->close();
        RiempiPila(bytes[volta - 1]);
        ApriFinestra(true);
        EXPECT_EQ(Righe(), righe);
        EXPECT_EQ(Records(), records);
        EXPECT_EQ(Forme(), forme);
        EXPECT_EQ(p->StartX, Valore("SELECT StartX FROM DatiGenerali").toDouble());
    }
}
