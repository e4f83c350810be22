/*
 * Checks that a project folder is zipped whole under its own name into a private temporary folder,
 * and that the archive is handed to a mail composer and removed when no longer needed. The fixture
 * builds a sample folder with a hidden file, a subfolder and an empty folder. Comprimi records
 * every archive made, so TearDown can delete it. TearDown also empties the mail queue and resets
 * both hooks, the mail composer and the save-path chooser, which later tests replace to observe or
 * script the hand-off. The last test forks processes to check the start-up cleanup of archives
 * left by a killed program.
 */
#include "app/ComprimiFile.h"
#include "ProgettoFinto.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "app/Main.h"
#include "app/MandaMail.h"
#include "app/TabellaStringhe.h"
#include "app/mMain.h"
#include "engine/DrawingEngine.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QScopeGuard>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

using namespace app;

namespace
{

// Every entry of an archive with its content (folders end with "/").
QMap<QString, QByteArray> LeggiArchivio(const QString& archivio)
{
    // Reads every entry by index. Entries of size zero, such as folders, skip the open and read.
    // If the archive cannot be opened, the failure is recorded and an empty map is returned, so
    // the caller's comparisons fail too.
    QMap<QString, QByteArray> voci;
    int errore = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &errore);
    if (!zip) {
        ADD_FAILURE() << "cannot open " << archivio.toStdString();
        return voci;
    }
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, i, 0, &st);
        QByteArray dati(int(st.size), '\0');
        if (st.size) {
            zip_file_t* f = zip_fopen_index(zip, i, 0);
            EXPECT_EQ(zip_fread(f, dati.data(), st.size), zip_int64_t(st.size));
            zip_fclose(f);
        }
        // QMap keeps keys sorted, so keys() compares independently of the order of entries in the
        // archive.
        voci.insert(QString::fromUtf8(st.name), dati);
    }
    zip_close(zip);
    return voci;
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    // Creates parent folders first, so nested paths such as Sfondi/pianta.bmp can be written. The
    // ASSERT returns only from this helper.
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dati);
}

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    // A missing file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ComprimiFileTest : public testing::Test
{
protected:
    QString cartella;
    QStringList archivi;

    void SetUp() override
    {
        // The last component, Scuola, becomes the archive's root name and file name.
        cartella = testsupport::CartellaTemporanea() + "/lavori/Scuola";
        Scrivi(cartella + "/PrjCalidorane.dat", "database");
        Scrivi(cartella + "/DBCMain.dbf", QByteArray(70000, 'm'));
        Scrivi(cartella + "/DBCMain.ndx", "indice");
        Scrivi(cartella + "/Sfondi/pianta.bmp", QByteArray(3000, '\x7f'));
        Scrivi(cartella + "/.nascosto", "h");
        // The empty folder must still appear in the archive as its own entry, "Scuola/Vuota/".
        QDir().mkpath(cartella + "/Vuota");
    }
    void TearDown() override
    {
        // Each recorded archive is deleted; then any archives kept for the mail program go, and
        // the hooks are cleared so the next test starts with the defaults.
        for (const QString& a : archivi)
            EliminaArchivio(a);
        EliminaArchiviInviati();
        ImpostaComposizioneMail(nullptr);
        ImpostaSceltaArchivio(nullptr);
    }
    QString Comprimi(const QString& c)
    {
        // Only successful results are recorded; an empty path means no archive was made.
        const QString a = ComprimiFile(c);
        if (!a.isEmpty())
            archivi << a;
        return a;
    }
};

} // namespace

TEST_F(ComprimiFileTest, TheWholeFolderIsInTheArchiveUnderItsName)
{
    // Compression must leave the process's current directory as it found it.
    const QString prima = QDir::currentPath();
    const QString archivio = Comprimi(cartella);
    ASSERT_FALSE(archivio.isEmpty());
    EXPECT_EQ(QFileInfo(archivio).fileName(), "Scuola.zip");
    EXPECT_EQ(QDir::currentPath(), prima);

    const auto voci = LeggiArchivio(archivio);
    // Eight entries: the root, the three top-level files plus the hidden one, Sfondi with its
    // image, and the empty Vuota.
    EXPECT_EQ(voci.keys(),
              (QStringList{"Scuola/", "Scuola/.nascosto", "Scuola/DBCMain.dbf",
                           "Scuola/DBCMain.ndx", "Scuola/PrjCalidorane.dat", "Scuola/Sfondi/",
                           "Scuola/Sfondi/pianta.bmp", "Scuola/Vuota/"}));
    for (const QString& nome : QStringList{"PrjCalidorane.dat", "DBCMain.dbf", "Sfondi/pianta.bmp"})
        EXPECT_EQ(voci.value("Scuola/" + nome), Leggi(cartella + "/" + nome)) << nome.toStdString();
    // The project folder is read, never changed.
    EXPECT_FALSE(QFileInfo::exists(cartella + "/Scuola.zip"));
}

