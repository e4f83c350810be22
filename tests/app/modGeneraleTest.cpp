/*
 * Tests the shared helpers of modGenerale: reading numbers from text whatever the process locale,
 * writing them in a general format, rounding, string and path helpers, and copying and deleting
 * folders in a temporary directory. The number tests run under several C locales through
 * sottoOgniLocale, which puts the locale back to "C" when done. Overflow is observed as the error
 * number that testsupport::NumeroErrore reports.
 */
#include "app/modGenerale.h"
#include "TestSupport.h"
#include "app/BloccoProgetto.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <clocale>
#include <gtest/gtest.h>

using namespace app;

namespace
{

struct CasoValore {
    const char* testo;
    double atteso;
};

// Runs a check under the C, Italian and German process locales.
template <class F> void sottoOgniLocale(F controllo)
{
    // setlocale returns null when the locale is not installed; the check still runs, and the trace
    // marks the case.
    for (const char* locale : {"C", "it_IT.UTF-8", "de_DE.UTF-8"}) {
        const bool presente = std::setlocale(LC_ALL, locale) != nullptr;
        SCOPED_TRACE(std::string("locale ") + locale + (presente ? "" : " (not installed)"));
        controllo();
    }
    // Restores "C" so later tests do not run under the last locale tried.
    std::setlocale(LC_ALL, "C");
}

} // namespace

TEST(ValoreNumerico, ReadsCommaOrPointIgnoringLocale)
{
    // Comma and point both mark decimals, and reading stops at the next separator, so "1.234,5"
    // gives 1.234. Spaces, tabs and line breaks inside are skipped: "1 000" is 1000 and "\t3\n4"
    // is 34. "&H" and "&O" read hexadecimal and octal, with "&HFFFF" giving 16-bit -1. D works
    // like E, an empty exponent as in "1e" is ignored, and text with no number gives 0.
    const CasoValore casi[] = {
        {"3,5", 3.5},   {"-0,25", -0.25}, {"1.234,5", 1.234}, {"12 kg", 12},   {"1 000", 1000},
        {"", 0},        {"abc", 0},       {"2,50", 2.5},      {"2.50", 2.5},   {"&H1F", 31},
        {"&HFFFF", -1}, {"&O17", 15},     {"1E3", 1000},      {"1D2", 100},    {" - 2", -2},
        {"+4", 4},      {".5", 0.5},      {"1e", 1},          {"7E-2x", 0.07}, {"\t3\n4", 34},
        {"--2", 0},     {"1,5E+2", 150},
    };
    sottoOgniLocale([&] {
        for (const auto& c : casi)
            EXPECT_DOUBLE_EQ(ValoreNumerico(c.testo), c.atteso) << c.testo;
    });
}

TEST(ValoreNumerico, TooLargeOverflowsTooSmallIsZero)
{
    // 401 digits make 1E400 and overflow. minuscolo is 1E-401 times 1E+50, which is 1E-351, below
    // the smallest double, so it reads as 0 with no error.
    const QString quattrocentoCifre = "1" + QString(400, '0');
    const QString minuscolo = "0," + QString(400, '0') + "1E+50";
    const struct {
        QString testo;
        bool overflow;
        double atteso;
    } casi[] = {
        {"1E400", true, 0},     {"-1E400", true, 0},          {"1D400", true, 0},
        {"1 E 4 0 0", true, 0}, {quattrocentoCifre, true, 0}, {"1E-400", false, 0},
        {minuscolo, false, 0},  {"1,5E308", false, 1.5e308},  {"0E999", false, 0},
    };
    for (const auto& c : casi) {
        // -1 shows whether the value was left unset.
        double valore = -1;
        // The number of the error raised inside the lambda, or 0 when none is raised.
        const int numero = testsupport::NumeroErrore([&] { valore = ValoreNumerico(c.testo); });
        const std::string nome = c.testo.left(20).toStdString();
        EXPECT_EQ(numero, c.overflow ? platform::codici::Overflow : 0) << nome;
        if (!c.overflow) {
            EXPECT_DOUBLE_EQ(valore, c.atteso) << nome;
        }
    }
}

