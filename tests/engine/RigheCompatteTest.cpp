#include "engine/RigheCompatte.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::RigheCompatte;

namespace
{

// Fields of 1, 16, 254 and 300 bytes: the last one's length takes three bytes.
const std::vector<int> kLarghezze{1, 16, 254, 300};

// A whole record: the flag, then each value blank-padded to its field.
std::string Riga(char segno, const std::vector<std::string>& valori)
{
    std::string r(1, segno);
    for (size_t c = 0; c < kLarghezze.size(); ++c) {
        std::string v = c < valori.size() ? valori[c] : std::string();
        v.resize(size_t(kLarghezze[c]), ' ');
        r += v;
    }
    return r;
}

std::string Letta(const RigheCompatte& r, uint32_t i)
{
    std::string s(size_t(r.Lunghezza()), '?');
    r.Leggi(i, s.data());
    return s;
}

} // namespace

TEST(RigheCompatte, RecordsComeBackWholeAndFieldsWithoutTheirPadding)
{
    const std::vector<std::string> righe = {
        Riga(' ', {"E", "12", "LINE", ""}),
        Riga('*', {"", "", "", ""}),
        Riga(' ', {"T", " a b ", std::string(254, 'x'), std::string(299, 'y').append(1, 'z')}),
        Riga(' ', {"L", "0", "\xc3\xa8 testo", std::string(280, 'q')}),
    };
    RigheCompatte r;
    r.Imposta(kLarghezze);
    ASSERT_EQ(r.Lunghezza(), 1 + 1 + 16 + 254 + 300);
    for (const auto& riga : righe)
        r.Aggiungi(riga.data());
    ASSERT_EQ(r.Conta(), righe.size());
    for (uint32_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(Letta(r, i), righe[i]) << i;
    EXPECT_EQ(r.Segno(1), '*');
    EXPECT_EQ(r.Campo(0, 2), QByteArrayView("LINE"));
    EXPECT_EQ(r.Campo(1, 1), QByteArrayView());
    // Leading and inner blanks stay; only the padding goes.
    EXPECT_EQ(r.Campo(2, 1), QByteArrayView(" a b"));
    EXPECT_EQ(r.Campo(2, 3).size(), 300);
    EXPECT_EQ(r.Campo(3, 3).size(), 280);
    EXPECT_EQ(r.Campo(3, 2), QByteArrayView("\xc3\xa8 testo"));
}

TEST(RigheCompatte, RecordsWrittenAgainKeepTheOthersAndTheirRoomComesBack)
{
    RigheCompatte r;
    r.Imposta(kLarghezze);
    std::vector<std::string> attese;
    for (int i = 0; i < 50; ++i) {
        attese.push_back(Riga(' ', {"E", std::to_string(i), "", ""}));
        r.Aggiungi(attese.back().data());
    }
    // Records in the middle grow (moved to the end) and shrink (in place),
    // the last one grows where it stands; enough rewrites to compact them.
    for (int giro = 0; giro < 400; ++giro) {
        const uint32_t i = uint32_t(giro * 7 % 50);
        const size_t n = giro % 3 == 0 ? 5 : 290;
        attese[i] = Riga(giro % 2 ? '*' : ' ', {"P", std::to_string(giro),
                                                std::string(n % 254, 'a'), std::string(n, 'b')});
        r.Scrivi(i, attese[i].data());
        if (giro % 5 == 0) {
            attese[49] = Riga(' ', {"E", "49", std::string(size_t(giro % 200), 'c'), ""});
            r.Scrivi(49, attese[49].data());
        }
    }
    r.Segna(3, '*');
    attese[3][0] = '*';
    for (uint32_t i = 0; i < attese.size(); ++i)
        EXPECT_EQ(Letta(r, i), attese[i]) << i;
}
