/*
 * Exercises the main window mMain. The tests cover its translated menus and toolbar, how toolbar
 * keys are sent to the active project window, and how a folder given on the command line is opened
 * at first activation. They also cover exit with the settings written, the help and web links, the
 * tiling of child windows, and the first and remembered window geometry. SetUp resets the
 * settings, points the program folder at a temporary folder and reads its INI file, so each test
 * starts from defaults. Project windows come from ProgettoFinto::Apri, which records the calls it
 * receives and can refuse to close.
 */
#include "app/mMain.h"
#include "ProgettoFinto.h"
#include "Schermo.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/NomiIniziali.h"
#include "app/RegistroLavori.h"
#include "app/TabellaStringhe.h"
#include "app/mHelp.h"
#include "app/mLogo.h"
#include "app/mUnitaDiMisura.h"
#include "platform/Errore.h"
#include "platform/IniFile.h"
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class mMainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        // LeggiINI runs after this, so it reads the settings from the temporary folder; the exit
        // tests check that same PercorsoINI.
        platform::ImpostaCartellaProgramma(testsupport::CartellaTemporanea());
        LeggiINI();
    }
    void TearDown() override
    {
        ChiudiFinestraHelp();
        IMPOSTAZIONI.LINGUA = 0;
    }

    // Texts of the visible items of a menu, separators as "-".
    static QStringList vociVisibili(QMenu* menu)
    {
        QStringList voci;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                voci << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return voci;
    }
};

} // namespace

TEST_F(mMainTest, FileMenuInItalianAndEnglish)
{
    mMain m;
    // Form_Activate applies the current language, and calling it again after LINGUA changes
    // retranslates the same window.
    m.Form_Activate();
    EXPECT_EQ(m.windowTitle(), "Kestrel Vane");
    EXPECT_EQ(vociVisibili(m.menu("mnFile")), QStringList({"&Nuovo...", "&Apri...", "-", "&Esci"}));
    EXPECT_EQ(m.menu("mnModifica")->title(), "&Modifica");
    // In a fresh window the Window menu's entry in the menu bar is hidden.
    EXPECT_FALSE(m.menu("mnFinestra")->menuAction()->isVisible());

    IMPOSTAZIONI.LINGUA = 1000;
    m.Form_Activate();
    EXPECT_EQ(vociVisibili(m.menu("mnFile")), QStringList({"&New", "&Open", "-", "&Exit"}));
    EXPECT_EQ(m.menu("mnFile")->title(), "&File");
    EXPECT_EQ(m.menu("mnHelp")->title(), "&Help");
    EXPECT_EQ(m.azione("mnWeb")->text(), "&Connect to Web");
    EXPECT_EQ(m.azione("esci")->toolTip(), "Exit program");
    EXPECT_EQ(m.azione("Zoom Adatta")->toolTip(), "Zoom 100%");
}

// The Pan tooltip follows the language like the other buttons'.
TEST_F(mMainTest, PanTooltipFollowsTheLanguage)
{
    mMain m;
    QSet<QString> testi;
    // Goes through the ten language groups 0, 1000, …, 9000; each Pan tooltip must equal the
    // string table's entry 1001 for that language.
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        IMPOSTAZIONI.LINGUA = lingua;
        m.Form_Activate();
        EXPECT_EQ(m.azione("Pan")->toolTip(), TestoChiave(ChiaveMessaggio(lingua, 1001))) << lingua;
        testi << m.azione("Pan")->toolTip();
        EXPECT_FALSE(m.azione("help")->toolTip().isEmpty()) << lingua;
    }
    IMPOSTAZIONI.LINGUA = 3000;
    m.Form_Activate();
    EXPECT_EQ(m.azione("Pan")->toolTip(), "Ansicht verschieben");
    // Italian and English share "Pan", so ten languages give at least nine distinct texts.
    EXPECT_GE(testi.size(), 9); // Italian and English both say "Pan"
}

TEST_F(mMainTest, ZoomGroupAndPrintHiddenWithoutProjectAndDoNothing)
{
    mMain m;
    // With no project these keys are hidden, and clicking them anyway must do nothing.
    for (const char* chiave : {"separatore2", "Zoom In", "Zoom Out", "Zoom Adatta", "Zoom Finestra",
                               "Zoom Precedente", "Pan", "stampa"}) {
        EXPECT_FALSE(m.azione(chiave)->isVisible()) << chiave;
        m.tlbComandi_ButtonClick(chiave); // no active project: nothing happens
    }
    EXPECT_TRUE(m.azione("esci")->isVisible());
}

