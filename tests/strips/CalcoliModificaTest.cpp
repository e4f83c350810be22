/*
 * Checks the pure calculations behind editing a drawn strip: how far dragging an end stretches it,
 * which end a click picks, which connections travel with the moved end, and where a moved
 * connection sits across the strip. Every case works at U drawing units per metre and needs no
 * database.
 */
#include "strips/RidimensionaStriscia.h"
#include "strips/SpostaStriscia.h"

#include <gtest/gtest.h>

using namespace strips;

namespace
{

// A hundred drawing units per metre, so 100 units are one metre in every case below.
constexpr double U = 100;

} // namespace

TEST(CalcoliModifica, TheStretchGoesByWholeMetresHalvesToTheEvenOne)
{
    // Each case drags the end named by modo from (1000, 1000) to the pointer; atteso is the
    // stretch in drawing units and verso the sign the call writes back. For mode 16, x 1250 is 2.5
    // m, which halves to the even 2 m (200 units), and 1350 is 3.5 m, which gives 4 m. For mode
    // 15, x 840 is 1.6 m leftward; it rounds to 2 m and comes back as +200 with verso -1.
    const struct {
        qint16 modo;
        double x, y; // the pointer, the end picked at (1000, 1000)
        double atteso;
        int verso;
    } casi[] = {
        {16, 1249, 0, 200, 1},    {16, 1250, 0, 200, 1},   {16, 1350, 0, 400, 1},
        {16, 1040, 0, 0, 1},      {16, 1140, 0, 100, 1},   {16, 1160, 0, 200, 1},
        {16, 1050, 0, 0, 1},      {16, 1150, 0, 200, 1},   {16, 800, 0, -200, 1},
        {15, 840, 0, 200, -1},    {15, 1160, 0, -200, -1}, {17, 0, 1160, 200, 1},
        {17, 0, 860, -100, 1},    {18, 0, 750, 200, -1},   {18, 0, 1450, -400, -1},
        {18, 99999, 1000, 0, -1}, // the coordinate across the axis plays no part
    };
    for (const auto& c : casi) {
        // Zeroed so each case shows that the call sets verso itself.
        int verso = 0;
        EXPECT_DOUBLE_EQ(VariazioneLunghezza(c.modo, 1000, 1000, c.x, c.y, U, verso), c.atteso)
            << c.modo << " " << c.x << " " << c.y;
        EXPECT_EQ(verso, c.verso) << c.modo;
    }
}

TEST(CalcoliModifica, AClickPicksTheEndWithinThirtyCentimetresBetweenItsCorners)
{
    // Horizontal: 6 m by 0.3 m centred at (500, 300); vertical: 0.3 m by
    // 6 m centred at (500, 500).
    const GeometriaStriscia orizzontale{500, 300, 600, 30, 0};
    const GeometriaStriscia verticale{500, 500, 30, 600, 0};
    // Only 40 units long, so the two 30-unit end bands overlap between x 490 and 510.
    const GeometriaStriscia corta{500, 300, 40, 30, 0};
    const struct {
        const char* nome;
        GeometriaStriscia g;
        int orientamento;
        double x, y;
        qint16 atteso;
    } casi[] = {
        {"left end", orizzontale, 1, 200, 300, 15},
        {"right end", orizzontale, 1, 800, 300, 16},
        {"just inside the band", orizzontale, 1, 229.99, 300, 15},
        {"outside the band", orizzontale, 1, 170, 300, 0},
        {"on the band's edge", orizzontale, 1, 230, 300, 0},
        {"middle", orizzontale, 1, 500, 300, 0},
        {"long side", orizzontale, 1, 400, 315, 0},
        {"past the corner", orizzontale, 1, 200, 316, 0},
        {"on the corner's line", orizzontale, 1, 200, 315, 0},
        {"within the width", orizzontale, 1, 200, 314, 15},
        {"top end", verticale, 2, 500, 800, 17},
        {"near the top end", verticale, 2, 510, 790, 17},
        {"bottom end", verticale, 2, 510, 210, 18},
        {"a vertical strip's left side", verticale, 2, 485, 500, 0},
        {"wrong orientation", verticale, 3, 500, 800, 0},
        {"short strip: the left end first", corta, 1, 500, 300, 15},
    };
    for (const auto& c : casi) {
        // Copies, because the call takes the point by reference and rounds it in place.
        double x = c.x, y = c.y;
        EXPECT_EQ(EstremoColpito(c.g, c.orientamento, x, y, U), c.atteso) << c.nome;
    }
}

