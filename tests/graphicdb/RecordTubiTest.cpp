#include "graphicdb/RecordTubi.h"
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/Errore.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

using namespace graphicdb;

namespace
{

using Punti = std::vector<std::pair<double, double>>;

class Tubi : public testing::Test
{
protected:
    void SetUp() override
    {
        main = testsupport::CartellaTemporanea() + "/DBCMain";
        lavoro = testsupport::CartellaTemporanea() + "/PrjCalidorane.dat";
        db::Database d(lavoro, db::Apertura::Crea);
        app::CreaSchemaProgetto(d);
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(main, 50);
        for (const char* l :
             {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATA", "RITORNO"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcSelezionaDatabase("");
    }

    // A pipe drawn through the points, with its rows (number `numero`,
    // from node "S" of DBCCalid code 1 to node "F" of DBCCalid code 2).
    QString Tubo(const Punti& p, int numero, const char* layer = "ANDATA")
    {
        ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente(layer);
        QString id;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            dbc.DbcAggiungiLinea(id, p[i].first, p[i].second, p[i + 1].first, p[i + 1].second);
            id = dbc.DbcIDCorrente().trimmed();
        }
        RilasciaDatabase(dbc);
        db::Database d(lavoro);
        for (size_t i = 0; i + 1 < p.size(); ++i)
            d.Execute(
                "INSERT INTO DatiTubi (id_grafico, OrdineTubo, OrdineSegmento, Tipologia, "
                "VX1, VY1, VX2, VY2, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                "id_graficoNodoF, DBGraficoNodoF, TipoNodoF) VALUES "
                "(?, ?, ?, 2, ?, ?, ?, ?, 'S', 'DBCCalid', 1, 'F', 'DBCCalid', 2)",
                {id, numero, int(i + 1), p[i].first, p[i].second, p[i + 1].first, p[i + 1].second});
        return id;
    }

    // The drawn segments of a pipe, in route order.
    Punti Disegnato(const QString& id)
    {
        Punti r;
        ApriDatabase(dbc, main);
        for (bool ok = CercaEntitaEsatta(dbc, id);
             ok && InSezione(dbc, "E") && CampoTesto(dbc, "ID") == id; dbc.DbcAvanza(1)) {
            if (r.empty())
                r.emplace_back(CampoNumerico(dbc, "VX1"), CampoNumerico(dbc, "VY1"));
            r.emplace_back(CampoNumerico(dbc, "VX2"), CampoNumerico(dbc, "VY2"));
        }
        RilasciaDatabase(dbc);
        return r;
    }

    int Entita()
    {
        ApriDatabase(dbc, main);
        int n = 0;
        for (dbc.DbcCerca("E"); InSezione(dbc, "E"); dbc.DbcAvanza(1))
            ++n;
        RilasciaDatabase(dbc);
        return n;
    }

    // Rows as "id|pipe|segment|x1,y1,x2,y2|start|end".
    QStringList Righe()
    {
        QStringList r;
        db::Database d(lavoro);
        db::Recordset rs(d, "SELECT * FROM DatiTubi ORDER BY OrdineTubo, OrdineSegmento");
        for (; !rs.EOF_(); rs.MoveNext())
            r << QStringList{rs["id_grafico"].Testo(),
                             rs["OrdineTubo"].Testo(),
                             rs["OrdineSegmento"].Testo(),
                             QStringList{rs["VX1"].Testo(), rs["VY1"].Testo(), rs["VX2"].Testo(),
                                         rs["VY2"].Testo()}
                                 .join(","),
                             rs["id_graficoNodoI"].Testo() + "/" + rs["DBGraficoNodoI"].Testo() +
                                 "/" + rs["TipoNodoI"].Testo(),
                             rs["id_graficoNodoF"].Testo() + "/" + rs["DBGraficoNodoF"].Testo() +
                                 "/" + rs["TipoNodoF"].Testo()}
                     .join("|");
        return r;
    }