TEST_F(mMainTest, SaveButtonIsEnabledOnlyWhileAProjectIsOpen)
{
    mMain m;
    EXPECT_TRUE(m.azione("salva")->isVisible());
    EXPECT_FALSE(m.azione("salva")->isEnabled());
    AbilitaComandiLavoro(true);
    EXPECT_TRUE(m.azione("salva")->isEnabled());
    AbilitaComandiLavoro(false);
    EXPECT_FALSE(m.azione("salva")->isEnabled());
}

TEST_F(mMainTest, ToolbarDispatchesToTheActiveProjectByExactKey)
{
    mMain m;
    m.show();
    auto* progetto = ProgettoFinto::Apri(m);
    // Only the seven exact keys reach the project; "zoom in" and "PAN" differ in case and are
    // dropped, so exactly seven calls are recorded.
    for (const char* chiave : {"Zoom In", "Zoom Out", "Zoom Adatta", "Zoom Finestra",
                               "Zoom Precedente", "Pan", "stampa", "zoom in", "PAN"})
        m.tlbComandi_ButtonClick(chiave);
    EXPECT_EQ(progetto->chiamate,
              QStringList({"in", "out", "adatta", "finestra", "precedente", "pan", "stampa"}));
}

TEST_F(mMainTest, CommandLineFolderIsUnquotedAndOpenedOnce)
{
    // The two arguments split one quoted path at its space; mMain joins them and strips the
    // quotes, giving /lavori/Casa Rossi.
    mMain m({"\"/lavori/Casa", "Rossi\""});
    QStringList aperte;
    m.comandi().apriCartella = [&](const QString& c) { aperte << c; };
    m.Form_Activate();
    // The second activation must not open the folder again, because the command line is emptied
    // after the first.
    m.Form_Activate();
    EXPECT_EQ(aperte, QStringList({"/lavori/Casa Rossi"}));
    EXPECT_TRUE(m.LineaComando().isEmpty());
}

TEST_F(mMainTest, FailedCommandLineOpenStillGoesOn)
{
    mMain m({"/manca"});
    // The opener throws, the error box is answered with Ignore, and activation still goes on to
    // build the recent-projects item from RECENTE1.
    m.comandi().apriCartella = [](const QString&) { throw platform::Errore(76, "percorso"); };
    IMPOSTAZIONI.RECENTE1 = "/lavori/Uno";
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    m.Form_Activate();
    // "Nella routine «ATTIVAZIONE»\n" is exactly 28 characters (5 + 1 + 7 + 1 + 1 + 11 + 1 + 1),
    // so left(28) compares the whole routine line.
    EXPECT_EQ(testsupport::Messaggi().Messaggi().at(0).testo.left(28),
              "Nella routine «ATTIVAZIONE»\n");
    EXPECT_TRUE(m.azione("mnRecenti0")->isVisible()); // went on with the recent list
    EXPECT_TRUE(m.LineaComando().isEmpty());
}

// A box of the command line's opening (the project is in use in another
// copy) stands over menus already in the session's language.
TEST_F(mMainTest, ABoxOfTheCommandLineOpeningStandsOverTranslatedMenus)
{
    for (int lingua : {3000, 9000}) {
        SCOPED_TRACE(lingua);
        IMPOSTAZIONI.LINGUA = lingua;
        const QString cartella = testsupport::CartellaTemporanea() + "/Casa";
        ASSERT_TRUE(QDir().mkpath(cartella));
        // Holding the lock file makes the folder look in use by another copy, so opening it raises
        // exactly one box.
        QLockFile altrove(cartella + "/" + NomeFileBlocco); // the other copy
        ASSERT_TRUE(altrove.tryLock(0));
        mMain m({cartella});
        QStringList sottoIlBox;
        testsupport::Messaggi().Azzera();
        // The callback runs when the box is asked, so it records the visible menu bar titles as
        // they stand beneath the box.
        testsupport::Messaggi().AllaDomanda([&](const platform::RichiestaMessaggio&) {
            for (QAction* a : m.menuBar()->actions())
                if (a->isVisible())
                    sottoIlBox << a->text();
        });
        testsupport::Messaggi().Prevedi(platform::rOK);
        // show queues the first activation; the three processEvents rounds let it run and raise
        // its box.
        m.show(); // its first activation opens the folder
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().at(0).testo.contains("Casa"));
        EXPECT_EQ(sottoIlBox, QStringList({CaricaTesto(140), CaricaTesto(148), CaricaTesto(155)}));
        EXPECT_EQ(sottoIlBox.first(), QString(lingua == 3000 ? "&Datei" : "&Soubor"));
    }
}

