/*
 * Tests CancellaZona against a main drawing database, a strip database and a project database, all
 * created fresh for each test. SetUp draws two adjacent 10-by-10 zones: A spans x 0–10 and B spans
 * x 10–20. Each zone gets linked rows in the project tables and four lines in the strip database.
 * Tubo adds pipes whose DatiTubi rows name connection ids. Each test deletes at a point and
 * checks, through Esiste, which entities survive. Righe snapshots are compared to show that
 * nothing changed when no zone is hit or when the database fails.
 */
#include "graphicdb/CancellazioneZona.h"
#include "TestSupport.h"
#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace graphicdb;

namespace
{

class Zone : public testing::Test
{
protected:
    // Each drawing database is created, given its layers and then deselected with
    // DbcSelezionaDatabase(""), so the helpers can later open it by name.
    void SetUp() override
    {
        const QString cartella = testsupport::CartellaTemporanea();
        main = cartella + "/DBCMain";
        calid = cartella + "/DBCCalid";
        lavoro = cartella + "/PrjCalidorane.dat";
        {
            // The inner block closes the project database once its schema exists, before any
            // drawing starts.
            db::Database d(lavoro, db::Apertura::Crea);
            app::CreaSchemaProgetto(d);
        }
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(main, 50);
        // ZONA and ANDATA must exist here, because Zona and Tubo make them current before drawing.
        for (const char* l :
             {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATA"})
            dbc.DbcCreaLayer(l, 7, 0);
        dbc.DbcSelezionaDatabase("");
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(calid, 50);
        dbc.DbcCreaLayer("0", 7, 0);
        dbc.DbcSelezionaDatabase("");
        // The prefix p names zone A's connections "11" to "19" and zone B's "21" to "29", and the
        // pipe test builds its node ids on this.
        zonaA = Zona(0, 0, 10, 10, "1");
        zonaB = Zona(10, 0, 20, 10, "2");
    }

    // A zone polygon with its rows: zone, strip row, two drawn strips
    // (connections <p>1 to <p>4 and <p>5, a Null second one), a sub-zone,
    // a simplified-calculation row and a door unit (connections <p>8,
    // <p>9) drawn in the strip database.
    QString Zona(double x1, double y1, double x2, double y2, const QString& p)
    {
        ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente("ZONA");
        dbc.DbcIniziaPoligono("", 1, "");
        // The trimmed id is the key stored in the project rows and later looked up by Esiste.
        const QString id = dbc.DbcIDCorrente().trimmed();
        for (auto [x, y] : {std::pair{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}})
            dbc.DbcAggiungiVertice(x, y);
        RilasciaDatabase(dbc);
        QStringList unita;
        ApriDatabase(dbc, calid);
        // All four lines carry the zone's corner coordinates. The door unit row names unita[0] as
        // its graphic and unita[3] as its text, and no row names unita[1] or unita[2].
        for (int i = 0; i < 4; ++i) {
            dbc.DbcAggiungiLinea("", x1, y1, x2, y2);
            unita << dbc.DbcIDCorrente().trimmed();
        }
        RilasciaDatabase(dbc);
        entitaUnita[id] = unita;

        db::Database d(lavoro);
        d.Execute("INSERT INTO DatiZone (id_grafico) VALUES (?)", {id});
        // MAX(ID) is read as the id of the row just inserted, and it links the child rows below.
        const QVariant idZona = d.Valore("SELECT MAX(ID) FROM DatiZone");
        d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico) VALUES (?, ?)", {idZona, id});
        const QVariant idCalid = d.Valore("SELECT MAX(ID) FROM DatiCalidorane");
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, id_graficoAttacco1, "
                  "id_graficoAttacco2, id_graficoAttacco3, id_graficoAttacco4) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {idCalid, idZona, p + "1", p + "2", p + "3", p + "4"});
        // The second strip row has a NULL second connection, so the deletion must cope with a Null
        // id among the names.
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, id_graficoAttacco1, "
                  "id_graficoAttacco2) VALUES (?, ?, ?, NULL)",
                  {idCalid, idZona, p + "5"});
        d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo) VALUES (?, 1)", {idZona});
        d.Execute("INSERT INTO ZoneCalcSemplificato (IDZona) VALUES (?)", {idZona});
        d.Execute("INSERT INTO DatiUSP (ID_Zona, id_graficoUSP, id_graficoAttacco1, "
                  "id_graficoAttacco2, id_graficoTesto, id_graficoZona) VALUES (?, ?, ?, ?, ?, ?)",
                  {idZona, unita[0], p + "8", p + "9", unita[3], id});
        return id;
    }

