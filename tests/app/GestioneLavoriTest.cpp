/*
 * Runs the project open, new-project and lock-file paths of the application end to end, on real
 * folders under a temporary base. A fake project factory records each project object the code
 * creates. The fixture points the global settings' projects and master folders into that base,
 * copies in a master database, makes the main window and installs the factory, whose products land
 * in `create`. Tests read from `create` how many windows were built and which calls each received.
 * `scegli` scripts the project-manager dialog, and `testsupport::Messaggi()` queues answers for
 * message boxes and records every box shown, so each box a path raises needs an answer queued
 * before the call. Forked children or in-process QLockFile objects play another running copy, a
 * dead owner or a takeover helper.
 */
#include "app/GestioneLavori.h"
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/InterfacciaProgetto.h"
#include "app/OperazioniFile.h"
#include "app/RegistroLavori.h"
#include "app/mGestioneProgetti.h"
#include "app/mMain.h"
#include "db/Database.h"
#include "platform/CausaSistema.h"
#include "platform/Sistema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

using namespace app;

namespace
{

class GestioneLavoriTest : public testing::Test
{
protected:
    // Root temporary folder; projects live in base/lavori/ and the master in base/Master/.
    QString base;
    std::unique_ptr<mMain> principale;
    // Every ProgettoFinto the factory handed out, in creation order; its size counts the project
    // objects made and its last entry is the most recent.
    QList<ProgettoFinto*> create;

    void SetUp() override
    {
        base = testsupport::CartellaTemporanea();
        // Start from default settings so a LINGUA, RECENTE1 or folder changed by one test does not
        // carry into the next.
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.LAVORI = base + "/lavori/";
        IMPOSTAZIONI.MASTER = base + "/Master/";
        QDir().mkpath(IMPOSTAZIONI.LAVORI);
        // The master is the template `progetto` copies and new projects are built from, so it must
        // exist before any test body runs.
        CreaMaster(IMPOSTAZIONI.MASTER + NomeFileMaster);
        // The main window exists before any project opens, since the tests look at its MDI area
        // and menu actions once a project is open.
        principale = std::make_unique<mMain>();
        // Each project object the code asks for is a ProgettoFinto built with an empty name and
        // false, recorded so tests can count and inspect them.
        ImpostaFabbricaProgetto([this] {
            auto* p = new ProgettoFinto(QString(), false);
            create << p;
            return p;
        });
    }
    void TearDown() override
    {
        // Both hooks are cleared before the main window goes, so no later code calls a lambda that
        // captured this fixture.
        ImpostaFabbricaProgetto(nullptr);
        ImpostaEsecuzioneGestione(nullptr);
        principale.reset();
    }
    // The project-manager dialog answers with this name.
    void scegli(const QString& nome)
    {
        // The dialog body is replaced: it picks the name and presses OK without showing anything,
        // so ApriLavoro2 and NuovoLavoro2 act on that choice.
        ImpostaEsecuzioneGestione([nome](mGestioneProgetti& d) {
            d.ScegliNome(nome);
            d.OK_Click();
        });
    }
    // Makes a ready project: a folder under LAVORI holding a copy of the master as its project
    // file; returns the folder path with no trailing slash.
    QString progetto(const QString& nome)
    {
        const QString cartella = IMPOSTAZIONI.LAVORI + nome;
        QDir().mkpath(cartella);
        // QFile::copy refuses to overwrite, so a folder that already holds a project file keeps
        // the old one.
        QFile::copy(IMPOSTAZIONI.MASTER + NomeFileMaster, cartella + "/" + NomeFileProgetto);
        return cartella;
    }
    // An ASSERT inside a void helper only returns from the helper, so the calling test carries on
    // after a failed open.
    static void scrivi(const QString& file, const QByteArray& dati = "dati")
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dati);
    }
};

} // namespace

