#include "app/Impostazioni.h"
#include "TestSupport.h"
#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "platform/CausaSistema.h"
#include "platform/IniFile.h"
#include "platform/Sistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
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

namespace
{

// An entry as it stands: its kind and mode, a link's target, a file's bytes.
QByteArray VoceIni(const QString& percorso)
{
    struct stat s {
    };
    if (::lstat(QFile::encodeName(percorso).constData(), &s) != 0)
        return "<none>";
    QByteArray voce = QByteArray::number(s.st_mode, 8) + ' ';
    if (S_ISLNK(s.st_mode))
        return voce + QFile::encodeName(QFile::symLinkTarget(percorso));
    QFile f(percorso);
    if (S_ISREG(s.st_mode) && f.open(QIODevice::ReadOnly))
        voce += f.readAll();
    return voce;
}

// Every entry of a folder, as it stands.
QMap<QString, QByteArray> VociIni(const QString& cartella)
{
    QMap<QString, QByteArray> voci;
    for (const QString& nome : QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot))
        voci.insert(nome, VoceIni(cartella + '/' + nome));
    return voci;
}

// The texts box 828 must hold, Italian then English: its words, then the cause.
QStringList TestiIniNonLetto(const std::function<QString()>& causa)
{
    QStringList testi;
    for (const int lingua : {0, 1000}) {
        IMPOSTAZIONI.LINGUA = lingua;
        testi << TestoChiave(ChiaveMessaggio(lingua, 828)).arg(PercorsoINI()) << causa();
    }
    IMPOSTAZIONI.LINGUA = 0;
    return testi;
}

// Whether `testo` holds the texts, in their order.
bool InOrdineIni(const QString& testo, const QStringList& testi)
{
    qsizetype da = 0;
    for (const QString& t : testi) {
        da = testo.indexOf(t, da);
        if (da < 0)
            return false;
        da += t.size();
    }
    return true;
}

} // namespace

// A settings path that holds no file to read (a pipe, a device, a socket, a
// folder, a link loop) is told once at start, in Italian then English with
// its cause; the defaults are used, and the closing leaves it as it is. The
// start never waits on it.
TEST_F(ImpostazioniTest, ASettingsPathThatIsNoFileIsToldOnceWithItsCause)
{
    InstallaTestiPulsanti(); // the causes in the program's languages, as the main window has them
    enum Tipo { Fifo, Dispositivo, Presa, Cartella, Anello };
    const struct {
        const char* nome;
        Tipo tipo;
        const char* bersaglio; // of a link in its place
        int causa;             // 0: no regular file
    } casi[] = {
        {"a named pipe", Fifo, nullptr, 0},
        {"a link to an endless device", Dispositivo, "/dev/zero", 0},
        {"a link to an empty device", Dispositivo, "/dev/null", 0},
        {"a socket", Presa, nullptr, 0},
        {"a folder", Cartella, nullptr, EISDIR},
        {"a link loop", Anello, nullptr, ELOOP},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString cartella = testsupport::CartellaTemporanea() + "/caso" + QString::number(++n);
        ASSERT_TRUE(QDir().mkpath(cartella));
        qputenv("XDG_CONFIG_HOME", cartella.toUtf8());
        const QByteArray p = QFile::encodeName(PercorsoINI());
        switch (c.tipo) {
        case Fifo:
            ASSERT_EQ(::mkfifo(p.constData(), 0600), 0);
            break;
        case Dispositivo:
            ASSERT_EQ(::symlink(c.bersaglio, p.constData()), 0);
            break;
        case Presa: {
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un indirizzo{};
            indirizzo.sun_family = AF_UNIX;
            ASSERT_LT(size_t(p.size()), sizeof indirizzo.sun_path);
            std::memcpy(indirizzo.sun_path, p.constData(), size_t(p.size()));
            ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo), 0);
            ::close(s);
            break;
        }
        case Cartella:
            ASSERT_TRUE(QDir().mkpath(PercorsoINI()));
            break;
        case Anello:
            ASSERT_EQ(::symlink(NomeFileINI, p.constData()), 0);
            break;
        }
        const auto prima = VociIni(cartella);
        const QStringList attesi = TestiIniNonLetto([&] {
            const QString file = "«" + PercorsoINI() + "»: ";
            return file + (c.causa ? platform::CausaSistema(c.causa) : CaricaTesto(1394));
        });
        auto& msg = testsupport::Messaggi();
        msg.Azzera();
        msg.Prevedi(platform::rOK);
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.LINGUA = 3000;
        LeggiINI();
        ASSERT_EQ(msg.Messaggi().size(), 1);
        EXPECT_TRUE(InOrdineIni(msg.Messaggi()[0].testo, attesi))
            << msg.Messaggi()[0].testo.toStdString();
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);
        EXPECT_EQ(IMPOSTAZIONI.MASTER, "/opt/kv/Master/");

        IMPOSTAZIONI.RECENTE1 = "/lavori/Casa";
        ScriviINIAllaChiusura(); // told once: not again
        EXPECT_EQ(msg.Messaggi().size(), 1);
        EXPECT_EQ(VociIni(cartella), prima);
    }
}