    engine::DrawingEngine dbc;
    QString main, lavoro;
};

struct CasoDivisione {
    const char* nome;
    Punti tubo;
    double x, y;
    short codice;
    Punti primo, secondo; // the two new pipes; both empty when nothing is divided
    bool nuovoEPrimo;
    double xa, ya;
};

class Divisione : public Tubi, public testing::WithParamInterface<CasoDivisione>
{
};

TEST_P(Divisione, TwoPipesWithTheNextNumbersAndTheEndsKept)
{
    const CasoDivisione c = GetParam();
    Tubo({{500, 500}, {600, 500}}, 1, "RITORNO"); // another layer: never found
    const QString id = Tubo(c.tubo, 7);
    double x = c.x, y = c.y;
    QString trovato, nuovo;
    LineaTubo linea;
    const short codice =
        SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, true, nuovo, true, &linea);
    EXPECT_EQ(codice, c.codice) << c.nome;
    EXPECT_EQ(trovato, id) << c.nome;
    EXPECT_DOUBLE_EQ(x, c.xa) << c.nome;
    EXPECT_DOUBLE_EQ(y, c.ya) << c.nome;
    if (c.primo.empty()) {
        EXPECT_EQ(nuovo, "") << c.nome;
        EXPECT_EQ(Disegnato(id), c.tubo) << c.nome;
        EXPECT_EQ(Righe().size(), qsizetype(c.tubo.size())) << c.nome; // 1 + (n - 1)
        return;
    }
    EXPECT_TRUE(Disegnato(id).empty()) << c.nome;
    const QStringList righe = Righe();
    ASSERT_EQ(righe.size(), qsizetype(1 + c.primo.size() - 1 + c.secondo.size() - 1)) << c.nome;
    const QString idPrimo = righe[1].section('|', 0, 0);
    const QString idSecondo = righe.last().section('|', 0, 0);
    EXPECT_EQ(Disegnato(idPrimo), c.primo) << c.nome;
    EXPECT_EQ(Disegnato(idSecondo), c.secondo) << c.nome;
    EXPECT_EQ(nuovo, c.nuovoEPrimo ? idPrimo : idSecondo) << c.nome;
    for (int i = 1; i < righe.size(); ++i) {
        const QStringList f = righe[i].split('|');
        const bool primo = f[0] == idPrimo;
        EXPECT_EQ(f[1], primo ? "2" : "3") << c.nome; // after the kept pipe's number 1
        EXPECT_EQ(f[4], primo ? "S/DBCCalid/1" : idPrimo + "/DBCMain/0") << c.nome;
        EXPECT_EQ(f[5], primo ? idSecondo + "/DBCMain/0" : "F/DBCCalid/2") << c.nome;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Divisione,
    testing::Values(
        CasoDivisione{"inside a one-segment pipe",
                      {{0, 0}, {10, 0}},
                      4,
                      0.05,
                      3,
                      {{0, 0}, {4, 0}},
                      {{4, 0}, {10, 0}},
                      true,
                      4,
                      0},
        CasoDivisione{"inside the first of three segments",
                      {{0, 0}, {10, 0}, {10, 10}, {20, 10}},
                      5,
                      -0.05,
                      3,
                      {{0, 0}, {5, 0}},
                      {{5, 0}, {10, 0}, {10, 10}, {20, 10}},
                      true,
                      5,
                      0},
        CasoDivisione{"inside the middle segment",
                      {{0, 0}, {10, 0}, {10, 10}, {20, 10}},
                      10.02,
                      4,
                      3,
                      {{0, 0}, {10, 0}, {10, 4}},
                      {{10, 4}, {10, 10}, {20, 10}},
                      true,
                      10,
                      4},
        CasoDivisione{"at a middle vertex",
                      {{0, 0}, {10, 0}, {10, 10}, {20, 10}},
                      10.05,
                      0.05,
                      1,
                      {{0, 0}, {10, 0}},
                      {{10, 0}, {10, 10}, {20, 10}},
                      true,
                      10,
                      0},
        CasoDivisione{
            "at the first vertex", {{0, 0}, {10, 0}, {10, 10}}, 0.05, 0, 2, {}, {}, false, 0, 0},
        CasoDivisione{"at the last vertex",
                      {{0, 0}, {10, 0}, {10, 10}},
                      10,
                      9.95,
                      1,
                      {},
                      {},
                      false,
                      10,
                      10}));

TEST_F(Tubi, APointTouchingTwoInnerVerticesIsRefusedWithNothingChanged)
{
    const Punti p = {{0, 0}, {10, 0}, {10, 10}, {10, 0}, {20, 0}};
    const QString id = Tubo(p, 1);
    const QStringList righe = Righe();
    const int entita = Entita();
    double x = 10, y = 0;
    QString trovato, nuovo;
    EXPECT_EQ(testsupport::NumeroErrore([&] {
                  SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, true, nuovo, true);
              }),
              platform::codici::ChiamataNonValida);
    EXPECT_EQ(Disegnato(id), p);
    EXPECT_EQ(Righe(), righe);
    EXPECT_EQ(Entita(), entita);
    EXPECT_EQ(nuovo, "");
}

