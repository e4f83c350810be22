/*
 * Draws a twenty-zone building, sizes and lays out its strips, prints every report through the
 * print dialog, and then reads the RTF file that was written one line at a time. The fixture
 * installs the strips and reports extensions and sends every report file choice to one fixed path.
 * It then gives all strip rows the same sizing before their strips are drawn. The test takes a
 * snapshot of the project tables and the drawing before printing and compares both afterwards, so
 * the print run must leave them as they were.
 */
#include "CanvasFixture.h"

#include "TestSupport.h"
#include "project/EstensioneStampe.h"
#include "project/EstensioneStrisce.h"
#include "reports/StampeProgetto.h"
#include "reports/mStampe.h"
#include "reports/rtf/cRTF.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBar.h"

#include <QCheckBox>
#include <QFile>

// The designer's session on a building of twenty zones ends with the
// whole report: every zone gets its page, its strips and the tables, the
// bill prices the strips, and nothing but the bill's staging table
// changes in the project database or the drawing.
namespace
{

class SessioneRelazioni : public CanvasFixture
{
protected:
    // Used both as the window's Unita and as the unit passed to every DisegnaStrisce call, so the
    // strips are laid at the scale the window uses.
    static constexpr double U = 100;

    void SetUp() override
    {
        // The extensions are installed before the base SetUp, after which the window p is in use;
        // they are removed only after the base TearDown, in reverse order.
        strips::InstallaStrisce();
        reports::InstallaStampe();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
        // With automatic opening off, the print run ends with a message that names the report's
        // path; the test expects that message, answers it with rOK and checks it.
        app::IMPOSTAZIONI.AUTOOPENWORD = false;
        p->Unita = U;
        Vista(-300, -300, 4300, 2300);
        // Any file the dialog proposes is answered with Relazione(); the hook is cleared in
        // TearDown so it cannot reach other tests.
        reports::mStampe::ImpostaSceltaFile([this](const QString&) { return Relazione(); });
    }
    void TearDown() override
    {
        reports::mStampe::ImpostaSceltaFile(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneStampe>();
    }
    QString Relazione() const { return cartella + QStringLiteral("Relazione.rtf"); }

    // Every zone's strip row sized and laid out.
    void DimensionaELaDisponi()
    {
        db::Database d(FileLavoro());
        // Every row gets the same values: NLinee = 3 lines of LunghezzeStriscie 6 m each, so the
        // 20 zones give 20 x 3 = 60 strip lengths and each zone shows 18 in the report.
        d.Execute("UPDATE DatiCalidorane SET Modello = 'Striscia radiante KV 300', "
                  "ModelloBreve = 'KV3', LarghezzaStriscia = 0.3, NLinee = 3, LunghezzaLinee = 6, "
                  "Orientamento = 'Verticale - Attacco superiore', TipoAndataRitorno = 0, "
                  "lblAndataRitorno = 'D', ValoreY = 1, TipoDiCalcolo = 1, Resa = 1200, "
                  "ResaMl = 66.7, Portata = 150, PortataLinea = 50, ContH2O = 3.1, DpLinea = 250, "
                  "InterasseLinee = 1");
        // The IDs are all read before any strips are drawn, so drawing never runs while this
        // recordset is being walked.
        db::Recordset righe(d, "SELECT ID FROM DatiCalidorane ORDER BY ID");
        std::vector<qint32> calid;
        for (; !righe.EOF_(); righe.MoveNext())
            calid.push_back(righe["ID"].Intero());
        for (qint32 id : calid) {
            bool ingresso = true;
            p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(id, U, ingresso, "0", 0);
        }
    }
    // Every row of the project's tables, as text.
    QStringList Righe()
    {
        QStringList r;
        db::Database d(FileLavoro());
        for (const char* t : {"DatiGenerali", "DatiZone", "DatiCalidorane", "LunghezzeStriscie",
                              "DatiTubiCalcolo"}) {
            // Ordered by rowid so that the snapshots taken before and after printing list their
            // rows in the same order.
            db::Recordset rs(d, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            for (; !rs.EOF_(); rs.MoveNext()) {
                QStringList campi;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    campi << rs[i].Testo();
                r << campi.join('|');
            }
        }
        return r;
    }
};

} // namespace

TEST_F(SessioneRelazioni, TheWholeReportOfATwentyZoneBuilding)
{
    DisegnaLocale({{0, 0}, {4000, 0}, {4000, 2000}, {0, 2000}});
    // Ten zones, each 400 x 800, in two rows at y 0 and y 1200; together they span the building's
    // 4000 width, and the rows do not overlap.
    for (int riga = 0; riga < 2; ++riga)
        for (int z = 0; z < 10; ++z)
            ASSERT_TRUE(DisegnaZona(z * 400, riga * 1200, z * 400 + 400, riga * 1200 + 800));
    DimensionaELaDisponi();
    ASSERT_EQ(Conta("LunghezzeStriscie"), 20 * 3);
    const QStringList righe = Righe();
    const QStringList principale = EntitaMain(), strisce = EntitaDi(p->NomeDBGraficoCALID);

    // The zero-delay timer fires only once trigger() below has opened the modal dialog. It ticks
    // every report, then presses toolbar button 1 and after it button 0.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<reports::mStampe*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        for (QCheckBox* c : d->optStampe)
            c->click();
        // Not opened automatically: the dialog says where the report is.
        testsupport::Messaggi().Prevedi(platform::rOK);
        emit d->tlbOpzioni->BtnClick(1, QString());
        emit d->tlbOpzioni->BtnClick(0, QString());
    });
    p->azione("mnStampa")->trigger();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains(Relazione()));

    QFile f(Relazione());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // RTF is read as Latin-1 and split on CRLF, so each control line written by the report can be
    // counted as a whole string.
    const QStringList pezzi = QString::fromLatin1(f.readAll()).split("\r\n");
    EXPECT_EQ(pezzi.count("\\page"), 19);
    EXPECT_EQ(pezzi.count(QStringLiteral("\\lang1040 KV3/ST/D")), 20 + 3)
        << "the strip table, then metres, pieces and prices of the bill";
    EXPECT_EQ(pezzi.count("} {\\row }"), 21 + 21 + 2 + 2 + 2 + 1)
        << "the zone and strip tables; metres, pieces, prices and net total of the bill";
    EXPECT_GE(pezzi.count(QStringLiteral("\\lang1040 18")), 20)
        << "each zone's 3 x 6 m in the strip table";
    // The two titles are looked up as they are escaped for RTF and must each stand as a line of
    // their own.
    for (int titolo : {413, 560})
        EXPECT_GE(pezzi.indexOf("\\lang1040 " + QString::fromLatin1(reports::cRTF::TestoEscape(
                                                    app::CaricaTesto(titolo)))),
                  0)
            << titolo;
    // The tables, the main drawing and the strips drawing must all match their snapshots from
    // before printing.
    EXPECT_EQ(Righe(), righe);
    EXPECT_EQ(EntitaMain(), principale);
    EXPECT_EQ(EntitaDi(p->NomeDBGraficoCALID), strisce);
}