// A damaged settings file behind a link keeps its link: the damaged bytes
// are kept aside beside it and the clean file is written through the link.
// One the program may not replace (read-only, or in a read-only folder) is
// left as it is: the defaults are used for the session, told once, with the
// cause.
TEST_F(ImpostazioniTest, ADamagedSettingsFileTheDesignerKeepsIsLeftOrKeptThroughItsLink)
{
    InstallaTestiPulsanti();
    const struct {
        const char* nome;
        QByteArray dati;
        bool collegamento;
        mode_t modoFile;
        mode_t modoCartella;
        bool lasciato; // left as it is
    } casi[] = {
        {"behind a link", QByteArray(512, '\0'), true, 0640, 0755, false},
        {"read-only", QByteArray(64, '\0') + '\x1A', false, 0444, 0755, true},
        {"read-only, behind a link", QByteArray(), true, 0444, 0755, true},
        {"in a read-only folder", QByteArray("\x8f\x01\xfe", 3), false, 0640, 0555, true},
    };
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString base = testsupport::CartellaTemporanea() + "/caso" + QString::number(++n);
        const QString cartella = base + "/config";
        const QString altrove = base + "/sincronizzata";
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(QDir().mkpath(altrove));
        qputenv("XDG_CONFIG_HOME", cartella.toUtf8());
        const QString file = c.collegamento ? altrove + "/Impostazioni.ini" : PercorsoINI();
        scriviFile(file, c.dati);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.modoFile), 0);
        if (c.collegamento)
            ASSERT_TRUE(QFile::link("../sincronizzata/Impostazioni.ini", PercorsoINI()));
        ASSERT_EQ(::chmod(QFile::encodeName(cartella).constData(), c.modoCartella), 0);
        const auto prima = VociIni(cartella);
        const auto primaAltrove = VociIni(altrove);

        auto& msg = testsupport::Messaggi();
        msg.Azzera();
        msg.Prevedi(platform::rOK);
        IMPOSTAZIONI = Impostazioni{};
        IMPOSTAZIONI.LINGUA = 3000;
        LeggiINI();
        ASSERT_EQ(msg.Messaggi().size(), 1);
        const QString testo = msg.Messaggi()[0].testo;
        EXPECT_EQ(IMPOSTAZIONI.LINGUA, 0);
        if (c.lasciato) {
            EXPECT_TRUE(InOrdineIni(testo, TestiIniNonLetto([] {
                                        return "«" + PercorsoINI() + "»: " + CaricaTesto(1395);
                                    })))
                << testo.toStdString();
            IMPOSTAZIONI.RECENTE1 = "/lavori/Casa";
            ScriviINIAllaChiusura(); // told once: not again
            EXPECT_EQ(msg.Messaggi().size(), 1);
            EXPECT_EQ(VociIni(cartella), prima);
            EXPECT_EQ(VociIni(altrove), primaAltrove);
        } else {
            auto dopo = VociIni(cartella);
            EXPECT_EQ(dopo.take(NomeFileINI), prima.value(NomeFileINI)); // the link
            ASSERT_EQ(dopo.size(), prima.size()) << testo.toStdString();
            const QString tenuto = cartella + '/' + dopo.firstKey();
            EXPECT_TRUE(testo.contains(tenuto)) << testo.toStdString();
            QFile copia(tenuto);
            ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
            EXPECT_EQ(copia.readAll(), c.dati);
            platform::IniFile ini(file);
            ASSERT_TRUE(ini.Carica());
            EXPECT_FALSE(ini.Danneggiato());
            EXPECT_EQ(ini.Leggi("OPZIONI", "LINGUA"), "0");
        }
        if (c.lasciato)
            msg.Prevedi(platform::rOK); // a file left is told again at each start
        LeggiINI();                     // a clean file is read without a word
        EXPECT_EQ(msg.Messaggi().size(), c.lasciato ? 2 : 1);
        ::chmod(QFile::encodeName(cartella).constData(), 0755);
    }
}
