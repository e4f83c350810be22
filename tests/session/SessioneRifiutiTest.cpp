/*
 * Checks that designs which cannot be built are refused, and with which text. The fixture installs
 * the pipe, strip and sizing extensions before the canvas set-up and removes them after its
 * tear-down. A zero-interval timer keeps each new prompt shown while a pick waits, since a refusal
 * may sit on the prompt line only briefly. Each test draws the L-shaped building and drives a
 * command, its picks or a dialog through an installed runner. It then compares rows in the work
 * file, the prompt, beeps and message boxes.
 */
#include "CanvasFixture.h"

#include "TestSupport.h"
#include "app/modGenerale.h"
#include "pipes/ComandiTubi.h"
#include "project/EstensioneDimensionamento.h"
#include "project/EstensioneStrisce.h"
#include "project/EstensioneTubi.h"
#include "project/GriglieProgetto.h"
#include "sizing/DettaglioZona.h"
#include "sizing/Dimensionamento.h"
#include "sizing/mDatiCalidorane.h"
#include "sizing/mDatiZona.h"
#include "strips/Strisce.h"
#include "ui/buttonbar/sdBar.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Designs that cannot be built, refused in the designer's session with the
// reason in the user's language: zones outside the building, pillars
// outside it, runs that cannot start where they are asked to, strips that
// would overlap, zone shares beyond the building.
namespace
{

class SessioneRifiuti : public CanvasFixture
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
        // Every prompt shown while a pick waits.
        spia.setInterval(0);
        // Runs on every turn of the event loop but records only while a pick is waiting, and only
        // a prompt that differs from the last one kept, so a prompt that stays up for many ticks
        // is stored once.
        QObject::connect(&spia, &QTimer::timeout, [this] {
            if (p && V() && V()->InScelta() && (prompt.isEmpty() || prompt.last() != Prompt()))
                prompt << Prompt();
        });
        spia.start();
    }
    void TearDown() override
    {
        // The timer is stopped before the canvas is torn down, so its slot no longer polls the
        // view.
        spia.stop();
        // Runners set by a test are cleared so they do not carry over into the next test.
        sizing::ImpostaEsecuzioneDettaglioZona(nullptr);
        sizing::ImpostaEsecuzioneDatiCalidorane(nullptr);
        CanvasFixture::TearDown();
        project::DisinstallaEstensione<project::EstensioneDimensionamento>();
        project::DisinstallaEstensione<project::EstensioneStrisce>();
        project::DisinstallaEstensione<project::EstensioneTubi>();
    }
    // The refusal with the prompt that follows it, as the prompt line shows them.
    static QString Rifiuto(int motivo, int poi) { return Testo(motivo) + " — " + Testo(poi); }
    // An L-shaped building.
    void Edificio() { DisegnaLocale({{0, 0}, {80, 0}, {80, 40}, {40, 40}, {40, 70}, {0, 70}}); }
    // The zones' height and known requirement, as their dialog would store them.
    void Zone()
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiZone SET \"Altezza CL\" = 4, Temperatura = 20, Fabbisogno = 3300");
    }

    QTimer spia;
    QStringList prompt;
};

} // namespace

TEST_F(SessioneRifiuti, AZoneLiesWhollyInsideTheBuildingAndFreeOfOtherZones)
{
    Edificio();
    // The cases run in order on one drawing. The accepted zone (0,0)–(40,40) is the one the fifth
    // case overlaps. The other wing (0,40)–(40,70) only shares its edge at y = 40 and is accepted.
    // Across the notch, the corner (60,60) lies inside it.
    const struct {
        const char* caso;
        QPointF a, b;
        QString prompt; // after the refusal; empty: accepted
    } casi[] = {
        {"first corner outside", {-10, 10}, {20, 20}, Rifiuto(997, 327)},
        {"second corner outside", {10, 10}, {90, 20}, Rifiuto(997, 277)},
        {"across the notch of the L", {30, 30}, {60, 60}, Rifiuto(997, 277)},
        {"inside, along the outline", {0, 0}, {40, 40}, ""},
        {"over the first zone", {20, 20}, {60, 30}, Rifiuto(996, 277)},
        {"the other wing", {0, 40}, {40, 70}, ""},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        const int zone = Conta("DatiZone");
        C().Comando("mnCreaZona");
        Punta(c.a.x(), c.a.y());
        // The second corner is picked only when the command is in mode 6 after the first pick.
        if (Modo() == 6)
            Punta(c.b.x(), c.b.y());
        EXPECT_EQ(Conta("DatiZone"), zone + (c.prompt.isEmpty() ? 1 : 0));
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(Prompt(), c.prompt);
            EXPECT_GE(testsupport::Messaggi().NumeroBeep(), 1);
            // A right click leaves the pick that is still waiting after a refusal, so mode 0 is
            // expected for every case.
            Destro(c.b.x(), c.b.y());
        }
        EXPECT_EQ(Modo(), 0);
    }
}

