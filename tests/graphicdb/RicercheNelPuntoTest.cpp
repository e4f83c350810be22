#include "graphicdb/RicercheNelPunto.h"
#include "TestSupport.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace graphicdb;

namespace
{

class Ricerche : public testing::Test
{
protected:
    void SetUp() override
    {
        main = testsupport::CartellaTemporanea() + "/DBCMain";
        calid = testsupport::CartellaTemporanea() + "/DBCCalid";
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(main, 50);
        for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcLayerCorrente("0");
        Quadrato("CENTRALE", 1, true);
        dbc.DbcSelezionaDatabase("");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(calid, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcLayerCorrente("0");
        Quadrato("CALIDORANA", 0.5, false);
        Quadrato("AEROTERMOSB", 0.5, false);
        dbc.DbcIniziaBlocco("ATTACCO");
        dbc.DbcAggiungiPunto("", 0, 0);
        dbc.DbcChiudiBlocco();
        dbc.DbcSelezionaDatabase("");
    }

    // A block: the square of half side h around the base point, and the
    // plant room's connection point above it.
    void Quadrato(const char* nome, double h, bool punto)
    {
        dbc.DbcIniziaBlocco(nome);
        dbc.DbcAggiungiLinea("", -h, -h, h, -h);
        dbc.DbcAggiungiLinea("", h, -h, h, h);
        dbc.DbcAggiungiLinea("", h, h, -h, h);
        dbc.DbcAggiungiLinea("", -h, h, -h, -h);
        if (punto)
            dbc.DbcAggiungiPunto("", 0, 1.1);
        dbc.DbcChiudiBlocco();
    }

    QString Inserisci(const QString& nomeDB, const char* blocco, double x, double y, double sx,
                      double sy, double rad, const QString& codice = {})
    {
        ApriDatabase(dbc, nomeDB);
        dbc.DbcLayerCorrente("0");
        dbc.DbcInserisciBlocco("", blocco, x, y, sx, sy, rad, "");
        if (!codice.isEmpty())
            dbc.DbcScriviCampo("TEXT", codice);
        const QString id = dbc.DbcIDCorrente().trimmed();
        RilasciaDatabase(dbc);
        return id;
    }

    QString Testo(const char* layer, double x, double y)
    {
        ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente(layer);
        dbc.DbcAggiungiTesto("", x, y, "L", 1, 0, 0, "nota");
        const QString id = dbc.DbcIDCorrente().trimmed();
        RilasciaDatabase(dbc);
        return id;
    }

    bool Esiste(const QString& nomeDB, const QString& id)
    {
        ApriDatabase(dbc, nomeDB);
        const bool c = CercaEntitaEsatta(dbc, id);
        RilasciaDatabase(dbc);
        return c;
    }

    engine::DrawingEngine dbc;
    QString main, calid;
};

struct CasoPunto {
    double x, y;
    bool colpito;
};

TEST_F(Ricerche, StripRectangleBorderIncludedFirstReferenceWins)
{
    const QString primo = Inserisci(calid, "CALIDORANA", 10, 5, 12, 0.3, 0);
    Inserisci(calid, "CALIDORANA", 10, 5.1, 12, 0.3, 0);
    for (const CasoPunto c :
         {CasoPunto{16, 5.15, true}, {4, 4.85, true}, {16.01, 5, false}, {10, 5.26, false}}) {
        QString id = "x";
        TrovaStrisciaNelPunto(dbc, calid, c.x, c.y, id);
        EXPECT_EQ(id, c.colpito ? primo : QString()) << c.x << ", " << c.y;
    }
}

struct CasoCentrale {
    double rad, x, y;
    bool colpito;
};

class Centrale : public Ricerche, public testing::WithParamInterface<CasoCentrale>
{
};

TEST_P(Centrale, SquareTurnedAQuarter)
{
    const CasoCentrale c = GetParam();
    const QString id = Inserisci(main, "CENTRALE", 0, 0, 2, 1, c.rad);
    QString trovato = "x";
    TrovaCentraleNelPunto(dbc, main, c.x, c.y, 100, trovato);
    EXPECT_EQ(trovato, c.colpito ? id : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Centrale,
    testing::Values(CasoCentrale{0, 1.9, 0.9, true}, CasoCentrale{0, 0.9, 1.9, false},
                    CasoCentrale{180, -1.9, -0.9, true}, CasoCentrale{90, 0.9, 1.9, true},
                    CasoCentrale{90, 1.9, 0.9, false}, CasoCentrale{270, -0.9, -1.9, true},
                    CasoCentrale{45, 1.9, 0, false}, CasoCentrale{45, 1.3, 1.3, true}));

TEST_F(Ricerche, DoorUnitSquareOfOneMetreAndItsHighlight)
{
    const QString id = Inserisci(calid, "AEROTERMOSB", 300, 300, 7, 7, 45);
    auto evidenziati = [this] {
        QStringList r;
        for (const auto& e : dbc.StatoDellaVista().evidenziati)
            if (!e.id.isEmpty())
                r << e.id;
        return r;
    };
    QString trovato;
    TrovaAeroSoffittoNelPunto(dbc, calid, 350.5, 300, trovato, 100);
    EXPECT_EQ(trovato, "");
    EXPECT_TRUE(evidenziati().isEmpty());
    TrovaAeroSoffittoNelPunto(dbc, calid, 350, 350, trovato, 100);
    EXPECT_EQ(trovato, id);
    EXPECT_EQ(evidenziati(), QStringList{id});
}

TEST_F(Ricerche, TextsStrictlyInsideTheWindowOnTheAnnotationLayer)
{
    const QString dentro = Testo("VESTIZIONE", 5, 5);
    const QString bordo1 = Testo("VESTIZIONE", 0, 5);
    const QString bordo2 = Testo("VESTIZIONE", 10, 5);
    const QString altroLayer = Testo("ZONA", 5, 5);
    const QString dentro2 = Testo("VESTIZIONE", 9.99, 0.01);
    ApriDatabase(dbc, main);
    dbc.DbcLayerCorrente("VESTIZIONE");
    dbc.DbcAggiungiLinea("", 2, 2, 3, 3);
    const QString linea = dbc.DbcIDCorrente().trimmed();
    RilasciaDatabase(dbc);

    CancellaTestiFinestra(dbc, main, 10, 0, 0, 10);
    EXPECT_FALSE(Esiste(main, dentro));
    EXPECT_FALSE(Esiste(main, dentro2));
    for (const QString& id : {bordo1, bordo2, altroLayer, linea})
        EXPECT_TRUE(Esiste(main, id)) << id.toStdString();
}

struct CasoAttacco {
    const char* nome;
    std::vector<std::pair<const char*, double>> attacchi; // code, distance along x
    const char* voluto;
    int trovato; // index of the connection found, -1 none
    bool errato;
};

class Attacchi : public Ricerche, public testing::WithParamInterface<CasoAttacco>
{
};

TEST_P(Attacchi, FirstWithinReachDecides)
{
    const CasoAttacco c = GetParam();
    std::vector<QString> ids;
    for (auto [codice, d] : c.attacchi)
        ids.push_back(Inserisci(calid, "ATTACCO", 1000 + d, 500, 1, 1, 0, codice));
    double x = 1000, y = 500;
    bool errato = !c.errato;
    const QString id = TrovaAttaccoVicino(dbc, calid, 100, "ATTACCO", c.voluto, x, y, errato);
    EXPECT_EQ(errato, c.errato) << c.nome;
    if (c.trovato < 0) {
        EXPECT_EQ(id, "") << c.nome;
        EXPECT_EQ(x, 1000) << c.nome;
    } else {
        EXPECT_EQ(id, ids[size_t(c.trovato)]) << c.nome;
        EXPECT_EQ(x, 1000 + c.attacchi[size_t(c.trovato)].second) << c.nome;
    }
    EXPECT_EQ(y, 500) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Casi, Attacchi,
    testing::Values(CasoAttacco{"within reach", {{"A", 9.99}}, "A", 0, false},
                    CasoAttacco{"at the reach", {{"A", 10}}, "A", -1, false},
                    CasoAttacco{"other code", {{"R", 3}}, "A", -1, true},
                    CasoAttacco{"other family", {{"USPA", 3}}, "A", -1, false},
                    CasoAttacco{"wrong code first", {{"R", 5}, {"A", 1}}, "A", -1, true},
                    CasoAttacco{"out of reach first", {{"R", 50}, {"A", -2}}, "A", 1, false},
                    CasoAttacco{"unit family", {{"USPR", 4}}, "USPR", 0, false}));

TEST_F(Ricerche, PlantRoomConnectionThroughThePointSearch)
{
    for (auto [rad, cx, cy] : {std::tuple{0.0, 50.0, 160.0}, {90.0, -60.0, 50.0}}) {
        const QString id = Inserisci(main, "CENTRALE", 50, 50, 100, 100, rad);
        double x = 150, y = 50; // on the square's right side
        bool errato = true;
        EXPECT_EQ(TrovaAttaccoVicino(dbc, main, 100, "CENTRALE", "", x, y, errato), id);
        EXPECT_FALSE(errato);
        EXPECT_NEAR(x, cx, 1e-9);
        EXPECT_NEAR(y, cy, 1e-9);
        x = 400, y = 400;
        EXPECT_EQ(TrovaAttaccoVicino(dbc, main, 100, "CENTRALE", "", x, y, errato), "");
        EXPECT_EQ(x, 400);
        ApriDatabase(dbc, main);
        ASSERT_TRUE(CercaEntitaEsatta(dbc, id));
        dbc.DbcCancellaRecord();
        RilasciaDatabase(dbc);
    }
}

TEST_F(Ricerche, NoBlockNoLayerNothingFound)
{
    QString id = "x";
    TrovaStrisciaNelPunto(dbc, main, 0, 0, id);
    EXPECT_EQ(id, "");
    double x = 1, y = 2;
    bool poligono = true;
    TrovaVestizioneNelPunto(dbc, calid, x, y, 10, id, poligono);
    EXPECT_EQ(id, "");
    EXPECT_FALSE(poligono);
    EXPECT_EQ(x, 1);
}

struct CasoVestizione {
    double x, y;
    const char* trovato; // "linea", "poligono" or ""
    double xa, ya;
};

class Vestizione : public Ricerche, public testing::WithParamInterface<CasoVestizione>
{
};

TEST_P(Vestizione, LineThenPolygonSidesWithinReach)
{
    const CasoVestizione c = GetParam();
    ApriDatabase(dbc, main);
    dbc.DbcLayerCorrente("ZONA"); // another layer: never found
    dbc.DbcAggiungiLinea("", 0, 20, 100, 20);
    dbc.DbcLayerCorrente("VESTIZIONE");
    dbc.DbcAggiungiLinea("", 0, 0, 100, 0);
    const QString linea = dbc.DbcIDCorrente().trimmed();
    dbc.DbcIniziaPoligono("", 7, "");
    const QString poligono = dbc.DbcIDCorrente().trimmed();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {40.0, 0.0}, {40.0, 30.0}, {0.0, 30.0}})
        dbc.DbcAggiungiVertice(x, y);
    RilasciaDatabase(dbc);