TEST_F(mMainTest, ExitWritesSettingsOnceAndIsCancelledWhileAProjectStaysOpen)
{
    // The language 4000 is what the INI file must later show, proving the settings were saved.
    IMPOSTAZIONI.LINGUA = 4000;
    {
        mMain m;
        m.show();
        ProgettoFinto* p = ProgettoFinto::Apri(m);
        // The project refuses to close, so exit is cancelled, the window stays visible and no INI
        // file is written yet.
        p->rifiutaChiusura = true;
        m.mnEsci_Click();
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(QFile::exists(PercorsoINI()));

        p->rifiutaChiusura = false;
        m.mnEsci_Click();
        EXPECT_FALSE(m.isVisible());
    }
    // m is destroyed at the end of the block, and the INI file must then hold LINGUA as 4000.
    platform::IniFile ini(PercorsoINI());
    ASSERT_TRUE(ini.Carica());
    EXPECT_EQ(ini.Leggi("OPZIONI", "LINGUA"), "4000");
}

TEST_F(mMainTest, ExitClosesEveryProjectWindow)
{
    mMain m;
    m.show();
    // Three project windows under different paths: exit must close all of them, empty the MDI
    // area, hide the window and write the INI file.
    for (int i = 0; i < 3; ++i)
        ProgettoFinto::Apri(m, QStringLiteral("/lavori/P%1").arg(i));
    EXPECT_TRUE(CiSonoLavoriAperti());
    m.mnEsci_Click();
    EXPECT_FALSE(CiSonoLavoriAperti());
    EXPECT_TRUE(m.areaMdi()->subWindowList().isEmpty());
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(QFile::exists(PercorsoINI()));
}

TEST_F(mMainTest, WebPanelOpensTheSiteAndPromptPanelDoesNothing)
{
    QList<QUrl> aperti;
    platform::ImpostaApertura([&](const QUrl& u) {
        aperti << u;
        return true;
    });
    mMain m;
    // A panel key other than "web" opens nothing; only "web" sends IndirizzoWeb to the opener.
    m.stbStato_PanelClick("");
    EXPECT_TRUE(aperti.isEmpty());
    m.stbStato_PanelClick("web");
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0].toString(), mMain::IndirizzoWeb);
    m.ScriviPrompt("Selezionare il primo punto");
    EXPECT_EQ(m.Prompt(), "Selezionare il primo punto");
}

TEST_F(mMainTest, HelpOpensThePageOfTheLanguageAtTheKeyword)
{
    QList<QUrl> aperti;
    platform::ImpostaApertura([&](const QUrl& u) {
        aperti << u;
        return true;
    });
    // Only HelpGB.html is created, so language 3000 finds its page while language 0's HelpIT.html
    // stays missing.
    QFile pagina(IMPOSTAZIONI.HELP + "HelpGB.html");
    QDir().mkpath(IMPOSTAZIONI.HELP);
    ASSERT_TRUE(pagina.open(QIODevice::WriteOnly));
    pagina.write("<html></html>");
    pagina.close();
    IMPOSTAZIONI.LINGUA = 3000;
    mMain m;
    m.mnHelpInLinea_Click();
    ASSERT_NE(FinestraHelp(false), nullptr);
    QUrl mostrata = FinestraHelp(false)->Browser()->source();
    EXPECT_TRUE(mostrata.path().endsWith("/help/HelpGB.html"));
    EXPECT_EQ(mostrata.fragment(), "sommario");
    EXPECT_TRUE(FinestraHelp(false)->isVisible());

    IMPOSTAZIONI.HELP.chop(1); // a folder typed without its trailing "/"
    ChiudiFinestraHelp();
    // F1 in the main window (and in its project windows) is the same command.
    m.findChild<QShortcut*>("scHelp")->activated();
    ASSERT_NE(FinestraHelp(false), nullptr);
    EXPECT_TRUE(FinestraHelp(false)->Browser()->source().path().endsWith("/help/HelpGB.html"));

    IMPOSTAZIONI.LINGUA = 0; // HelpIT.html is missing
    ChiudiFinestraHelp();
    testsupport::Messaggi().Prevedi(platform::rOK);
    // A missing page gives a box that names the file, and no help window is opened.
    m.mnHelpInLinea_Click();
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().at(0).testo.contains("HelpIT.html"));
    EXPECT_EQ(FinestraHelp(false), nullptr);
    EXPECT_TRUE(aperti.isEmpty()); // no browser is needed
}

