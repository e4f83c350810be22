/*
 * Checks the program's own help window. ApriHelp opens the page of the current language group at
 * an anchor made from a keyword. FinestraHelp(false) returns the window, or null when none is
 * open. ChiudiFinestraHelp closes it. SetUp points the settings at the help pages that ship with
 * the program and replaces the desktop opener with one that records every URL and reports failure,
 * so any use of a browser shows up in aperti. TearDown closes the window and resets the settings.
 */
#include "app/mHelp.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "platform/Sistema.h"

#include <QAction>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class mHelpTest : public testing::Test
{
protected:
    QList<QUrl> aperti; // what went to the desktop's browser

    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.HELP = testsupport::CartellaProgramma() + "/help/"; // the shipped pages
        platform::ImpostaApertura([this](const QUrl& u) {
            aperti << u;
            return false; // no browser on this desktop
        });
    }
    void TearDown() override
    {
        ChiudiFinestraHelp();
        IMPOSTAZIONI = Impostazioni{};
    }
};

} // namespace

// Each language group gets its own page, in the program's own window,
// scrolled to the keyword; no browser is asked for.
TEST_F(mHelpTest, OpensOfflineOnThePageOfEachLanguageGroup)
{
    const struct {
        int lingua;
        const char* file;
        const char* titolo;
        const char* indietro;
    } casi[] = {{0, "HelpIT.html", "Guida per l'utente", "Indietro"},
                {1000, "HelpGB.html", "User guide", "Back"},
                {2000, "HelpFR.html", "Guide de l'utilisateur", "Précédent"},
                {3000, "HelpGB.html", "User guide", "Back"},
                {4000, "HelpES.html", "Guía del usuario", "Atrás"},
                {8000, "HelpRU.html", "Ghidul utilizatorului", "Înapoi"},
                {9000, "HelpGB.html", "User guide", "Back"}};
    // Languages without a page of their own (3000 and 9000) get the English page, title and Back
    // label.
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        // The keyword "Maschera Opzioni" becomes the fragment maschera-opzioni: lower case, with
        // the space turned into a hyphen.
        ApriHelp(QStringLiteral("Maschera Opzioni"));
        mHelp* h = FinestraHelp(false);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->Browser()->source().fileName(), c.file) << c.lingua;
        EXPECT_EQ(h->Browser()->source().fragment(), "maschera-opzioni");
        EXPECT_TRUE(h->windowTitle().endsWith(QString::fromUtf8(c.titolo)))
            << h->windowTitle().toStdString();
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->Indietro()->text(), QString::fromUtf8(c.indietro));
        // A scroll value above zero shows that the view moved to the anchor and did not stay at
        // the top of the page.
        EXPECT_GT(h->Browser()->verticalScrollBar()->value(), 0) << "not at the anchor";
        // The window is closed on each round, so every language starts from a fresh open.
        ChiudiFinestraHelp();
    }
    EXPECT_TRUE(aperti.isEmpty());
}

TEST_F(mHelpTest, BackForwardAndHome)
{
    IMPOSTAZIONI.LINGUA = 1000;
    ApriHelp(QStringLiteral("Sommario"));
    mHelp* h = FinestraHelp(false);
    ASSERT_NE(h, nullptr);
    // Right after opening there is no history yet, so Back starts disabled.
    EXPECT_FALSE(h->Indietro()->isEnabled());
    // A link inside the page adds a history step, which enables Back; Back then returns to
    // sommario and enables Forward.
    h->ApriCollegamento(QUrl("#maschera-opzioni")); // a link inside the page
    EXPECT_EQ(h->Browser()->source().fragment(), "maschera-opzioni");
    EXPECT_TRUE(h->Indietro()->isEnabled());
    h->Indietro()->trigger();
    EXPECT_EQ(h->Browser()->source().fragment(), "sommario");
    EXPECT_TRUE(h->Avanti()->isEnabled());
    h->Avanti()->trigger();
    EXPECT_EQ(h->Browser()->source().fragment(), "maschera-opzioni");
    // Home shows the language page itself, with no fragment.
    h->Inizio()->trigger();
    EXPECT_EQ(h->Browser()->source().fileName(), "HelpGB.html");
    EXPECT_TRUE(h->Browser()->source().fragment().isEmpty());
    EXPECT_EQ(h->Indietro()->text(), "Back");
}

// A web link of a page needs the browser; without one the user is told.
TEST_F(mHelpTest, WebLinkWithoutBrowserSaysSo)
{
    IMPOSTAZIONI.LINGUA = 1000;
    ApriHelp(QStringLiteral("Sommario"));
    mHelp* h = FinestraHelp(false);
    ASSERT_NE(h, nullptr);
    const QUrl pagina = h->Browser()->source();
    testsupport::Messaggi().Prevedi(platform::rOK);
    // The recording opener returns false, so exactly one box must report that no web browser was
    // found, and the page shown must not change.
    h->ApriCollegamento(QUrl("https://www.kestrelvane.example/"));
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_EQ(aperti[0].host(), "www.kestrelvane.example");
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("no web browser"));
    EXPECT_EQ(h->Browser()->source(), pagina); // the page stays
}