TEST(TestoNumerico, WritesPointAndGeneralFormat)
{
    // Up to 15 significant digits are written in full. Sixteen digits switch to the exponent form
    // rounded to 15 digits, and values below 0.0001 use it too, with a two-digit exponent as in
    // "1E-05".
    const std::pair<const char*, const char*> casi[] = {
        {"3,5", "3.5"},
        {"10", "10"},
        {"0,1", "0.1"},
        {"abc", "0"},
        {"2,50", "2.5"},
        {"0,00001", "1E-05"},
        {"0,0001", "0.0001"},
        {"-0,5", "-0.5"},
        {"123456789012345", "123456789012345"},
        {"1234567890123456", "1.23456789012346E+15"},
        {"1,5E+16", "1.5E+16"},
    };
    sottoOgniLocale([&] {
        for (const auto& [testo, atteso] : casi)
            EXPECT_EQ(TestoNumerico(QString(testo)), QString(atteso)) << testo;
        // 1/3 shows the 15-digit limit.
        EXPECT_EQ(TestoNumerico(1.0 / 3.0), "0.333333333333333");
    });
}

TEST(Formatta, RoundsHalfAwayFromZeroOnDecimalDigits)
{
    // Rounding works on the decimal digits. 2.675 and 1.005 are stored slightly below their
    // written value, yet they round up. -0.004 gives "0.00" with no sign, and 9.995 carries into
    // "10.00".
    const struct {
        double valore;
        int decimali;
        const char* atteso;
    } casi[] = {
        {2.675, 2, "2.68"},    {2.5, 0, "3"},       {-2.5, 0, "-3"}, {0.05, 1, "0.1"},
        {1.005, 2, "1.01"},    {9.995, 2, "10.00"}, {0, 2, "0.00"},  {-0.004, 2, "0.00"},
        {1234.5, 1, "1234.5"}, {1e-7, 2, "0.00"},
    };
    sottoOgniLocale([&] {
        for (const auto& c : casi)
            EXPECT_EQ(Formatta(c.valore, c.decimali), QString(c.atteso)) << c.valore;
    });
}

TEST(CInt, RoundsHalfToEvenAndRaisesOverflow)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 32768 is outside the 16-bit
    // range and raises an Errore, while CLng handles 100000.5, beyond 16 bits, rounding it to
    // even.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_THROW(CInt(32768), platform::Errore);
    EXPECT_EQ(CLng(100000.5), 100000);
}

TEST(ConvertiACapo, SplitsAtLineFeeds)
{
    // Each line feed becomes CR LF, except a final one, which is dropped: "a\n" gives "a".
    const std::pair<const char*, const char*> casi[] = {
        {"ab", "ab"}, {"a\nb", "a\r\nb"}, {"\nb", "\r\nb"}, {"a\n\nb", "a\r\n\r\nb"},
        {"a\n", "a"}, {"", ""},
    };
    for (const auto& [testo, atteso] : casi)
        EXPECT_EQ(ConvertiACapo(testo), QString(atteso));
}

TEST(ParteDecimale, FractionalDigitsOfQuotient)
{
    EXPECT_DOUBLE_EQ(ParteDecimale(7, 2), 0.5);
    // The sign is dropped: -11/4 is -2.75, giving 0.75.
    EXPECT_DOUBLE_EQ(ParteDecimale(-11, 4), 0.75);
    EXPECT_DOUBLE_EQ(ParteDecimale(6, 3), 0);
    EXPECT_DOUBLE_EQ(ParteDecimale(23, 10), 0.3);
    // Quotients that the general format writes with an exponent.
    EXPECT_DOUBLE_EQ(ParteDecimale(1, 100000), 0.00001);
    EXPECT_DOUBLE_EQ(ParteDecimale(3, 200000), 0.000015);
    EXPECT_DOUBLE_EQ(ParteDecimale(1.5e16, 1), 0);
    // Division by zero raises an Errore.
    EXPECT_THROW(ParteDecimale(1, 0), platform::Errore);
}

