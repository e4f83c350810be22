/*
 * Drives the project chooser mGestioneProgetti without a user. SetUp sets the language to English
 * and builds a work folder holding two projects, each a folder with a PrjCalidorane.dat file, and
 * one empty folder. Each test calls ImpostaGestione first, then picks a name or a folder with
 * ScegliNome or ScegliCartella, then calls OK_Click. Any box is answered in advance with Prevedi,
 * and the outcome is read from ChiusoConOK, FilePath and the last recorded message. The free
 * functions NomeProgettoValido and CartellaNelGenitore are also checked on their own, for name
 * length limits and for folder placement.
 */
#include "app/mGestioneProgetti.h"
#include "TestSupport.h"
#include "app/GestioneLavori.h"
#include "app/Impostazioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class GestioneTest : public testing::Test
{
protected:
    QString lavori;
    void SetUp() override
    {
        // 1000 selects English, so every expected title and message below is the English text.
        IMPOSTAZIONI.LINGUA = 1000;
        lavori = testsupport::CartellaTemporanea() + "/lavori";
        creaProgetto("Casa");
        creaProgetto("Scuola");
        // Vuota has no project file: it must be left out of the list and must be refused in open
        // mode.
        QDir().mkpath(lavori + "/Vuota");
    }
    void TearDown() override { IMPOSTAZIONI.LINGUA = 0; }
    void creaProgetto(const QString& nome)
    {
        QDir().mkpath(lavori + "/" + nome);
        // A one-byte file is enough for the listing and for the open checks below.
        QFile f(lavori + "/" + nome + "/PrjCalidorane.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Precondition: at least one message has been recorded, because last() on an empty list is
    // undefined.
    QString ultimoTesto() const { return testsupport::Messaggi().Messaggi().last().testo; }
};

} // namespace

TEST_F(GestioneTest, ListsOnlyProjectFoldersAndIsTranslated)
{
    mGestioneProgetti d;
    d.ImpostaGestione(false, lavori);
    // Only the folders that hold a project file are listed, in this order; Vuota is left out.
    EXPECT_EQ(d.ProgettiElencati(), QStringList({"Casa", "Scuola"}));
    EXPECT_EQ(d.windowTitle(), "New project");
    EXPECT_FALSE(d.ChiusoConOK);
}

TEST_F(GestioneTest, OpenModeValidation)
{
    mGestioneProgetti d;
    d.ImpostaGestione(false, lavori);
    // Open mode is switched on after ImpostaGestione, by setting this field directly.
    d.AperturaProgetto = true;

    testsupport::Messaggi().Prevedi(platform::rOK);
    // With no name chosen, OK shows the invalid-name box and the dialog stays open.
    d.OK_Click(); // no name
    EXPECT_EQ(ultimoTesto(), "Not valid project name");

    d.ScegliNome("Vuota");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.OK_Click();
    EXPECT_EQ(ultimoTesto(), "It is not possible to find the requested project");
    EXPECT_FALSE(d.ChiusoConOK);

    d.ScegliNome("Casa");
    // No answer is queued here, because a valid open raises no box.
    d.OK_Click();
    EXPECT_TRUE(d.ChiusoConOK);
    EXPECT_EQ(d.FilePath, lavori + "/Casa");
}

// An existing project in new mode leads to a question: No keeps the dialog open, and Yes closes it
// with OK.
TEST_F(GestioneTest, NewModeAsksBeforeOverwriting)
{
    mGestioneProgetti d;
    d.ImpostaGestione(true, lavori);
    d.ScegliNome("Casa");
    testsupport::Messaggi().Prevedi(platform::rNo);
    d.OK_Click();
    EXPECT_FALSE(d.ChiusoConOK);
    EXPECT_EQ(ultimoTesto(),
              "A project with this name already exists\nWould you like to overwrite it ?");
    testsupport::Messaggi().Prevedi(platform::rSi);
    d.OK_Click();
    EXPECT_TRUE(d.ChiusoConOK);

    // An empty folder and a missing one both count as free names, so no question is asked and
    // FilePath is that folder under lavori.
    for (const char* nome : {"Vuota", "Nuova"}) {
        mGestioneProgetti n;
        n.ImpostaGestione(true, lavori);
        n.ScegliNome(nome);
        n.OK_Click(); // no question
        EXPECT_TRUE(n.ChiusoConOK) << nome;
        EXPECT_EQ(n.FilePath, lavori + "/" + nome);
    }
}

TEST_F(GestioneTest, SaveAsRefusesTheProjectsOwnFolderBeforeAsking)
{
    mGestioneProgetti d;
    d.ImpostaGestione(true, lavori);
    // The current project is given with a trailing slash and still matches lavori/Casa; the
    // refusal comes before the overwrite question, so the single rOK answer is enough.
    d.ProgettoCorrente = lavori + "/Casa/";
    d.ScegliNome("Casa");
    testsupport::Messaggi().Prevedi(platform::rOK);
    d.OK_Click();
    EXPECT_EQ(ultimoTesto(), "Can't overwrite currently opened project.");
    EXPECT_FALSE(d.ChiusoConOK);
}

TEST_F(GestioneTest, TypedNameIsOnePathComponent)
{
    // Each name would climb out of lavori, split into two path components, be a dot entry, hold a
    // tab, or be only blanks; all of them get the same refusal.
    for (const char* nome : {"../fuori", "a/b", "..", ".", "a\\b", "x\ty", "   "}) {
        mGestioneProgetti d;
        d.ImpostaGestione(true, lavori);
        d.ScegliNome(nome);
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.OK_Click();
        EXPECT_FALSE(d.ChiusoConOK) << nome;
        EXPECT_EQ(ultimoTesto(), "Not valid project name") << nome;
    }
}

TEST_F(GestioneTest, FolderChosenElsewhereIsAccepted)
{
    const QString altrove = testsupport::CartellaTemporanea() + "/altrove/Villa";
    QDir().mkpath(altrove);
    QFile f(altrove + "/PrjCalidorane.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    mGestioneProgetti d;
    d.ImpostaGestione(false, lavori);
    d.AperturaProgetto = true;
    // The chosen folder's trailing slash is dropped, so FilePath is altrove without it.
    d.ScegliCartella(altrove + "/");
    d.OK_Click();
    EXPECT_TRUE(d.ChiusoConOK);
    EXPECT_EQ(d.FilePath, altrove);
}

// In open mode the name box shows the pick and plainly takes no typing;
// in new mode it is an ordinary box.
TEST_F(GestioneTest, NameBoxIsForTypingOnlyInNewMode)
{
    // Open mode must give a read-only box that takes no focus, has the window's background colour
    // and ignores a typed N; new mode must give the opposite on each of these points.
    for (const bool nuovo : {false, true}) {
        mGestioneProgetti d;
        d.ImpostaGestione(nuovo, lavori);
        auto* nome = d.findChild<QLineEdit*>("txtNome");
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->isReadOnly(), !nuovo);
        EXPECT_EQ(nome->focusPolicy() == Qt::NoFocus, !nuovo);
        const bool comeSfondo =
            nome->palette().color(QPalette::Base) == nome->palette().color(QPalette::Window);
        EXPECT_EQ(comeSfondo, !nuovo) << "new mode: " << nuovo;
        // The key press is sent straight to the line edit, so a read-only box keeps its empty text
        // while an editable one gets N.
        QKeyEvent tasto(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, "N");
        QApplication::sendEvent(nome, &tasto);
        EXPECT_EQ(nome->text().isEmpty(), !nuovo);
    }
}

// A new project's name is typed straight away; opening starts in the list.
TEST_F(GestioneTest, NewModeOpensWithTheNameBoxFocused)
{
    for (const bool nuovo : {false, true}) {
        mGestioneProgetti d;
        d.ImpostaGestione(nuovo, lavori);
        d.show();
        QApplication::processEvents();
        // Focus is read only after show and processEvents have run; GestLav is the object name of
        // the list widget.
        const QWidget* atteso = d.findChild<QWidget*>(nuovo ? "txtNome" : "GestLav");
        ASSERT_NE(atteso, nullptr);
        EXPECT_EQ(d.focusWidget(), atteso) << "new mode: " << nuovo;
    }
}

TEST_F(GestioneTest, NamesBeyondTheFileSystemLimitsAreRefused)
{
    // A name and the private folder a save-as makes beside it
    // ("." + name + ".salva-XXXXXX") must fit one path component of 255 bytes.
    const QString e = QString::fromUtf8("è"); // two bytes
    QString profonda = lavori;
    // Steps of 201 bytes ("/" plus 200 "p") are added until the encoded parent reaches at least
    // 4000 bytes; the table expects even Casa under it to be refused because the whole path is too
    // long.
    while (QFile::encodeName(profonda).size() < 4000)
        profonda += "/" + QString(200, 'p');
    const struct {
        QString genitore;
        QString nome;
        bool valido;
    } casi[] = {
        {lavori, QString(241, 'a'), true},
        {lavori, QString(242, 'a'), false},
        {lavori, QString(255, 'a'), false},
        {lavori, QString(300, 'a'), false},
        {lavori, e.repeated(120) + "a", true}, // 241 bytes
        {lavori, e.repeated(121), false},      // 242 bytes
        {profonda, "Casa", false},             // the whole path is too long
        {lavori, "a/b", false},
        {lavori, "..", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(NomeProgettoValido(c.genitore, c.nome), c.valido)
            << QFile::encodeName(c.nome).size() << " bytes, parent of "
            << QFile::encodeName(c.genitore).size();

    // The dialog must agree with the function: 242 and 300 bytes get the invalid-name box, and 241
    // bytes is a new folder, so it closes with no question.
    mGestioneProgetti d;
    d.ImpostaGestione(true, lavori);
    for (const QString& nome : {QString(242, 'a'), QString(300, 'a')}) {
        d.ScegliNome(nome);
        testsupport::Messaggi().Prevedi(platform::rOK);
        d.OK_Click();
        EXPECT_EQ(ultimoTesto(), "Not valid project name");
        EXPECT_FALSE(d.ChiusoConOK);
    }
    d.ScegliNome(QString(241, 'a'));
    d.OK_Click();
    EXPECT_TRUE(d.ChiusoConOK);
}

TEST_F(GestioneTest, AFolderLiesUnderItsParentOnlyAsADirectSubfolder)
{
    // A folder counts as lying in the parent only when it resolves, after "." is removed and any
    // trailing slash is dropped, to a direct child of lavori; "..", a deeper folder and lavori
    // itself all fail.
    const std::pair<QString, bool> casi[] = {
        {lavori + "/Casa", true},     {lavori + "/Casa/", true},  {lavori + "/Casa/Sotto", false},
        {lavori + "/../Casa", false}, {lavori + "/./Casa", true}, {lavori, false},
        {"/altrove/Casa", false},
    };
    for (const auto& [cartella, atteso] : casi)
        EXPECT_EQ(CartellaNelGenitore(cartella, lavori), atteso) << cartella.toStdString();
}
