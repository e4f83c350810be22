#include "ModificaStrisceFixture.h"

#include <QPointF>
#include <QRectF>
#include <optional>

using namespace provastrisce;

namespace
{

class SpostaStrisce : public ModificaStrisceFixture
{
};

// Worked by hand from the layouts (U = 100): the strip's centre follows
// the click across its length, the label stays 0.15 m beyond its long
// side, a same-side or D-series pair 0.05 m inside the long sides, the
// other connections on the axis; positions along the strip stay.
struct CasoSposta {
    const char* nome;
    RigaStriscia riga;
    QRectF zona;
    std::vector<std::pair<double, double>> sottozone;
    bool ingresso;
    const char* codice;
    int colore;
    int attaccoConTubo;
    QPointF presa, clic;
    QPointF centro, etichetta;
    std::array<Punto, 4> attacchi;
};

// Each case: name, strip row; zone, sub-zones, inlet answer, start code
// and colour, the connection given a pipe; the strip picked and the
// click; after the move the strip's centre and label point and
// connections 1 to 4.
// clang-format off
std::vector<CasoSposta> CasiSposta()
{
    return {
    {"same side, vertical", {0, VertInferiore, 2, 1, 6, 0.5, 1},
        {0, 0, 300, 1000}, {}, true, "0", 0, 0, {50, 500}, {120, 700},
        {120, 500}, {80, 500}, {P(100, 195), P(140, 195), N, N}},
    {"same side, horizontal", {0, OrizzSinistro, 1, 1, 5.25, 0.5, 1},
        {0, 0, 1000, 300}, {}, false, "0", 0, 1, {500, 50}, {300, 200},
        {500, 200}, {500, 240}, {P(232.5, 180), P(232.5, 220), N, N}},
    {"opposite sides, vertical", {1, VertSuperiore, 2, 1, 6, 0.3, 1},
        {0, 0, 200, 800}, {}, true, "0", 0, 1, {50, 400}, {100, 100},
        {100, 400}, {70, 400}, {P(100, 705), P(100, 95), N, N}},
    {"coupled pair, horizontal", {2, OrizzDestro, 2, 1, 6, 0.3, 1},
        {0, 0, 800, 400}, {}, false, "R", 4, 0, {400, 50}, {600, 300},
        {400, 300}, {400, 330}, {P(95, 300), P(705, 300), N, N}},
    {"B series", {4, VertInferiore, 3, 1, 6, 0.3, 1},
        {0, 0, 300, 1000}, {}, false, "R", 4, 1, {50, 500}, {80, 300},
        {80, 500}, {50, 500}, {P(80, 805), P(80, 195), N, N}},
    // Connections 3 and 4 and their pipes go with the strip too.
    {"D series, the pipe on the third connection", {3, VertInferiore, 1, 1, 8, 0.3, 1},
        {0, 0, 200, 1000}, {{4, 3}, {6, 5}}, true, "0", 0, 2, {50, 200}, {150, 600},
        {150, 200}, {120, 200}, {P(140, 45), P(160, 45), P(140, 355), P(160, 355)}},
    };
}
// clang-format on

} // namespace

TEST_F(SpostaStrisce, EachTypeMovesAcrossItsLengthWithLabelConnectionsAndPipe)
{
    const std::vector<CasoSposta> casi = CasiSposta();
    for (size_t i = 0; i < casi.size(); ++i) {
        const CasoSposta& c = casi[i];
        SCOPED_TRACE(c.nome);
        Box().Azzera();
        const QPointF o(2000.0 * double(i), 0);
        const Disegnato d = Prepara(c.riga, c.zona, c.sottozone, c.ingresso, c.codice, c.colore,
                                    c.attaccoConTubo, o);
        ASSERT_FALSE(d.pezzi.empty());
        const Pezzo& s = d.pezzi[0];
        const Entita prima = Calid(s.striscia);
        ASSERT_EQ(QPointF(prima.x, prima.y), c.presa + o);
        const QString righe =
            Righe("LunghezzeStriscie").join('\n') + Righe("DatiCalidorane").join('\n');
        const std::optional<Entita> altra =
            d.pezzi.size() > 1 ? std::optional(Calid(d.pezzi[1].striscia)) : std::nullopt;

        Sposta(c.presa.x() + o.x(), c.presa.y() + o.y());
        ASSERT_EQ(Modo(), 13);
        EXPECT_EQ(Prompt(), Testo(312));
        EXPECT_EQ(Temporanee(), 1);
        Muovi(c.clic.x() + o.x(), c.clic.y() + o.y());
        Clic(c.clic.x() + o.x(), c.clic.y() + o.y());

        EXPECT_EQ(Modo(), 0);
        EXPECT_EQ(Prompt(), QString());
        EXPECT_EQ(Temporanee(), 0);
        EXPECT_TRUE(Box().Messaggi().isEmpty());
        const Entita e = Calid(s.striscia);
        EXPECT_EQ(QPointF(e.x, e.y), c.centro + o);
        EXPECT_EQ(e.vx2, prima.vx2);
        EXPECT_EQ(e.vy2, prima.vy2);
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
        // The pipe's end follows its connection, in the drawing and its row.
        const QPointF fine = *c.attacchi[size_t(c.attaccoConTubo)] + o;
        const QString atteso =
            QStringLiteral("%1,%2-%3,-90").arg(fine.x()).arg(fine.y()).arg(o.x() - 90);
        EXPECT_EQ(Tubo(d.tubo), atteso + "|" + atteso);
        // Lengths, outputs and the other strips stay.
        EXPECT_EQ(Righe("LunghezzeStriscie").join('\n') + Righe("DatiCalidorane").join('\n'),
                  righe);
        if (altra) {
            const Entita dopo = Calid(d.pezzi[1].striscia);
            EXPECT_EQ(QPointF(dopo.x, dopo.y), QPointF(altra->x, altra->y));
        }
    }
}

