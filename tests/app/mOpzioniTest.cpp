/*
 * Tests the options dialog mOpzioni against the global IMPOSTAZIONI settings and a project
 * database in a temporary folder. Each test opens the dialog in one of two ways: as the project
 * window does, with a recording fake project and a third page for the pressure drop, or from the
 * main window, with two pages. It then drives the widgets and click handlers directly and checks
 * the settings, the DpLineareTubi value read straight from the database, and the messages captured
 * by testsupport. Answers to questions are queued in advance with Prevedi. The dialog's modal run
 * and the path picker are replaced by callbacks that are reset afterwards.
 */
#include "app/mOpzioni.h"
#include "Modali.h"
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/mHelp.h"
#include "app/mMain.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "platform/Sistema.h"

#include "Modali.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <gtest/gtest.h>

using namespace app;

namespace
{

// A project window that records the calls of the options dialog.
class ProgettoOpzioni : public ProgettoFinto
{
public:
    using ProgettoFinto::ProgettoFinto;
    // Logs the old and new language offsets, so a change from Italian to English is recorded as
    // "converti 0 1000".
    void ConvertiLavoroPerLingua(int vecchia, int nuova) override
    {
        chiamate << QStringLiteral("converti %1 %2").arg(vecchia).arg(nuova);
    }
    // Logged when the project is asked to reread its pressure drop after the dialog has closed.
    void RileggiDpLineareTubi() override { chiamate << "dp"; }
};

class mOpzioniTest : public testing::Test
{
protected:
    // Project folder under the temporary folder, created in SetUp together with its master
    // database.
    QString cartella;
    std::unique_ptr<mMain> principale;

    // Starts every test from default settings plus fixed paths, so the six path boxes have known
    // text. The main window is built last, after the project database exists.
    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.INSTALLAZIONE = "/opt/kv/";
        IMPOSTAZIONI.ARCHIVIOTH = "/opt/kv/archivi/ArchCalidorane.dat";
        IMPOSTAZIONI.ARCHIVIOUT = "/home/u/archivio";
        IMPOSTAZIONI.HELP = "/opt/kv/help/";
        IMPOSTAZIONI.LAVORI = "/home/u/lavori/";
        IMPOSTAZIONI.MASTER = "/opt/kv/Master/";
        IMPOSTAZIONI.AUTOOPENWORD = false;
        cartella = testsupport::CartellaTemporanea() + "/lavori/Scuola";
        QDir().mkpath(cartella);
        CreaMaster(fileDb());
        principale = std::make_unique<mMain>();
    }
    // Clears the dialog-run callback first, so a later test never calls a lambda that captured
    // this test's locals by reference. Then it drops the main window and resets the settings.
    void TearDown() override
    {
        ImpostaEsecuzioneOpzioni(nullptr);
        principale.reset();
        IMPOSTAZIONI = Impostazioni{};
    }
    QString fileDb() const { return cartella + "/" + NomeFileProgetto; }
    // Reads the stored pressure drop straight from the project file through its own connection,
    // independent of the dialog.
    QVariant dp() const
    {
        return db::Database(fileDb()).Valore("SELECT DpLineareTubi FROM DatiGenerali");
    }
    // Writes the value directly into the project file, so a test controls what the dialog will
    // load.
    void impostaDp(const QVariant& v) const
    {
        db::Database(fileDb()).Execute("UPDATE DatiGenerali SET DpLineareTubi = ?", {v});
    }
    // The dialog as the project window opens it.
    std::unique_ptr<mOpzioni> daProgetto(InterfacciaProgetto* p)
    {
        // Path and project are set before Form_Load, which fills the pages from them.
        auto d = std::make_unique<mOpzioni>();
        d->SetPathProgetto(p->NomeFileLavoro());
        d->SetProgetto(p);
        d->Form_Load();
        return d;
    }
    std::unique_ptr<mOpzioni> senzaProgetto()
    {
        // An empty path with no open project gives the two-page dialog.
        auto d = std::make_unique<mOpzioni>();
        d->SetPathProgetto("");
        d->SetProgettoAperto(false);
        d->Form_Load();
        return d;
    }
    static void scegliLingua(mOpzioni& d, int offset)
    {
        // findData selects the entry whose item data is the language offset, for example 1000 for
        // English. The click handler is then called as a user's choice would trigger it.
        d.cmbLingua->setCurrentIndex(d.cmbLingua->findData(offset));
        d.cmbLingua_Click();
    }
    const QList<platform::RichiestaMessaggio>& messaggi() const
    {
        return testsupport::Messaggi().Messaggi();
    }
};

} // namespace

