#include "CalcoloFixture.h"

#include "network/AngoliTratto.h"

#include <QPointF>

using network::TrattoRete;

namespace
{

class AngoliTratto : public CalcoloFixture
{
protected:
    void Tubo(const QString& id, const QList<QPointF>& punti)
    {
        for (int i = 1; i < punti.size(); ++i)
            d->Execute(QStringLiteral("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, VX1, VY1, "
                                      "VX2, VY2, Tipologia) VALUES (?, ?, ?, ?, ?, ?, 2)"),
                       {id, i, punti[i - 1].x(), punti[i - 1].y(), punti[i].x(), punti[i].y()});
    }
};

} // namespace

// A segment merged from two pipes gets the bends of both again after one
// of them moved, not those of the moved pipe alone.
TEST_F(AngoliTratto, OgniTuboDelTratto)
{
    Tubo("P1", {{0, 0}, {100, 0}, {100, 100}});
    Tubo("P2", {{100, 100}, {200, 100}, {300, 200}, {300, 300}});
    TrattoRete& radice = Tratto(*reti[0], 1, 2, 10);
    TrattoRete& t = Tratto(radice.Figli(), 2, 2, 10, 1, "A");
    t.AddIDGrafico("P1");
    t.AddIDGrafico("P2");
    t.AddAngolo(10, 4); // stale
    EXPECT_TRUE(network::RicalcolaAngoliTratto(*d, *reti[0], 2));
    EXPECT_EQ(t.GetNumAngoli(90), 1);
    EXPECT_EQ(t.GetNumAngoli(135), 2);
    EXPECT_EQ(t.GetNumAngoli(10), 0);
    EXPECT_DOUBLE_EQ(t.Curve, 1.5 + 2 * 0.75);
    EXPECT_FALSE(network::RicalcolaAngoliTratto(*d, *reti[0], 99));
    EXPECT_DOUBLE_EQ(radice.Curve, 0);
}

// The follower reads a pipe entered at its far end in reverse: the bends
// count the same.
TEST_F(AngoliTratto, TuboLettoDallaFine)
{
    Tubo("P1", {{0, 0}, {100, 0}, {100, 100}, {200, 100}});
    std::vector<network::PezzoRetto> pezzi = network::PezziTubo(*d, "P1");
    ASSERT_EQ(pezzi.size(), 3u);
    std::reverse(pezzi.begin(), pezzi.end());
    TrattoRete& t = Tratto(*reti[0], 1, 2, 10, 1, "A");
    network::CalcolaAngoli(t, pezzi);
    EXPECT_EQ(t.GetNumAngoli(90), 2);
    EXPECT_DOUBLE_EQ(t.Curve, 3);
}
