/*
 * Checks what dialogs show when the designer comes back to them, against what is stored in the
 * work file. The fixture installs the pipe, strip and sizing extensions before the canvas set-up
 * and removes them after. Each test queues callbacks with AlDialogo before the click that opens a
 * dialog, nesting them for dialogs opened from inside another.
 */
#include "CanvasFixture.h"
#include "Modali.h"

#include "TestSupport.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/GriglieProgetto.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mAndataRitorno.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiSottozone.h"
#include "sizing/mDatiZona.h"
#include "strips/Strisce.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// What the dialogs show when the designer comes back to them: the loads a
// building-level method stored, the sub-zones defined meanwhile.
namespace
{

using testsupport::AlDialogo;

class SessioneRitorni : public CanvasFixture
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
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
};

} // namespace

TEST_F(SessioneRitorni, ABuildingLevelMethodChosenOnZoneOneShowsTheLoadsItStored)
{
    DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {0, 40}});
    ASSERT_TRUE(DisegnaZona(0, 0, 20, 40));  // 800 m2 x 4 m
    ASSERT_TRUE(DisegnaZona(20, 0, 80, 40)); // 2400 m2 x 4 m
    {
        // Volumes are written directly as floor area times 4: 3200 m3 for zone 1 and 9600 m3 for
        // zone 2, 12800 m3 in all.
        db::Database d(FileLavoro());
        // Heights and loads as their dialogs left them: known requirements.
        d.Execute("UPDATE DatiZone SET \"Altezza CL\" = 4, Temperatura = 20, Fabbisogno = 3300, "
                  "VolumeZona = Sup_pianta * 4, VolumeZonaCB = Sup_pianta * 4");
    }
    const auto carico = [this](int zona) {
        return Valore("SELECT Fabbisogno FROM DatiZone WHERE Zona = ?", {zona}).toDouble();
    };
    p->sdOptions_BtnClick(2);
    p->DataDatiZone().ImpostaRigaCorrente(0);
    // What the label showed beside what the row held at that same moment.
    struct Visto {
        QString mostrato;
        double memorizzato;
    };
    std::vector<Visto> visti;
    AlDialogo<sizing::mDatiZona>([&](sizing::mDatiZona& d) {
        const auto guarda = [&](int zona) {
            visti.push_back({d.lblFabbisognoZona->text(), carico(zona)});
        };
        d.txtFabbisognoTotale->setText("10000");
        d.OptCalcOption[1]->click(); // share by volume, on zone 1
        // Called after the option click, as leaving the field would.
        d.txtFabbisognoTotale_LostFocus();
        guarda(1);
        d.tlbOpzioni_BtnClick(2); // Forward: zone 2 is held to the same method
        EXPECT_TRUE(d.OptCalcOption[1]->isChecked());
        guarda(2);
        d.tlbOpzioni_BtnClick(1); // Back
        guarda(1);
        d.tlbOpzioni_BtnClick(0);
    });
    p->Griglie().btnDettaglioZona()->click();
    ASSERT_EQ(visti.size(), 3u);
    // Zone 1 alone on the method takes the whole total until zone 2 joins.
    EXPECT_EQ(visti[0].mostrato, "10000");
    EXPECT_DOUBLE_EQ(visti[0].memorizzato, 10000);
    // By volume, zone 2 takes 9600 / 12800 = 75% of 10000, which is 7500, and zone 1 the remaining
    // 2500 once it is viewed again.
    EXPECT_EQ(visti[1].mostrato, "7500");
    EXPECT_DOUBLE_EQ(visti[1].memorizzato, 7500);
    EXPECT_EQ(visti[2].mostrato, "2500");
    EXPECT_DOUBLE_EQ(visti[2].memorizzato, 2500);
    EXPECT_DOUBLE_EQ(carico(1) + carico(2), 10000);
    // Both rows end with the same stored TipoDiCalcolo, 2.
    EXPECT_EQ(Valore("SELECT Count(*) FROM DatiZone WHERE TipoDiCalcolo = 2").toInt(), 2);
}

// Sub-zones defined on the drawing from the strip dialog of a D-series
// row: the dialog that comes back shows them and calculates with them.
TEST_F(SessioneRitorni, TheStripDialogShowsTheSubZonesDefinedOnTheDrawing)
{
    DisegnaLocale({{0, 0}, {60, 0}, {60, 40}, {0, 40}});
    ASSERT_TRUE(DisegnaZona(0, 0, 30, 20));
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiZone SET \"Altezza CL\" = 5, Temperatura = 20, Fabbisogno = 12000");
    }
    p->sdOptions_BtnClick(3);
    // The Yes answer is queued for the question asked before the sub-zone dialog hands over to the
    // drawing.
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
    // The test requires mode 46 once both dialogs are closed, before any pick on the drawing.
    ASSERT_EQ(Modo(), 46);

    // The dividing line at x = 12 splits the 30 m zone into 12 m and 18 m, and the dialog is
    // expected to show strip lengths of 10 and 16, which total 26.
    Punta(12, 10);
    Muovi(20, 10);
    QString mostrato, totale;
    // Closing the returned sub-zone dialog with button 0 brings up the strip dialog, where button
    // 4 calculates before button 0 closes it.
    AlDialogo<sizing::mDatiSottozone>([&](sizing::mDatiSottozone& s) {
        s.tlbOpzioni_BtnClick(0);
        AlDialogo<sizing::mDatiCalidorane>(
            [&](sizing::mDatiCalidorane& d) {
                mostrato = d.lblLunghLinee->text();
                totale = d.txtLuLinee->text();
                d.tlbOpzioni_BtnClick(4);
                d.tlbOpzioni_BtnClick(0);
            },
            100);
    });
    // End of definition, then a right click, leave the sub-zone pick.
    Scegli("mnFineDefinizione");
    Destro(20, 10);
    EXPECT_EQ(mostrato, "10; 16 [m]");
    EXPECT_EQ(totale, "26");
    // The label must not fall back to the text Testo(669).
    EXPECT_NE(mostrato, Testo(669));
    EXPECT_GT(Valore("SELECT NLinee FROM DatiCalidorane").toInt(), 0) << "calculated";
    // No message box came up without a queued answer.
    EXPECT_TRUE(testsupport::Messaggi().Inattesi().isEmpty())
        << testsupport::Messaggi().Inattesi().join('\n').toStdString();
}
