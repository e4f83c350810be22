#include "engine/CampiGrafici.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(CampiGrafici, NumbersAreWrittenWithPointAndLeadingBlank)
{
    const struct {
        double valore;
        const char* testo;
    } casi[] = {
        {3.5, " 3.5"},    {-0.25, "-0.25"},
        {10, " 10"},      {0, " 0"},
        {0.1, " 0.1"},    {0.00001, " 1E-05"},
        {-2, "-2"},       {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"}, {1.0 / 3.0, " 0.333333333333333"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TestoCampo(c.valore), QString::fromLatin1(c.testo)) << c.valore;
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
    t.Aggiungi("TEXT", 5);
    t.Aggiungi("LAYER", 10);
    t.RisolviStandard();
    std::string riga(size_t(t.Lunghezza()), ' ');
    ScriviValore(riga.data(), t, 0, QString::fromUtf8("abcdè")); // è is two bytes
    EXPECT_EQ(LeggiValore(riga.data(), t, 0), "abcd");
    ScriviValore(riga.data(), t, 1, "2");
    EXPECT_EQ(LeggiValore(riga.data(), t, 1), "2         ");
    ScriviValore(riga.data(), t, 1, "");
    EXPECT_EQ(LeggiValore(riga.data(), t, 1), "");
}