TEST_F(SessioneRifiuti, APillarOutsideTheBuildingIsRefusedWithItsReason)
{
    Edificio();
    // (60,60) falls in the notch and is refused, (10,10) is inside, and Escape ends the command.
    // Only one pillar is stored, and the refusal is looked for among the prompts the timer kept.
    RispondiPick({{60, 60}, {10, 10}, {0, 0, Qt::Key_Escape}});
    C().Comando("mnDisegnaPilastri");
    EXPECT_EQ(EntitaMain("3").size(), 1);
    EXPECT_TRUE(prompt.contains(Rifiuto(320, 319))) << prompt.join('\n').toStdString();
}

TEST_F(SessioneRifiuti, RunsOfOnePipeSayWhyThePlantRoomOrAnEmptyPointIsRefused)
{
    Edificio();
    p->sdOptions_BtnClick(qint16(project::mProgetto::IndicePagina(project::Pagina::DisegnoTubi)));
    RispondiPick({{20, 20}});
    emit p->tlbFunzioniTubi()->BtnClick(0, QString());
    ASSERT_EQ(EntitaMain().filter("INSERT").size(), 1) << "the plant room";
    // (20.2, 21.2) lies just beside the plant room inserted at (20,20), while (60,20) is inside
    // the building with nothing under it. Flow and return from an empty point are refused with
    // different reasons.
    const struct {
        const char* caso;
        int pulsante;
        QPointF punto;
        QString prompt;
    } casi[] = {
        {"flow from the plant room", 2, {20.2, 21.2}, Rifiuto(998, 282)},
        {"return from the plant room", 3, {20.2, 21.2}, Rifiuto(998, 282)},
        {"flow from nothing", 2, {60, 20}, Rifiuto(961, 282)},
        {"return from nothing", 3, {60, 20}, Rifiuto(999, 282)},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        emit p->tlbFunzioniTubi()->BtnClick(qint16(c.pulsante), QString());
        Punta(c.punto.x(), c.punto.y());
        EXPECT_EQ(Prompt(), c.prompt);
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty()) << "no box, the prompt line";
        Destro(c.punto.x(), c.punto.y());
        EXPECT_EQ(Conta("DatiTubi"), 0);
    }
}

TEST_F(SessioneRifiuti, StripsThatWouldOverlapAreRefusedAtCalculateAndAtDraw)
{
    Edificio();
    // A zone 12 m by 10 m. Its requirement is raised after Zone(), which would otherwise set it
    // back to 3300.
    ASSERT_TRUE(DisegnaZona(0, 0, 12, 10));
    Zone();
    Valore("UPDATE DatiZone SET Fabbisogno = 40000");
    p->sdOptions_BtnClick(3);
    ASSERT_EQ(p->PaginaCorrente, project::Pagina::DatiCalid);
    // A fixed number of 200 strips of a model 0.3 m wide.
    QString rifiuto;
    // Ends as 33 or 40: across 10 m, 10 / 0.3 = 33.3 gives 33 strips; across 12 m, 12 / 0.3 = 40.
    int massimo = 0;
    // The runner drives the strip dialog once the detail button below opens it. 200 strips are
    // refused with one box, one fewer than the most is calculated with none, then button 0 closes
    // the dialog.
    sizing::ImpostaEsecuzioneDatiCalidorane([&](sizing::mDatiCalidorane& d) {
        d.Form_Load();
        d.Form_Activate();
        d.optCalcoli[3]->click();
        d.cmbModelli->setCurrentText("Striscia radiante KV 300");
        d.txtNumLinee->setText("200");
        d.txtLuLinee->setText("8");
        // The OK answer is queued before the calculate click that raises the refusal box.
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.tlbOpzioni_BtnClick(4);
        rifiuto = testsupport::Messaggi().Messaggi().value(0).testo;
        // One figure: the most that fit across the zone (10 m or 12 m).
        massimo = rifiuto == Testo(995).arg(33) ? 33 : rifiuto == Testo(995).arg(40) ? 40 : 0;
        ASSERT_GT(massimo, 0) << rifiuto.toStdString();
        d.txtNumLinee->setText(QString::number(massimo - 1));
        d.tlbOpzioni_BtnClick(4);
        d.tlbOpzioni_BtnClick(0);
    });
    p->DataDatiCalid().ImpostaRigaCorrente(0);
    p->Griglie().btnDettaglioCalid()->click();
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_EQ(Valore("SELECT NLinee FROM DatiCalidorane").toInt(), massimo - 1);

    // A stored row that would overlap is not drawn either.
    {
        db::Database d(FileLavoro());
        // Written past the dialog: 200 lines at a 0.06 m spacing, narrower than the 0.3 m strip.
        d.Execute("UPDATE DatiCalidorane SET NLinee = 200, InterasseLinee = 0.06");
    }
    testsupport::Messaggi().Prevedi(platform::rOK);
    bool ingresso = true;
    p->Sottosistema<project::EstensioneStrisce>().DisegnaStrisce(
        Valore("SELECT ID FROM DatiCalidorane").toInt(), 1, ingresso, "0", 0);
    // The second box, raised on drawing, names the same most-that-fit figure, and no strip lengths
    // are stored.
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 2);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[1].testo.contains(Testo(995).arg(massimo)))
        << testsupport::Messaggi().Messaggi()[1].testo.toStdString();
    EXPECT_EQ(Conta("LunghezzeStriscie"), 0);
}