TEST_F(ComprimiFileTest, EachArchiveLivesInAPrivateFolderOfItsOwn)
{
    // A folder of the same name left in the temporary folder changes nothing.
    QDir().mkpath(QDir::tempPath() + "/Scuola");
    const QString a = Comprimi(cartella);
    const QString b = Comprimi(cartella);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    // Two compressions of the same folder get different private parent folders.
    EXPECT_NE(QFileInfo(a).path(), QFileInfo(b).path());
    for (const QString& archivio : {a, b}) {
        const QFileInfo privata(QFileInfo(archivio).path());
        // The private folder sits directly in the temporary folder, with no group or other read or
        // write bits.
        EXPECT_EQ(QDir::cleanPath(privata.absolutePath()), QDir::cleanPath(QDir::tempPath()));
        EXPECT_EQ(privata.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup),
                  QFileDevice::Permissions());
    }
    EliminaArchivio(a);
    // EliminaArchivio removes the whole private folder, not just the zip, and leaves the other
    // archive alone.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(a).path()));
    EXPECT_TRUE(QFileInfo::exists(b));
    QDir(QDir::tempPath() + "/Scuola").removeRecursively();
}

TEST_F(ComprimiFileTest, TheLockOfTheOpenProjectStaysOut)
{
    // Held with no wait. The lock file is left out by its name, while the other hidden file is
    // kept.
    QLockFile blocco(cartella + "/" + NomeFileBlocco);
    ASSERT_TRUE(blocco.tryLock(0));
    const auto voci = LeggiArchivio(Comprimi(cartella));
    EXPECT_FALSE(voci.contains(QString("Scuola/") + NomeFileBlocco));
    EXPECT_TRUE(voci.contains("Scuola/.nascosto"));
}

TEST_F(ComprimiFileTest, LinksOutOfTheFolderStayOut)
{
    Scrivi(testsupport::CartellaTemporanea() + "/segreto.txt", "segreto");
    // A symbolic link pointing outside the project must not be followed into the archive.
    ASSERT_TRUE(QFile::link(testsupport::CartellaTemporanea() + "/segreto.txt",
                            cartella + "/collegamento.txt"));
    const auto voci = LeggiArchivio(Comprimi(cartella));
    EXPECT_FALSE(voci.contains("Scuola/collegamento.txt"));
    EXPECT_TRUE(voci.contains("Scuola/PrjCalidorane.dat"));
}

TEST_F(ComprimiFileTest, FailuresLeaveNoArchive)
{
    // A missing folder.
    EXPECT_EQ(Comprimi(cartella + "/manca"), "");

    // A cancelled compression: no archive, the folder stays as it was.
    const QString archivio = testsupport::CartellaTemporanea() + "/uscita/Scuola.zip";
    QDir().mkpath(QFileInfo(archivio).path());
    int chiamate = 0;
    // A progress callback that returns false cancels the compression. The call count shows that it
    // was asked at least once, and the empty output folder shows that no partial file is left.
    EXPECT_FALSE(ComprimiCartella(cartella, "Scuola", archivio, [&](double) {
        ++chiamate;
        return false;
    }));
    EXPECT_GT(chiamate, 0);
    EXPECT_TRUE(QDir(QFileInfo(archivio).path()).isEmpty());

    // An archive path that is taken is not overwritten.
    Scrivi(archivio, "altro");
    // Called without a callback, the default one.
    EXPECT_FALSE(ComprimiCartella(cartella, "Scuola", archivio));
    EXPECT_EQ(Leggi(archivio), "altro");

    // A root name that is not one path component.
    EXPECT_FALSE(ComprimiCartella(cartella, "../x", archivio + ".2"));
    EXPECT_FALSE(QFileInfo::exists(archivio + ".2"));
}