TEST_F(Tubi, ADatabaseThatFailsMidwayLeavesDrawingAndRowsAsTheyWere)
{
    const Punti p = {{0, 0}, {10, 0}, {10, 10}};
    const QString id = Tubo(p, 1);
    {
        db::Database d(lavoro);
        d.Execute("CREATE TRIGGER rifiuta BEFORE INSERT ON DatiTubi "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const QStringList righe = Righe();
    const int entita = Entita();
    double x = 5, y = 0;
    QString trovato, nuovo;
    EXPECT_NE(testsupport::NumeroErrore([&] {
                  SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, true, nuovo, true);
              }),
              0);
    EXPECT_EQ(Disegnato(id), p);
    EXPECT_EQ(Righe(), righe);
    EXPECT_EQ(Entita(), entita);
}

TEST_F(Tubi, SearchOnlyReportsTheLineAndChangesNothing)
{
    const QString id = Tubo({{0, 0}, {10, 0}}, 1);
    double x = 3, y = 0.0999;
    QString trovato, nuovo = "x";
    LineaTubo linea;
    EXPECT_EQ(SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, true, nuovo, false, &linea),
              3);
    EXPECT_EQ(trovato, id);
    EXPECT_EQ(nuovo, "");
    EXPECT_EQ(linea.endX, 10);
    EXPECT_EQ(Disegnato(id), (Punti{{0, 0}, {10, 0}}));
    // Without the interior test only the ends count; at the reach nothing.
    x = 3, y = 0;
    EXPECT_EQ(SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, false, nuovo, false), -1);
    x = 10, y = 0.1;
    EXPECT_EQ(SpezzaTubo(dbc, main, 1, "ANDATA", lavoro, x, y, trovato, true, nuovo, false), -1);
    EXPECT_EQ(SpezzaTubo(dbc, main, 1, "NOLAYER", lavoro, x, y, trovato, true, nuovo, false), -1);
}

