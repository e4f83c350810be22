#include "platform/IniFile.h"
#include "TestSupport.h"
#include "platform/CausaSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::IniFile;

namespace
{

QString percorso()
{
    return testsupport::CartellaTemporanea() + "/prova.INI";
}

void scriviFile(const QByteArray& testo)
{
    QFile f(percorso());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testo);
}

} // namespace

TEST(IniFile, MissingFileGivesDefaults)
{
    IniFile ini(percorso());
    EXPECT_TRUE(ini.Carica());
    EXPECT_EQ(ini.Leggi("PERCORSI", "LAVORI", "def"), "def");
    EXPECT_FALSE(ini.Contiene("PERCORSI", "LAVORI"));
}

TEST(IniFile, ReadsTrimmedValuesIgnoringCaseOfNames)
{
    scriviFile("[Percorsi]\r\n  lavori =   /home/a b/  \r\n[OPZIONI]\nLINGUA=2000\n");
    IniFile ini(percorso());
    ASSERT_TRUE(ini.Carica());
    EXPECT_EQ(ini.Leggi("PERCORSI", "LAVORI"), "/home/a b/");
    EXPECT_EQ(ini.Leggi("opzioni", "Lingua"), "2000");
    EXPECT_EQ(ini.Leggi("OPZIONI", "LAVORI", "x"), "x"); // key of another section
}

TEST(IniFile, WriteKeepsUnknownLinesAndUpdatesInPlace)
{
    scriviFile("; commento\n[OPZIONI]\nTIPO=1\nLINGUA=0\n\n[ALTRO]\nk=v\n");
    IniFile ini(percorso());
    ASSERT_TRUE(ini.Carica());
    ini.Scrivi("OPZIONI", "LINGUA", "4000");
    ini.Scrivi("OPZIONI", "AUTOOPENWORD", "False");
    ini.Scrivi("RECENTI", "RECENTE1", "/p/uno");
    ASSERT_TRUE(ini.Salva());

    IniFile riletto(percorso());
    ASSERT_TRUE(riletto.Carica());
    EXPECT_EQ(riletto.Leggi("OPZIONI", "TIPO"), "1");
    EXPECT_EQ(riletto.Leggi("OPZIONI", "LINGUA"), "4000");
    EXPECT_EQ(riletto.Leggi("OPZIONI", "AUTOOPENWORD"), "False");
    EXPECT_EQ(riletto.Leggi("ALTRO", "k"), "v");
    EXPECT_EQ(riletto.Leggi("RECENTI", "RECENTE1"), "/p/uno");

    QFile f(percorso());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString testo = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(
        testo.startsWith("; commento\n[OPZIONI]\nTIPO=1\nLINGUA=4000\nAUTOOPENWORD=False\n"));
}

TEST(IniFile, LongValuesAreNotCut)
{
    const QString lungo = "/" + QString(300, 'x');
    IniFile ini(percorso());
    ini.Scrivi("PERCORSI", "LAVORI", lungo);
    ASSERT_TRUE(ini.Salva());
    IniFile riletto(percorso());
    ASSERT_TRUE(riletto.Carica());
    EXPECT_EQ(riletto.Leggi("PERCORSI", "LAVORI"), lungo);
}

TEST(IniFile, UnwritableFolderReportsFailure)
{
    IniFile ini("/proc/non/esiste/prova.INI");
    ini.Scrivi("A", "b", "c");
    EXPECT_FALSE(ini.Salva());
}

