/*
 * Tests the print dialog. The fixture fills the working file, installs the print and fake network
 * extensions, and replaces the save-file chooser with one that records its suggestion and returns
 * `scelto`. Each test queues checks with SulDialogo and then calls StampaRelazioni, which opens
 * the dialog modally and returns once the dialog closes. The test then checks what was written,
 * asked or handed to the drawing print.
 */
#include "reports/mStampe.h"
#include "ProgettoFixture.h"
#include "ProgettoRelazione.h"
#include "app/TabellaStringhe.h"
#include "db/DataControl.h"
#include "db/Recordset.h"
#include "platform/Sistema.h"
#include "project/EstensioneRete.h"
#include "project/RegistroEstensioni.h"
#include "reports/OperazioniDisegno.h"
#include "reports/StampeProgetto.h"
#include "ui/buttonbar/sdBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QUrl>

namespace
{

// The network's water content, the only network member the reports call.
class ReteFinta : public project::EstensioneRete
{
public:
    double CalcolaContH2O() override { return 57.4; }
};

// Runs `passo` on the print dialog once it is shown modally.
void SulDialogo(std::function<void(reports::mStampe&)> passo)
{
    // A zero-delay timer fires only when an event loop runs, here the dialog's modal loop. So
    // SulDialogo must be called before StampaRelazioni, or the lambda runs on some other loop.
    QTimer::singleShot(0, [passo] {
        // If no modal dialog is found, ASSERT_NE returns from the lambda only. The test then hangs
        // on the open dialog, if there is one.
        auto* d = qobject_cast<reports::mStampe*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        passo(*d);
        // A step that leaves the dialog open gets it closed with button 0 (Exit). Without this,
        // StampaRelazioni would never return.
        if (d->isVisible())
            d->tlbOpzioni_BtnClick(0);
    });
}

// With KV_FOTO set, the dialog's picture goes there (a look at the layout).
void Foto(QWidget& w, const QString& nome)
{
    // An unset or empty variable means no picture is saved.
    const QString cartella = qEnvironmentVariable("KV_FOTO");
    if (!cartella.isEmpty())
        w.grab().save(cartella + QLatin1Char('/') + nome);
}

// Shared setup for every test. TearDown undoes each hook SetUp installs, plus the drawing-print
// hook some tests set, so later tests get the real chooser and print.
class DialogoStampa : public ProgettoFixture
{
protected:
    void SetUp() override
    {
        ProgettoFixture::SetUp();
        relazione::Riempi(FileLavoro());
        reports::InstallaStampe();
        project::InstallaEstensione<project::EstensioneRete>(
            [](project::mProgetto&) { return std::make_unique<ReteFinta>(); });
        // With automatic opening off, a finished report ends in a message box giving its path,
        // which the first test expects.
        app::IMPOSTAZIONI.AUTOOPENWORD = false;
        // The lambda captures `this`, so it reads `scelto` when called. An empty `scelto` acts as
        // a cancelled save.
        reports::mStampe::ImpostaSceltaFile([this](const QString& suggerito) {
            suggeriti << suggerito;
            return scelto;
        });
        scelto = cartella + QStringLiteral("Relazione.rtf");
    }
    void TearDown() override
    {
        reports::mStampe::ImpostaSceltaFile(nullptr);
        reports::ImpostaOperazioniDisegno(nullptr, nullptr);
        project::DisinstallaEstensione<project::EstensioneStampe>();
        project::DisinstallaEstensione<project::EstensioneRete>();
        ProgettoFixture::TearDown();
    }

    QStringList suggeriti;
    QString scelto;
};

} // namespace

// Ticks chapters 0 and 2 and presses button 1 (reports). It checks the starting state of the
// options, the file written, the single message, and that the project's zone highlight and current
// zone row are restored.
TEST_F(DialogoStampa, ReportsButtonWritesTheTickedChaptersAndLeavesTheWindowAsItWas)
{
    auto p = Apri(true);
    p->DataDatiZone().Rs().MoveLast();
    p->EvidenziaZona = true;
    // Kept to check that printing returns the zone recordset to this row.
    const int riga = p->DataDatiZone().Rs().AbsolutePosition();
    SulDialogo([&](reports::mStampe& d) {
        EXPECT_EQ(d.windowTitle(), app::CaricaTesto(386));
        for (QCheckBox* c : d.optStampe)
            EXPECT_FALSE(c->isChecked());
        EXPECT_FALSE(d.frmSconto->isEnabled());
        EXPECT_FALSE(d.chkStampaSfondo->isEnabled());
        EXPECT_TRUE(d.optTutto->isChecked() && d.optAdattato->isChecked() &&
                    d.optColori->isChecked());
        EXPECT_FALSE(d.txtScala->isEnabled());
        d.optStampe[2]->click();
        d.optStampe[0]->click();
        Foto(d, QStringLiteral("mStampe.png"));
        // The report is not opened automatically: the dialog says where it is.
        testsupport::Messaggi().Prevedi(platform::rOK);
        // The one message box (the report's path) is answered OK by the Prevedi queued above.
        emit d.tlbOpzioni->BtnClick(1, QString());
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open after a report";
    });
    p->StampaRelazioni();
    // The chooser was called once. It suggested the project's window title plus ".rtf" in the
    // project folder.
    EXPECT_EQ(suggeriti, QStringList({cartella + p->windowTitle() + ".rtf"}));
    const QStringList pezzi = relazione::Pezzi(scelto);
    EXPECT_GE(relazione::Posizione(pezzi, {relazione::L(app::CaricaTesto(403))}), 0);
    EXPECT_GE(relazione::Posizione(pezzi, {relazione::L(app::CaricaTesto(402))}), 0);
    EXPECT_TRUE(p->EvidenziaZona);
    EXPECT_EQ(p->DataDatiZone().Rs().AbsolutePosition(), riga);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_EQ(testsupport::Messaggi().Messaggi()[0].testo,
              app::CaricaTesto(835).arg(QDir::toNativeSeparators(scelto)));
}

