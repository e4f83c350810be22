// The connection text of a strip row reads the same whoever wrote it: the
// connection dialog in any language writes what a language change writes
// for that type, so that a project taken to another language and back
// keeps every stored text, and the strip grid and the report show one
// wording for each type.

#include "CanvasFixture.h"
#include "Modali.h"
#include "TestiLingua.h"

#include "db/ModelloTabella.h"
#include "project/EstensioneDimensionamento.h"
#include "project/GriglieProgetto.h"
#include "reports/RelazioneRtf.h"
#include "reports/rtf/cRTF.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mDatiCalidorane.h"

#include <QAbstractButton>
#include <QFile>
#include <QRadioButton>
#include <QTableView>

namespace
{

using sizing::mAndataRitorno;
using testsupport::AlDialogo;

constexpr int tipi = 5;
constexpr int esci = 0, avanti = 2;

class TestiTipoAttacco : public CanvasFixture, public testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + QStringLiteral("/archivi/ArchCalidorane.dat");
        ImpostaLingua(GetParam());
        db::Recordset& rs = p->DataDatiGenerali().Rs();
        rs.Edit();
        rs["OffsetLingua"] = GetParam();
        rs.Update();
        DisegnaLocale({{0, 0}, {110, 0}, {110, 70}, {0, 70}});
    }
    void TearDown() override
    {
        mAndataRitorno::ImpostaEsecuzione(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
    }

    static void ImpostaLingua(int lingua)
    {
        app::IMPOSTAZIONI.LINGUA = lingua;
        app::RiempiNomiIniziali();
    }

    // A row of five zones; `fila` 0 is the bottom one.
    void DisegnaZone(int fila)
    {
        for (int k = 0; k < tipi; ++k)
            ASSERT_TRUE(DisegnaZona(k * 20 + 1, fila * 35 + 1, k * 20 + 19, fila * 35 + 30));
    }

    // In the strip dialog shown from the strip page, the k-th row from
    // `primo` gets connection type k through the connection dialog; the
    // row `modale` through that dialog's real exec(), the others through
    // its logic.
    void ScegliTipi(int primo = 0, int modale = -1)
    {
        p->sdOptions_BtnClick(3);
        p->DataDatiCalid().ImpostaRigaCorrente(primo);
        AlDialogo<sizing::mDatiCalidorane>([modale](sizing::mDatiCalidorane& d) {
            for (int k = 0; k < tipi; ++k) {
                if (k == modale) {
                    mAndataRitorno::ImpostaEsecuzione(nullptr);
                    AlDialogo<mAndataRitorno>([k](mAndataRitorno& a) {
                        a.optAndataRitorno[size_t(k)]->click();
                        a.cmdOK->click();
                    });
                } else {
                    mAndataRitorno::ImpostaEsecuzione([k](mAndataRitorno& a) {
                        a.optAndataRitorno[size_t(k)]->click();
                        a.cmdOK_Click();
                        return int(QDialog::Accepted);
                    });
                }
                d.cmdSelezionaAndata_Click();
                d.tlbOpzioni_BtnClick(avanti);
            }
            d.tlbOpzioni_BtnClick(esci);
        });
        p->Griglie().btnDettaglioCalid()->click();
        mAndataRitorno::ImpostaEsecuzione(nullptr);
    }

    QStringList Testi() const { return testsupport::TestiInLingua(FileLavoro()); }
    QStringList Tipi()
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT TipoAndataRitorno FROM DatiCalidorane ORDER BY ID");
        for (; !rs.EOF_(); rs.MoveNext())
            r << rs[0].Testo();
        return r;
    }
    // The connection texts as stored, by strip row and by type.
    QMap<qint32, QString> TestoPerRiga()
    {
        QMap<qint32, QString> r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT ID, lblAndataRitorno FROM DatiCalidorane");
        for (; !rs.EOF_(); rs.MoveNext())
            r.insert(rs[0].Intero(), rs[1].Testo());
        return r;
    }
    std::map<int, QSet<QString>> TestiPerTipo()
    {
        std::map<int, QSet<QString>> r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, "SELECT TipoAndataRitorno, lblAndataRitorno FROM DatiCalidorane");
        for (; !rs.EOF_(); rs.MoveNext())
            r[rs[0].Intero()] << rs[1].Testo();
        return r;
    }
};

} // namespace

