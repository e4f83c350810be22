#include "app/Impostazioni.h"
#include "TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Sistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace app;

namespace
{

class ImpostazioniTest : public testing::Test
{
protected:
    void SetUp() override
    {
        IMPOSTAZIONI = Impostazioni{};
        platform::ImpostaCartellaProgramma("/opt/kv");
    }
    void scriviINI(const QByteArray& testo) { scriviFile(PercorsoINI(), testo); }
    static void scriviFile(const QString& percorso, const QByteArray& testo)
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    QString leggiDalFile(const char* sez, const char* chiave)
    {
        platform::IniFile ini(PercorsoINI());
        EXPECT_TRUE(ini.Carica());
        return ini.Contiene(sez, chiave) ? ini.Leggi(sez, chiave) : QStringLiteral("<missing>");
    }
};

// The settings file as the program sees it while this lives: writable but
// not readable (the file and its folder are handed to another user when the
// test runs as root, whose access checks ignore permissions).
class FileIlleggibile
{
public:
    explicit FileIlleggibile(const QString& percorso)
    {
        const QByteArray p = percorso.toLocal8Bit();
        const QByteArray cartella = QFileInfo(percorso).absolutePath().toLocal8Bit();
        if (geteuid() == 0) {
            EXPECT_EQ(chown(p.constData(), 65534, 65534), 0);
            EXPECT_EQ(chmod(cartella.constData(), 0777), 0);
            setfsuid(65534);
            utente_ = true;
        }
        EXPECT_EQ(chmod(p.constData(), 0200), 0);
    }
    ~FileIlleggibile()
    {
        if (utente_)
            setfsuid(0);
    }

private:
    bool utente_ = false;
};

} // namespace

TEST_F(ImpostazioniTest, UnreadableFileIsNeverWrittenOver)
{
    const QByteArray scritto = "[OPZIONI]\nTIPO=1\n; a note of the designer\n[ALTRO]\nX=1\n";
    scriviINI(scritto);
    {
        FileIlleggibile illeggibile(PercorsoINI());
        testsupport::Messaggi().Prevedi(platform::rOK); // "cannot read the settings"
        LeggiINI();
        IMPOSTAZIONI.RECENTE1 = "/lavori/Casa";
        EXPECT_FALSE(ScriviINI());
    }
    chmod(PercorsoINI().toLocal8Bit().constData(), 0600);
    QFile f(PercorsoINI());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), scritto);
}

TEST_F(ImpostazioniTest, NoFileGivesDefaultsInProgramFolder)
{
    const QByteArray casa = qgetenv("HOME");
    qputenv("HOME", testsupport::CartellaTemporanea().toUtf8());
    LeggiINI();
    qputenv("HOME", casa);
    const auto& s = IMPOSTAZIONI;
    EXPECT_EQ(s.INSTALLAZIONE, "/opt/kv/");
    EXPECT_EQ(s.ARCHIVIOTH, "/opt/kv/archivi/ArchCalidorane.dat");
    EXPECT_EQ(s.ARCHIVIOUT, "/opt/kv/archivi/ArchCalidorane.dat");
    // The projects are the user's data: under the home, not beside the program.
    EXPECT_EQ(s.LAVORI, testsupport::CartellaTemporanea() + "/Documents/Kestrel Vane/");
    EXPECT_EQ(s.HELP, "/opt/kv/help/");
    EXPECT_EQ(s.MASTER, "/opt/kv/Master/");
    EXPECT_EQ(s.TIPO, "0");
    EXPECT_TRUE(s.AUTOOPENWORD);
    EXPECT_EQ(s.LINGUA, 0);
    EXPECT_EQ(s.RECENTE1, "");
    EXPECT_EQ(s.PROG2, "");
}

TEST_F(ImpostazioniTest, StoredProjectsFolderInBuildTreeStillUsed)
{
    // A settings file of an earlier run kept its projects beside the program.
    scriviINI("[PERCORSI]\nLAVORI=/src/kv/build/release/bin/lavori/\n");
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.LAVORI, "/src/kv/build/release/bin/lavori/");
    ASSERT_TRUE(ScriviINI());
    EXPECT_EQ(leggiDalFile("PERCORSI", "LAVORI"), "/src/kv/build/release/bin/lavori/");
}

TEST_F(ImpostazioniTest, RootProgramFolderGivesSingleSlash)
{
    platform::ImpostaCartellaProgramma("/");
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.ARCHIVIOTH, "/archivi/ArchCalidorane.dat");
}

