#include "ModificaStrisceFixture.h"

#include <QPointF>
#include <optional>

using namespace provastrisce;

namespace
{

class RidimensionaStrisce : public ModificaStrisceFixture
{
protected:
    double Campo(const QString& sql, const QVariantList& valori)
    {
        db::Database d(File());
        return d.Valore(sql, valori).toDouble();
    }
    double Lunghezza(qint32 id)
    {
        return Campo("SELECT Lunghezza FROM LunghezzeStriscie WHERE ID = ?", {id});
    }
    double Resa(qint32 id)
    {
        return Campo("SELECT ResaStriscia FROM LunghezzeStriscie WHERE ID = ?", {id});
    }
};

// Worked by hand from the layouts (U = 100): the picked end moves by the
// change in whole metres, the far end stays, the centre and the label
// move by half the change, the connections at the moved end by all of it.
struct CasoStira {
    const char* nome;
    RigaStriscia riga;
    QRectF zona;
    std::vector<std::pair<double, double>> sottozone;
    bool ingresso;
    const char* codice;
    int colore;
    int attaccoConTubo;
    QPointF presa, estremo, clic;
    qint16 modo;
    QPointF centro, scala, etichetta;
    std::array<Punto, 4> attacchi;
    double lunghezza; // metres
};

// Each case: name, strip row; zone, sub-zones, inlet answer, start code
// and colour, the connection given a pipe; the strip picked, its end
// picked, the click and the mode of that end; after the stretch the
// strip's centre, scales and label point, connections 1 to 4 and the
// length in metres.
// clang-format off
std::vector<CasoStira> Casi()
{
    return {
    {"same side, the connection end", {0, VertInferiore, 2, 1, 6, 0.5, 1},
        {0, 0, 300, 1000}, {}, true, "0", 0, 0,
        {50, 500}, {50, 200}, {50, 110}, 18,
        {50, 450}, {50, 700}, {10, 450}, {P(30, 95), P(70, 95), N, N}, 7},
    {"same side, the far end", {0, VertInferiore, 2, 1, 6, 0.5, 1},
        {0, 0, 300, 1000}, {}, true, "0", 0, 0,
        {50, 500}, {50, 800}, {50, 920}, 17,
        {50, 550}, {50, 700}, {10, 550}, {P(30, 195), P(70, 195), N, N}, 7},
    {"same side, horizontal, the far end", {0, OrizzSinistro, 1, 1, 5.25, 0.5, 1},
        {0, 0, 1000, 300}, {}, false, "0", 0, 1,
        {500, 50}, {765, 50}, {870, 50}, 16,
        {550, 50}, {625, 50}, {550, 90}, {P(232.5, 30), P(232.5, 70), N, N}, 6.25},
    {"opposite sides, the top end by 1.6 m", {1, VertSuperiore, 2, 1, 6, 0.3, 1},
        {0, 0, 200, 1000}, {}, true, "0", 0, 0,
        {50, 500}, {50, 800}, {50, 960}, 17,
        {50, 600}, {30, 800}, {20, 600}, {P(50, 1005), P(50, 195), N, N}, 8},
    {"coupled pair, the left end", {2, OrizzDestro, 2, 1, 6, 0.3, 1},
        {0, 0, 800, 400}, {}, false, "R", 4, 0,
        {400, 50}, {100, 50}, {30, 50}, 15,
        {350, 50}, {700, 30}, {350, 80}, {P(-5, 50), P(705, 50), N, N}, 7},
    {"B series, the bottom end shortened", {4, VertInferiore, 3, 1, 6, 0.3, 1},
        {0, 0, 300, 1000}, {}, false, "R", 4, 1,
        {50, 500}, {50, 200}, {50, 260}, 18,
        {50, 550}, {30, 500}, {20, 550}, {P(50, 805), P(50, 295), N, N}, 5},
    {"D series, the far end with connections 3 and 4", {3, VertInferiore, 1, 1, 8, 0.3, 1},
        {0, 0, 200, 1000}, {{4, 3}, {6, 5}}, true, "0", 0, 2,
        {50, 200}, {50, 350}, {50, 440}, 17,
        {50, 250}, {30, 400}, {20, 250}, {P(40, 45), P(60, 45), P(40, 455), P(60, 455)}, 4},
    };
}
// clang-format on

} // namespace