TEST_F(SpostaStrisce, TheCopyFollowsThePointerAcrossTheLengthOnly)
{
    const Disegnato d = Prepara({0, OrizzSinistro, 1, 1, 5.25, 0.5, 1}, QRectF(0, 0, 1000, 300), {},
                                false, "0", 0, -1);
    Sposta(500, 50);
    const QString copia = M().IDCopiaCalidorana();
    ASSERT_FALSE(copia.isEmpty());
    // A reference of the strip's block on the scratch layer "0", where the strip is.
    const Entita iniziale = Leggi(progetto->NomeDBGraficoAPP, copia);
    const Entita striscia = Calid(d.pezzi[0].striscia);
    graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoAPP);
    const QString blocco = graphicdb::IdBloccoPerNome(Dbc(), "CALIDORANA");
    graphicdb::RilasciaDatabase(Dbc());
    EXPECT_EQ(iniziale.descr.simplified(), "INSERT " + blocco);
    EXPECT_EQ(iniziale.layer, "0");
    EXPECT_EQ(QPointF(iniziale.x, iniziale.y), QPointF(striscia.x, striscia.y));
    EXPECT_EQ(QPointF(iniziale.vx2, iniziale.vy2), QPointF(striscia.vx2, striscia.vy2));
    EXPECT_EQ(Temporanee(), 1);
    const struct {
        double x, y;
        double attesoX, attesoY;
    } passi[] = {{700, 50, 500, 50}, {300, 50, 500, 50}, {300, 180, 500, 180}, {900, 20, 500, 20}};
    for (const auto& p : passi) {
        Muovi(p.x, p.y);
        const Entita e = Leggi(progetto->NomeDBGraficoAPP, copia);
        ASSERT_TRUE(e.trovata);
        EXPECT_EQ(QPointF(e.x, e.y), QPointF(p.attesoX, p.attesoY)) << p.x << "," << p.y;
        EXPECT_EQ(e.vx2, 525);
        EXPECT_EQ(e.vy2, 50);
    }
    // The strip itself does not move until the click.
    EXPECT_EQ(Calid(d.pezzi[0].striscia).y, 50);
}

TEST_F(SpostaStrisce, AConnectionNoLongerDrawnDragsNoPipe)
{
    // Pipes on both connections; the first connection's block is gone.
    const Disegnato d =
        Prepara({0, VertInferiore, 2, 1, 6, 0.5, 1}, QRectF(0, 0, 300, 1000), {}, true, "0", 0, 0);
    const QString secondo = TuboDa(d.pezzi[0].attacchi[1], 70, -90);
    const QString primo = Tubo(d.tubo);
    graphicdb::CancellaEntita(Dbc(), progetto->NomeDBGraficoCALID, d.pezzi[0].attacchi[0]);
    Dbc().DbcSelezionaDatabase(QString());

    Sposta(50, 500);
    Punta(120, 500);
    EXPECT_EQ(Calid(d.pezzi[0].striscia).x, 120);
    EXPECT_EQ(Tubo(d.tubo), primo);
    EXPECT_EQ(Tubo(secondo), "140,195-70,-90|140,195-70,-90");

    // Stretching the connection end likewise.
    Stira(120, 500, 120, 200);
    Punta(120, 100);
    EXPECT_EQ(Calid(d.pezzi[0].striscia).vy2, 700);
    EXPECT_EQ(Tubo(d.tubo), primo);
    EXPECT_EQ(Tubo(secondo), "140,95-70,-90|140,95-70,-90");
}
