#include "platform/IniFile.h"
#include "TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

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