TEST_F(mOpzioniTest, FromTheMainWindowTwoPagesShowTheSettings)
{
    auto d = senzaProgetto();
    EXPECT_EQ(d->tabOpzioni->count(), 2);
    EXPECT_EQ(d->windowTitle(), "Opzioni");
    EXPECT_EQ(d->tabOpzioni->tabText(0), "Generali");
    const QStringList attesi = {"/opt/kv/",         "/opt/kv/archivi/ArchCalidorane.dat",
                                "/home/u/archivio", "/opt/kv/help/",
                                "/home/u/lavori/",  "/opt/kv/Master/"};
    // The boxes follow the order of the six IMPOSTAZIONI paths set in SetUp.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(d->txtPerc[i]->text(), attesi[i]) << i;
    EXPECT_EQ(d->lblScritta[2]->text(), "Percorso archivio utente");
    EXPECT_FALSE(d->chkAutoOpen->isChecked());
    // Filling the boxes at load does not count as a change of paths.
    EXPECT_FALSE(d->PercorsiModificati());
    EXPECT_TRUE(d->CaricamentoFinito());
}

TEST_F(mOpzioniTest, FromAProjectTheThirdPageShowsItsPressureDropAsAWholeNumber)
{
    struct Caso {
        QVariant valore;
        QString mostrato;
    };
    // Display rounds half away from zero: 12.5 becomes "13" rather than the even 12, and 7.49
    // becomes "7". A missing value leaves the box empty.
    const Caso casi[] = {{10.0, "10"}, {12.5, "13"}, {7.49, "7"}, {QVariant(), ""}};
    ProgettoOpzioni p(cartella);
    for (const Caso& c : casi) {
        impostaDp(c.valore);
        // Each case needs a new dialog, because the box is filled only by Form_Load.
        auto d = daProgetto(&p);
        EXPECT_EQ(d->tabOpzioni->count(), 3);
        EXPECT_EQ(d->txtDpLin->text(), c.mostrato);
    }
}

TEST_F(mOpzioniTest, LanguageListByEdition)
{
    struct Caso {
        QString tipo;
        QStringList nomi;
        QList<int> offset;
    };
    // Each edition code in IMPOSTAZIONI.TIPO offers its own subset of languages, each carried with
    // its offset in steps of 1000.
    const Caso casi[] = {
        {"0",
         {"Italiano", "English", "Français", "Deustch", "Español", "Dutch", "Swedish", "Norwegian",
          "Rumanian", "Czech"},
         {0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}},
        {"1", {"Italiano", "English", "Dutch"}, {0, 1000, 5000}},
        {"2", {"English", "Swedish", "Norwegian"}, {1000, 6000, 7000}},
        {"7",
         {"Italiano", "English", "Français", "Deustch", "Español"},
         {0, 1000, 2000, 3000, 4000}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo.toStdString());
        IMPOSTAZIONI.TIPO = c.tipo;
        // Starting from Italian (offset 0) shows what happens to the current language when the
        // edition lacks it.
        IMPOSTAZIONI.LINGUA = 0;
        auto d = senzaProgetto();
        QStringList nomi;
        QList<int> offset;
        for (int i = 0; i < d->cmbLingua->count(); ++i) {
            nomi << d->cmbLingua->itemText(i);
            offset << d->cmbLingua->itemData(i).toInt();
        }
        EXPECT_EQ(nomi, c.nomi);
        EXPECT_EQ(offset, c.offset);
        // Italian is not offered by edition 2: its first language is taken.
        EXPECT_EQ(d->cmbLingua->currentData().toInt(), c.offset.first());
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, c.offset.first());
    }
    // The last case, edition "7", offers Italian, so the language is back at 0 here.
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);
    IMPOSTAZIONI.TIPO = "2";
    // Loading alone, with no click, rewrites the setting to the edition's first language: 0
    // becomes 1000 for edition "2".
    senzaProgetto();
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 1000);
}