// One open yields one fake project that got only the "esistente" call, titled by the folder name,
// with the project file PrjCalidorane.dat and tag "1".
TEST_F(GestioneLavoriTest, OpenSetsUpTheWindowAndRegistersIt)
{
    const QString cartella = progetto("Scuola");
    InterfacciaProgetto* p = ApriLavoro(cartella);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Finestra()->windowTitle(), "Scuola");
    EXPECT_EQ(p->NomeFileLavoro(), cartella + "/PrjCalidorane.dat");
    EXPECT_EQ(p->Tag(), "1");
    EXPECT_EQ(create.at(0)->chiamate, QStringList({"esistente"}));
    EXPECT_TRUE(CiSonoLavoriAperti());
    // The save action becomes visible once a project is open.
    EXPECT_TRUE(principale->azione("mnSalva")->isVisible());
}

TEST_F(GestioneLavoriTest, OpeningAnOpenFolderActivatesItInsteadOfASecondWindow)
{
    const QString cartella = progetto("Scuola");
    InterfacciaProgetto* primo = ApriLavoro(cartella);
    // The same folder written with a trailing slash must be recognised: the first window comes
    // back and no second project object is made.
    InterfacciaProgetto* secondo = ApriLavoro(cartella + "/");
    EXPECT_EQ(primo, secondo);
    EXPECT_EQ(create.size(), 1);
    EXPECT_EQ(principale->areaMdi()->subWindowList().size(), 1);
}

TEST_F(GestioneLavoriTest, FolderWithoutProjectOpensNothing)
{
    // The missing folder raises one box, so one OK is queued for it.
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_EQ(ApriLavoro(IMPOSTAZIONI.LAVORI + "Manca"), nullptr);
    EXPECT_TRUE(create.isEmpty());
    EXPECT_FALSE(CiSonoLavoriAperti());
    EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
}

// Choosing an already open folder from the menu changes nothing; choosing another closes every
// open project and opens that one as the only window.
TEST_F(GestioneLavoriTest, FileOpenClosesTheOthersUnlessTheFolderIsOpenAlready)
{
    ApriLavoro(progetto("Uno"));
    ApriLavoro(progetto("Due"));
    progetto("Tre");
    scegli("Due");
    ApriLavoro2();
    EXPECT_EQ(create.size(), 2); // nothing happened
    scegli("Tre");
    ApriLavoro2();
    ASSERT_EQ(create.size(), 3);
    EXPECT_EQ(principale->areaMdi()->subWindowList().size(), 1);
    // The tag starts again at "1" because the two earlier windows were closed before this one
    // opened.
    EXPECT_EQ(create.last()->Tag(), "1");
}

TEST_F(GestioneLavoriTest, NewProjectInANewFolder)
{
    scegli("Nuovo");
    // The name is new, so no overwrite question is asked and no answer is queued.
    NuovoLavoro2();
    const QString cartella = IMPOSTAZIONI.LAVORI + "Nuovo";
    EXPECT_TRUE(QFile::exists(cartella + "/PrjCalidorane.dat"));
    // A hidden window makes the project whole, then it opens as existing.
    ASSERT_EQ(create.size(), 2);
    EXPECT_EQ(create.last()->chiamate, QStringList({"esistente"}));
    EXPECT_EQ(create.last()->Finestra()->windowTitle(), "Nuovo");
    // No leftovers; the lock is the open window's.
    EXPECT_EQ(QDir(cartella).entryList(QDir::Files | QDir::Hidden),
              QStringList({NomeFileBlocco, "PrjCalidorane.dat"}));
}

TEST_F(GestioneLavoriTest, NewProjectInAnExistingFolderWithoutProject)
{
    QDir().mkpath(IMPOSTAZIONI.LAVORI + "Esistente");
    scrivi(IMPOSTAZIONI.LAVORI + "Esistente/note.txt");
    scegli("Esistente");
    NuovoLavoro2(); // no error box: an existing folder is fine
    EXPECT_TRUE(QFile::exists(IMPOSTAZIONI.LAVORI + "Esistente/PrjCalidorane.dat"));
    EXPECT_TRUE(QFile::exists(IMPOSTAZIONI.LAVORI + "Esistente/note.txt"));
    // Two project objects, as for a brand-new folder: the hidden one that completes the project
    // and the window that opens it.
    EXPECT_EQ(create.size(), 2);
}