TEST_F(mMainTest, WebAddressWithoutHandlerGivesAClearMessage)
{
    // The opener fails, so the web panel must show a box that contains the address.
    platform::ImpostaApertura([](const QUrl&) { return false; });
    mMain m;
    testsupport::Messaggi().Prevedi(platform::rOK);
    m.stbStato_PanelClick("web");
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().at(0).testo.contains(mMain::IndirizzoWeb));
}

// A new zone's connection text is the string table's text of type 0, the one
// the connection dialog and a language change write.
TEST_F(mMainTest, DefaultTextsOfANewZoneFollowTheLanguage)
{
    mMain m;
    const struct {
        int lingua;
        const char* orientamento;
        const char* attacco;
    } casi[] = {{0, "Orizzontale - Attacco sinistro", "D - stesso lato"},
                {2000, "Horizontal - Entrée gauche", "D - même côté"},
                {3000, "Horizontal - left side connection", "D - gleiche Seite"},
                {5000, "Horizontal - left side connection", "D - zelfde zijde"},
                {9000, "Horizontal - left side connection", "D - stejná strana"}};
    // For 3000, 5000 and 9000 only the connection type is translated, and the orientation keeps
    // the English text.
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        EXPECT_EQ(OrientamentoIniziale(), QString::fromUtf8(c.orientamento));
        EXPECT_EQ(TipoAttaccoIniziale(), QString::fromUtf8(c.attacco));
    }
}

TEST_F(mMainTest, ArrangeTilesChildWindows)
{
    mMain m;
    m.resize(800, 600);
    m.show();
    // QMdiArea takes ownership of each QWidget; both sub-windows are shown before the tiling
    // commands.
    QMdiSubWindow* a = m.areaMdi()->addSubWindow(new QWidget);
    QMdiSubWindow* b = m.areaMdi()->addSubWindow(new QWidget);
    a->show();
    b->show();
    // Vertical tiling sets the windows side by side (same y, different x), and horizontal tiling
    // stacks them (same x, different y).
    m.mnAffVert_Click();
    EXPECT_EQ(a->y(), b->y());
    EXPECT_NE(a->x(), b->x());
    m.mnAffOr_Click();
    EXPECT_EQ(a->x(), b->x());
    EXPECT_NE(a->y(), b->y());
}

TEST_F(mMainTest, UnitsWindowIsTranslated)
{
    IMPOSTAZIONI.LINGUA = 1000;
    mUnitaDiMisura u;
    EXPECT_EQ(u.windowTitle(), "Unit of measurement");
    EXPECT_EQ(u.findChild<QLabel*>("lbl499")->text(), "Flow:");
    EXPECT_EQ(u.findChild<QPushButton*>("cmdOK")->text(), "close");
}

TEST_F(mMainTest, MissingSplashPictureNeverStopsStartUp)
{
    mLogo logo;
    // The temporary program folder has no Splash.dat, so no picture is loaded, yet the logo window
    // still gets a width.
    EXPECT_FALSE(logo.ImmagineCaricata());
    EXPECT_GT(logo.width(), 0);
}

TEST_F(mMainTest, SplashPictureBesideTheProgramLoads)
{
    const QString splash = testsupport::CartellaProgramma() + "/Splash.dat";
    // GTEST_SKIP ends the test here when the build ships no picture.
    if (!QFile::exists(splash))
        GTEST_SKIP() << "no start-up picture in this build";
    platform::ImpostaCartellaProgramma(testsupport::CartellaProgramma());
    LeggiINI();
    mLogo logo;
    EXPECT_TRUE(logo.ImmagineCaricata());
}