TEST_F(mOpzioniTest, LanguageChangeIsAppliedAtOnceToEveryOpenProject)
{
    // altro is never handed to the dialog, yet it receives the same calls as the caller, so the
    // change reaches projects beyond the one that opened the dialog. Both are deleted by hand at
    // the end.
    auto* chiamante = new ProgettoOpzioni(cartella);
    auto* altro = new ProgettoOpzioni(testsupport::CartellaTemporanea() + "/lavori/Altro");
    auto d = daProgetto(chiamante);
    EXPECT_TRUE(chiamante->chiamate.isEmpty()); // loading converts nothing

    // The change is applied at once, with no OK: to the settings, the dialog's own texts, the main
    // menu and the projects.
    scegliLingua(*d, 1000);
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 1000);
    EXPECT_EQ(d->windowTitle(), "Options");
    EXPECT_EQ(d->btnAnnulla->text(), TestoChiave(1013));
    EXPECT_EQ(principale->azione("mnOpzioni")->text(), TestoChiave(1149));
    EXPECT_EQ(chiamante->chiamate, QStringList({"lingua", "converti 0 1000"}));
    EXPECT_EQ(altro->chiamate, QStringList({"lingua", "converti 0 1000"}));

    d->btnAnnulla_Click(); // the change stays
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 1000);
    delete chiamante;
    delete altro;
}

