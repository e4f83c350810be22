/*
 * Checks the string table's data across ten languages, each a block of a thousand keys starting at
 * a multiple of 1000, with English at 1000. The helpers rebuild which message numbers below 1000
 * must exist: the inherited 1 to 775 less some gaps, plus the program's own ranges in kPropri. The
 * tests compare every language block with that set and its count. They also check that texts are
 * single lines, empty alike in all languages and end with a blank where needed, and that messages
 * from 1000 on get keys outside every language's first thousand.
 */
#include "app/TabellaStringhe.h"

#include <QSet>
#include <gtest/gtest.h>
#include <utility>

using namespace app;

namespace
{

// Messages of the program's own, after the inherited ones: first and last of each group.
constexpr std::pair<int, int> kPropri[] = {
    {463, 488}, {870, 889}, {890, 894}, {912, 919}, {983, 988}, {776, 829}, {830, 833}, {835, 837},
    {845, 849}, {855, 856}, {860, 869}, {900, 906}, {907, 911}, {920, 925}, {926, 931}, {935, 937},
    {940, 946}, {950, 954}, {956, 957}, {960, 963}, {964, 965}, {966, 968}, {970, 982}, {990, 991},
    {992, 999}, {834, 834}, {838, 844}, {850, 854}, {857, 859}, {932, 934}, {938, 939}, {947, 949},
    {955, 955}, {958, 959}, {969, 969}, {989, 989}};

// True when the number falls in any range of kPropri, both ends included; the ranges are not
// sorted, so each one is tried in turn.
bool proprio(int numero)
{
    for (const auto& [primo, ultimo] : kPropri)
        if (numero >= primo && numero <= ultimo)
            return true;
    return false;
}

int NumeroMessaggi()
{
    // 742 is the inherited count: 1 to 775 less the 7 listed gaps and the 26 numbers 463 to 488,
    // so 775 - 33 = 742; each own range then adds last - first + 1, e.g. {463, 488} adds 26.
    int n = 742;
    for (const auto& [primo, ultimo] : kPropri)
        n += ultimo - primo + 1;
    return n;
}

bool definito(int numero)
{
    // Built once, on the first call. 463 to 488 are taken out of the inherited range here and come
    // back through proprio, so they are counted once, under kPropri.
    static const QSet<int> mancanti = [] {
        QSet<int> s = {109, 116, 137, 159, 275, 284, 383};
        for (int n = 463; n <= 488; ++n)
            s.insert(n);
        return s;
    }();
    return (numero >= 1 && numero <= 775 && !mancanti.contains(numero)) || proprio(numero);
}

} // namespace

TEST(TabellaStringheDati, EveryLanguageDefinesTheSameMessages)
{
    for (int lingua = 0; lingua <= 9000; lingua += 1000) {
        int numeri = 0;
        for (int n = 0; n <= 999; ++n) {
            // The key is the language plus the message number, e.g. 3164 is message 164 of the
            // language at 3000; number 0 is never defined.
            EXPECT_EQ(EsisteChiave(lingua + n), definito(n))
                << "language " << lingua << " message " << n;
            numeri += EsisteChiave(lingua + n) ? 1 : 0;
        }
        EXPECT_EQ(numeri, NumeroMessaggi()) << "language " << lingua;
    }
}

TEST(TabellaStringheDati, TextsAreSingleLinesAndCitedOnesAreNeverEmpty)
{
    int nonCitati = 0;
    for (int n = 1; n <= 999; ++n) {
        if (!definito(n))
            continue;
        const bool citato = !TestoChiave(1000 + n).isEmpty(); // the English holds every cited text
        nonCitati += citato ? 0 : 1;
        for (int lingua = 0; lingua <= 9000; lingua += 1000) {
            const QString testo = TestoChiave(lingua + n);
            EXPECT_FALSE(testo.contains('\n') || testo.contains('\r') || testo.contains('\t'))
                << "language " << lingua << " message " << n;
            // A text is empty in every language exactly when it is empty in English; 35 defined
            // messages are uncited in this way.
            EXPECT_EQ(testo.isEmpty(), !citato) << "language " << lingua << " message " << n;
        }
    }
    EXPECT_EQ(nonCitati, 35);
}

TEST(TabellaStringheDati, TellingRows)
{
    const char* const opzioni[] = {"Opzioni", "Options",    "Options", "Optionen", "Opciones",
                                   "Opties",  "Alternativ", "Valg",    "Optiuni",  "Nastavení"};
    const char* const lingua[] = {"Lingua:", "Language:", "Langue:", "Sprache", "Idioma:",
                                  "Taal:",   "Språk:",    "Språk:",  "Limba:",  "Jazyk:"};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(TestoChiave(i * 1000 + 1), QString::fromUtf8(opzioni[i])) << i;
        EXPECT_EQ(TestoChiave(i * 1000 + 164), QString::fromUtf8(lingua[i])) << i;
    }
}

TEST(TabellaStringheDati, TextsThatCodeJoinsOntoKeepTheirTrailingBlank)
{
    for (int n : {27, 74, 84, 85, 327, 328, 332, 338, 422, 521, 522, 535, 606, 774, 781, 784})
        for (int lingua = 0; lingua <= 9000; lingua += 1000)
            EXPECT_TRUE(TestoChiave(lingua + n).endsWith(' '))
                << "language " << lingua << " message " << n;
}

TEST(TabellaStringheDati, MessagesFromAThousandOnAreDefinedInEveryLanguageApart)
{
    for (int n = 1000; n <= 9999; ++n) {
        const bool inglese = EsisteChiave(ChiaveMessaggio(1000, n));
        for (int lingua = 0; lingua <= 9000; lingua += 1000) {
            const int chiave = ChiaveMessaggio(lingua, n);
            // ASSERT ends the whole test at the first message whose existence differs from
            // English.
            ASSERT_EQ(EsisteChiave(chiave), inglese) << "language " << lingua << " message " << n;
            if (!inglese)
                continue;
            // Every key from 1000 on must differ from altra + n % 1000 in each language block,
            // e.g. message 1234 may not take key 234, 1234, ... or 9234.
            const QString testo = TestoChiave(chiave);
            EXPECT_FALSE(testo.isEmpty() || testo.contains('\n') || testo.contains('\t'))
                << "language " << lingua << " message " << n;
            // never one of the first thousand of another language
            for (int altra = 0; altra <= 9000; altra += 1000)
                EXPECT_NE(chiave, altra + n % 1000) << "language " << lingua << " message " << n;
        }
    }
}