    double x = c.x, y = c.y;
    QString id = "x";
    bool ePoligono = false;
    TrovaVestizioneNelPunto(dbc, main, x, y, 10, id, ePoligono);
    const QString atteso = QString(c.trovato) == "linea"      ? linea
                           : QString(c.trovato) == "poligono" ? poligono
                                                              : QString();
    EXPECT_EQ(id, atteso);
    EXPECT_EQ(ePoligono, QString(c.trovato) == "poligono");
    EXPECT_DOUBLE_EQ(x, c.xa);
    EXPECT_DOUBLE_EQ(y, c.ya);
}

INSTANTIATE_TEST_SUITE_P(Casi, Vestizione,
                         testing::Values(CasoVestizione{50, 0.5, "linea", 50, 0},
                                         CasoVestizione{100.5, 0, "", 100.5, 0},
                                         CasoVestizione{50, 1, "", 50, 1},
                                         CasoVestizione{50, 20.5, "", 50, 20.5},
                                         CasoVestizione{0.5, 15, "poligono", 0, 15},
                                         CasoVestizione{20, 29.2, "poligono", 20, 30},
                                         // Line and polygon both in reach: the line.
                                         CasoVestizione{20, 0.3, "linea", 20, 0}));

} // namespace

namespace
{

TEST_F(Ricerche, SearchesFollowChangesOfTheDrawing)
{
    const QString id = Inserisci(calid, "CALIDORANA", 10, 5, 2, 2, 0);
    QString trovato;
    TrovaStrisciaNelPunto(dbc, calid, 10, 5, trovato);
    ASSERT_EQ(trovato, id);
    ApriDatabase(dbc, calid);
    ASSERT_TRUE(CercaEntitaEsatta(dbc, id));
    dbc.DbcScriviCampo("VX1", "100");
    RilasciaDatabase(dbc);
    TrovaStrisciaNelPunto(dbc, calid, 10, 5, trovato);
    EXPECT_EQ(trovato, "");
    TrovaStrisciaNelPunto(dbc, calid, 100, 5, trovato);
    EXPECT_EQ(trovato, id);
    ApriDatabase(dbc, calid);
    ASSERT_TRUE(CercaEntitaEsatta(dbc, id));
    dbc.DbcCancellaRecord();
    RilasciaDatabase(dbc);
    TrovaStrisciaNelPunto(dbc, calid, 100, 5, trovato);
    EXPECT_EQ(trovato, "");
    // A database made anew under the same name starts empty.
    Inserisci(calid, "CALIDORANA", 10, 5, 2, 2, 0);
    dbc.DbcPrepara(1);
    dbc.DbcCreaDatabase(calid, 50);
    dbc.DbcSelezionaDatabase("");
    TrovaStrisciaNelPunto(dbc, calid, 10, 5, trovato);
    EXPECT_EQ(trovato, "");
}

} // namespace

namespace
{

TEST_F(Ricerche, WithNoDatabaseNameNothingIsFound)
{
    Inserisci(calid, "CALIDORANA", 10, 5, 2, 2, 0);
    QString id = "x";
    TrovaStrisciaNelPunto(dbc, "", 10, 5, id);
    EXPECT_EQ(id, "");
    CancellaTestiFinestra(dbc, "", 0, 0, 100, 100);
    double x = 1, y = 1;
    bool errato = true;
    EXPECT_EQ(TrovaAttaccoVicino(dbc, "", 100, "ATTACCO", "A", x, y, errato), "");
    EXPECT_FALSE(errato);
}

} // namespace