TEST_F(ImpostazioniTest, WriteBackHoldsEveryKeyButTipo)
{
    LeggiINI();
    IMPOSTAZIONI.TIPO = "2";
    IMPOSTAZIONI.RECENTE2 = "/lavori/Casa";
    ASSERT_TRUE(ScriviINI());
    EXPECT_EQ(leggiDalFile("OPZIONI", "TIPO"), "<missing>");
    EXPECT_EQ(leggiDalFile("OPZIONI", "AUTOOPENWORD"), "True");
    EXPECT_EQ(leggiDalFile("OPZIONI", "LINGUA"), "0");
    EXPECT_EQ(leggiDalFile("PERCORSI", "MASTER"), "/opt/kv/Master/");
    EXPECT_EQ(leggiDalFile("RECENTI", "RECENTE2"), "/lavori/Casa");
    EXPECT_EQ(leggiDalFile("GENERALI", "PROG1"), "");
}

TEST_F(ImpostazioniTest, RoundTripKeepsValuesAndHandWrittenTipo)
{
    const QString lungo = "/percorso/" + QString(200, 'p') + "/";
    scriviINI("[OPZIONI]\nTIPO=1\nLINGUA=2000\nAUTOOPENWORD=0\n[PERCORSI]\nLAVORI=   " +
              lungo.toUtf8() + "   \n[GENERALI]\nPROG1=Studio Rossi\n");
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.TIPO, "1");
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 2000);
    EXPECT_FALSE(IMPOSTAZIONI.AUTOOPENWORD);
    EXPECT_EQ(IMPOSTAZIONI.LAVORI, lungo); // trimmed, not cut
    EXPECT_EQ(IMPOSTAZIONI.PROG1, "Studio Rossi");

    IMPOSTAZIONI.LINGUA = 4000;
    ASSERT_TRUE(ScriviINI());
    EXPECT_EQ(leggiDalFile("OPZIONI", "TIPO"), "1");
    EXPECT_EQ(leggiDalFile("OPZIONI", "LINGUA"), "4000");
    EXPECT_EQ(leggiDalFile("OPZIONI", "AUTOOPENWORD"), "False");

    IMPOSTAZIONI = Impostazioni{};
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 4000);
    EXPECT_EQ(IMPOSTAZIONI.LAVORI, lungo);
}

TEST_F(ImpostazioniTest, AutoOpenTexts)
{
    const std::pair<const char*, bool> casi[] = {
        {"True", true}, {"False", false}, {"0", false}, {"7", true}, {"false", false}};
    for (const auto& [testo, atteso] : casi) {
        scriviINI(QByteArray("[OPZIONI]\nAUTOOPENWORD=") + testo + "\n");
        IMPOSTAZIONI.AUTOOPENWORD = !atteso;
        LeggiINI();
        EXPECT_EQ(IMPOSTAZIONI.AUTOOPENWORD, atteso) << testo;
    }
}

TEST_F(ImpostazioniTest, BadValueShowsErrorBoxAndIgnoreKeepsOtherSettings)
{
    scriviINI("[OPZIONI]\nAUTOOPENWORD=forse\nLINGUA=mille\n[GENERALI]\nPROG1=Ing. Bianchi\n");
    auto& msg = testsupport::Messaggi();
    msg.Prevedi(platform::rIgnora);
    msg.Prevedi(platform::rIgnora);
    LeggiINI();
    ASSERT_EQ(msg.Messaggi().size(), 2);
    EXPECT_EQ(msg.Messaggi()[0].titolo, "Errore n°13");
    EXPECT_TRUE(msg.Messaggi()[0].testo.startsWith("Nella routine «LEGGI INI»"));
    EXPECT_FALSE(IMPOSTAZIONI.AUTOOPENWORD); // empty at start-up: False
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);
    EXPECT_EQ(IMPOSTAZIONI.PROG1, "Ing. Bianchi");
}

TEST_F(ImpostazioniTest, LanguageOutsideTheTenFallsBackToItalianWithMessage)
{
    scriviINI("[OPZIONI]\nLINGUA=1500\n");
    testsupport::Messaggi().Prevedi(platform::rOK);
    LeggiINI();
    EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);
    ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi()[0].testo.contains("1500"));
}

TEST_F(ImpostazioniTest, AbortOnBadValueEndsProgramWithoutWriting)
{
    scriviINI("[OPZIONI]\nAUTOOPENWORD=forse\n");
    auto& msg = testsupport::Messaggi();
    msg.Prevedi(platform::rInterrompi);
    msg.Prevedi(platform::rOK); // "Chiusura del programma"
    EXPECT_THROW(LeggiINI(), testsupport::ProgrammaTerminato);
    EXPECT_EQ(msg.Messaggi().last().testo, "Chiusura del programma");
}