TEST_F(mOpzioniTest, OkStoresAutoOpenWithoutAQuestion)
{
    auto d = senzaProgetto();
    d->chkAutoOpen->setChecked(true);
    // With no path changed, OK asks nothing and accepts the dialog.
    d->btnOK_Click();
    EXPECT_TRUE(IMPOSTAZIONI.AUTOOPENWORD);
    EXPECT_TRUE(messaggi().isEmpty());
    EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(mOpzioniTest, ChangedPathsAreStoredOnlyAfterYes)
{
    ProgettoOpzioni p(cartella);
    impostaDp(10.0);
    // The No pass runs first. LAVORI and AUTOOPENWORD are put back before each pass, so the Yes
    // pass proves again that each one is stored.
    for (int risposta : {platform::rNo, platform::rSi}) {
        SCOPED_TRACE(risposta);
        testsupport::Messaggi().Azzera();
        IMPOSTAZIONI.LAVORI = "/home/u/lavori/";
        IMPOSTAZIONI.AUTOOPENWORD = false;
        auto d = daProgetto(&p);
        d->txtPerc[4]->setText("/srv/progetti");
        d->txtPerc[0]->setText("/opt/altro/");
        d->chkAutoOpen->setChecked(true);
        // A different value per pass, 15 then 20, shows that the pressure drop is written on both
        // passes, whatever the answer.
        d->txtDpLin->setText(risposta == platform::rSi ? "20" : "15");
        // Queues the answer to the single Yes/No question about the changed paths.
        testsupport::Messaggi().Prevedi(risposta);
        d->btnOK_Click();
        ASSERT_EQ(messaggi().size(), 1);
        EXPECT_EQ(messaggi()[0].testo, CaricaTesto(165));
        EXPECT_EQ(messaggi()[0].pulsanti, platform::Pulsanti::SiNo);
        EXPECT_EQ(messaggi()[0].icona, platform::Icona::Esclamazione);
        EXPECT_EQ(IMPOSTAZIONI.LAVORI,
                  risposta == platform::rSi ? "/srv/progetti" : "/home/u/lavori/");
        EXPECT_EQ(IMPOSTAZIONI.INSTALLAZIONE,
                  risposta == platform::rSi ? "/opt/altro/" : "/opt/kv/");
        // The question is about the paths: the other settings are stored either way.
        EXPECT_TRUE(IMPOSTAZIONI.AUTOOPENWORD);
        EXPECT_DOUBLE_EQ(dp().toDouble(), risposta == platform::rSi ? 20.0 : 15.0);
    }
}

TEST_F(mOpzioniTest, PressureDropIsReadWithCommaAndKeptWhenUntouched)
{
    ProgettoOpzioni p(cartella);
    auto d = daProgetto(&p);
    // A comma is accepted as the decimal separator, so "12,5" stores 12.5.
    d->txtDpLin->setText("12,5");
    d->btnOK_Click();
    EXPECT_DOUBLE_EQ(dp().toDouble(), 12.5);

    auto d2 = daProgetto(&p);
    // Shown as 13 after rounding. OK with the box untouched keeps the stored 12.5.
    EXPECT_EQ(d2->txtDpLin->text(), "13");
    d2->btnOK_Click();
    EXPECT_DOUBLE_EQ(dp().toDouble(), 12.5); // the rounded display is not written back
    d2->btnAnnulla_Click();
}

TEST_F(mOpzioniTest, AProjectDatabaseThatCannotBeReadLosesNoOtherSetting)
{
    // The folder Manca is never created, so the project database cannot be read at load.
    ProgettoOpzioni p(testsupport::CartellaTemporanea() + "/lavori/Manca");
    // The load shows one warning, answered here with OK.
    testsupport::Messaggi().Prevedi(platform::rOK);
    auto d = daProgetto(&p);
    ASSERT_EQ(messaggi().size(), 1);
    EXPECT_EQ(messaggi()[0].icona, platform::Icona::Esclamazione);
    EXPECT_EQ(d->txtDpLin->text(), "");
    // The box stays empty and disabled, so OK has no pressure drop to write.
    EXPECT_FALSE(d->txtDpLin->isEnabled());
    d->txtPerc[5]->setText("/nuovo/Master/");
    testsupport::Messaggi().Prevedi(platform::rSi);
    d->btnOK_Click();
    EXPECT_EQ(IMPOSTAZIONI.MASTER, "/nuovo/Master/");
    // Two messages: the load warning and the question on the changed master path. The project file
    // is still absent afterwards.
    EXPECT_EQ(messaggi().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(p.NomeFileLavoro()));
}

TEST_F(mOpzioniTest, F1OpensTheHelpOfTheDialog)
{
    IMPOSTAZIONI.HELP = testsupport::CartellaTemporanea() + "/help/";
    QDir().mkpath(IMPOSTAZIONI.HELP);
    // F1 needs an existing help file for language 0, so a minimal one is written.
    QFile f(IMPOSTAZIONI.HELP + NomeFileHelp(0));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    auto d = senzaProgetto();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(d.get(), &f1);
    // The dialog consumes F1 instead of passing it on.
    EXPECT_TRUE(f1.isAccepted());
    ASSERT_NE(FinestraHelp(false), nullptr);
    EXPECT_EQ(FinestraHelp(false)->Browser()->source().fragment(), AncoraHelp("Maschera Opzioni"));
    // Closes the help window so it does not carry over into later tests.
    ChiudiFinestraHelp();
}

TEST_F(mOpzioniTest, TheCommandShowsTheDialogThenTheProjectRereadsItsPressureDrop)
{
    ProgettoOpzioni p(cartella);
    QString percorso;
    int pagine = 0;
    // Replaces the dialog's modal run. The callback sees the dialog built by MostraOpzioni,
    // records its page count and cancels.
    ImpostaEsecuzioneOpzioni([&](mOpzioni& d) {
        pagine = d.tabOpzioni->count();
        d.btnAnnulla_Click();
    });
    // With a project there are three pages, and the project rereads its pressure drop even though
    // the dialog was cancelled.
    MostraOpzioni(&p);
    EXPECT_EQ(pagine, 3);
    EXPECT_EQ(p.chiamate, QStringList({"dp"}));

    // The main menu command opens the dialog without a project, hence two pages.
    principale->azione("mnOpzioni")->trigger();
    EXPECT_EQ(pagine, 2);
}

// Each path box has a Browse button: folders for the folders, files for
// the two archives; a choice fills the box (and counts as a change).
TEST_F(mOpzioniTest, EveryPathHasABrowseButton)
{
    QList<bool> cartelle;
    // Picker stub that receives the box's current text and whether a folder is wanted. Folders get
    // a fixed path; files get ".nuovo" appended to the current text.
    ImpostaSceltaPercorso([&](const QString& attuale, bool cartella) {
        cartelle << cartella;
        return cartella ? QStringLiteral("/srv/scelta") : attuale + ".nuovo";
    });
    auto d = senzaProgetto();
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(d->btnSfoglia[i], nullptr);
        EXPECT_EQ(d->btnSfoglia[i]->objectName(), QStringLiteral("btnSfoglia%1").arg(i));
        d->btnSfoglia[i]->click();
    }
    ImpostaSceltaPercorso(nullptr);
    // Boxes 1 and 2, the two archives, ask for files; all the others ask for folders.
    EXPECT_EQ(cartelle, QList<bool>({true, false, false, true, true, true}));
    // A chosen folder gets a trailing slash: "/srv/scelta" becomes "/srv/scelta/".
    EXPECT_EQ(d->txtPerc[4]->text(), "/srv/scelta/");
    EXPECT_EQ(d->txtPerc[1]->text(), "/opt/kv/archivi/ArchCalidorane.dat.nuovo");
    EXPECT_TRUE(d->PercorsiModificati());
}

