/*
 * Checks which points a pipe run accepts as nodes. The fixture draws a plant room, strips,
 * door-unit connections and pipes. Each case calls AcquisisciNodoTubo with a run mode and a click
 * point, and reads the pipe state that the call fills. The table-driven test first accepts a start
 * in the run's mode when the case has one. It then tries the end in the next mode up and checks
 * acceptance, messages, the node count and the node kind. Other tests check node ids and snapping,
 * the pipe search for the multiple connection, a plant room that already has a pipe, and the
 * reasons left when no box is shown.
 */
#include "TubiFixture.h"

#include <optional>

namespace
{

using pipes::NodoTubo;

// Plant room at the origin (connection point 110 cm above it); strips with
// supply, return and D-series return connections; door-unit connections;
// a supply-and-return, a supply and a return pipe with free ends; a
// supply connection and a D-series connection that already have pipes.
class AccettazioneNodi : public TubiFixture
{
protected:
    // Builds the drawing the cases click on. The plant room block is inserted at the origin on
    // layer ANDATARITORNO in the main graphic database before any strip exists.
    void PreparaStrisce() override
    {
        engine::DrawingEngine& dbc = p->DBC();
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(p->NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("ANDATARITORNO");
        dbc.DbcInserisciBlocco(QString(), "CENTRALE", 0, 0, U, U, 0, QString());
        dbc.DbcSelezionaDatabase(QString());

        // The cases find this strip's connections at (1000, 695) and (1000, 1305), 305 cm above
        // and below its point. The D-series strips at x 1500 and 1800 share series 3 and the one
        // at 2100 has series 4; the return cases use this to test series matching.
        NuovaStriscia(1000, 1000, "A", "R");
        NuovaStriscia(1500, 1000, "DSR", "DSR", 3);
        NuovaStriscia(1800, 1000, "DSR", "", 3);
        NuovaStriscia(2100, 1000, "DSR", "", 4);
        // Keeps this strip's connection ids so the two pipes below can end on them, which makes
        // those connections "already joined" (message 353).
        const Striscia collegata = NuovaStriscia(3000, 1000, "A", "DSR", 5);
        Attacco(2700, 0, "USPAR");
        Attacco(2700, 300, "USPA");

        // Three free pipes at y 2000, 2500 and 3000. The cases click 4 cm off them at x 500 and
        // expect node kinds 5, 6 and 7.
        Tubo("ANDATARITORNO", 1, {{-400, 2000}, {1000, 2000}}, Libero(), Libero());
        Tubo("ANDATA", 2, {{-400, 2500}, {1000, 2500}}, Libero(), Libero());
        Tubo("RITORNO", 3, {{-400, 3000}, {1000, 3000}}, Libero(), Libero());
        // The pipe ends carry kinds 3 and 9, the kinds that the supply and D-series connections
        // record when accepted.
        Tubo("ANDATA", 2, {{3000, 695}, {3000, 400}}, {collegata.attacco1, "DBCCalid", 3, 0, {}},
             Libero());
        Tubo("RITORNO_DSERIE", 6, {{3000, 1305}, {3300, 1305}},
             {collegata.attacco2, "DBCCalid", 9, 5, {}}, Libero());
    }
};

// One click and what it must produce.
struct Caso {
    const char* nome;
    qint16 modo;                   // the run command's mode (22, 25, 28)
    std::optional<QPointF> inizio; // an accepted start node, when the end is tried
    // The point tried; the call may move it onto the node found.
    QPointF clic;
    bool accettato;
    // Only compared when the node is accepted.
    qint16 tipo; // node code recorded
    // Message numbers expected in the box, turned into text with Testo.
    QList<int> messaggi;
};

// Modes 22, 25 and 28 start pair, supply and return runs; the end is tried in the mode plus one.
// Tolerances appear here: 9 cm from a connection is accepted and 10 cm is not. A point 0.4 cm from
// the start is refused with no message, while one 1 cm away is examined and refused with 351.
const Caso casi[] = {
    {"pair: plant room", 22, {}, {3, 112}, true, 4, {}},
    {"pair: supply connection", 22, {}, {1005, 695}, false, 0, {}},
    {"pair: on the pair pipe", 22, {}, {500, 2004}, true, 5, {}},
    {"pair: on the supply pipe", 22, {}, {500, 2504}, true, 6, {}},
    {"pair: on the return pipe", 22, {}, {500, 3004}, true, 7, {}},
    {"pair: free point", 22, {}, {500, 500}, true, 1, {}},
    {"pair: door unit USPAR starts", 22, {}, {2700, 0}, true, 11, {}},
    {"pair: free to free", 22, QPointF(500, 500), {800, 500}, false, 0, {351}},
    {"pair: 0.4 cm from the start is no end", 22, QPointF(500, 500), {500.4, 500.4}, false, 0, {}},
    {"pair: 1 cm from the start is examined", 22, QPointF(500, 500), {501, 500}, false, 0, {351}},
    {"pair: pipe to plant room", 22, QPointF(500, 2004), {0, 110}, false, 0, {351}},
    {"pair: door unit USPAR never ends", 22, QPointF(500, 2004), {2700, 0}, false, 0, {351}},
    {"pair: plant room to return pipe", 22, QPointF(0, 110), {500, 3004}, false, 0, {351}},
    {"pair: plant room to supply pipe", 22, QPointF(0, 110), {500, 2504}, false, 0, {351}},
    {"pair: plant room to pair pipe", 22, QPointF(0, 110), {500, 2004}, true, 5, {}},
    {"pair: plant room to free point", 22, QPointF(0, 110), {500, 500}, true, 1, {}},
    {"supply: free point", 25, {}, {500, 500}, false, 0, {}},
    {"supply: its connection", 25, {}, {1004, 695}, true, 3, {}},
    {"supply: 9 cm from its connection", 25, {}, {1009, 695}, true, 3, {}},
    {"supply: 10 cm from its connection", 25, {}, {1010, 695}, false, 0, {}},
    {"supply: connection already joined", 25, {}, {3000, 695}, false, 0, {353}},
    {"supply: return pipe", 25, {}, {500, 3004}, false, 0, {}},
    {"supply: strip to door unit", 25, QPointF(1000, 695), {2700, 300}, false, 0, {351}},
    {"supply: pipe to door unit", 25, QPointF(500, 2504), {2700, 300}, true, 11, {}},
    {"supply: strip to pair pipe", 25, QPointF(1000, 695), {500, 2004}, true, 5, {}},
    {"return: its connection", 28, {}, {1000, 1305}, true, 3, {}},
    {"return: nothing there", 28, {}, {500, 500}, false, 0, {}},
    {"return: supply pipe", 28, {}, {500, 2504}, false, 0, {}},
    {"return: series connection already joined", 28, {}, {3000, 1305}, false, 0, {353}},
    {"return: series 3 to series 3 elsewhere", 28, QPointF(1500, 695), {1800, 695}, true, 9, {}},
    {"return: series 3 on the same strip", 28, QPointF(1500, 695), {1500, 1305}, false, 0, {351}},
    {"return: series 3 to series 4", 28, QPointF(1500, 695), {2100, 695}, false, 0, {351}},
    {"return: series to return connection", 28, QPointF(1500, 695), {1000, 1305}, false, 0, {351}},
    {"return: series to return pipe", 28, QPointF(1500, 695), {500, 3004}, true, 7, {}},
    {"return: connection to return pipe", 28, QPointF(1000, 1305), {500, 3004}, true, 7, {}},
};

TEST_F(AccettazioneNodi, EveryNodeKindAndRefusalByRunKind)
{
    // Row count and consistency taken once, so each case can prove that it wrote no pipe.
    const int righe = Conta("DatiTubi");
    const QString discordanze = Discordanze();
    ASSERT_EQ(discordanze, "");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        pipes::StatoTubo& s = T().Stato();
        // Reset per case so the nodes of earlier cases do not shift the index read below.
        s = pipes::StatoTubo{};
        qint16 modo = c.modo;
        if (c.inizio) {
            double x = c.inizio->x(), y = c.inizio->y();
            // The start is accepted in the run's own mode, and x and y may be moved onto its node.
            // The moved point becomes XInizio/YInizio, which the end check compares against.
            ASSERT_TRUE(T().Percorso().Nodi().AcquisisciNodoTubo(modo, x, y));
            s.XInizio = x;
            s.YInizio = y;
            // Switches to the end mode, e.g. 22 becomes 23.
            ++modo;
        }
        // Clears the box so only the end click's messages are compared.
        Box().Azzera();
        // The count before the end click, which is also the index the accepted node takes.
        const qint16 prima = s.NumeroNodiTubo;
        double x = c.clic.x(), y = c.clic.y();
        EXPECT_EQ(T().Percorso().Nodi().AcquisisciNodoTubo(modo, x, y), c.accettato);
        QStringList attesi;
        for (int m : c.messaggi)
            attesi << Testo(m);
        EXPECT_EQ(Mostrati(), attesi);
        // An accepted node adds exactly one entry and a refused one adds none.
        EXPECT_EQ(s.NumeroNodiTubo, prima + (c.accettato ? 1 : 0));
        if (c.accettato) {
            EXPECT_EQ(s.NodiTubo[size_t(prima)].TipoNodo, c.tipo);
        }
        // Accepting or refusing a node changes no pipe.
        EXPECT_EQ(Conta("DatiTubi"), righe);
        EXPECT_EQ(Discordanze(), "");
    }
    Box().Azzera();
}

// Shows snapping. (4, 113) moves onto the plant room point (0, 110), and (300, 2006) onto the pipe
// at y 2000. (1803, 697) moves to the strip connection (1800, 695) with its strip number 3. A free
// point keeps its coordinates and gets id "-1" in database "*".
TEST_F(AccettazioneNodi, NodesAreRecordedWithTheirIdsAndThePointMovesOntoThem)
{
    pipes::StatoTubo& s = T().Stato();
    double x = 4, y = 113;
    ASSERT_TRUE(T().Percorso().Nodi().AcquisisciNodoTubo(22, x, y));
    EXPECT_EQ(QPointF(x, y), QPointF(0, 110));
    EXPECT_EQ(s.NodiTubo[0].IdGrafico, Centrale());
    EXPECT_EQ(s.NodiTubo[0].DBGrafico, "DBCMain");
    s.XInizio = x;
    s.YInizio = y;
    x = 300;
    y = 2006;
    ASSERT_TRUE(T().Percorso().Nodi().AcquisisciNodoTubo(23, x, y));
    EXPECT_EQ(QPointF(x, y), QPointF(300, 2000));
    EXPECT_EQ(s.NodiTubo[1].Layer, "ANDATARITORNO");
    EXPECT_EQ(s.NodiTubo[1].DBGrafico, "DBCMain");
    EXPECT_EQ(s.NodiTubo[1].IdGrafico, Tubi().first());

    s = pipes::StatoTubo{};
    x = 1803;
    y = 697;
    ASSERT_TRUE(T().Percorso().Nodi().AcquisisciNodoTubo(28, x, y));
    EXPECT_EQ(QPointF(x, y), QPointF(1800, 695));
    EXPECT_EQ(s.NodiTubo[0].DBGrafico, "DBCCalid");
    EXPECT_EQ(s.NodiTubo[0].NumeroStriscia, 3);

    s = pipes::StatoTubo{};
    x = 700;
    y = 900;
    ASSERT_TRUE(T().Percorso().Nodi().AcquisisciNodoTubo(22, x, y));
    EXPECT_EQ(s.NodiTubo[0].IdGrafico, "-1");
    EXPECT_EQ(s.NodiTubo[0].DBGrafico, "*");
    EXPECT_EQ(QPointF(x, y), QPointF(700, 900));
}

// The point (6, 4300) lies 6 cm from the pipe's vertical second segment. The search returns the
// pipe id and its first segment in the arguments, while p->Line_* hold the segment under the
// point. It records a kind-5 node and leaves the pipe in two segments. A point near no pipe
// returns false and records no node.
TEST_F(AccettazioneNodi, ThePipeUnderAPointForTheMultipleConnection)
{
    const QString tubo =
        Tubo("ANDATARITORNO", 1, {{-400, 4000}, {0, 4000}, {0, 4500}}, Libero(), Libero());
    QString id;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    ASSERT_TRUE(T().Percorso().Nodi().CercaTuboVicino(6, 4300, id, x1, x2, y1, y2));
    EXPECT_EQ(id, tubo);
    EXPECT_EQ(QLineF(x1, y1, x2, y2), QLineF(-400, 4000, 0, 4000)) << "the pipe's first segment";
    EXPECT_EQ(QLineF(p->Line_Ini_X, p->Line_Ini_Y, p->Line_End_X, p->Line_End_Y),
              QLineF(0, 4000, 0, 4500))
        << "the line under the point";
    EXPECT_EQ(T().Stato().NodiTubo[0].TipoNodo, 5);
    EXPECT_EQ(Segmenti(tubo).size(), 2) << "nothing divided";

    T().Stato() = pipes::StatoTubo{};
    EXPECT_FALSE(T().Percorso().Nodi().CercaTuboVicino(200, 200, id, x1, x2, y1, y2));
    EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
}

// The plant room point already has a pipe ending on it, so the start is refused with message 352
// and no node.
TEST_F(AccettazioneNodi, APlantRoomWithAPipeIsRefusedWithItsMessage)
{
    Tubo("ANDATARITORNO", 1, {{0, 110}, {0, 600}}, {Centrale(), "DBCMain", 4, 0, {}}, Libero());
    double x = 0, y = 110;
    EXPECT_FALSE(T().Percorso().Nodi().AcquisisciNodoTubo(22, x, y));
    EXPECT_EQ(Mostrati(), QStringList({Testo(352)}));
    EXPECT_EQ(T().Stato().NumeroNodiTubo, 0);
    Box().Azzera();
}

} // namespace

// A refusal without a box leaves its reason for the prompt line.
TEST_F(AccettazioneNodi, ARefusalWithoutABoxGivesItsReason)
{
    // Motivo holds the refusal's reason code. The empty Mostrati list confirms that these refusals
    // show no box.
    const struct {
        const char* nome;
        qint16 modo;
        QPointF clic;
        int motivo;
    } casi[] = {{"supply: nothing there", 25, {500, 500}, 961},
                {"supply: the plant room", 25, {0, 110}, 998},
                {"return: nothing there", 28, {500, 500}, 999},
                {"return: the plant room", 28, {0, 110}, 998},
                {"return: supply pipe", 28, {500, 2504}, 999}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        T().Stato() = pipes::StatoTubo{};
        double x = c.clic.x(), y = c.clic.y();
        EXPECT_FALSE(T().Percorso().Nodi().AcquisisciNodoTubo(c.modo, x, y));
        EXPECT_EQ(T().Percorso().Nodi().Motivo(), c.motivo);
        EXPECT_TRUE(Mostrati().isEmpty());
    }
}
