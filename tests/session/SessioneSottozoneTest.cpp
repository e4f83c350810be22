#include "CanvasFixture.h"
#include "Modali.h"

#include "TestSupport.h"
#include "db/DataControl.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/GriglieProgetto.h"
#include "sizing/DettaglioZona.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "sizing/mDatiZona.h"
#include "strips/Strisce.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// The designer's session with a D-series zone: the zone drawn from its
// bottom-right corner, its strip row set to D series in the real strip
// dialog, the sub-zones defined on the drawing from the sub-zone dialog,
// then calculated and laid out.
namespace
{

using testsupport::AlDialogo;

class SessioneSottozone : public CanvasFixture
{
protected:
    void SetUp() override
    {
        pipes::InstallaTubi();
        strips::InstallaStrisce();
        sizing::InstallaDimensionamento();
        CanvasFixture::SetUp();
        app::IMPOSTAZIONI.ARCHIVIOTH =
            testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    }
    void TearDown() override
    {
        sizing::ImpostaEsecuzioneDettaglioZona(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
    QStringList Righe(const QString& sql)
    {
        QStringList r;
        db::Database d(FileLavoro());
        db::Recordset rs(d, sql);
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.FieldCount(); ++i)
                campi << rs[i].Testo();
            r << campi.join('|');
        }
        return r;
    }
};

} // namespace

TEST_F(SessioneSottozone, SubZonesOfAZoneDrawnFromItsBottomRightCornerAreLaidOut)
{
    DisegnaLocale({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    ASSERT_TRUE(DisegnaZona(30, 0, 0, 20)); // bottom right, then top left
    const qint32 idCalid = Valore("SELECT ID FROM DatiCalidorane").toInt();

    // Its requirement, on the zone page.
    p->sdOptions_BtnClick(2);
    sizing::ImpostaEsecuzioneDettaglioZona([](sizing::mDatiZona& d) {
        d.Form_Load();
        d.Form_Activate();
        d.cmbHCalidoraneZona->setEditText("5");
        d.cmbHCalidoraneZona_LostFocus();
        d.OptCalcOption[0]->click();
        d.txtFabbisognoDellaZona->setText("12000");
        d.tlbOpzioni_BtnClick(0);
    });
    p->Griglie().btnDettaglioZona()->click();

    // The strip page: D series, then the sub-zone dialog hands over to the
    // drawing (its question answered Yes); both dialogs close.
    p->sdOptions_BtnClick(3);
    testsupport::Messaggi().Prevedi(platform::rSi);
    AlDialogo<sizing::mDatiCalidorane>([](sizing::mDatiCalidorane& d) {
        AlDialogo<sizing::mAndataRitorno>([](sizing::mAndataRitorno& a) {
            a.optAndataRitorno[3]->click();
            a.cmdOK->click();
        });
        d.cmdSelezionaAndata_Click();
        AlDialogo<sizing::mDatiSottozone>(
            [](sizing::mDatiSottozone& s) { s.tlbOpzioni_BtnClick(5); });
        d.tlbOpzioni_BtnClick(6);
    });
    p->Griglie().btnDettaglioCalid()->click();
    ASSERT_EQ(Modo(), 46);
    EXPECT_EQ(Valore("SELECT TipoAndataRitorno FROM DatiCalidorane").toInt(), 3);

    // One dividing line at 12 m from the zone's left side, then End: the
    // strip dialog comes back with the sub-zone dialog on top; that one
    // closes on its check, the row is to be recalculated, Calculate, then
    // Draw with the inlet at the bottom.
    Punta(12, 10);
    Muovi(20, 10);
    bool disegnoAbilitato = true;
    AlDialogo<sizing::mDatiSottozone>([&](sizing::mDatiSottozone& s) {
        s.tlbOpzioni_BtnClick(0);
        AlDialogo<sizing::mDatiCalidorane>(
            [&](sizing::mDatiCalidorane& d) {
                EXPECT_EQ(d.IDCalid(), idCalid);
                disegnoAbilitato = d.DisegnoAbilitato();
                d.tlbOpzioni_BtnClick(4);
                testsupport::Messaggi().Prevedi(platform::rSi);
                d.tlbOpzioni_BtnClick(5);
                d.tlbOpzioni_BtnClick(0);
            },
            100);
    });
    Scegli("mnFineDefinizione");
    Destro(20, 10);
    EXPECT_FALSE(disegnoAbilitato) << "new sub-zones: the sizing is to be made again";
    EXPECT_EQ(Modo(), 0);

    EXPECT_EQ(Righe("SELECT Progressivo, Lunghezza, LunghezzaCalid FROM DatiSottozone ORDER BY "
                    "Progressivo"),
              (QStringList{"1|12|10", "2|18|16"}));
    EXPECT_EQ(Valore("SELECT DaRicalcolare FROM DatiCalidorane").toInt(), 0);
    const int linee = Valore("SELECT NLinee FROM DatiCalidorane").toInt();
    ASSERT_GT(linee, 0);
    // One strip per line in each sub-zone, each inside the zone.
    EXPECT_EQ(Righe("SELECT Lunghezza, Count(*) FROM LunghezzeStriscie GROUP BY Lunghezza "
                    "ORDER BY Lunghezza"),
              (QStringList{QString("10|%1").arg(linee), QString("16|%1").arg(linee)}));
    const QStringList strisce = Righe("SELECT id_graficoStriscia FROM LunghezzeStriscie");
    ASSERT_EQ(strisce.size(), 2 * linee);
    for (const QString& s : strisce) {
        const double x = Campo(p->NomeDBGraficoCALID, s, "VX1").toDouble();
        const double y = Campo(p->NomeDBGraficoCALID, s, "VY1").toDouble();
        EXPECT_TRUE(x > 0 && x < 30 && y > 0 && y < 20)
            << s.toStdString() << " at " << x << "," << y;
    }
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty())
        << testsupport::Messaggi().Inattesi().join('\n').toStdString();
}