TEST_P(TestiTipoAttacco, EveryTypeSetInTheDialogSurvivesEveryRoundTrip)
{
    const int lingua = GetParam();
    DisegnaZone(0);
    ScegliTipi(0, (lingua / 1000) % tipi);
    ASSERT_EQ(Tipi(), QStringList({"0", "1", "2", "3", "4"}));
    const QStringList prima = Testi();

    for (int altra = 0; altra <= 9000; altra += 1000) {
        if (altra == lingua)
            continue;
        SCOPED_TRACE(altra);
        ImpostaLingua(altra);
        p->ConvertiLavoroPerLingua(lingua, altra);
        const QStringList convertiti = Testi();
        // The dialog in the other language writes what the change wrote.
        ScegliTipi();
        EXPECT_EQ(Testi(), convertiti);
        ImpostaLingua(lingua);
        p->ConvertiLavoroPerLingua(altra, lingua);
        EXPECT_EQ(Testi(), prima);
    }
}

// Five rows written by a language change and five by the dialog, a pair
// of each type: the strip grid and the report's zone pages show one
// wording for each type, the stored one.
TEST_P(TestiTipoAttacco, GridAndReportShowOneWordingPerType)
{
    const int lingua = GetParam();
    const int altra = lingua == 0 ? 1000 : 0;
    DisegnaZone(0);
    DisegnaZone(1);
    ImpostaLingua(altra);
    p->ConvertiLavoroPerLingua(lingua, altra);
    ScegliTipi(tipi);
    ImpostaLingua(lingua);
    p->ConvertiLavoroPerLingua(altra, lingua);
    ScegliTipi(0);
    const std::map<int, QSet<QString>> perTipo = TestiPerTipo();
    ASSERT_EQ(perTipo.size(), size_t(tipi));
    for (const auto& [tipo, testi] : perTipo)
        EXPECT_EQ(testi.size(), 1)
            << tipo << ": " << QStringList(testi.values()).join(" | ").toStdString();

    // The grid shows each row's stored text.
    p->sdOptions_BtnClick(3);
    const QMap<qint32, QString> perRiga = TestoPerRiga();
    auto* griglia = qobject_cast<db::ModelloTabella*>(p->grdDatiCalid()->model());
    ASSERT_NE(griglia, nullptr);
    ASSERT_EQ(p->grdDatiCalid()->model(), p->DataDatiCalid().Modello());
    const int id = griglia->Colonna("ID"), colonna = griglia->Colonna("lblAndataRitorno");
    ASSERT_GE(colonna, 0);
    ASSERT_GE(id, 0);
    ASSERT_EQ(griglia->rowCount(), perRiga.size());
    for (int r = 0; r < griglia->rowCount(); ++r)
        EXPECT_EQ(griglia->index(r, colonna).data().toString(),
                  perRiga.value(griglia->index(r, id).data().toInt()));

    // The report's zone pages: every stored text, no other wording of the
    // dialog's.
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiCalidorane SET Modello = 'KV 300', ModelloBreve = 'KV3', NLinee = 2, "
                  "LunghezzaLinee = 10, Resa = 1000, ResaMl = 50, PortataLinea = 50, "
                  "ContH2O = 2, DpLinea = 100, InterasseLinee = 1");
    }
    reports::RichiestaRelazione r;
    r.percorso = cartella + QStringLiteral("Relazione.rtf");
    r.fileLavoro = FileLavoro();
    r.progetto = QStringLiteral("Prova");
    r.tecnica = true;
    r.apri = false;
    r.contenutoAcqua = [] { return 0.0; };
    ASSERT_TRUE(reports::ScriviRelazione(r));
    QFile f(r.percorso);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    mAndataRitorno dialogo;
    dialogo.Form_Load();
    for (const auto& [tipo, testi] : perTipo) {
        SCOPED_TRACE(tipo);
        const QString testo = *testi.begin();
        EXPECT_TRUE(rtf.contains(reports::cRTF::TestoEscape(testo)));
        const QString opzione = dialogo.optAndataRitorno[size_t(tipo)]->text();
        if (opzione != testo)
            EXPECT_FALSE(rtf.contains(reports::cRTF::TestoEscape(opzione)));
    }
}

INSTANTIATE_TEST_SUITE_P(Lingue, TestiTipoAttacco, testing::Range(0, 10000, 1000));
