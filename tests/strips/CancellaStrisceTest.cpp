/*
 * Checks that removing a row's drawn strips takes its strip entities, labels, connections and
 * LunghezzeStriscie rows, plus the pipes ending on those connections. When a pipe goes, the
 * network results and the segment-number text go too, while a neighbouring zone stays as it was.
 * Before each test the fixture lays out both zones, wires pipes to connections through DatiTubi
 * and seeds the network tables. Its helpers then read the results back from the databases.
 */
#include "StrisceFixture.h"

#include "app/TabellaStringhe.h"

using namespace provastrisce;

namespace
{

// Two zones laid out: a D series (connections on all four places) and a
// same-side zone beside it, with pipes on connections of both, network
// results and segment numbers.
class Cancella : public StrisceFixture
{
protected:
    void SetUp() override
    {
        StrisceFixture::SetUp();
        zonaD = Zona(1, 0, 0, 200, 1000, &idZonaD);
        // Two sub-zones, 4 m with a 3 m strip and 6 m with a 5 m strip, so each of the two lines
        // is split into two strips.
        Sottozone(zonaD, {{4, 3}, {6, 5}});
        calidD = Striscia(zonaD, {3, VertInferiore, 2, 1, 8, 0.3, 1});
        Disegna(calidD);
        zonaB = Zona(2, 300, 0, 600, 1000, &idZonaB);
        calidB = Striscia(zonaB, {0, VertInferiore, 2, 1, 6, 0.3, 1});
        Disegna(calidB);
        // Neither layout may raise a message, because the tests below check the message list
        // starting from empty.
        ASSERT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());

        db::Database d(File());
        // Reads one connection field of the row's first strip by ID, as the id a pipe node refers
        // to.
        auto attacco = [&](qint32 calid, const char* campo) {
            return d
                .Valore(QStringLiteral("SELECT %1 FROM LunghezzeStriscie WHERE ID_Calidorane = ? "
                                       "ORDER BY ID")
                            .arg(QLatin1String(campo)),
                        {calid})
                .toString();
        };
        // Pipe 901 starts on connection 1 of the D series, 902 ends on its
        // connection 3, 903 starts on connection 1 of the other zone.
        Tubo(d, "901", attacco(calidD, "id_graficoAttacco1"), "-1");
        Tubo(d, "902", "-1", attacco(calidD, "id_graficoAttacco3"));
        Tubo(d, "903", attacco(calidB, "id_graficoAttacco1"), "-1");
        // Only 901 and 903 get calculation rows, and 903 belongs to a pipe that the removal keeps.
        for (const char* t : {"901", "903"})
            d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, ?)", {t});
        d.Execute("INSERT INTO DatiAnalisiReti (QualeRete, ID_Tratto) VALUES (2, 1)");
        // The segment number is a text on layer NUMERIANDATA in the main drawing; its id is kept
        // in numero to check whether it survives.
        graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoMAIN);
        Dbc().DbcCreaLayer("NUMERIANDATA", 6, 0);
        Dbc().DbcLayerCorrente("NUMERIANDATA");
        Dbc().DbcAggiungiTesto("", 10, 10, "C", 20, 0, 0, "1");
        numero = Dbc().DbcIDCorrente().trimmed();
        graphicdb::RilasciaDatabase(Dbc());
    }

    // Draws the pipe as a line on ANDATA in the main drawing, then records it in DatiTubi. A node
    // of -1 is stored with the marker '*' and any other node with DBCCalid, the drawing that holds
    // the connections.
    void Tubo(db::Database& d, const QString& id, const QString& nodoI, const QString& nodoF)
    {
        graphicdb::ApriDatabase(Dbc(), progetto->NomeDBGraficoMAIN);
        Dbc().DbcLayerCorrente("ANDATA");
        Dbc().DbcAggiungiLinea(id, 0, 0, 10, 10);
        graphicdb::RilasciaDatabase(Dbc());
        d.Execute(
            "INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico, "
            "id_graficoNodoI, DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES "
            "(1, 1, 2, ?, ?, ?, ?, ?)",
            {id, nodoI, nodoI == "-1" ? "*" : "DBCCalid", nodoF, nodoF == "-1" ? "*" : "DBCCalid"});
    }

    // Keeps the entity lines whose second |-separated field is the zone's layer id.
    QStringList SulLayer(const QString& idZona)
    {
        const QString layer = IdLayerZona(idZona);
        return Elenco(progetto->NomeDBGraficoCALID)
            .filter(QRegularExpression("^[^|]*\\|" + layer + "\\|"));
    }
    QStringList Tubi()
    {
        db::Database d(File());
        QStringList r;
        db::Recordset rs(d, "SELECT id_grafico FROM DatiTubi ORDER BY id_grafico");
        for (; !rs.EOF_(); rs.MoveNext())
            r << rs[0].Testo();
        return r;
    }
    int Conta(const QString& sql, const QVariantList& v = {})
    {
        db::Database d(File());
        return d.Valore(sql, v).toInt();
    }

    qint32 zonaD = 0, calidD = 0, zonaB = 0, calidB = 0;
    QString idZonaD, idZonaB, numero;
};

} // namespace