// The user archive's label follows the language like the others.
TEST_F(mOpzioniTest, UserArchiveLabelIsTranslated)
{
    auto d = senzaProgetto();
    QStringList testi;
    // Walks the ten offsets 0, 1000, ... 9000, one per language.
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        scegliLingua(*d, lingua);
        testi << d->lblScritta[2]->text();
    }
    EXPECT_EQ(testi[0], "Percorso archivio utente");
    EXPECT_EQ(testi[1], "User archive path");
    EXPECT_EQ(testi[2], "Chemin de l'archive utilisateur");
    // All ten texts differ, so no language falls back to another language's label.
    EXPECT_EQ(QSet<QString>(testi.begin(), testi.end()).size(), 10);
}

// A pressure drop that is not a positive number is refused with the values
// it takes: nothing is stored and the dialog stays open on the box.
TEST_F(mOpzioniTest, PressureDropThatIsNotAPositiveNumberIsRefused)
{
    impostaDp(15.0);
    ProgettoOpzioni p(cartella);
    const struct {
        const char* testo;
        bool rifiutato;
        double memorizzato;
    } casi[] = {{"abc", true, 15},     {"12 kg", true, 15},   {"", true, 15},
                {"12,5", false, 12.5}, {" .5 ", false, 0.5},  {"-3", true, 15},
                {"0", true, 15},       {"1000", false, 1000}, {"1000,5", true, 15}};
    for (const auto& c : casi) {
        // Reset to 15 for each case, so a refused value leaves 15 visibly stored.
        impostaDp(15.0);
        auto d = daProgetto(&p);
        d->txtDpLin->setText(QString::fromUtf8(c.testo));
        const auto prima = messaggi().size();
        // Only a refusal shows a message, so only then is an answer queued.
        if (c.rifiutato)
            testsupport::Messaggi().Prevedi(platform::rOK);
        d->btnOK_Click();
        // A refused value leaves the dialog not accepted, so it stays open.
        EXPECT_EQ(d->result(), c.rifiutato ? QDialog::Rejected : QDialog::Accepted) << c.testo;
        EXPECT_DOUBLE_EQ(dp().toDouble(), c.memorizzato) << c.testo;
        EXPECT_EQ(messaggi().size(), prima + (c.rifiutato ? 1 : 0)) << c.testo;
        if (c.rifiutato) {
            // The message quotes the typed text and ends with the allowed range.
            EXPECT_TRUE(messaggi().last().testo.contains(QString::fromUtf8(c.testo)));
            EXPECT_TRUE(
                messaggi().last().testo.endsWith(app::CaricaTesto(901) + " > 0 ... 1000 daPa/m"))
                << messaggi().last().testo.toStdString();
            // The dialog switches to the third page, where the box is.
            EXPECT_EQ(d->tabOpzioni->currentIndex(), 2);
        }
    }
}

namespace
{
// Whether Qt keeps a window's input away (another window is modal): the
// state its last WindowBlocked or WindowUnblocked event gave it.
struct Bloccato : QObject {
    bool bloccato = false;
    // Returning false lets every event continue on to the watched window.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked)
            bloccato = true;
        else if (e->type() == QEvent::WindowUnblocked)
            bloccato = false;
        return false;
    }
};
} // namespace