// Replacing a project deletes its DBC database files but keeps a foreign file and a subfolder; the
// same project, open beforehand, is closed, so one window remains.
TEST_F(GestioneLavoriTest, OverwritingRemovesOnlyTheProjectsOwnFiles)
{
    const QString cartella = progetto("Casa");
    for (const char* f : {"DBCMain.dbf", "DBCMain.ndx", "DBCCalid.dbf", "altro.txt"})
        scrivi(cartella + "/" + f);
    QDir().mkpath(cartella + "/sotto");
    ApriLavoro(cartella); // open a moment before: closed first
    scegli("Casa");
    testsupport::Messaggi().Prevedi(platform::rSi); // overwrite?
    NuovoLavoro2();
    EXPECT_FALSE(QFile::exists(cartella + "/DBCMain.dbf"));
    EXPECT_FALSE(QFile::exists(cartella + "/DBCCalid.dbf"));
    EXPECT_TRUE(QFile::exists(cartella + "/altro.txt"));
    EXPECT_TRUE(QDir(cartella + "/sotto").exists());
    EXPECT_TRUE(QFile::exists(cartella + "/PrjCalidorane.dat"));
    EXPECT_EQ(principale->areaMdi()->subWindowList().size(), 1);
    EXPECT_EQ(create.last()->chiamate, QStringList({"esistente"}));
}

// With the master missing and impossible to recreate, the overwrite must stop: the old drawing and
// a non-empty project file stay, and no project object is made.
TEST_F(GestioneLavoriTest, MissingMasterLeavesTheOldProjectWhole)
{
    const QString cartella = progetto("Casa");
    scrivi(cartella + "/DBCMain.dbf", "disegno");
    QFile::remove(IMPOSTAZIONI.MASTER + NomeFileMaster);
    IMPOSTAZIONI.MASTER = "/proc/non-scrivibile/"; // cannot be made again
    scrivi(base + "/file-dati");                   // nor among the user's data
    // XDG_DATA_HOME points at a plain file, so no data folder can be made below it either.
    qputenv("XDG_DATA_HOME", (base + "/file-dati").toUtf8());
    scegli("Casa");
    testsupport::Messaggi().Prevedi(platform::rSi);     // overwrite?
    testsupport::Messaggi().Prevedi(platform::rIgnora); // the failed copy
    NuovoLavoro2();
    EXPECT_TRUE(QFile::exists(cartella + "/DBCMain.dbf"));
    EXPECT_GT(QFileInfo(cartella + "/PrjCalidorane.dat").size(), 0);
    EXPECT_TRUE(create.isEmpty());
    // The last box names the routine NUOVO LAVORO 2 as the one that reported the failure.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().last().testo.contains("NUOVO LAVORO 2"));
}

TEST_F(GestioneLavoriTest, CancelChangesNothing)
{
    ApriLavoro(progetto("Uno"));
    // Cancel makes both menu commands return with no project made and the open project untouched.
    ImpostaEsecuzioneGestione([](mGestioneProgetti& d) { d.Cancel_Click(); });
    NuovoLavoro2();
    ApriLavoro2();
    EXPECT_EQ(create.size(), 1);
    EXPECT_TRUE(CiSonoLavoriAperti());
}

TEST_F(GestioneLavoriTest, RecentEntryWhoseFolderIsGoneGivesAMessageAndOpensNothing)
{
    ApriLavoro(progetto("Uno"));
    // RECENTE1 is set before Form_Activate, and triggering mnRecenti0 is then expected to try that
    // vanished folder.
    IMPOSTAZIONI.RECENTE1 = IMPOSTAZIONI.LAVORI + "Sparito";
    principale->Form_Activate();
    testsupport::Messaggi().Prevedi(platform::rOK);
    principale->azione("mnRecenti0")->trigger();
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("Sparito"))
        << testsupport::Messaggi().Messaggi()[0].testo.toStdString();
    EXPECT_EQ(create.size(), 1);
    EXPECT_EQ(principale->areaMdi()->subWindowList().size(), 1);
}

TEST_F(GestioneLavoriTest, CommandLineOpensInAnAdditionalWindow)
{
    const QString due = progetto("Due Tre");
    // The quoted path with a space arrives as two arguments, the quote opening the first and
    // closing the second; the main window must join them into the "Due Tre" folder.
    principale = std::make_unique<mMain>(QStringList({"\"" + due, "\""}));
    ApriLavoro(progetto("Uno"));
    // Form_Activate opens the command-line project in a window of its own, beside Uno rather than
    // in its place.
    principale->Form_Activate();
    EXPECT_EQ(create.size(), 2);
    EXPECT_TRUE(LavoroGiaAperto(due));
    EXPECT_TRUE(LavoroGiaAperto(IMPOSTAZIONI.LAVORI + "Uno"));
}

