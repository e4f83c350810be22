/*
 * Tests how numbers are shown in the current language's decimal sign, both padded to fixed
 * decimals and trimmed to at most those decimals. It also checks how stored values of any kind
 * become text, and that a refusal of a typed value names bounds the input check accepts and quotes
 * a long value shortened. Each test sets the global IMPOSTAZIONI.LINGUA, and the fixture's
 * TearDown puts Italian back.
 */
#include "app/NumeriLingua.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/InputNumerico.h"
#include "app/TabellaStringhe.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace app;

namespace
{

class NumeriLingua : public testing::Test
{
protected:
    // Base numbers of the languages the cases switch to; Italian is 0, the value TearDown
    // restores.
    static constexpr int kItaliano = 0, kInglese = 1000, kTedesco = 3000, kSvedese = 6000;
    // IMPOSTAZIONI is global, so without this the language one test sets would leak into the tests
    // that follow.
    void TearDown() override { IMPOSTAZIONI.LINGUA = kItaliano; }
};

// The numbers a refusal names as allowed, read back with either sign.
QList<double> NumeriDelRifiuto(const QString& testo)
{
    // An optional minus, digits and at most one decimal part with comma or point, so "-1,2 ... 1,2
    // m" yields -1.2 and 1.2 while the dots and the unit match nothing.
    static const QRegularExpression numero(QStringLiteral(R"(-?\d+(?:[.,]\d+)?)"));
    QList<double> r;
    for (auto it = numero.globalMatch(testo); it.hasNext();)
        r << it.next().captured().replace(',', '.').toDouble();
    return r;
}

} // namespace

TEST_F(NumeriLingua, ShownNumbersTakeTheLanguagesDecimalSign)
{
    // German 1175 with 2 decimals pads to "1175,00" but trims to "1175". 2.675 gives "2,68" and
    // -2.5 with 0 decimals gives "-3", so halves round away from zero.
    const struct {
        int lingua;
        double valore;
        int decimali;
        const char* fissi;   // FormattaInLingua
        const char* massimi; // NumeroInLingua with at most those decimals
    } casi[] = {
        {kTedesco, 1175, 2, "1175,00", "1175"},
        {kTedesco, 2.675, 2, "2,68", "2,68"},
        {kTedesco, -2.5, 0, "-3", "-3"},
        {kTedesco, -0.0499999999999972, 2, "-0,05", "-0,05"},
        {kTedesco, 7050, 1, "7050,0", "7050"},
        {kSvedese, 5.714285, 2, "5,71", "5,71"},
        {kItaliano, 0.05, 1, "0,1", "0,1"},
        {kInglese, 1175, 2, "1175.00", "1175"},
        {kInglese, -0.0499999999999972, 2, "-0.05", "-0.05"},
    };
    for (const auto& c : casi) {
        IMPOSTAZIONI.LINGUA = c.lingua;
        EXPECT_EQ(FormattaInLingua(c.valore, c.decimali), QString(c.fissi)) << c.valore;
        EXPECT_EQ(NumeroInLingua(c.valore, c.decimali), QString(c.massimi)) << c.valore;
    }
}

// Without decimals given, a number reads as stored but without the binary
// remainder of a subtraction.
TEST_F(NumeriLingua, ANumberWithoutDecimalsGivenLosesOnlyItsBinaryRemainder)
{
    IMPOSTAZIONI.LINGUA = kTedesco;
    // 75 - 75.05 is -0.0499999999999972 in binary, yet reads "-0,05". 22.0678938356164 keeps eight
    // decimals, and 1e-7 switches to exponent form "1E-07".
    EXPECT_EQ(NumeroInLingua(75 - 75.05), "-0,05");
    EXPECT_EQ(NumeroInLingua(0.1 + 0.2), "0,3");
    EXPECT_EQ(NumeroInLingua(22.0678938356164), "22,06789384");
    EXPECT_EQ(NumeroInLingua(1.6), "1,6");
    EXPECT_EQ(NumeroInLingua(0), "0");
    EXPECT_EQ(NumeroInLingua(1e-7), "1E-07");
    EXPECT_EQ(NumeroInLingua(123456789012.0), "123456789012");
}

