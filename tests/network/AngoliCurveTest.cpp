/*
 * Tests the counting of turn angles between consecutive straight pieces and the equivalent-bend
 * figure derived from that count. A case table feeds ContaAngoli and compares the histogram,
 * indexed by whole degrees, with the expected pairs, then checks CurveEquivalenti. A second test
 * probes how fractional and near-straight angles round.
 */
#include "network/AngoliCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace network;

namespace
{

struct CasoAngoli {
    const char* nome;
    std::vector<PezzoRetto> pezzi;
    std::vector<std::pair<int, int>> conteggi; // angle, count
    double curve;
};

std::vector<PezzoRetto> AlContrario(std::vector<PezzoRetto> pezzi)
{
    std::reverse(pezzi.begin(), pezzi.end());
    return pezzi;
}

} // namespace

TEST(AngoliCurve, Tabella)
{
    const std::vector<PezzoRetto> dueRetti = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 2, 1}};
    // A 90° joint counts 1.5 bends, 135° counts 0.75, and a turn back onto itself (0°) counts 3.
    // Reversing the piece order changes nothing.
    const CasoAngoli casi[] = {
        {"right angle", {{0, 0, 1, 0}, {1, 0, 1, 1}}, {{90, 1}}, 1.5},
        {"45 degree turn", {{0, 0, 1, 0}, {1, 0, 2, 1}}, {{135, 1}}, 0.75},
        {"in line", {{0, 0, 1, 0}, {1, 0, 3, 0}}, {}, 0},
        {"turning back half-way", {{0, 0, 2, 0}, {2, 0, 1, 0}}, {{0, 1}}, 3},
        {"back onto the previous start", {{0, 0, 1, 0}, {1, 0, 0, 0}}, {{0, 1}}, 3},
        {"two right angles", dueRetti, {{90, 2}}, 3},
        {"read from the far end", AlContrario(dueRetti), {{90, 2}}, 3},
        {"reversed 135", AlContrario({{0, 0, 1, 0}, {1, 0, 2, 1}}), {{135, 1}}, 0.75},
        {"one piece", {{0, 0, 5, 5}}, {}, 0},
        {"no pieces", {}, {}, 0},
        {"a piece without length is passed over",
         {{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 0, 1, 1}},
         {{90, 1}},
         1.5},
        {"drawing units do not matter", {{0, 0, 1000, 0}, {1000, 0, 1000, -3000}}, {{90, 1}}, 1.5},
    };
    for (const CasoAngoli& c : casi) {
        IstogrammaAngoli conteggi{};
        ContaAngoli(c.pezzi, conteggi);
        IstogrammaAngoli atteso{};
        for (const auto& [angolo, n] : c.conteggi)
            atteso[size_t(angolo)] = n;
        EXPECT_EQ(conteggi, atteso) << c.nome;
        EXPECT_NEAR(CurveEquivalenti(conteggi), c.curve, 1e-12) << c.nome;
    }
}

// Whole degrees (half to even, as every conversion to a whole number):
// just under 180 is straight on and not counted.
TEST(AngoliCurve, GradiInteri)
{
    auto pezzi = [](double gradi) {
        // At 180 the second piece goes straight on; any smaller value bends it by 180 - gradi.
        const double r = (180 - gradi) * M_PI / 180; // turn from straight on
        return std::vector<PezzoRetto>{{0, 0, 10, 0},
                                       {10, 0, 10 + 10 * std::cos(r), 10 * std::sin(r)}};
    };
    auto conta = [&](double gradi) {
        IstogrammaAngoli c{};
        ContaAngoli(pezzi(gradi), c);
        return c;
    };
    // 179.7 rounds to 180 and is not counted, 179.4 rounds to 179, and both 178.4 and 177.6 land
    // on 178.
    EXPECT_EQ(conta(179.7), IstogrammaAngoli{});
    EXPECT_EQ(conta(179.4)[179], 1);
    EXPECT_EQ(conta(178.4)[178], 1);
    EXPECT_EQ(conta(177.6)[178], 1);
    EXPECT_EQ(conta(45.2)[45], 1);
    // A piece without length gives -1 as its joint angle.
    EXPECT_EQ(AngoloGiunto({0, 0, 1, 0}, {1, 0, 1, 0}), -1);
}
