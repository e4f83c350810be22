#include "network/TubiRete.h"

#include <gtest/gtest.h>

using network::PezzoTubo;
using network::TubiRete;

namespace
{

PezzoTubo Pezzo(qint64 riga, const QString& id, int ordine, double x1, double y1, double x2,
                double y2)
{
    PezzoTubo p;
    p.Riga = riga;
    p.IDGrafico = id;
    p.OrdineSegmento = ordine;
    p.VX1 = x1;
    p.VY1 = y1;
    p.VX2 = x2;
    p.VY2 = y2;
    return p;
}

// "pipe/order/start-or-end" of every piece at the point.
QStringList AlPunto(const TubiRete& tubi, double x, double y)
{
    QStringList r;
    for (const TubiRete::PezzoAlPunto& a : tubi.PezziAlPunto(x, y))
        r << QStringLiteral("%1/%2/%3")
                 .arg(tubi.Tubo(a.Tubo).IDGrafico)
                 .arg(a.Pezzo->OrdineSegmento)
                 .arg(a.Inizio ? "I" : "F");
    return r;
}

} // namespace

// Tolerance 0.1. The pieces at a point, each once, in drawing order: a
// piece shorter than the tolerance has both ends there and is listed once
// (by its start); an end 0.05 off still meets, one 0.3 off does not.
TEST(TubiRete, PezziAlPuntoUnaVoltaInOrdineDiDisegno)
{
    TubiRete tubi(0.1);
    tubi.Aggiungi(Pezzo(4, "D", 1, 5, 5, 0, 0));
    tubi.Aggiungi(Pezzo(2, "B", 1, 0.05, 0, 0, 9));
    tubi.Aggiungi(Pezzo(3, "C", 2, 0, 0, 0.02, 0.01));
    tubi.Aggiungi(Pezzo(5, "C", 1, 7, 7, 0, 0));
    tubi.Aggiungi(Pezzo(1, "A", 1, 0.3, 0, 8, 8));
    tubi.Prepara();
    EXPECT_EQ(AlPunto(tubi, 0, 0), QStringList({"B/1/I", "C/2/I", "D/1/F", "C/1/F"}));
    EXPECT_EQ(AlPunto(tubi, 8, 8), QStringList({"A/1/F"}));
    EXPECT_TRUE(AlPunto(tubi, 50, 50).isEmpty());
}

// A fan: many pipes leaving one point are each found once.
TEST(TubiRete, VentaglioDaUnPunto)
{
    TubiRete tubi(0.1);
    for (int i = 0; i < 300; ++i)
        tubi.Aggiungi(Pezzo(i + 1, QString::number(i), 1, 0, 0, i + 1, 10));
    tubi.Prepara();
    const std::vector<TubiRete::PezzoAlPunto> pezzi = tubi.PezziAlPunto(0, 0);
    ASSERT_EQ(pezzi.size(), 300u);
    for (std::size_t i = 0; i < pezzi.size(); ++i) {
        EXPECT_EQ(pezzi[i].Pezzo->Riga, qint64(i + 1));
        EXPECT_TRUE(pezzi[i].Inizio);
    }
}