// A closing killed while it writes the settings file (here by the file size
// limit, part-way through) leaves its partial copy beside the file it
// writes, the linked file's when the settings file is a symbolic link; the
// next start removes it and reads the settings that were there. A partial
// copy an earlier version left ("Calidorane20.INI.XXXXXX") cannot be told
// from a designer's copy: it stays.
TEST_F(ImpostazioniTest, APartialSettingsFileOfAKilledClosingIsRemovedAtStart)
{
    const QByteArray scritto = "[OPZIONI]\nLINGUA=1000\n";
    const QDir cartella(QFileInfo(PercorsoINI()).absolutePath());
    const QDir altrove(testsupport::CartellaTemporanea() + "/altrove");
    ASSERT_TRUE(QDir().mkpath(altrove.path()));
    const QString antica = PercorsoINI() + ".aB3xYz"; // an earlier version's partial copy
    {
        QFile f(antica);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[PERCORSI]\nLAV");
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime));
    }
    for (const bool collegamento : {false, true}) {
        SCOPED_TRACE(collegamento ? "a symbolic link" : "a file");
        QFile::remove(PercorsoINI());
        const QString file = collegamento ? altrove.filePath("impostazioni.ini") : PercorsoINI();
        scriviFile(file, scritto);
        if (collegamento)
            ASSERT_TRUE(QFile::link(file, PercorsoINI()));
        const QDir& accanto = collegamento ? altrove : cartella;
        const auto elenco = [](const QDir& d) { return d.entryList(QDir::Files | QDir::Hidden); };
        const QStringList prima = elenco(accanto);

        testsupport::SvuotaPoolQt();
        const pid_t figlio = ::fork();
        if (figlio == 0) {
            const rlimit niente{0, 0};
            const rlimit poco{64, 64};
            ::setrlimit(RLIMIT_CORE, &niente);
            ::setrlimit(RLIMIT_FSIZE, &poco);
            IMPOSTAZIONI.LINGUA = 2000;
            IMPOSTAZIONI.LAVORI = QString(200, QChar('x'));
            ScriviINI();
            ::_exit(0);
        }
        int stato = 0;
        ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
        ASSERT_TRUE(WIFSIGNALED(stato) && WTERMSIG(stato) == SIGXFSZ) << stato;
        ASSERT_EQ(elenco(accanto).size(), prima.size() + 1)
            << elenco(accanto).join(' ').toStdString();

        LeggiINI();
        EXPECT_EQ(elenco(accanto), prima);
        EXPECT_EQ(elenco(cartella), QStringList({NomeFileINI, QFileInfo(antica).fileName()}));
        EXPECT_EQ(QFileInfo(PercorsoINI()).isSymLink(), collegamento);
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, 1000);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), scritto);
    }
}

// A damaged settings file (empty, zero-filled as a power cut leaves it,
// garbage) is told once, kept aside as it was, and replaced by a clean one
// holding the default settings; the next start reads it without a word.
TEST_F(ImpostazioniTest, ADamagedSettingsFileIsToldOnceKeptAsideAndWrittenClean)
{
    const struct {
        const char* nome;
        QByteArray dati;
    } casi[] = {
        {"empty", QByteArray()},
        {"zero-filled", QByteArray(4096, '\0')},
        {"valid, then zeros", QByteArray("[OPZIONI]\nLINGUA=1000\n") + QByteArray(512, '\0')},
        {"garbage", QByteArray("\x8f\x01\xfe\x7fPK\x03\x04 zz\n\xff\xfe=\x02", 16)},
    };
    const QDir cartella(QFileInfo(PercorsoINI()).absolutePath());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const QString& f : cartella.entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(cartella.filePath(f)));
        scriviINI(c.dati);
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.LINGUA = 3000;
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(platform::rOK);
        LeggiINI();
        ASSERT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
        const auto& box = testsupport::Messaggi().Messaggi().first();
        EXPECT_EQ(box.icona, platform::Icona::Esclamazione);
        EXPECT_TRUE(box.testo.contains(PercorsoINI())) << box.testo.toStdString();
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);

        // The damaged bytes, as they were, in the one other file it names.
        QStringList altri = cartella.entryList(QDir::Files | QDir::Hidden);
        altri.removeAll(NomeFileINI);
        ASSERT_EQ(altri.size(), 1) << altri.join(' ').toStdString();
        EXPECT_TRUE(box.testo.contains(cartella.filePath(altri.first())));
        QFile tenuto(cartella.filePath(altri.first()));
        ASSERT_TRUE(tenuto.open(QIODevice::ReadOnly));
        EXPECT_EQ(tenuto.readAll(), c.dati);

        QFile pulito(PercorsoINI());
        ASSERT_TRUE(pulito.open(QIODevice::ReadOnly));
        const QByteArray nuovo = pulito.readAll();
        EXPECT_FALSE(nuovo.contains('\0'));
        EXPECT_EQ(leggiDalFile("OPZIONI", "LINGUA"), "0");
        EXPECT_EQ(leggiDalFile("PERCORSI", "MASTER"), "/opt/kv/Master/");

        LeggiINI(); // told once
        EXPECT_EQ(testsupport::Messaggi().Messaggi().size(), 1);
    }
}
