/*
 * Checks how numeric field values are written and read, and how text values are fitted into a
 * fixed-width record. TestoCampo writes a number as Qt does with 'G' and fifteen significant
 * digits, so exponents appear as "1E-05" and "1E+15". NumeroCampo reads a leading number and
 * tolerates comma decimals, blanks, exponent letters and trailing junk. A TracciatoRecord lays out
 * named fields whose bytes ScriviValore and LeggiValore fill and read back.
 */
#include "engine/CampiGrafici.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(CampiGrafici, NumbersAreWrittenWithAPoint)
{
    const struct {
        double valore;
        const char* testo;
    } casi[] = {
        {3.5, "3.5"},    {-0.25, "-0.25"},
        {10, "10"},      {0, "0"},
        {0.1, "0.1"},    {0.00001, "1E-05"},
        {-2, "-2"},      {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"}, {1.0 / 3.0, "0.333333333333333"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TestoCampo(c.valore), QString::fromLatin1(c.testo)) << c.valore;
}

// Fifteen significant digits, halves rounded away from zero, as Qt writes
// them: ties, sixteen- and seventeen-digit values, both notations.
TEST(CampiGrafici, NumbersOfManyDigitsAreRoundedAsQtRoundsThem)
{
    // Mixed cases: exact halves, values past fifteen digits, denormal and largest doubles, and
    // both fixed and exponent notation.
    const double casi[] = {-201102426215142.5,
                           4963197672965145.0,
                           -3364061811609085.0,
                           0.1 + 0.2,
                           2.0 / 3.0,
                           1234567.8901234567,
                           999999999999999.5,
                           999999999999999.0,
                           1e-4,
                           1.5e-5,
                           5e-324,
                           1.7976931348623157e308,
                           1100.25,
                           -4.35e21,
                           0.000123456789012345678};
    for (double v : casi)
        EXPECT_EQ(TestoCampo(v), QString::number(v, 'G', 15)) << v;
}

TEST(CampiGrafici, FieldNumbersReadLikeTheProgramReadsThem)
{
    const struct {
        const char* testo;
        double valore;
    } casi[] = {
        {" 3.5", 3.5},   {"3,5", 3.5},    {"-0,25", -0.25}, {"1.234,5", 1.234}, {"12 kg", 12},
        {"1 000", 1000}, {"", 0},         {"abc", 0},       {" 1E-05", 1e-05},  {"2D3", 2000},
        {"7", 7},        {"  256 ", 256}, {"-", 0},
    };
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(NumeroCampo(QString::fromLatin1(c.testo)), c.valore) << c.testo;
}

TEST(CampiGrafici, LongTextIsCutAtTheFieldWidthOnACharacterBoundary)
{
    TracciatoRecord t;
    // A 5-byte and a 10-byte field; RisolviStandard comes before Lunghezza and any read or write.
    t.Aggiungi("TEXT", 5);
    t.Aggiungi("LAYER", 10);
    t.RisolviStandard();
    // The record line starts as blanks of the whole record length.
    std::string riga(size_t(t.Lunghezza()), ' ');
    ScriviValore(riga.data(), t, 0, QString::fromUtf8("abcdè")); // è is two bytes
    EXPECT_EQ(LeggiValore(riga.data(), t, 0), "abcd");
    ScriviValore(riga.data(), t, 1, "2");
    // A short value reads back padded with blanks to its 10-byte field, while an empty write reads
    // back empty.
    EXPECT_EQ(LeggiValore(riga.data(), t, 1), "2         ");
    ScriviValore(riga.data(), t, 1, "");
    EXPECT_EQ(LeggiValore(riga.data(), t, 1), "");
}