    // A drawn pipe from a connection of the strip database to another node.
    QString Tubo(const QString& da, const QString& a, const QString& dbA = "DBCCalid")
    {
        // The second DbcAggiungiLinea reuses the first line's id, so one entity holds two
        // segments, matching the two DatiTubi rows with OrdineSegmento 1 and 2.
        ApriDatabase(dbc, main);
        dbc.DbcLayerCorrente("ANDATA");
        dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
        const QString id = dbc.DbcIDCorrente().trimmed();
        dbc.DbcAggiungiLinea(id, 1, 1, 2, 2);
        RilasciaDatabase(dbc);
        db::Database d(lavoro);
        // Both segment rows share the same nodes: the start node da is always in 'DBCCalid', and
        // the end node a is in dbA.
        for (int s = 1; s <= 2; ++s)
            d.Execute("INSERT INTO DatiTubi (id_grafico, OrdineSegmento, id_graficoNodoI, "
                      "DBGraficoNodoI, id_graficoNodoF, DBGraficoNodoF) VALUES (?, ?, ?, "
                      "'DBCCalid', ?, ?)",
                      {id, s, da, a, dbA});
        d.Execute("INSERT INTO DatiTubiCalcolo (id_grafico) VALUES (?)", {id});
        return id;
    }

    bool Esiste(const QString& nomeDB, const QString& sezione, const QString& id)
    {
        ApriDatabase(dbc, nomeDB);
        const bool r = CercaEsatta(dbc, sezione, id);
        RilasciaDatabase(dbc);
        return r;
    }

    // Every row of the tables a zone deletion touches, as text.
    QStringList Righe()
    {
        // Each row becomes "table:field|field|…", so two snapshots can be compared as lists.
        QStringList r;
        db::Database d(lavoro);
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiSottozone",
                              "ZoneCalcSemplificato", "DatiUSP", "DatiTubi", "DatiTubiCalcolo"}) {
            db::Recordset rs(d, QString("SELECT * FROM ") + t);
            for (; !rs.EOF_(); rs.MoveNext()) {
                QStringList campi;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    campi << rs[i].Testo();
                r << QString(t) + ":" + campi.join("|");
            }
        }
        return r;
    }

    engine::DrawingEngine dbc;
    QString main, calid, lavoro, zonaA, zonaB;
    QHash<QString, QStringList> entitaUnita;
};