TEST(Percorsi, SlashHelpers)
{
    EXPECT_EQ(AggiungiBarra("/home/lavori"), "/home/lavori/");
    EXPECT_EQ(AggiungiBarra("/home/lavori/"), "/home/lavori/");
    EXPECT_EQ(AggiungiBarra(""), "/");
    // Positions count from 1, so the last slash is the 13th character; with no slash the result is
    // 0.
    EXPECT_EQ(PosizioneUltimaBarra("/Lavori/Casa/PrjCalidorane.dat"), 13);
    EXPECT_EQ(PosizioneUltimaBarra("nessuna"), 0);
    // The null character and the surrounding spaces are stripped.
    EXPECT_EQ(TogliNullo(QString("  abc") + QChar(0) + "  "), "abc");
    EXPECT_EQ(TogliNullo(""), "");
    EXPECT_EQ(NonNullo(QVariant()).toString(), "");
    EXPECT_EQ(NonNullo(QVariant(3)).toInt(), 3);
}

TEST(Percorsi, EsisteFileNeedsContent)
{
    const QString dir = testsupport::CartellaTemporanea();
    QFile vuoto(dir + "/vuoto.txt");
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    QFile pieno(dir + "/pieno.txt");
    ASSERT_TRUE(pieno.open(QIODevice::WriteOnly));
    pieno.write("x");
    pieno.close();
    // An empty file counts as missing.
    EXPECT_FALSE(EsisteFile(dir + "/vuoto.txt"));
    EXPECT_TRUE(EsisteFile(dir + "/pieno.txt"));
    EXPECT_FALSE(EsisteFile(dir + "/manca.txt"));
    EXPECT_FALSE(EsisteFile(dir)); // a folder is no file
    EXPECT_FALSE(EsisteFile(""));
}

TEST(Cartelle, CopyCreatesTargetAndDeleteRemovesAll)
{
    const QString dir = testsupport::CartellaTemporanea();
    QDir().mkpath(dir + "/a/sotto");
    QFile f(dir + "/a/sotto/dati.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("123");
    f.close();

    ASSERT_TRUE(CopiaCartella(dir + "/a", dir + "/b"));
    EXPECT_TRUE(EsisteFile(dir + "/b/sotto/dati.dat"));
    // A second copy into the existing target renames the colliding file.
    ASSERT_TRUE(CopiaCartella(dir + "/a", dir + "/b"));
    EXPECT_TRUE(EsisteFile(dir + "/b/sotto/dati (2).dat"));

    // Only the target is deleted; the source folder remains.
    EXPECT_TRUE(DirKill(dir + "/b"));
    EXPECT_FALSE(QDir(dir + "/b").exists());
    EXPECT_TRUE(QDir(dir + "/a").exists());
}

TEST(Cartelle, ACopyLeavesTheLockOfTheOpenProjectBehind)
{
    const QString dir = testsupport::CartellaTemporanea();
    QDir().mkpath(dir + "/a");
    QLockFile blocco(dir + "/a/" + NomeFileBlocco);
    // tryLock(0) takes the lock without waiting, as an open project holds it.
    ASSERT_TRUE(blocco.tryLock(0));
    ASSERT_TRUE(CopiaCartella(dir + "/a", dir + "/b"));
    EXPECT_TRUE(QDir(dir + "/b").exists());
    // The lock file is not copied along with the folder.
    EXPECT_FALSE(QFileInfo::exists(dir + "/b/" + NomeFileBlocco));
}

TEST(Cartelle, DirKillRefusesEmptyRootAndMissing)
{
    EXPECT_FALSE(DirKill(""));
    EXPECT_FALSE(DirKill("/"));
    EXPECT_FALSE(DirKill(testsupport::CartellaTemporanea() + "/manca"));
    // An empty path must not act on the current directory.
    EXPECT_TRUE(QDir::current().exists());
}

TEST(Cartelle, CopyDoesNotFollowALinkToAFolder)
{
    const QString dir = testsupport::CartellaTemporanea();
    QDir().mkpath(dir + "/a");
    QFile f(dir + "/a/dati.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1");
    f.close();
    // The link inside a points back at a, so following it would recurse. The copy neither follows
    // the link nor copies it.
    ASSERT_TRUE(QFile::link(dir + "/a", dir + "/a/giro")); // a loop
    ASSERT_TRUE(CopiaCartella(dir + "/a", dir + "/b"));
    EXPECT_TRUE(EsisteFile(dir + "/b/dati.dat"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/b/giro"));
}