TEST_F(SessioneRifiuti, SharesOfTheBuildingBeyondAHundredPercentAreWarnedOf)
{
    Edificio();
    ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
    ASSERT_TRUE(DisegnaZona(40, 0, 80, 40));
    Zone();
    p->sdOptions_BtnClick(2);
    // 60 on the first zone and 50 on the second add up to 110.
    const char* quote[] = {"60", "50"};
    for (int i = 0; i < 2; ++i) {
        sizing::ImpostaEsecuzioneDettaglioZona([&](sizing::mDatiZona& d) {
            d.Form_Load();
            d.Form_Activate();
            if (i == 0)
                d.OptCalcOption[2]->click();
            d.txtFabbisognoTotale1->setText("10000");
            d.txtFabbisognoTotale1_LostFocus();
            d.txtPercentuale->setText(quote[i]);
            d.txtPercentuale_LostFocus();
            d.tlbOpzioni_BtnClick(0);
        });
        // An OK answer is queued only for the second zone, since the first share of 60 raises
        // nothing, as the single box counted below shows.
        if (i == 1)
            testsupport::Messaggi().Prevedi(platform::rOK);
        p->DataDatiZone().ImpostaRigaCorrente(i);
        p->Griglie().btnDettaglioZona()->click();
    }
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo, Testo(962).arg("110"));
    // The warning does not undo the shares: both are stored and sum to 110.
    EXPECT_EQ(Valore("SELECT SUM(PercentualeCC) FROM DatiZone").toInt(), 110) << "kept";
}

TEST_F(SessioneRifiuti, AnEmptyZoneDescriptionIsRefusedWithWhatTheBoxTakes)
{
    Edificio();
    ASSERT_TRUE(DisegnaZona(0, 0, 40, 40));
    Zone();
    p->sdOptions_BtnClick(2);
    sizing::ImpostaEsecuzioneDettaglioZona([&](sizing::mDatiZona& d) {
        d.Form_Load();
        d.Form_Activate();
        // Two spaces, blank once trimmed. The first confirm refuses it and puts a description
        // back, then the second confirm closes the dialog.
        d.txtDescrizioneZona->setText("  ");
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.tlbOpzioni_BtnClick(0);
        EXPECT_FALSE(d.txtDescrizioneZona->text().trimmed().isEmpty()) << "put back";
        d.tlbOpzioni_BtnClick(0);
    });
    p->DataDatiZone().ImpostaRigaCorrente(0);
    p->Griglie().btnDettaglioZona()->click();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(
        testsupport::Messaggi().Messaggi()[0].testo.endsWith(Testo(901) + " " + Testo(963)));
    EXPECT_EQ(Valore("SELECT Descrizione FROM DatiZone").toString(), "Z-1");
}

TEST_F(SessioneRifiuti, ThePointerReadOutFollowsWhilePillarsArePlaced)
{
    Edificio();
    const auto* x = p->findChild<QLabel*>("lblValX");
    const auto* y = p->findChild<QLabel*>("lblValY1");
    ASSERT_TRUE(x && y);
    QStringList letti;
    // The single shot runs inside the event loop the pillar command waits in, so the move is seen
    // mid-pick; the Escape answer then lets Comando return.
    QTimer::singleShot(0, [&] {
        Muovi(12, 34); // while the pick waits
        letti << x->text() << y->text();
        RispondiPick({{0, 0, Qt::Key_Escape}});
    });
    C().Comando("mnDisegnaPilastri");
    EXPECT_EQ(letti, (QStringList{"12,00", "34,00"}));
}