TEST_F(Zone, TheZoneGoesWithEveryRowAndEveryPipeOfItsConnections)
{
    QStringList viaA, restano;
    // These seven pipes start at zone A's strip connections and end at "X" in DBCMain.
    for (const char* c : {"11", "12", "13", "14", "15", "18", "19"})
        viaA << Tubo(c, "X", "DBCMain");
    viaA << Tubo("21", "11"); // from zone B's strip to zone A's
    // The last pipe kept ends at "11" but in DBCMain, so a matching id in the other database does
    // not pull the pipe in.
    restano << Tubo("21", "X") << Tubo("", "", "DBCCalid") << Tubo("X", "11", "DBCMain");
    // The "prima" seed shows that the point (5, 5), inside A, overwrites the id with zone A's.
    QString idZona = "prima";
    CancellaZona(dbc, main, calid, lavoro, 5, 5, idZona);
    EXPECT_EQ(idZona, zonaA);

    EXPECT_FALSE(Esiste(main, "E", zonaA));
    EXPECT_FALSE(Esiste(main, "P", zonaA));
    EXPECT_TRUE(Esiste(main, "E", zonaB));
    EXPECT_TRUE(Esiste(main, "P", zonaB));
    for (const QString& t : viaA)
        EXPECT_FALSE(Esiste(main, "E", t)) << t.toStdString();
    for (const QString& t : restano)
        EXPECT_TRUE(Esiste(main, "E", t)) << t.toStdString();
    // The unit's graphic (index 0) and its text (index 3) go with zone A and stay for zone B.
    for (int i : {0, 3}) {
        EXPECT_FALSE(Esiste(calid, "E", entitaUnita[zonaA][i]));
        EXPECT_TRUE(Esiste(calid, "E", entitaUnita[zonaB][i]));
    }
    EXPECT_TRUE(Esiste(calid, "E", entitaUnita[zonaA][1])); // not named by the unit's row

    db::Database d(lavoro);
    // Only zone B's row is left in each table, and its two strip rows give LunghezzeStriscie a
    // count of 2.
    for (const char* t :
         {"DatiZone", "DatiCalidorane", "DatiSottozone", "ZoneCalcSemplificato", "DatiUSP"})
        EXPECT_EQ(d.Valore(QString("SELECT COUNT(*) FROM ") + t).toInt(), 1) << t;
    EXPECT_EQ(d.Valore("SELECT COUNT(*) FROM LunghezzeStriscie").toInt(), 2);
    EXPECT_EQ(d.Valore("SELECT COUNT(*) FROM DatiZone WHERE id_grafico = ?", {zonaB}).toInt(), 1);
    // No orphan: every row left belongs to zone B or to a pipe left.
    EXPECT_EQ(d.Valore("SELECT COUNT(*) FROM LunghezzeStriscie WHERE ID_Calidorane NOT IN "
                       "(SELECT ID FROM DatiCalidorane)")
                  .toInt(),
              0);
    // Each pipe has two segment rows, so the pipes are counted by distinct id: the three kept,
    // each with its own DatiTubiCalcolo row.
    EXPECT_EQ(d.Valore("SELECT COUNT(DISTINCT id_grafico) FROM DatiTubi").toInt(), 3);
    EXPECT_EQ(d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo").toInt(), 3);
}

struct CasoPunto {
    const char* nome;
    double x, y;
};

// Each point misses every zone's interior: (30, 5) lies beyond both zones, (10, 5) lies on the
// side A and B share, and (0, 0) is A's corner.
class NessunaZona : public Zone, public testing::WithParamInterface<CasoPunto>
{
};

TEST_P(NessunaZona, NothingChangesAndTheIdStays)
{
    const CasoPunto c = GetParam();
    // A pipe from A's connection "11" gives a wrongly matched deletion something visible to
    // remove.
    Tubo("11", "X");
    const QStringList righe = Righe();
    QString idZona = "prima";
    CancellaZona(dbc, main, calid, lavoro, c.x, c.y, idZona);
    EXPECT_EQ(idZona, "prima") << c.nome;
    EXPECT_EQ(Righe(), righe) << c.nome;
    EXPECT_TRUE(Esiste(main, "E", zonaA)) << c.nome;
    EXPECT_TRUE(Esiste(main, "E", zonaB)) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(Casi, NessunaZona,
                         testing::Values(CasoPunto{"outside", 30, 5},
                                         CasoPunto{"on the shared border", 10, 5},
                                         CasoPunto{"on a corner", 0, 0}));

TEST_F(Zone, ADatabaseThatFailsMidwayChangesNothing)
{
    Tubo("11", "X");
    {
        db::Database d(lavoro);
        // The trigger aborts every DELETE on DatiZone, so the deletion fails partway. The test
        // expects a nonzero error, an unchanged id and identical snapshots.
        d.Execute("CREATE TRIGGER rifiuta BEFORE DELETE ON DatiZone "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    const QStringList righe = Righe();
    QString idZona = "prima";
    EXPECT_NE(
        testsupport::NumeroErrore([&] { CancellaZona(dbc, main, calid, lavoro, 5, 5, idZona); }),
        0);
    EXPECT_EQ(idZona, "prima");
    EXPECT_EQ(Righe(), righe);
    EXPECT_TRUE(Esiste(main, "E", zonaA));
    EXPECT_TRUE(Esiste(main, "P", zonaA));
    EXPECT_TRUE(Esiste(calid, "E", entitaUnita[zonaA][0]));
}

TEST_F(Zone, AZoneWithoutRowsStillLosesItsPolygon)
{
    {
        db::Database d(lavoro);
        // DatiSottozone and ZoneCalcSemplificato keep their rows, while the four emptied tables
        // leave both polygons without a DatiZone row.
        for (const char* t : {"DatiZone", "DatiCalidorane", "LunghezzeStriscie", "DatiUSP"})
            d.Execute(QString("DELETE FROM ") + t);
    }
    QString idZona;
    // The point (15, 5) lies inside B, and the id starts empty here rather than seeded.
    CancellaZona(dbc, main, calid, lavoro, 15, 5, idZona);
    EXPECT_EQ(idZona, zonaB);
    EXPECT_FALSE(Esiste(main, "E", zonaB));
    EXPECT_TRUE(Esiste(main, "E", zonaA));
}

} // namespace