// A missing folder, a folder without a project and a damaged project are
// three different messages; none opens a window.
TEST_F(GestioneLavoriTest, ThreeOpenFailuresGiveThreeMessages)
{
    const QString vuota = IMPOSTAZIONI.LAVORI + "Vuota";
    QDir().mkpath(vuota);
    const QString rotto = IMPOSTAZIONI.LAVORI + "Rotto";
    QDir().mkpath(rotto);
    // A project file of 4096 'x' bytes exists but is no valid database, giving the "damaged" case.
    scrivi(rotto + "/" + NomeFileProgetto, QByteArray(4096, 'x'));
    const struct {
        QString cartella;
        const char* parola; // what only this message says
    } casi[] = {{IMPOSTAZIONI.LAVORI + "Manca", "does not exist"},
                {vuota, "holds no project"},
                {rotto, "damaged"}};
    // LINGUA 1000 selects the texts in which the English words below appear.
    IMPOSTAZIONI.LINGUA = 1000;
    QStringList testi;
    for (const auto& c : casi) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(ApriLavoro(c.cartella), nullptr);
        testi << testsupport::Messaggi().Messaggi().last().testo;
        EXPECT_TRUE(testi.last().contains(c.parola)) << testi.last().toStdString();
        // Each message also names its folder, written with native separators.
        EXPECT_TRUE(testi.last().contains(QDir::toNativeSeparators(c.cartella)));
    }
    // Three distinct texts show each failure has its own wording.
    EXPECT_EQ(QSet<QString>(testi.begin(), testi.end()).size(), 3);
    EXPECT_TRUE(create.isEmpty());
}

// Choosing a damaged project from the menu shows one box and leaves Uno open, so the damage is
// found before the other projects would be closed.
TEST_F(GestioneLavoriTest, FileOpenThatWillFailKeepsTheOpenProjects)
{
    ApriLavoro(progetto("Uno"));
    const QString rotto = progetto("Rotto");
    scrivi(rotto + "/" + NomeFileProgetto, QByteArray(4096, 'x'));
    scegli("Rotto");
    testsupport::Messaggi().Prevedi(platform::rOK); // damaged
    ApriLavoro2();
    EXPECT_EQ(create.size(), 1);
    EXPECT_EQ(principale->areaMdi()->subWindowList().size(), 1);
    EXPECT_TRUE(LavoroGiaAperto(IMPOSTAZIONI.LAVORI + "Uno"));
}

TEST_F(GestioneLavoriTest, NewProjectThatCannotBeMadeKeepsTheOpenProjects)
{
    ApriLavoro(progetto("Uno"));
    // The projects "folder" is a file: no folder can be made in it.
    const QString file = base + "/un-file";
    scrivi(file);
    // LAVORI now lies under a plain file, so making the Nuovo folder fails.
    IMPOSTAZIONI.LAVORI = file + "/";
    scegli("Nuovo");
    testsupport::Messaggi().Prevedi(platform::rIgnora);
    NuovoLavoro2();
    EXPECT_EQ(create.size(), 1);
    // Uno is looked up by its old path, spelled out, because LAVORI no longer leads to it.
    EXPECT_TRUE(LavoroGiaAperto(base + "/lavori/Uno"));
    // The error box gives the system's reason in the designer's words (it.tsv
    // 854 for the folder below a file) and names the folder.
    const auto box = testsupport::Messaggi().Messaggi().last();
    EXPECT_EQ(box.titolo, "Errore n°76");
    EXPECT_TRUE(box.testo.contains("«Impossibile trovare il percorso»")) << box.testo.toStdString();
    EXPECT_TRUE(box.testo.contains(file + "/Nuovo")) << box.testo.toStdString();
    EXPECT_TRUE(box.testo.contains("«" + file + "/Nuovo»: il percorso non esiste"))
        << box.testo.toStdString();
}