// Comma decimals and the bounds 0 and 100 pass. Letters, empty text, out-of-range numbers and
// trailing characters are refused with a message before the chooser is reached.
TEST_F(DialogoStampa, DiscountsAreCheckedBeforeAnythingIsAsked)
{
    auto p = Apri(true);
    const struct {
        const char* testo;
        bool valido;
    } casi[] = {{"10,5", true}, {"0", true},    {"100", true}, {"abc", false},
                {"", false},    {"150", false}, {"-1", false}, {"5x", false}};
    SulDialogo([&](reports::mStampe& d) {
        d.optStampe[1]->click();
        EXPECT_TRUE(d.frmSconto->isEnabled());
        for (const auto& c : casi) {
            suggeriti.clear();
            d.TxtScontoB->setText(QString::fromLatin1(c.testo));
            if (!c.valido)
                testsupport::Messaggi().Prevedi(platform::rOK);
            // Valid cases reach the chooser. Returning empty cancels the save, so no report is
            // written and the loop can go on.
            scelto.clear(); // cancel the save dialog
            emit d.tlbOpzioni->BtnClick(1, QString());
            EXPECT_EQ(suggeriti.size(), c.valido ? 1 : 0) << c.testo;
        }
        // Unticking chapter 1 disables the discount frame but keeps its text, here the last case
        // "5x".
        d.optStampe[1]->click();
        EXPECT_FALSE(d.frmSconto->isEnabled());
        EXPECT_EQ(d.TxtScontoB->text(), "5x");
    });
    p->StampaRelazioni();
    // Five, one for each invalid case. The cancelled valid cases show no box.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 5);
    EXPECT_EQ(testsupport::Messaggi().Messaggi().constLast().testo, app::CaricaTesto(952));
}

// Button 2 validates the scale, then hands the chosen options to the drawing print, replaced here
// by a lambda that records them.
TEST_F(DialogoStampa, DrawingButtonHandsTheOptionsToTheDrawingPrint)
{
    auto p = Apri(true);
    QList<reports::OpzioniStampaDisegno> stampe;
    reports::ImpostaOperazioniDisegno(
        [&](project::mProgetto&, const reports::OpzioniStampaDisegno& o) { stampe << o; }, {});
    SulDialogo([&](reports::mStampe& d) {
        d.optScala->click();
        EXPECT_TRUE(d.txtScala->isEnabled());
        d.optPorzione->click();
        d.optPennaNera->click();
        // Digits beyond the range of a double too.
        for (const QString& scala : QStringList{"-100", "0", "", "abc", "5x", "1e999",
                                                QString(400, '9'), "-" + QString(400, '9'),
                                                "1" + QString(309, '0') + ",5", "0,5", "100001"}) {
            // Each refusal is answered OK and leaves the dialog open. The scale range is 1 to
            // 100000, so "0,5" and "100001" fail like the rest.
            d.txtScala->setText(scala);
            testsupport::Messaggi().Prevedi(platform::rOK);
            emit d.tlbOpzioni->BtnClick(2, QString());
            EXPECT_TRUE(d.isVisible()) << "refused: " << scala.left(12).toStdString();
        }
        // An accepted scale prints and closes the dialog, so SulDialogo's Exit press is skipped.
        d.txtScala->setText("1,5");
        emit d.tlbOpzioni->BtnClick(2, QString());
        EXPECT_FALSE(d.isVisible());
    });
    p->StampaRelazioni();
    ASSERT_EQ(stampe.size(), 1);
    EXPECT_DOUBLE_EQ(stampe[0].scala, 1.5);
    EXPECT_FALSE(stampe[0].adattato);
    EXPECT_FALSE(stampe[0].tutto);
    EXPECT_EQ(stampe[0].penna, 1);
    // Each refusal names the scale box and its range.
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 11);
    for (const auto& m : testsupport::Messaggi().Messaggi()) {
        EXPECT_TRUE(m.testo.startsWith(app::CaricaTesto(900))) << m.testo.toStdString();
        EXPECT_TRUE(m.testo.contains("1 ... 100000")) << m.testo.toStdString();
    }
}