TEST_F(RidimensionaStrisce, EachTypeStretchesByTheEndWithItsConnectionsPipeAndLength)
{
    const std::vector<CasoStira> casi = Casi();
    for (size_t i = 0; i < casi.size(); ++i) {
        const CasoStira& c = casi[i];
        SCOPED_TRACE(c.nome);
        Box().Azzera();
        const QPointF o(2000.0 * double(i), 0);
        const Disegnato d = Prepara(c.riga, c.zona, c.sottozone, c.ingresso, c.codice, c.colore,
                                    c.attaccoConTubo, o);
        ASSERT_FALSE(d.pezzi.empty());
        const Pezzo& s = d.pezzi[0];
        const Entita prima = Calid(s.striscia);
        ASSERT_EQ(QPointF(prima.x, prima.y), c.presa + o);

        Stira(c.presa.x() + o.x(), c.presa.y() + o.y(), c.estremo.x() + o.x(),
              c.estremo.y() + o.y());
        ASSERT_EQ(Modo(), c.modo);
        EXPECT_EQ(Prompt(), Testo(280));
        Muovi(c.clic.x() + o.x(), c.clic.y() + o.y());
        // The copy shows what the click will make of the strip.
        const Entita copia = Leggi(progetto->NomeDBGraficoAPP, M().IDCopiaCalidorana());
        ASSERT_TRUE(copia.trovata);
        EXPECT_EQ(QPointF(copia.x, copia.y), c.centro + o);
        EXPECT_EQ(QPointF(copia.vx2, copia.vy2), c.scala);
        Clic(c.clic.x() + o.x(), c.clic.y() + o.y());

        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), QString());
        EXPECT_EQ(Temporanee(), 0);
        EXPECT_TRUE(Box().Messaggi().isEmpty());
        const Entita e = Calid(s.striscia);
        EXPECT_EQ(QPointF(e.x, e.y), c.centro + o);
        EXPECT_EQ(QPointF(e.vx2, e.vy2), c.scala);
        const Entita t = Calid(s.testo);
        EXPECT_EQ(QPointF(t.x, t.y), c.etichetta + o);
        for (int k = 0; k < 4; ++k) {
            const QString& id = s.attacchi[size_t(k)];
            EXPECT_EQ(!id.isEmpty(), c.attacchi[size_t(k)].has_value()) << k;
            if (id.isEmpty() || !c.attacchi[size_t(k)])
                continue;
            const Entita a = Calid(id);
            EXPECT_EQ(QPointF(a.x, a.y), *c.attacchi[size_t(k)] + o) << "connection " << k + 1;
        }
        const QPointF fine = *c.attacchi[size_t(c.attaccoConTubo)] + o;
        const QString atteso =
            QStringLiteral("%1,%2-%3,-90").arg(fine.x()).arg(fine.y()).arg(o.x() - 90);
        EXPECT_EQ(Tubo(d.tubo), atteso + "|" + atteso);
        EXPECT_DOUBLE_EQ(Lunghezza(s.id), c.lunghezza);
        EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", {d.calid}), 3);
    }
}

TEST_F(RidimensionaStrisce, TheCopyAndTheStripGoByTheSamePointWithSnapOn)
{
    // A 1 m snap: the snapped pointer would give 1 m where the point as
    // clicked gives 2 m.
    progetto->PassoHSnap = progetto->PassoVSnap = 1;
    const Disegnato d = Prepara({0, OrizzSinistro, 1, 1, 5.25, 0.5, 1}, QRectF(0, 0, 1000, 300), {},
                                false, "0", 0, -1);
    Stira(500, 50, 765, 50);
    ASSERT_EQ(Modo(), 16);
    Muovi(930, 50);
    const Entita copia = Leggi(progetto->NomeDBGraficoAPP, M().IDCopiaCalidorana());
    EXPECT_EQ(copia.vx2, 725);
    Clic(930, 50);
    EXPECT_EQ(Calid(d.pezzi[0].striscia).vx2, copia.vx2);
    EXPECT_DOUBLE_EQ(Lunghezza(d.pezzi[0].id), 7.25);
}

TEST_F(RidimensionaStrisce, ClicksOffTheEndsKeepWaitingForAnEnd)
{
    const Disegnato d =
        Prepara({0, VertInferiore, 2, 1, 6, 0.5, 1}, QRectF(0, 0, 300, 1000), {}, true, "0", 0, -1);
    Comando(50, 500, "mnModificaCalidorana");
    ASSERT_EQ(Modo(), 14);
    EXPECT_EQ(Prompt(), Testo(308));
    for (const QPointF& p :
         {QPointF(50, 500), QPointF(25, 400), QPointF(50, 160), QPointF(80, 200)}) {
        Clic(p.x(), p.y());
        EXPECT_EQ(Modo(), 14) << p.x() << "," << p.y();
        EXPECT_EQ(Temporanee(), 0);
    }
    Clic(60, 790);
    EXPECT_EQ(Modo(), 17);
    EXPECT_EQ(Temporanee(), 1);
    Destro(60, 790);
    EXPECT_EQ(Modo(), 0);
    EXPECT_EQ(Temporanee(), 0);
    EXPECT_EQ(Calid(d.pezzi[0].striscia).vy2, 600);
}

TEST_F(RidimensionaStrisce, TheOutputIsRecalculatedFromTheNewLength)
{
    // A B series is recalculated when drawn: a strip stretched and put back
    // leaves every row as the layout wrote it.
    const Disegnato d = Prepara({4, VertInferiore, 3, 1, 6, 0.3, 1}, QRectF(0, 0, 300, 1000), {},
                                false, "R", 4, -1);
    ASSERT_EQ(d.pezzi.size(), 3u);
    const QStringList righe = Righe("LunghezzeStriscie");
    const double resaCalid = Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", {d.calid});
    ASSERT_EQ(Resa(d.pezzi[0].id), Resa(d.pezzi[1].id));

    Stira(50, 500, 50, 800);
    Clic(50, 910);
    EXPECT_DOUBLE_EQ(Lunghezza(d.pezzi[0].id), 7);
    EXPECT_GT(Resa(d.pezzi[0].id), Resa(d.pezzi[1].id));
    EXPECT_GT(Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", {d.calid}), resaCalid);
    EXPECT_EQ(Campo("SELECT TipoDiCalcolo FROM DatiCalidorane WHERE ID = ?", {d.calid}), 3);
    // The strip grid shows the new output.
    EXPECT_DOUBLE_EQ(progetto->dbDatiLunghezze().Rs()["Lunghezza"].Reale(), 7);

    Stira(50, 550, 50, 900);
    Clic(50, 790);
    EXPECT_EQ(Righe("LunghezzeStriscie"), righe);
    EXPECT_EQ(Campo("SELECT Resa FROM DatiCalidorane WHERE ID = ?", {d.calid}), resaCalid);
}