// A project window restored from maximised keeps a size to work in.
TEST_F(GestioneLavoriTest, RestoredProjectWindowHasAUsableSize)
{
    InterfacciaProgetto* p = ApriLavoro(progetto("Scuola"));
    ASSERT_NE(p, nullptr);
    auto* sotto = qobject_cast<QMdiSubWindow*>(p->Finestra()->parentWidget());
    ASSERT_NE(sotto, nullptr);
    // After maximising and then restoring, the subwindow must still be at least
    // DimensioniMinimeProgetto in each direction.
    sotto->showMaximized();
    sotto->showNormal();
    EXPECT_GE(sotto->width(), DimensioniMinimeProgetto.width());
    EXPECT_GE(sotto->height(), DimensioniMinimeProgetto.height());
}

// One rename fails once, either an old file moved aside or the new database moved in, answered by
// Ignore or Retry. Ignore must leave the old project whole and closed, while Retry must finish the
// new project and open it. In every case no hidden entry but the window's lock may remain.
TEST_F(GestioneLavoriTest, NewProjectKeepsAWholeProjectWhateverTheAnswerToAFailedStep)
{
    // The old project's database tells it from the new one.
    const auto edificio = [](const QString& fileDb) {
        return db::Database(fileDb).Valore("SELECT edificio1 FROM DatiGenerali").toString();
    };
    // The master's edificio1 value, told apart from the "vecchio" written into each old project.
    const QString delMaster = edificio(IMPOSTAZIONI.MASTER + NomeFileMaster);
    const struct {
        const char* nome;
        bool
            dentro; // the rename that fails, once: the new database moving in, or an old file aside
        const char* file;
        int risposta;
        bool nuovo; // the new project is in place and open
    } casi[] = {
        {"old drawing aside, Ignore", false, "DBCMain.dbf", platform::rIgnora, false},
        {"old drawing aside, Retry", false, "DBCMain.dbf", platform::rRiprova, true},
        {"new database in, Ignore", true, "PrjCalidorane.dat", platform::rIgnora, false},
        {"new database in, Retry", true, "PrjCalidorane.dat", platform::rRiprova, true},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString("Casa%1").arg(n++);
        const QString cartella = progetto(nome);
        db::Database(cartella + "/PrjCalidorane.dat")
            .Execute("UPDATE DatiGenerali SET edificio1 = ?", {QString("vecchio")});
        for (const char* f : {"DBCMain.dbf", "DBCMain.ndx", "DBCGrid.dbf"})
            scrivi(cartella + "/" + f);
        bool guasto = false;
        // Lets every operation through except the first rename of a file named c.file. That rename
        // fails when the file's folder is the project folder and c.dentro is false, or another
        // folder and c.dentro is true.
        ImpostaGuastoFile([&](const QString& operazione, const QString& file) {
            if (guasto || operazione != "rinomina" || QFileInfo(file).fileName() != c.file ||
                (QFileInfo(file).absolutePath() == cartella) == c.dentro)
                return true;
            guasto = true;
            // errno is set before returning false so the error text built from it carries the
            // EACCES cause checked below.
            errno = EACCES;
            return false;
        });
        scegli(nome);
        testsupport::Messaggi().Prevedi(platform::rSi); // overwrite?
        testsupport::Messaggi().Prevedi(c.risposta);
        NuovoLavoro2();
        // The hook goes right after the call, so the checks and ChiudiTuttiLavori run with working
        // file operations.
        ImpostaGuastoFile(nullptr);

        EXPECT_TRUE(guasto);
        const QString detto = testsupport::Messaggi().Messaggi().last().testo;
        EXPECT_TRUE(detto.contains("NUOVO LAVORO 2")) << detto.toStdString();
        EXPECT_TRUE(detto.contains(platform::CausaSistema(EACCES))) << detto.toStdString();
        EXPECT_EQ(FinestraDelLavoro(cartella) != nullptr, c.nuovo);
        EXPECT_EQ(edificio(cartella + "/PrjCalidorane.dat"), c.nuovo ? delMaster : "vecchio");
        EXPECT_EQ(QFile::exists(cartella + "/DBCMain.dbf"), !c.nuovo);
        EXPECT_EQ(QFile::exists(cartella + "/DBCGrid.dbf"), !c.nuovo);
        // Names beginning with a dot: the lock alone when the new project is open, none otherwise,
        // so a failed attempt leaves no hidden temporary files.
        EXPECT_EQ(QDir(cartella).entryList({".*"},
                                           QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.nuovo ? QStringList{NomeFileBlocco} : QStringList());
        // Closing releases the lock, so the next case starts with no window open.
        ChiudiTuttiLavori();
    }
}

// A lock held by a live QLockFile blocks both opening and replacing. The box names the project,
// the old drawing keeps its bytes and only the lock is hidden; once unlocked, the project opens.
TEST_F(GestioneLavoriTest, AProjectOpenElsewhereIsNeitherOpenedNorReplaced)
{
    const QString cartella = progetto("Casa");
    scrivi(cartella + "/DBCMain.dbf", "disegno");
    QLockFile altrove(cartella + "/" + NomeFileBlocco); // the other copy of the program
    ASSERT_TRUE(altrove.tryLock(0));

    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_EQ(ApriLavoro(cartella), nullptr);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().last().testo.contains("«Casa»"))
        << testsupport::Messaggi().Messaggi().last().testo.toStdString();

    scegli("Casa");
    testsupport::Messaggi().Prevedi(platform::rSi); // overwrite?
    testsupport::Messaggi().Prevedi(platform::rOK); // open elsewhere
    NuovoLavoro2();
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().last().testo.contains("«Casa»"));
    EXPECT_TRUE(create.isEmpty());
    QFile disegno(cartella + "/DBCMain.dbf");
    ASSERT_TRUE(disegno.open(QIODevice::ReadOnly));
    EXPECT_EQ(disegno.readAll(), "disegno");
    EXPECT_EQ(
        QDir(cartella).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{NomeFileBlocco});

    altrove.unlock();
    EXPECT_NE(ApriLavoro(cartella), nullptr);
}