TEST_F(Tubi, RouteNumberingBeforeAndAfterThePoint)
{
    const QString id = Tubo({{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 1);
    Percorso p;
    short parti = 0;
    // The point starts the segment after the division.
    EXPECT_TRUE(CercaSegmentoTubo(dbc, main, id, p, 10, 10, false, parti, 1));
    EXPECT_EQ(parti, 2);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ((std::vector<short>{p[0].Gruppo, p[1].Gruppo, p[2].Gruppo}),
              (std::vector<short>{1, 1, 2}));
    // Starting at the first vertex gives no division; an absent pipe
    // leaves the route as it was.
    EXPECT_FALSE(CercaSegmentoTubo(dbc, main, id, p, 0, 0, false, parti, 1));
    EXPECT_EQ(p[0].Gruppo, 0);
    EXPECT_FALSE(CercaSegmentoTubo(dbc, main, id + "0", p, 0, 0, false, parti, 1));
    EXPECT_EQ(p.size(), 3u);

    Percorso r = {{0, 0, 5, 0, 1}, {10, 0, 10, 10, 2}, {10, 10, 20, 10, 2}, {5, 0, 10, 0, 2}};
    AzzeraPercorso(r);
    EXPECT_EQ(r.size(), 4u);
    EXPECT_EQ((std::vector<double>{r[0].X2, r[1].X1, r[2].X1, r[3].X1}),
              (std::vector<double>{5, 5, 10, 10}));
}

TEST_F(Tubi, DeletingAPipeTakesItsRowsAndLinesOnly)
{
    const QString a = Tubo({{0, 0}, {10, 0}, {10, 10}}, 1);
    const QString b = Tubo({{50, 0}, {60, 0}}, 2);
    {
        db::Database d(lavoro);
        d.Execute("INSERT INTO DatiTubi (id_grafico, OrdineTubo) VALUES (?, 9)",
                  {QString("x' OR '1'='1")});
    }
    CancellaTubo(dbc, main, lavoro, "x' OR '1'='1");
    EXPECT_EQ(Righe().size(), 3);
    CancellaTubo(dbc, main, lavoro, a + "0"); // an id that begins like another
    EXPECT_EQ(Righe().size(), 3);
    EXPECT_EQ(Disegnato(a).size(), 3u);
    CancellaTubo(dbc, main, lavoro, a);
    EXPECT_TRUE(Disegnato(a).empty());
    EXPECT_EQ(Disegnato(b).size(), 2u);
    ASSERT_EQ(Righe().size(), 1);
    EXPECT_TRUE(Righe().front().startsWith(b + "|"));

    NodiTubo nodi;
    nodi.idNodoI = "kept";
    CancellaSegmentoTubo(dbc, main, lavoro, b, nodi);
    EXPECT_EQ(nodi.idNodoI, "S");
    EXPECT_EQ(nodi.tipoNodoF, 2);
    EXPECT_EQ(nodi.tipologia, 2);
    EXPECT_TRUE(Righe().isEmpty());
    EXPECT_TRUE(Disegnato(b).empty());
}

TEST_F(Tubi, PipeUnderThePointOnAnyPipeLayer)
{
    ApriDatabase(dbc, main);
    dbc.DbcLayerCorrente("ANDATA");
    dbc.DbcAggiungiLinea("", 5, 5, 5, 5); // zero length: never hit
    dbc.DbcLayerCorrente("VESTIZIONE");
    dbc.DbcAggiungiLinea("", 0, 0, 10, 0); // not a pipe layer
    RilasciaDatabase(dbc);
    const QString ritorno = Tubo({{0, 0.05}, {10, 0.05}}, 1, "RITORNO");
    Tubo({{0, -0.05}, {10, -0.05}}, 2, "ANDATA");
    struct Caso {
        double x, y;
        QString id;
        double ya;
    };
    for (const Caso& c :
         {Caso{5, 0, ritorno, 0.05}, Caso{5, 5, "", 5}, Caso{10.2, 0.05, "", 0.05}}) {
        double x = c.x, y = c.y;
        QString id = "x";
        TrovaTuboNelPunto(dbc, main, x, y, 1, id);
        EXPECT_EQ(id, c.id);
        EXPECT_DOUBLE_EQ(y, c.ya);
    }
}

} // namespace

namespace
{

TEST_F(Tubi, SearchesFollowALineMovedToAnotherLayer)
{
    const QString id = Tubo({{0, 0}, {10, 0}}, 1);
    auto trova = [&] {
        double x = 5, y = 0;
        QString t;
        TrovaTuboNelPunto(dbc, main, x, y, 1, t);
        return t;
    };
    ASSERT_EQ(trova(), id);
    for (auto [layer, atteso] : {std::pair{"5", QString()}, {"7", id}, {"x", QString()}}) {
        ApriDatabase(dbc, main);
        ASSERT_TRUE(CercaEntitaEsatta(dbc, id));
        dbc.DbcScriviCampo("LAYER", layer);
        RilasciaDatabase(dbc);
        EXPECT_EQ(trova(), atteso) << layer;
    }
}

} // namespace

namespace
{

// Two divisions in the caller's transaction, the second of the first part
// of the first: they go or stay together.
class DivisioniInTransazione : public Tubi, public testing::WithParamInterface<bool>
{
};

TEST_P(DivisioniInTransazione, GoOrStayTogether)
{
    const bool conferma = GetParam();
    {
        const Punti p = {{0, 0}, {10, 0}, {10, 10}};
        const QString id = Tubo(p, 1);
        const QStringList righe = Righe();
        const int entita = Entita();
        DivisioneTubo divisioni[2];
        QString trovato, nuovo, secondo;
        {
            db::Database d(lavoro);
            db::Transaction tx(d);
            double x = 10, y = 5;
            EXPECT_EQ(SpezzaTubo(dbc, main, 1, "ANDATA", d, x, y, trovato, nuovo, divisioni[0]), 3);
            EXPECT_EQ(trovato, id);
            ASSERT_FALSE(nuovo.isEmpty());
            x = 5, y = 0;
            SpezzaTubo(dbc, main, 1, "ANDATA", d, x, y, trovato, secondo, divisioni[1]);
            ASSERT_FALSE(secondo.isEmpty());
            EXPECT_EQ(Disegnato(id), Punti());
            if (conferma) {
                tx.Commit();
            } else {
                AnnullaDivisione(dbc, main, divisioni[1]);
                AnnullaDivisione(dbc, main, divisioni[0]);
            }
        }
        if (conferma) {
            EXPECT_EQ(Righe().size(), 4);
            EXPECT_EQ(Disegnato(id), Punti());
            EXPECT_EQ(Disegnato(secondo), (Punti{{0, 0}, {5, 0}}));
            EXPECT_EQ(Entita(), entita + 2);
        } else {
            EXPECT_EQ(Righe(), righe);
            EXPECT_EQ(Disegnato(id), p);
            EXPECT_EQ(Entita(), entita);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tubi, DivisioniInTransazione, testing::Bool());

} // namespace