TEST(CalcoliModifica, TheReferencePointIsRoundedToTwoDecimals)
{
    // 200.456 rounds to 200.46 and 300.004 to 300, and the rounded point still lies in the left
    // end's band.
    double x = 200.456, y = 300.004;
    EXPECT_EQ(EstremoColpito({500, 300, 600, 30, 0}, 1, x, y, U), 15);
    EXPECT_DOUBLE_EQ(x, 200.46);
    EXPECT_DOUBLE_EQ(y, 300);
}

TEST(CalcoliModifica, TheConnectionsAtTheMovedEndByTypeAndSide)
{
    using A = std::array<bool, 4>;
    const struct {
        qint16 modo;
        int tipo, verso;
        A attesi;
    } casi[] = {
        {15, 0, 4, {1, 1, 0, 0}}, {15, 0, 8, {0, 0, 0, 0}}, {16, 0, 8, {1, 1, 0, 0}},
        {16, 0, 4, {0, 0, 0, 0}}, {17, 0, 4, {1, 1, 0, 0}}, {18, 0, 8, {1, 1, 0, 0}},
        {18, 0, 4, {0, 0, 0, 0}}, {15, 3, 4, {1, 1, 0, 0}}, {15, 3, 8, {0, 0, 1, 1}},
        {16, 3, 8, {1, 1, 0, 0}}, {18, 3, 4, {0, 0, 1, 1}}, {18, 3, 8, {1, 1, 0, 0}},
        {15, 1, 4, {1, 0, 0, 0}}, {17, 1, 8, {1, 0, 0, 0}}, {18, 1, 4, {0, 1, 0, 0}},
        {16, 2, 4, {0, 1, 0, 0}}, {16, 4, 8, {0, 1, 0, 0}}, {17, 4, 4, {1, 0, 0, 0}},
    };
    // Mode 15 with type 0 yields the first two connections on side 4 and none on side 8. Type 3
    // yields the third and fourth in exactly the cases where type 0 yields none.
    for (const auto& c : casi)
        EXPECT_EQ(AttacchiAllEstremo(c.modo, c.tipo, c.verso), c.attesi)
            << c.modo << " type " << c.tipo << " side " << c.verso;
}

TEST(CalcoliModifica, AMovedConnectionKeepsItsPlaceAcrossTheStrip)
{
    RigaStrisciaDisegnata r;
    // A 0.6 m strip on the axis 450 has a half width of 30 units, so the pair sits at 450 - 30 + 5
    // = 425 and 450 + 30 - 5 = 475.
    r.larghezza = 0.6;
    const struct {
        int tipo, k;
        double atteso;
    } casi[] = {
        // Same side and D series: 0.05 m inside the long sides, the first
        // and third connection on the low side.
        {0, 0, 425},
        {0, 1, 475},
        {3, 0, 425},
        {3, 1, 475},
        {3, 2, 425},
        {3, 3, 475},
        // The other types: on the axis.
        {1, 0, 450},
        {1, 1, 450},
        {2, 1, 450},
        {4, 0, 450},
    };
    for (const auto& c : casi) {
        r.tipo = c.tipo;
        EXPECT_DOUBLE_EQ(AttraversoAttacco(r, c.k, 450, U), c.atteso) << c.tipo << " " << c.k;
    }
}