TEST_F(GestioneLavoriTest, TheLockIsHeldWhileTheWindowIsOpenAndAStaleOneIsTakenOver)
{
    const QString cartella = progetto("Casa");
    const QString blocco = cartella + "/" + NomeFileBlocco;
    // A lock left by a program that ended without releasing it.
    const pid_t figlio = fork();
    if (figlio == 0) {
        QLockFile l(blocco);
        l.tryLock(0);
        _exit(0);
    }
    ASSERT_GT(figlio, 0);
    waitpid(figlio, nullptr, 0);
    ASSERT_TRUE(QFile::exists(blocco));

    InterfacciaProgetto* p = ApriLavoro(cartella);
    ASSERT_NE(p, nullptr);
    QLockFile secondo(blocco);
    secondo.setStaleLockTime(0);
    // Failing here shows the window's lock is held by a live process, even for a QLockFile with
    // stale time 0.
    EXPECT_FALSE(secondo.tryLock(0));
    const QPointer<QObject> figlioDellaFinestra = new QObject(p->Finestra());
    // Unloading the window must remove the lock file yet leave the window object alive, as the
    // QPointer on its child shows.
    ScaricaFinestra(p->Finestra());
    EXPECT_FALSE(QFile::exists(blocco));
    EXPECT_TRUE(secondo.tryLock(0));
    EXPECT_FALSE(figlioDellaFinestra.isNull()); // only the lock went with the entry
}