// A profile kept elsewhere, a symbolic link in its place: written through
// the link into the linked file, the link left as it is; a link that leads
// nowhere writable is refused with its cause and nothing is made or changed.
TEST(IniFile, SymbolicLinksAreWrittenThrough)
{
    const QString cartella = testsupport::CartellaTemporanea();
    const struct {
        const char* nome;
        const char* bersaglio; // of the link at prova.INI
        const char* collegato; // the file written, empty when refused
        int causa;
    } casi[] = {
        {"a linked file not there yet", "altrove/prova.ini", "altrove/prova.ini", 0},
        {"a link to a link", "altrove/ancora", "altrove/prova.ini", 0},
        {"a loop", "altrove/anello", "", ELOOP},
        {"a folder not there", "smontato/prova.ini", "", ENOENT},
    };
    ASSERT_TRUE(QDir().mkpath(cartella + "/altrove"));
    ASSERT_TRUE(QFile::link("prova.ini", cartella + "/altrove/ancora"));
    ASSERT_TRUE(QFile::link("anello", cartella + "/altrove/anello"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(percorso());
        QFile::remove(cartella + "/altrove/prova.ini");
        ASSERT_TRUE(QFile::link(c.bersaglio, percorso()));
        IniFile ini(percorso());
        EXPECT_EQ(ini.Carica(), c.causa != ELOOP); // a loop cannot be read either
        ini.Scrivi("OPZIONI", "LINGUA", "4000");
        EXPECT_EQ(ini.Salva(), c.causa == 0);
        EXPECT_EQ(QFileInfo(percorso()).symLinkTarget(), cartella + '/' + c.bersaglio);
        EXPECT_EQ(
            QDir(cartella + "/altrove")
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            c.causa == 0 ? QStringList({"ancora", "anello", "prova.ini"})
                         : QStringList({"ancora", "anello"}));
        EXPECT_FALSE(QFileInfo::exists(cartella + "/smontato"));
        if (c.causa != 0) {
            EXPECT_TRUE(ini.Motivo().contains(platform::CausaSistema(c.causa)))
                << ini.Motivo().toStdString();
            continue;
        }
        IniFile riletto(cartella + '/' + c.collegato);
        ASSERT_TRUE(riletto.Carica());
        EXPECT_EQ(riletto.Leggi("OPZIONI", "LINGUA"), "4000");
    }
}

// A path that holds no regular file (a pipe, a device, a folder) is neither
// read nor waited on, and never replaced by a write.
TEST(IniFile, OnlyARegularFileIsReadOrWritten)
{
    const QByteArray p = QFile::encodeName(percorso());
    const struct {
        const char* nome;
        std::function<int()> crea;
        int causa; // 0: no regular file
    } casi[] = {
        {"a named pipe", [&] { return ::mkfifo(p.constData(), 0600); }, 0},
        {"a link to an endless device", [&] { return ::symlink("/dev/zero", p.constData()); }, 0},
        {"a link to an empty device", [&] { return ::symlink("/dev/null", p.constData()); }, 0},
        {"a folder", [&] { return ::mkdir(p.constData(), 0700); }, EISDIR},
    };
    const QString nonFile = platform::CausaSistema(EISDIR); // the words of another cause
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(c.crea(), 0);
        struct stat prima {
        };
        ASSERT_EQ(::lstat(p.constData(), &prima), 0);
        IniFile ini(percorso());
        EXPECT_FALSE(ini.Carica());
        const QString letto = ini.Motivo();
        EXPECT_TRUE(letto.contains(percorso())) << letto.toStdString();
        if (c.causa)
            EXPECT_TRUE(letto.contains(platform::CausaSistema(c.causa))) << letto.toStdString();
        else
            EXPECT_FALSE(letto.contains(nonFile)) << letto.toStdString();
        ini.Scrivi("OPZIONI", "LINGUA", "4000");
        EXPECT_FALSE(ini.Salva());
        const QString causa = letto.mid(letto.indexOf("»: ")); // told for the file it leads to
        EXPECT_TRUE(ini.Motivo().endsWith(causa)) << ini.Motivo().toStdString();
        struct stat dopo {
        };
        ASSERT_EQ(::lstat(p.constData(), &dopo), 0);
        EXPECT_EQ(dopo.st_mode, prima.st_mode);
        EXPECT_EQ(dopo.st_ino, prima.st_ino);
        ASSERT_TRUE(QFile::remove(percorso()) || QDir().rmdir(percorso()));
    }
}

// The file written is the one the system finds: in a folder that is itself
// a link elsewhere, a link "../" up goes from that real folder, never from
// the link's text; a file of that name where the text would lead stays.
TEST(IniFile, LinksAreFollowedFromTheRealFolder)
{
    const QString base = testsupport::CartellaTemporanea();
    ASSERT_TRUE(QDir().mkpath(base + "/dati/config"));
    ASSERT_TRUE(QDir().mkpath(base + "/dati/Sync"));
    ASSERT_TRUE(QDir().mkpath(base + "/Sync"));
    ASSERT_TRUE(QFile::link("dati/config", base + "/config"));
    ASSERT_TRUE(QFile::link("../Sync/kv.ini", base + "/dati/config/prova.INI"));
    const QByteArray altro = "[ALTRO]\nDI=un altro programma\n";
    {
        QFile f(base + "/Sync/kv.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(altro);
    }
    const QString reale = QFileInfo(base + "/dati/Sync").canonicalFilePath() + "/kv.ini";
    IniFile ini(base + "/config/prova.INI");
    EXPECT_EQ(ini.FileScritto(), reale); // not there yet: the file to make
    ASSERT_TRUE(ini.Carica());
    ini.Scrivi("OPZIONI", "LINGUA", "4000");
    ASSERT_TRUE(ini.Salva()) << ini.Motivo().toStdString();
    EXPECT_EQ(ini.FileScritto(), reale);
    IniFile riletto(base + "/config/prova.INI"); // read as the system reads it
    ASSERT_TRUE(riletto.Carica());
    EXPECT_EQ(riletto.Leggi("OPZIONI", "LINGUA"), "4000");
    QFile f(base + "/Sync/kv.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), altro);
}