TEST_F(NumeriLingua, StoredValuesShowAsNumbersOrAsTheTextTheyAre)
{
    IMPOSTAZIONI.LINGUA = kTedesco;
    // An empty QVariant gives empty text. A number of any type is formatted in the language, while
    // a string such as "DN 16.2" passes unchanged, its point kept.
    EXPECT_EQ(ValoreInLingua(QVariant()), "");
    EXPECT_EQ(ValoreInLingua(QVariant(20.5)), "20,5");
    EXPECT_EQ(ValoreInLingua(QVariant(1175.0), 2), "1175,00");
    EXPECT_EQ(ValoreInLingua(QVariant(qlonglong(4)), 1), "4,0");
    EXPECT_EQ(ValoreInLingua(QVariant(QStringLiteral("DN 16.2"))), "DN 16.2");
    EXPECT_EQ(FormatoInLingua(2)(QVariant(30.0)), "30,00");
}

// The bounds a refusal names are rounded inwards to the decimals of the box,
// so that every value it names as allowed is accepted.
TEST_F(NumeriLingua, RangeBoundsAreRoundedInwardsToTheBoxsDecimals)
{
    IMPOSTAZIONI.LINGUA = kTedesco;
    const struct {
        // Built from the low bound, the high bound, the flag read below as zeroAmmesso, and
        // optionally the decimals. 0.014 with 2 decimals rounds up to 0,02 and 5.999 down to 5,99;
        // with zero excluded the low bound reads "> 0".
        LimitiNumero limiti;
        const char* atteso;
    } casi[] = {
        {{0.01, 22.0678938356164, true, 2}, "0,01 ... 22,06 m"},
        {{0.014, 5.999, true, 2}, "0,02 ... 5,99 m"},
        {{-1.26, 1.26, true, 1}, "-1,2 ... 1,2 m"},
        {{0, 1000, false, 0}, "> 0 ... 1000 m"},
        {{0, 0.1 + 0.2, true}, "0 ... 0,3 m"},
        {{2, 7.05, true}, "2 ... 7,05 m"},
    };
    for (const auto& c : casi) {
        const QString testo = TestoLimiti(c.limiti, QStringLiteral("m"));
        EXPECT_EQ(testo, QString(c.atteso));
        // Each number the text names, typed back in the language, must pass the check; the 0 of ">
        // 0" is skipped since zero is refused there.
        for (double v : NumeriDelRifiuto(testo)) {
            if (v == 0 && !c.limiti.zeroAmmesso)
                continue;
            const QString digitato = NumeroInLingua(v);
            EXPECT_TRUE(ControllaNumeroDigitato(digitato, QStringLiteral("Feld"), c.limiti, nullptr,
                                                QStringLiteral("m")))
                << testo.toStdString() << ": " << digitato.toStdString();
        }
    }
    // No message box was raised, so every named value was accepted silently.
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

// A long typed value is quoted by its start, so that the allowed values
// still show; a short one whole.
TEST_F(NumeriLingua, ARefusalQuotesALongValueShortened)
{
    IMPOSTAZIONI.LINGUA = kTedesco;
    const QString lungo = QString(400, QLatin1Char('9'));
    const QString testo =
        TestoValoreNonValido(QStringLiteral("Raster"), lungo, QStringLiteral("0,01 ... 22,06 m"));
    const QStringList righe = testo.split('\n');
    ASSERT_EQ(righe.size(), 2);
    // The first line quotes the start of the 400 nines and ends it with an ellipsis (U+2026),
    // staying within 40 characters of message 900.
    EXPECT_TRUE(righe[0].contains("\"99999") && righe[0].contains(QChar(0x2026)))
        << righe[0].toStdString();
    EXPECT_LT(righe[0].size(), CaricaTesto(900).size() + 40);
    EXPECT_EQ(righe[1], CaricaTesto(901) + " 0,01 ... 22,06 m");

    const QString breve = TestoValoreNonValido(QStringLiteral("Raster"), QStringLiteral(" 12a "),
                                               QStringLiteral("0 ... 1"));
    // A short value is quoted whole but trimmed of its spaces.
    EXPECT_TRUE(breve.startsWith(CaricaTesto(900) + " Raster \"12a\"\n")) << breve.toStdString();
}