namespace
{

// A lock as a writer killed before naming itself in it leaves it, `eta`
// seconds old.
void bloccoSenzaProprietario(const QString& cartella, const QByteArray& contenuto, int eta)
{
    QFile f(cartella + "/" + NomeFileBlocco);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenuto);
    f.flush();
    // Backdating the modification time sets the lock's age, which the cases use to make it fresh
    // or old.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-eta),
                              QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(GestioneLavoriTest, ALockWhoseOwnerCannotBeReadIsTakenOverOnceOld)
{
    // An empty lock and a short run of arbitrary bytes, each tried both by path and through the
    // menu.
    const QByteArray contenuti[] = {QByteArray(), QByteArray("\x93\x00\xff\xfe;;\n\x01\n", 9)};
    int k = 0;
    for (const QByteArray& contenuto : contenuti)
        for (const bool menu : {false, true}) {
            SCOPED_TRACE(std::to_string(k) + (menu ? " by the menu" : " by path"));
            const QString nome = QString("Casa%1").arg(k++);
            const QString cartella = progetto(nome);
            // An hour old, so the ownerless lock is taken over with no box.
            bloccoSenzaProprietario(cartella, contenuto, 3600);
            if (menu) {
                scegli(nome);
                ApriLavoro2();
            } else {
                ApriLavoro(cartella);
            }
            EXPECT_NE(FinestraDelLavoro(cartella), nullptr);
            EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
            // The lock is now this program's, and goes with the window.
            qint64 pid = 0;
            QString host, programma;
            EXPECT_TRUE(
                QLockFile(cartella + "/" + NomeFileBlocco).getLockInfo(&pid, &host, &programma));
            // The lock info now names this process, showing the file was written anew, not just
            // found.
            EXPECT_EQ(pid, qint64(::getpid()));
            ChiudiTuttiLavori();
            EXPECT_FALSE(QFile::exists(cartella + "/" + NomeFileBlocco));
        }
}

TEST_F(GestioneLavoriTest, AFreshLockWithoutOwnerAndALiveOnesOwnerAreToldInTheUsersLanguage)
{
    IMPOSTAZIONI.LINGUA = 1000;
    const QString cartella = progetto("Casa");
    // A writer may still be naming itself in a lock made a moment ago.
    bloccoSenzaProprietario(cartella, QByteArray(), 1);
    for (const bool menu : {false, true}) {
        testsupport::Messaggi().Prevedi(platform::rOK);
        if (menu) {
            scegli("Casa");
            ApriLavoro2();
        } else {
            EXPECT_EQ(ApriLavoro(cartella), nullptr);
        }
        const QString detto = testsupport::Messaggi().Messaggi().last().testo;
        EXPECT_TRUE(detto.contains("«Casa»") && detto.contains("being opened"))
            << detto.toStdString();
        // No owner text with empty fields may be printed for a lock whose owner cannot be read.
        EXPECT_FALSE(detto.contains("(, 0)")) << detto.toStdString();
    }
    EXPECT_TRUE(create.isEmpty());
    // Size 0 shows the fresh lock was left untouched.
    EXPECT_EQ(QFileInfo(cartella + "/" + NomeFileBlocco).size(), 0);

    // A live owner: program, machine and process, in words.
    QFile::remove(cartella + "/" + NomeFileBlocco);
    QLockFile altrove(cartella + "/" + NomeFileBlocco);
    ASSERT_TRUE(altrove.tryLock(0));
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_EQ(ApriLavoro(cartella), nullptr);
    const QString detto = testsupport::Messaggi().Messaggi().last().testo;
    // The in-process lock names this program, host and PID, so the box must show those three in
    // this wording.
    const QString atteso = QString("%1 on the computer %2, process %3")
                               .arg(QCoreApplication::applicationName(),
                                    QSysInfo::machineHostName(), QString::number(::getpid()));
    EXPECT_TRUE(detto.contains("«Casa»") && detto.contains(atteso)) << detto.toStdString();
    IMPOSTAZIONI.LINGUA = 0;
}

namespace
{

// A lock file as a process that has ended left it, naming that process.
void lasciatoDaUnMorto(const QString& file)
{
    const pid_t figlio = fork();
    if (figlio == 0) {
        QLockFile l(file);
        l.setStaleLockTime(0);
        l.tryLock(0);
        // _exit skips the destructor, so the file stays, naming a process that has ended.
        _exit(0);
    }
    ASSERT_GT(figlio, 0);
    ASSERT_EQ(waitpid(figlio, nullptr, 0), figlio);
    ASSERT_TRUE(QFile::exists(file));
}

QStringList nascosti(const QString& cartella)
{
    // Names beginning with a dot, hidden and system included: the lock and any .rmlock helpers.
    return QDir(cartella).entryList({".*"}, QDir::AllEntries | QDir::Hidden | QDir::System |
                                                QDir::NoDotAndDotDot);
}

} // namespace

// The takeover of a dead owner's lock killed at each of its operations (the
// helper made, written; the lock removed; the helper's own helper): the
// project opens at once, nothing of the takeover stays, and no box names
// the dead process.
TEST_F(GestioneLavoriTest, ATakeoverOfADeadOwnersLockKilledAnywhereLeavesNothing)
{
    // Nessuno: no file; Vuoto: an empty file; Scritto: a file a dead process left naming itself.
    enum Aiuto { Nessuno, Vuoto, Scritto };
    const struct {
        const char* nome;
        bool bloccoMorto;     // the dead owner's lock is still there
        Aiuto aiuto;          // ".rmlock"
        Aiuto aiutoDellAiuto; // ".rmlock.rmlock"
    } casi[] = {
        {"before the helper", true, Nessuno, Nessuno},
        {"once the helper was made", true, Vuoto, Nessuno},
        {"once the helper was written", true, Scritto, Nessuno},
        {"once the lock was removed", false, Scritto, Nessuno},
        {"once the lock was removed, the helper empty", false, Vuoto, Nessuno},
        {"while a stale helper was removed in turn", true, Scritto, Vuoto},
        {"once a stale helper was removed in turn", true, Nessuno, Scritto},
    };
    int k = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString cartella = progetto(QString("Casa%1").arg(k++));
        const QString blocco = cartella + "/" + NomeFileBlocco;
        if (c.bloccoMorto)
            lasciatoDaUnMorto(blocco);
        // The takeover's helper and that helper's own helper, each made as the case says before
        // opening.
        const QString aiuti[] = {blocco + ".rmlock", blocco + ".rmlock.rmlock"};
        for (int i = 0; i < 2; ++i) {
            const Aiuto a = i == 0 ? c.aiuto : c.aiutoDellAiuto;
            if (a == Scritto)
                lasciatoDaUnMorto(aiuti[i]);
            else if (a == Vuoto)
                scrivi(aiuti[i], QByteArray());
        }
        // Earlier boxes are cleared and no answer is queued, since no box is expected from this
        // open.
        testsupport::Messaggi().Azzera();
        EXPECT_NE(ApriLavoro(cartella), nullptr);
        EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty())
            << testsupport::Messaggi().Messaggi().value(0).testo.toStdString();
        // Right after opening only the lock remains, so every helper was removed or never made.
        EXPECT_EQ(nascosti(cartella), QStringList{NomeFileBlocco});
        ChiudiTuttiLavori();
        // After closing, no entry beginning with a dot remains.
        EXPECT_TRUE(nascosti(cartella).isEmpty()) << nascosti(cartella).join(' ').toStdString();
    }
}