// In these four cases the box is enabled, and ticked, only when OpzioneSfondo is 2 or 3 and
// MostraSfondo is set. Each pass opens the dialog anew.
TEST_F(DialogoStampa, BackgroundBoxFollowsThePlanAndItsDisplay)
{
    const struct {
        qint16 opzione;
        bool mostrato, abilitato;
    } casi[] = {{1, true, false}, {2, false, false}, {2, true, true}, {3, true, true}};
    auto p = Apri(true);
    for (const auto& c : casi) {
        p->OpzioneSfondo = c.opzione;
        p->MostraSfondo = c.mostrato;
        SulDialogo([&](reports::mStampe& d) {
            EXPECT_EQ(d.chkStampaSfondo->isEnabled(), c.abilitato) << c.opzione;
            EXPECT_EQ(d.chkStampaSfondo->isChecked(), c.abilitato) << c.opzione;
            EXPECT_EQ(d.StampaSfondo(), c.abilitato);
        });
        p->StampaRelazioni();
    }
}

TEST_F(DialogoStampa, GermanDialogForALook)
{
    auto p = Apri(true);
    // The language setting changes the texts loaded for the dialog. The checks read the first
    // label through CaricaTesto and bound the size hint to a 1366×768 screen.
    app::IMPOSTAZIONI.LINGUA = 3000;
    SulDialogo([&](reports::mStampe& d) {
        EXPECT_EQ(d.optStampe[0]->text(), app::CaricaTesto(388));
        EXPECT_LE(d.sizeHint().width(), 1366);
        EXPECT_LE(d.sizeHint().height(), 768);
        Foto(d, QStringLiteral("mStampe-de.png"));
    });
    p->StampaRelazioni();
}

// After a print at a scale the next opening shows that scale chosen, so the
// options read as the print they will give; after a fitted print, "Adapted".
TEST_F(DialogoStampa, TheSizeOptionsShowTheScaleOfTheLastDrawingPrint)
{
    auto p = Apri(true);
    QList<reports::OpzioniStampaDisegno> stampe;
    reports::ImpostaOperazioniDisegno(
        [&](project::mProgetto&, const reports::OpzioniStampaDisegno& o) { stampe << o; }, {});
    // Applies a choice, then presses button 2, which prints and closes the dialog. The captured
    // references stay valid because StampaRelazioni runs inside this call.
    const auto stampa = [&](const std::function<void(reports::mStampe&)>& scelta) {
        SulDialogo([&](reports::mStampe& d) {
            scelta(d);
            emit d.tlbOpzioni->BtnClick(2, QString());
        });
        p->StampaRelazioni();
    };
    // Only checks the options. SulDialogo then closes the dialog with Exit, printing nothing.
    const auto aperto = [&](bool scala, const QString& testo) {
        SulDialogo([&](reports::mStampe& d) {
            EXPECT_EQ(d.optScala->isChecked(), scala);
            EXPECT_EQ(d.optAdattato->isChecked(), !scala);
            EXPECT_EQ(d.txtScala->isEnabled(), scala);
            EXPECT_EQ(d.StampaAdattato(), !scala);
            EXPECT_EQ(d.txtScala->text(), testo);
            Foto(d, QStringLiteral("mStampe-scala.png"));
        });
        p->StampaRelazioni();
    };
    stampa([](reports::mStampe& d) {
        d.optScala->click();
        d.txtScala->setText("50");
    });
    aperto(true, "50");
    // Printed again as the dialog opened: at 1:50.
    stampa([](reports::mStampe&) {});
    stampa([](reports::mStampe& d) { d.optAdattato->click(); });
    // After a fitted print, "Adapted" is chosen, but the scale box keeps the earlier 50.
    aperto(false, "50");
    // Closed with Exit: nothing printed, the options stay as they were.
    stampa([](reports::mStampe& d) {
        d.optScala->click();
        d.txtScala->setText("100");
    });
    SulDialogo([](reports::mStampe& d) { d.optAdattato->click(); });
    p->StampaRelazioni();
    aperto(true, "100");

    // Four prints: 1:50, 1:50 again, fitted, then 1:100. The check-only openings and the Exit add
    // none.
    ASSERT_EQ(stampe.size(), 4);
    EXPECT_FALSE(stampe[1].adattato);
    EXPECT_DOUBLE_EQ(stampe[1].scala, 50);
    EXPECT_TRUE(stampe[2].adattato);
    EXPECT_DOUBLE_EQ(stampe[3].scala, 100);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}