TEST_F(Cancella, RemovalLeavesNoEntityRowOrPipeOfTheLayoutAndNothingElseGoes)
{
    // Snapshots of the other zone, taken before removal, to show that it is left as it was.
    const QStringList altraZona = SulLayer(idZonaB);
    const QStringList righeAltre =
        Righe("LunghezzeStriscie")
            .filter(QRegularExpression(QStringLiteral("^\\d+\\|%1\\|").arg(calidB)));
    // Four strips, four labels, two lines of 4 + 2 connections.
    ASSERT_EQ(SulLayer(idZonaD).size(), 4 + 4 + 2 * (4 + 2));
    ASSERT_EQ(righeAltre.size(), 2);

    Strisce().CancellaStrisceDisegnate(calidD);

    EXPECT_EQ(Conta("SELECT count(*) FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {calidD}), 0);
    EXPECT_TRUE(SulLayer(idZonaD).isEmpty());
    EXPECT_FALSE(IdLayerZona(idZonaD).isEmpty()); // the layer itself stays
    // Pipes 901 and 902 touch the D series and go with it; 903 touches only the other zone.
    EXPECT_EQ(Tubi(), QStringList{"903"});
    for (const char* t : {"901", "902"})
        EXPECT_FALSE(Leggi(progetto->NomeDBGraficoMAIN, t).trovata) << t;
    EXPECT_TRUE(Leggi(progetto->NomeDBGraficoMAIN, "903").trovata);
    // The network no longer matches the pipes.
    EXPECT_EQ(Conta("SELECT count(*) FROM DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM DatiAnalisiReti"), 0);
    EXPECT_FALSE(Leggi(progetto->NomeDBGraficoMAIN, numero).trovata);
    // The other zone is untouched.
    EXPECT_EQ(SulLayer(idZonaB), altraZona);
    EXPECT_EQ(Righe("LunghezzeStriscie"), righeAltre);
    EXPECT_TRUE(testsupport::Messaggi().Messaggi().isEmpty());
}

TEST_F(Cancella, WithoutPipesTheNetworkResultsAndNumbersStay)
{
    {
        db::Database d(File());
        // Leaves only 903, which touches the other zone, so the removal finds no pipe of its own
        // to delete.
        d.Execute("DELETE FROM DatiTubi WHERE id_grafico <> '903'");
    }
    Strisce().CancellaStrisceDisegnate(calidD);
    EXPECT_TRUE(SulLayer(idZonaD).isEmpty());
    // Both calculation rows and the analysis row stay, since no pipe was removed.
    EXPECT_EQ(Conta("SELECT count(*) FROM DatiTubiCalcolo"), 2);
    EXPECT_EQ(Conta("SELECT count(*) FROM DatiAnalisiReti"), 1);
    EXPECT_TRUE(Leggi(progetto->NomeDBGraficoMAIN, numero).trovata);
}

TEST_F(Cancella, ARowWithoutLayoutRemovesNothing)
{
    // A fresh row that was never drawn.
    const qint32 nuova = Striscia(zonaD, {0, VertInferiore, 1, 1, 6, 0.3, 1});
    const QStringList entita = Elenco(progetto->NomeDBGraficoCALID);
    Strisce().CancellaStrisceDisegnate(nuova);
    EXPECT_EQ(Elenco(progetto->NomeDBGraficoCALID), entita);
    EXPECT_EQ(Tubi().size(), 3);
}

TEST_F(Cancella, RedrawingReplacesTheLayoutAndThePipeOnASeriesConnection)
{
    {
        db::Database d(File());
        d.Execute("DELETE FROM DatiTubi WHERE id_grafico = '901'");
    }
    // With 901 gone, 902 on connection 3 is the only pipe left on the D series.
    const QStringList vecchie = SulLayer(idZonaD);
    // Only connection 3 has a pipe: the question still names the piping.
    testsupport::Messaggi().Prevedi(platform::rSi);
    Disegna(calidD);
    const auto& messaggi = testsupport::Messaggi().Messaggi();
    ASSERT_EQ(messaggi.size(), 1);
    EXPECT_EQ(messaggi[0].testo, app::CaricaTesto(84) + "\r" + app::CaricaTesto(86));
    const QStringList nuove = SulLayer(idZonaD);
    EXPECT_EQ(nuove.size(), vecchie.size());
    // The redraw creates the same number of entities, but with new ids, none reused from the old
    // layout.
    for (const QString& e : vecchie)
        EXPECT_FALSE(nuove.contains(e)) << e.toStdString();
    EXPECT_EQ(Tubi(), QStringList{"903"});
    // Pipe 902's line is removed from the main drawing as well as from DatiTubi.
    EXPECT_FALSE(Leggi(progetto->NomeDBGraficoMAIN, "902").trovata);
    EXPECT_EQ(Conta("SELECT count(*) FROM LunghezzeStriscie WHERE ID_Calidorane = ?", {calidD}), 4);
}