TEST_F(ComprimiFileTest, ProgressIsReportedUpToTheEnd)
{
    const QString archivio = testsupport::CartellaTemporanea() + "/Scuola.zip";
    double ultimo = -1;
    // The values reported never decrease and end at exactly 1.0.
    EXPECT_TRUE(ComprimiCartella(cartella, "Scuola", archivio, [&](double q) {
        EXPECT_GE(q, ultimo);
        ultimo = q;
        return true;
    }));
    EXPECT_DOUBLE_EQ(ultimo, 1.0);
    // The same eight entries as in the first test.
    EXPECT_EQ(LeggiArchivio(archivio).size(), 8);
}

TEST_F(ComprimiFileTest, ThePendingDrawingChangesOfTheProjectGoIntoTheArchive)
{
    // The line is added in memory, so the .dbf read just below does not hold it yet.
    engine::DrawingEngine dbc; // the project window's engine, holding a change
    dbc.DbcCreaDatabase(cartella + "/DBCCalid", 0);
    dbc.DbcSelezionaDatabase(cartella + "/DBCCalid");
    dbc.DbcAggiungiLinea("", 0, 0, 3, 4);
    const QByteArray suDisco = Leggi(cartella + "/DBCCalid.dbf");

    ProgettoFinto progetto(cartella);
    // The overload taking a project writes the pending drawing changes to disk before zipping. The
    // file on disk then differs, and the archive holds the new content.
    const QString archivio = ComprimiFile(progetto);
    ASSERT_FALSE(archivio.isEmpty());
    archivi << archivio;
    const QByteArray scritto = Leggi(cartella + "/DBCCalid.dbf");
    EXPECT_NE(scritto, suDisco);
    EXPECT_EQ(LeggiArchivio(archivio).value("Scuola/DBCCalid.dbf"), scritto);
}

// ---- e-mail hand-off -------------------------------------------------------

TEST_F(ComprimiFileTest, MailHandsTheArchiveToTheComposerAndKeepsItUntilTheEnd)
{
    const QString alfa = testsupport::CartellaTemporanea() + "/lavori/Alfa";
    // Renamed so that the folder name shows up in the archive name and in the message text.
    QDir().rename(cartella, alfa);
    QList<MessaggioMail> mandati;
    bool esisteAllaConsegna = false;
    // Replaces the real mail program. It records each message and whether the attachment exists at
    // the moment of hand-off.
    ImpostaComposizioneMail([&](const MessaggioMail& m) {
        mandati << m;
        esisteAllaConsegna = QFileInfo(m.allegato).isFile();
        return true;
    });
    ProgettoFinto progetto(alfa);
    ASSERT_TRUE(EMailDisponibile());
    EXPECT_TRUE(MandaMail(progetto));

    ASSERT_EQ(mandati.size(), 1);
    EXPECT_EQ(mandati[0].destinatario, "");
    EXPECT_EQ(mandati[0].oggetto, "Progetto calidorane");
    EXPECT_EQ(mandati[0].testo, "Invio progetto calidorane: Alfa");
    EXPECT_EQ(QFileInfo(mandati[0].allegato).fileName(), "Alfa.zip");
    EXPECT_TRUE(esisteAllaConsegna);
    EXPECT_TRUE(LeggiArchivio(mandati[0].allegato).contains("Alfa/PrjCalidorane.dat"));
    // The composer reads it later: it stays until the program ends.
    EXPECT_TRUE(QFileInfo::exists(mandati[0].allegato));
    // After a successful hand-off the archive is queued, and EliminaArchiviInviati removes its
    // private folder.
    EXPECT_EQ(ArchiviDaEliminare(), QStringList{mandati[0].allegato});
    EliminaArchiviInviati();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(mandati[0].allegato).path()));
    // A successful send shows no message box.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(ComprimiFileTest, MailFailuresAreToldAndLeaveNothingBehind)
{
    QString allegato;
    bool risposta = false;
    int chiamate = 0;
    ImpostaComposizioneMail([&](const MessaggioMail& m) {
        ++chiamate;
        allegato = m.allegato;
        return risposta;
    });

    // The composer does not take the message: the archive goes at once.
    ProgettoFinto progetto(cartella);
    // Queues the answer to the next message box.
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(MandaMail(progetto));
    EXPECT_EQ(chiamate, 1);
    // When the composer refuses, the private folder goes at once and nothing is queued.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(allegato).path()));
    EXPECT_TRUE(ArchiviDaEliminare().isEmpty());

    // No archive could be made: nothing is sent.
    ProgettoFinto mancante(cartella + "/manca");
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(MandaMail(mancante));
    // Still 1: without an archive the composer is never called.
    EXPECT_EQ(chiamate, 1);

    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 2);
    EXPECT_EQ(messaggi[0].icona, platform::Icona::Esclamazione);
    EXPECT_NE(messaggi[0].testo, messaggi[1].testo);
}