// A dead owner's lock that a live copy of the program is taking over (it
// holds the helper): the opening is refused as one under way, without
// naming the dead process, and goes once the takeover has ended.
TEST_F(GestioneLavoriTest, ADeadOwnersLockBeingTakenOverIsNotToldAsHeldByIt)
{
    IMPOSTAZIONI.LINGUA = 1000;
    const QString cartella = progetto("Casa");
    const QString blocco = cartella + "/" + NomeFileBlocco;
    lasciatoDaUnMorto(blocco);
    qint64 morto = 0;
    QString host, programma;
    ASSERT_TRUE(QLockFile(blocco).getLockInfo(&morto, &host, &programma));
    {
        // A live lock on the .rmlock helper marks a takeover under way by another copy; while it
        // is held, the open must be refused as in progress.
        QLockFile aiuto(blocco + ".rmlock");
        ASSERT_TRUE(aiuto.tryLock(0));
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(ApriLavoro(cartella), nullptr);
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const QString detto = testsupport::Messaggi().Messaggi().last().testo;
        EXPECT_TRUE(detto.contains("«Casa»") && detto.contains("being opened"))
            << detto.toStdString();
        // The dead PID read from the lock must not show, since the refusal concerns the takeover,
        // not that owner.
        EXPECT_FALSE(detto.contains(QString::number(morto))) << detto.toStdString();
    }
    testsupport::Messaggi().Azzera();
    // The helper was released at the end of the block, so the same open now takes the dead lock
    // over and leaves only the lock file.
    EXPECT_NE(ApriLavoro(cartella), nullptr);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
    EXPECT_EQ(nascosti(cartella), QStringList{NomeFileBlocco});
    IMPOSTAZIONI.LINGUA = 0;
}