TEST_F(mMainTest, ShowingTheWindowRunsItsFirstActivation)
{
    mMain m({"/lavori/Casa"});
    QStringList aperte;
    m.comandi().apriCartella = [&](const QString& c) { aperte << c; };
    m.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(aperte, QStringList({"/lavori/Casa"}));
}

// With no saved placement the whole window, its frame too, lies within the
// screen's available area: the status bar is on the screen.
TEST_F(mMainTest, TheFirstStartFitsTheScreenWithItsFrame)
{
    // The test runs only when SulloSchermo(1366, 768) holds; otherwise it returns early and
    // passes.
    if (!testsupport::SulloSchermo(1366, 768))
        return;
    mMain m;
    m.show();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QRect disponibile = m.screen()->availableGeometry();
    // On the offscreen platform, windows have a frame, so a frame geometry equal to the client
    // geometry would make the containment check prove nothing.
    if (QGuiApplication::platformName() == "offscreen") // its windows have a frame
        EXPECT_NE(m.frameGeometry(), m.geometry()) << "no frame to fit";
    EXPECT_TRUE(disponibile.contains(m.frameGeometry()))
        << m.frameGeometry().x() << "," << m.frameGeometry().y() << " " << m.frameGeometry().width()
        << " x " << m.frameGeometry().height();
    const QRect barra(m.statusBar()->mapToGlobal(QPoint(0, 0)), m.statusBar()->size());
    EXPECT_TRUE(disponibile.contains(barra));
}

// The first start's window on available areas of several screens, framed
// as window managers frame it: the frame within the area, the window as large
// as the area lets it be up to its first size.
TEST_F(mMainTest, TheFirstStartsGeometryLeavesRoomForTheFrame)
{
    struct Caso {
        QRect disponibile;
        QMargins cornice;
    };
    // For 1366 x 768 at 0,0 with margins 4, 30, 4, 4, the inner area may be at most 1358 wide and
    // 734 high, and each side is further capped by DimensioniIniziali.
    const Caso casi[] = {
        {{0, 0, 1366, 768}, {4, 30, 4, 4}},    {{0, 28, 1366, 740}, {1, 37, 1, 1}},
        {{0, 0, 1280, 720}, {0, 0, 0, 0}},     {{0, 0, 1920, 1050}, {4, 30, 4, 4}},
        {{1920, 0, 1024, 738}, {2, 24, 2, 2}}, {{0, 0, 800, 570}, {4, 30, 4, 4}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.disponibile.height());
        const QRect interno = mMain::GeometriaIniziale(c.disponibile, c.cornice);
        // marginsAdded grows the inner rectangle by the frame, giving the rectangle that must lie
        // within the available area.
        const QRect finestra = interno.marginsAdded(c.cornice);
        EXPECT_TRUE(c.disponibile.contains(finestra));
        EXPECT_EQ(interno.width(),
                  std::min(mMain::DimensioniIniziali.width(),
                           c.disponibile.width() - c.cornice.left() - c.cornice.right()));
        EXPECT_EQ(interno.height(),
                  std::min(mMain::DimensioniIniziali.height(),
                           c.disponibile.height() - c.cornice.top() - c.cornice.bottom()));
    }
}

// The main window opens large enough for a project window's page bar, and
// the size and state it was left at come back at the next start.
TEST_F(mMainTest, GeometryIsRememberedInTheSettings)
{
    {
        mMain m;
        // 8145 / 15 is integer division, giving 543, so the new window must be at least 743 high.
        EXPECT_GE(m.height(), 8145 / 15 + 200);
        m.show();
        // The window is resized after show and then closed, and closing must store its geometry
        // and state in the settings.
        m.resize(900, 700);
        m.close();
    }
    EXPECT_FALSE(IMPOSTAZIONI.GEOMETRIA.isEmpty());
    // The stored settings are copied, reset to defaults and read back from the INI file: both
    // fields must survive the round trip, and a new window must come back at 900 x 700.
    const Impostazioni scritte = IMPOSTAZIONI;
    IMPOSTAZIONI = Impostazioni{};
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.GEOMETRIA, scritte.GEOMETRIA);
    EXPECT_EQ(IMPOSTAZIONI.STATOFINESTRA, scritte.STATOFINESTRA);
    mMain m2;
    EXPECT_EQ(m2.size(), QSize(900, 700));
}