TEST_F(ComprimiFileTest, NoMailProgramIsTold)
{
    ImpostaComposizioneMail(nullptr);
    // PATH points at a folder with no programs, so no external mail program can be found. It is
    // restored before any ASSERT could leave the test.
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", testsupport::CartellaTemporanea().toUtf8());
    const bool disponibile = EMailDisponibile();
    ProgettoFinto progetto(cartella);
    testsupport::Messaggi().Prevedi(platform::rOK);
    const bool mandato = MandaMail(progetto);
    qputenv("PATH", percorso);
    EXPECT_FALSE(disponibile);
    EXPECT_FALSE(mandato);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    // The message names the package that provides the desktop mail hand-off.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("xdg-utils"));
}

// No mail program takes the message: the user is told and may keep the
// archive where they choose; the temporary one goes at once.
TEST_F(ComprimiFileTest, NoMailProgramOffersToSaveTheArchive)
{
    QString allegato;
    ImpostaComposizioneMail([&](const MessaggioMail& m) {
        allegato = m.allegato;
        return false;
    });
    QString proposto;
    const QString scelto = testsupport::CartellaTemporanea() + "/consegne/Scuola.zip";
    QDir().mkpath(QFileInfo(scelto).path());
    Scrivi(scelto, "vecchio"); // replaced, as the save dialog agreed
    // Receives the proposed path and returns where the archive should be saved.
    ImpostaSceltaArchivio([&](const QString& p) {
        proposto = p;
        return scelto;
    });
    ProgettoFinto progetto(cartella);
    // Answering Yes to the offer saves the archive at the chosen path.
    testsupport::Messaggi().Prevedi(platform::rSi);
    EXPECT_FALSE(MandaMail(progetto));
    const auto& box = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(box.size(), 1);
    EXPECT_EQ(box[0].pulsanti, platform::Pulsanti::SiNo);
    EXPECT_TRUE(box[0].testo.contains("Scuola.zip")) << box[0].testo.toStdString();
    EXPECT_TRUE(proposto.endsWith("/Scuola.zip"));
    // The saved archive holds the project; the temporary one is gone.
    EXPECT_GT(QFileInfo(scelto).size(), 1000);
    EXPECT_FALSE(QFileInfo::exists(scelto + ".part"));
    EXPECT_FALSE(QFileInfo::exists(allegato));
    EXPECT_TRUE(ArchiviDaEliminare().isEmpty());

    // Declined: nothing is saved and nothing stays behind.
    QFile::remove(scelto);
    // Answering No saves nothing, and the temporary archive is still removed.
    testsupport::Messaggi().Prevedi(platform::rNo);
    EXPECT_FALSE(MandaMail(progetto));
    EXPECT_FALSE(QFileInfo::exists(scelto));
    EXPECT_FALSE(QFileInfo::exists(allegato));
}