// F1 in the modal Options dialog (its real exec) opens the help in front of
// it, where it can be read and scrolled while the dialog stays open; after
// the dialog closes the help stays open and usable. The same whether the
// help was open already (behind) or not, in German and French.
TEST_F(mOpzioniTest, HelpFromTheDialogCanBeUsedWhileTheDialogIsOpen)
{
    IMPOSTAZIONI.HELP = testsupport::CartellaTemporanea() + "/help/";
    QDir().mkpath(IMPOSTAZIONI.HELP);
    for (int lingua : {3000, 2000}) {
        // One help file per language, holding the anchor that F1 in the dialog looks for. Each
        // QFile closes, and so flushes, when it leaves the loop body.
        QFile f(IMPOSTAZIONI.HELP + NomeFileHelp(lingua));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><a name=\"maschera-opzioni\">Options</a></body></html>");
    }
    // The main window is shown at a real size, so the dialog and the help have a real window to
    // stack on.
    principale->resize(1366, 768);
    principale->show();
    for (int lingua : {3000, 2000})
        for (bool giaAperta : {false, true}) {
            // The sum encodes both loop values: 3001 means German with the help already open.
            SCOPED_TRACE(lingua + giaAperta);
            IMPOSTAZIONI.LINGUA = lingua;
            Bloccato stato;
            // When the help is already open, the filter is attached before the dialog runs, so a
            // block caused by the dialog's modal run would be recorded.
            if (giaAperta) {
                ApriHelp(QStringLiteral("Sommario"));
                FinestraHelp(false)->installEventFilter(&stato);
            }
            bool provato = false;
            // Runs while the dialog is in its real modal exec, which MostraOpzioni starts below.
            testsupport::AlDialogo<mOpzioni>([&](mOpzioni& d) {
                QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                QApplication::sendEvent(&d, &f1);
                mHelp* help = FinestraHelp(false);
                ASSERT_NE(help, nullptr);
                // A help window opened by F1 exists only from this point, so it is watched from
                // here.
                if (!giaAperta)
                    help->installEventFilter(&stato);
                // Lets the window's show and block events be delivered before the checks.
                QApplication::processEvents();
                EXPECT_TRUE(help->isVisible());
                EXPECT_FALSE(stato.bloccato);
                // Kept in front of the dialog by the window manager.
                ASSERT_NE(help->windowHandle(), nullptr);
                EXPECT_EQ(help->windowHandle()->transientParent(), d.windowHandle());
                EXPECT_EQ(help->Browser()->source().fragment(), "maschera-opzioni");
                // The dialog remains the active modal widget while the help is open in front of
                // it.
                EXPECT_EQ(QApplication::activeModalWidget(), &d);
                // With KV_FOTO set, a picture of the screen (a look at it).
                if (const QString cartella = qEnvironmentVariable("KV_FOTO"); !cartella.isEmpty())
                    if (QScreen* schermo = QGuiApplication::primaryScreen()) {
                        QElapsedTimer attesa;
                        attesa.start();
                        // Events keep being processed for half a second before the screen is
                        // grabbed.
                        while (attesa.elapsed() < 500)
                            QApplication::processEvents(QEventLoop::AllEvents, 50);
                        schermo->grabWindow(0).save(QStringLiteral("%1/help-%2-%3.png")
                                                        .arg(cartella, CodiceLingua(lingua))
                                                        .arg(giaAperta ? "open" : "new"));
                    }
                provato = true;
                // Closing the dialog ends exec, so MostraOpzioni returns.
                d.reject();
            });
            MostraOpzioni(nullptr);
            EXPECT_TRUE(provato);
            QApplication::processEvents();
            mHelp* help = FinestraHelp(false);
            ASSERT_NE(help, nullptr);
            EXPECT_TRUE(help->isVisible());
            EXPECT_FALSE(stato.bloccato);
            // Once the dialog is gone, the help's transient parent is the main window again.
            EXPECT_EQ(help->windowHandle()->transientParent(), principale->windowHandle());
            help->removeEventFilter(&stato);
            if (giaAperta)
                ChiudiFinestraHelp();
        }
    IMPOSTAZIONI.LINGUA = 0;
}