// The desktop's hand-off, xdg-email, as a script on the PATH: it is waited
// for to its end, however late; a failure offers to save the archive, and
// so does a hand-off still running when the wait runs out.
TEST_F(ComprimiFileTest, TheMailHandOffIsWaitedForToItsEnd)
{
    // With the hook cleared, MandaMail runs the xdg-email that comes first on PATH: the script
    // written into bin.
    ImpostaComposizioneMail(nullptr);
    const QString bin = testsupport::CartellaTemporanea() + "/bin";
    const QString scelto = testsupport::CartellaTemporanea() + "/consegne/Scuola.zip";
    QDir().mkpath(QFileInfo(scelto).path());
    ImpostaSceltaArchivio([&](const QString&) { return scelto; });
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ':' + percorso);
    // The wait limit lies between the 0.5 s and 4 s scripts. The late refusal is still seen, and
    // the long script is still running when the wait ends.
    platform::ImpostaAttesaConsegna(1500);
    // Restores the wait and PATH even when an ASSERT leaves the loop early.
    const auto ripristina = qScopeGuard([&] {
        platform::ImpostaAttesaConsegna(0);
        qputenv("PATH", percorso);
    });
    const struct {
        const char* nome;
        const char* script;
        bool consegnato;
        int messaggio; // 0: none
        bool archivioResta;
    } casi[] = {
        {"taken", "exit 0", true, 0, true},
        {"refused late", "sleep 0.5; exit 1", false, 811, false},
        {"still running", "sleep 4", false, 1250, true},
    };
    for (const auto& c : casi) {
        Scrivi(bin + "/xdg-email", QByteArray("#!/bin/sh\n") + c.script + "\n");
        // The owner's read and execute bits are enough for the shell to run the script.
        QFile(bin + "/xdg-email").setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        QFile::remove(scelto);
        testsupport::Messaggi().Azzera();
        // A Yes answer is queued only for the cases that expect the offer to save.
        if (c.messaggio)
            testsupport::Messaggi().Prevedi(platform::rSi);
        ProgettoFinto progetto(cartella);
        EXPECT_EQ(MandaMail(progetto), c.consegnato) << c.nome;
        const auto& box = testsupport::Messaggi().Messaggi();
        ASSERT_EQ(box.size(), c.messaggio ? 1 : 0) << c.nome;
        if (c.messaggio) {
            // The expected text is the string-table entry with the archive's file name filled in.
            EXPECT_EQ(box[0].testo, CaricaTesto(c.messaggio).arg("Scuola.zip")) << c.nome;
            EXPECT_EQ(box[0].pulsanti, platform::Pulsanti::SiNo);
            EXPECT_GT(QFileInfo(scelto).size(), 1000) << c.nome;
        }
        // A mail program that may still read the archive finds it.
        EXPECT_EQ(ArchiviDaEliminare().size(), c.archivioResta ? 1 : 0) << c.nome;
        // Every kept archive must still exist for the mail program to read.
        for (const QString& a : ArchiviDaEliminare())
            EXPECT_TRUE(QFileInfo::exists(a)) << c.nome;
        EliminaArchiviInviati();
    }
}

namespace
{

// The private folders of e-mail archives of a process, in the temporary folder.
QStringList CartelleArchivi(pid_t pid)
{
    // Hidden folders whose name starts with the process id.
    return QDir(QDir::tempPath())
        .entryList({QString(".kestrelvane-zip.%1-*").arg(pid)}, QDir::Dirs | QDir::Hidden);
}

} // namespace

// An archive handed to the mail program stays while the program runs; a
// kill leaves it to the next start, which keeps those of a running copy.
TEST_F(ComprimiFileTest, TheArchiveOfAKilledProgramGoesAtTheNextStart)
{
    // The child compresses and then dies by SIGKILL, so no cleanup of its own runs and its private
    // folder stays behind.
    const pid_t morto = fork();
    ASSERT_GE(morto, 0);
    if (morto == 0) {
        ComprimiFile(cartella);
        ::raise(SIGKILL);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(morto, &stato, 0), morto);
    ASSERT_TRUE(WIFSIGNALED(stato));
    ASSERT_EQ(CartelleArchivi(morto).size(), 1);
    ASSERT_TRUE(
        QFile::exists(QDir::tempPath() + "/" + CartelleArchivi(morto).value(0) + "/Scuola.zip"));

    // The pipe keeps the second child alive. It blocks in read until the parent closes the write
    // end, then deletes its archive and exits.
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t vivo = fork();
    ASSERT_GE(vivo, 0);
    if (vivo == 0) {
        ::close(tubo[1]);
        const QString a = ComprimiFile(cartella);
        char c;
        while (::read(tubo[0], &c, 1) > 0) {
        }
        EliminaArchivio(a);
        ::_exit(0);
    }
    ::close(tubo[0]);
    // Polls up to 500 times, every 10 ms, until the live child's folder exists.
    for (int i = 0; i < 500 && CartelleArchivi(vivo).isEmpty(); ++i)
        ::usleep(10000);
    const QString proprio = Comprimi(cartella);

    // Start-up removes the folder of the dead process. It keeps the live child's folder and this
    // process's own archive.
    delete Main({}, 0);
    EXPECT_EQ(CartelleArchivi(morto), QStringList());
    EXPECT_EQ(CartelleArchivi(vivo).size(), 1);
    EXPECT_TRUE(QFile::exists(proprio));
    ::close(tubo[1]);
    ASSERT_EQ(waitpid(vivo, &stato, 0), vivo);
    // Once it has ended, the child has removed its own folder.
    EXPECT_EQ(CartelleArchivi(vivo), QStringList());
}
