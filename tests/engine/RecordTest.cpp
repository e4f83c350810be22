/*
 * Tests for the DrawingEngine record store, where each record sits under a key made of a section
 * letter and a blank-padded id. Records are reached by seeking a key prefix, then walked in key
 * order with DbcAvanza or by record number with DbcVaiARecord, and are read, written and deleted
 * by field name. The Record fixture creates a fresh database for each test and adds six layers, so
 * their ids run 0 to 5. Several tests dump the contents with Contenuto, release the database,
 * reopen it through a second engine and compare. The final test drives the DatabaseGrafico change
 * log directly.
 */
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// The default base name is shared by the fixture and the reopen tests, so a second engine opening
// NomeDb() reaches the same database that dbc created.
QString NomeDb(const QString& base = "DBCMain")
{
    return testsupport::CartellaTemporanea() + "/" + base;
}

// Every record in key order: key, record number and the fields.
QStringList Contenuto(DrawingEngine& dbc)
{
    QStringList righe;
    // Each row starts with the record number, followed by the fields in a fixed order. Comparing
    // two dumps therefore checks the key order, the record numbers and every field value together.
    for (dbc.DbcPrimoRecord(); !dbc.DbcFineRecord(); dbc.DbcAvanza(1)) {
        QStringList r{QString::number(dbc.DbcPosizione())};
        for (const char* c : {"SECTION", "ID", "DESCR", "LAYER", "VX1", "VY1", "VX2", "VY2", "RAD",
                              "TEXT", "ECOLOR", "ELINE"})
            r << dbc.DbcLeggiCampo(c);
        righe << r.join('|');
    }
    return righe;
}

QStringList SezioneId(DrawingEngine& dbc, const QString& prefisso)
{
    QStringList ids;
    // The scan stops at the first record of another section, not at another id in that section.
    // For example, prefix "P1 " gives section "P" and keeps reading vertices of later polygons
    // too, while "L" collects every layer.
    const QString sezione = prefisso.left(1);
    for (dbc.DbcCerca(prefisso); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == sezione;
         dbc.DbcAvanza(1))
        ids << dbc.DbcLeggiCampo("ID");
    return ids;
}

class Record : public testing::Test
{
protected:
    void SetUp() override
    {
        // DbcPrepara runs before the database is created. Layers are then created in a fixed
        // order, which fixes their ids, as the first test checks.
        dbc.DbcPrepara(1);
        dbc.DbcCreaDatabase(NomeDb(), 50);
        for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
            dbc.DbcCreaLayer(l, 7, 0);
    }
    QString Poligono(std::initializer_list<std::pair<double, double>> vertici)
    {
        // An empty id lets the engine assign one. The id is read right after the polygon starts,
        // before any vertex is added, and that id is returned.
        dbc.DbcIniziaPoligono("", 7, "");
        const QString id = dbc.DbcIDCorrente();
        for (auto [x, y] : vertici)
            dbc.DbcAggiungiVertice(x, y);
        return id;
    }
    DrawingEngine dbc;
};

} // namespace

TEST_F(Record, LayersAreNumberedFromZeroInCreationOrder)
{
    dbc.DbcCerca("L");
    QStringList coppie;
    while (!dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "L") {
        coppie << dbc.DbcLeggiCampo("ID").trimmed() + "=" + dbc.DbcLeggiCampo("DESCR").trimmed();
        dbc.DbcAvanza(1);
    }
    // The list is sorted so the check depends only on which id goes with which name, not on the
    // key order of the padded ids.
    coppie.sort();
    EXPECT_EQ(coppie, QStringList({"0=0", "1=LOCALE", "2=MODIFICA", "3=PILASTRO", "4=ZONA",
                                   "5=VESTIZIONE"}));
    // Creating a layer twice gives no second layer.
    dbc.DbcCreaLayer("zona", 1, 1);
    // "zona" differs from "ZONA" only in case, yet the count stays at 6, so layer names match
    // without regard to case.
    EXPECT_EQ(SezioneId(dbc, "L").size(), 6);
}

TEST_F(Record, EntityLayerIsThePaddedLayerIdAndSurvivesRelease)
{
    dbc.DbcLayerCorrente("MODIFICA");
    // Releasing the database and selecting it again after DbcPrepara keeps the current layer
    // chosen beforehand. The new line still lands on layer 2, MODIFICA, which was the third layer
    // created.
    dbc.DbcSelezionaDatabase("");
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(NomeDb());
    dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
    const QString layer = dbc.DbcLeggiCampo("Layer");
    EXPECT_EQ(layer, "2         ");
    EXPECT_EQ(layer == QString("2").leftJustified(10), layer.trimmed() == "2");
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR").left(4), "LINE");
    EXPECT_EQ(dbc.DbcLeggiCampo("descr"), "LINE      ");
    EXPECT_EQ(dbc.DbcLeggiCampo("ECOLOR"), "256");
    EXPECT_EQ(dbc.DbcLeggiCampo("VX2"), "1");
}

TEST_F(Record, UnknownLayerNamePutsTheEntityOnLayerZero)
{
    // GRIGLIA was never created, so the line falls back to layer 0.
    dbc.DbcLayerCorrente("GRIGLIA");
    dbc.DbcAggiungiLinea("", 0, 0, 1, 0);
    EXPECT_EQ(dbc.DbcLeggiCampo("LAYER").trimmed(), "0");
}

TEST_F(Record, PrefixSeekReachesLongerIdsAndTheVertexScanStops)
{
    // Give polygons the ids 1 and 10 by writing their vertex records directly.
    const QString id1 = Poligono({{0, 0}, {0, 3}, {5, 3}, {5, 0}});
    ASSERT_FALSE(id1.isEmpty());
    QString id10;
    // Polygons are created until one receives the id formed by id1 followed by "0"; for example,
    // id1 "1" needs id "10". The loop gives up after twelve tries, and the ASSERT then fails.
    for (int i = 0; i < 12 && id10.isEmpty(); ++i) {
        const QString id = Poligono({{10, 10}, {10, 13}, {15, 13}, {15, 10}});
        if (id == id1 + "0")
            id10 = id;
    }
    ASSERT_EQ(id10, id1 + "0");

    // The seek "P1" is a prefix, so the scan also passes over the vertices of polygon "10".
    dbc.DbcCerca("P" + id1);
    EXPECT_TRUE(dbc.DbcTrovato());
    QStringList visti;
    while (!dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "P") {
        visti << dbc.DbcLeggiCampo("ID").trimmed();
        dbc.DbcAvanza(1);
    }
    EXPECT_TRUE(visti.contains(id10)) << "a key prefix also matches longer ids";

    // The idiom: stop at the first vertex of another polygon.
    QList<double> xs;
    // Adding the trimmed-ID check ends the scan at the first vertex of another polygon. This
    // yields x values 0, 0, 5, 5, in the order the vertices were added.
    for (dbc.DbcCerca("P" + id1); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "P" &&
                                  dbc.DbcLeggiCampo("ID").trimmed() == id1;
         dbc.DbcAvanza(1))
        xs << NumeroCampo(dbc.DbcLeggiCampo("VX1"));
    EXPECT_EQ(xs, QList<double>({0, 0, 5, 5}));

    // Trailing blanks only match the padding: "P1 " is polygon 1 alone.
    dbc.DbcCerca("P" + id1 + "   ");
    ASSERT_TRUE(dbc.DbcTrovato());
    EXPECT_EQ(dbc.DbcLeggiCampo("ID"), id1);
    dbc.DbcCerca("P" + id10 + " ");
    EXPECT_EQ(dbc.DbcLeggiCampo("VX1"), "10");
}

TEST_F(Record, RecordsUnderOneIdKeepTheOrderTheyWereAdded)
{
    dbc.DbcLayerCorrente("0");
    dbc.DbcAggiungiLinea("", 0, 0, 1, 0);
    const QString tubo = dbc.DbcIDCorrente();
    dbc.DbcAggiungiLinea("", 50, 50, 60, 60); // another entity in between
    for (int i = 1; i <= 4; ++i)
        dbc.DbcAggiungiLinea(tubo, i, 0, i + 1, 0);
    auto segmenti = [&] {
        QList<double> xs;
        // Seeking with a trailing blank and then checking the trimmed ID reads only the records
        // under tubo. Their VX1 values come out 0, 1, 2, 3, 4.
        for (dbc.DbcCerca("E" + tubo + " ");
             !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("ID").trimmed() == tubo; dbc.DbcAvanza(1))
            xs << NumeroCampo(dbc.DbcLeggiCampo("VX1"));
        return xs;
    };
    EXPECT_EQ(segmenti(), QList<double>({0, 1, 2, 3, 4}));
    dbc.DbcSelezionaDatabase("");
    DrawingEngine altro;
    // A second engine opens the same database while dbc selects it again. The order under the id
    // must still hold after this reopen.
    altro.DbcSelezionaDatabase(NomeDb());
    dbc.DbcSelezionaDatabase(NomeDb());
    EXPECT_EQ(segmenti(), QList<double>({0, 1, 2, 3, 4}));
}

TEST_F(Record, DeleteThenAdvanceReachesTheFollowingRecord)
{
    QStringList ids;
    for (int i = 0; i < 6; ++i) {
        dbc.DbcAggiungiPunto("", i, i);
        ids << dbc.DbcIDCorrente();
    }
    const QStringList prima = SezioneId(dbc, "E");
    ASSERT_EQ(prima.size(), 6);
    // Delete every other entity during a section scan.
    QStringList visti;
    int i = 0;
    // Every record at an even step is deleted before DbcAvanza runs. visti must equal the full
    // list, so advancing from a deleted record neither skips nor repeats one. The survivors are
    // prima[1], prima[3] and prima[5].
    for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
         dbc.DbcAvanza(1), ++i) {
        visti << dbc.DbcLeggiCampo("ID");
        if (i % 2 == 0)
            dbc.DbcCancellaRecord();
    }
    EXPECT_EQ(visti, prima);
    EXPECT_EQ(SezioneId(dbc, "E"), QStringList({prima[1], prima[3], prima[5]}));

    // Deleting the last record of a section ends the scan at the next section.
    dbc.DbcCerca("E" + prima[5]);
    dbc.DbcCancellaRecord();
    dbc.DbcAvanza(1);
    EXPECT_TRUE(dbc.DbcFineRecord() || dbc.DbcLeggiCampo("SECTION") != "E");
}

TEST_F(Record, DeletingDuringAWalkByRecordNumberNeitherSkipsNorRepeats)
{
    for (int i = 0; i < 30; ++i)
        dbc.DbcAggiungiPunto("", i, 0);
    for (int pass = 0; pass < 2; ++pass) {
        dbc.DbcPrimoFisico();
        // n is taken before any deletion, and each turn moves to the next record number with
        // DbcVaiARecord. In pass 0 the records whose numbers are multiples of 3 are deleted; in
        // pass 1 those with remainder 1 are deleted, among the records still left.
        const int n = dbc.DbcNumeroRecord();
        QList<int> numeri;
        for (int i = 1; i <= n; ++i) {
            numeri << dbc.DbcPosizione();
            if (dbc.DbcPosizione() % 3 == pass)
                dbc.DbcCancellaRecord();
            dbc.DbcVaiARecord(dbc.DbcPosizione() + 1);
        }
        // After n turns the walk must sit past the end, and the visited numbers must rise
        // strictly. Moving from a deleted record therefore lands on the next existing number.
        EXPECT_TRUE(dbc.DbcFineRecord());
        QList<int> attesi;
        dbc.DbcPrimoFisico();
        EXPECT_EQ(numeri.size(), n);
        for (int i = 1; i < numeri.size(); ++i)
            EXPECT_LT(numeri[i - 1], numeri[i]);
        // A second walk sees exactly the records left, with the same numbers.
        for (int k : numeri)
            if (k % 3 != pass)
                attesi << k;
        QList<int> rimasti;
        // A fresh walk bounded by the new DbcNumeroRecord must list exactly the surviving numbers.
        // Deletion leaves the numbers of the other records unchanged.
        for (int i = 1, m = dbc.DbcNumeroRecord(); i <= m; ++i) {
            rimasti << dbc.DbcPosizione();
            dbc.DbcVaiARecord(dbc.DbcPosizione() + 1);
        }
        EXPECT_EQ(rimasti, attesi);
    }
}

// A handler that also deletes records further on ends the walk early; the
// remaining turns stay past the end instead of starting again at record 1.
TEST_F(Record, AWalkThatDeletesRecordsAheadNeverStartsAgain)
{
    for (int i = 0; i < 6; ++i)
        dbc.DbcAggiungiPunto("", i, 0);
    // ultimo is the number of the last point added. On the first turn the last two records are
    // deleted, and the cursor then returns to qui.
    const int ultimo = dbc.DbcPosizione();
    dbc.DbcPrimoFisico();
    const int n = dbc.DbcNumeroRecord();
    QList<int> visti;
    for (int i = 1; i <= n; ++i) {
        // The guard skips the turns left over once the walk is past the end. Only n-2 numbers are
        // collected, they rise strictly, and neither deleted number appears.
        if (!dbc.DbcFineRecord())
            visti << dbc.DbcPosizione();
        if (i == 1) {
            const int qui = dbc.DbcPosizione();
            for (int k : {ultimo - 1, ultimo}) {
                dbc.DbcVaiARecord(k);
                dbc.DbcCancellaRecord();
            }
            dbc.DbcVaiARecord(qui);
        }
        dbc.DbcVaiARecord(dbc.DbcPosizione() + 1);
    }
    EXPECT_TRUE(dbc.DbcFineRecord());
    ASSERT_EQ(visti.size(), n - 2);
    for (int i = 1; i < visti.size(); ++i)
        EXPECT_LT(visti[i - 1], visti[i]);
    EXPECT_FALSE(visti.contains(ultimo - 1));
    EXPECT_FALSE(visti.contains(ultimo));
}

TEST_F(Record, IdsAreNeverGivenTwiceEvenAfterDeleteAndReopen)
{
    dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
    const QString a = dbc.DbcIDCorrente();
    dbc.DbcAggiungiLinea("", 0, 0, 2, 2);
    const QString b = dbc.DbcIDCorrente();
    // b, the newest id, is deleted and the database is released. A new engine then adds a line
    // whose id must match neither a nor b. A freed id is not given out again after reopening, and
    // DbcIDCorrente returns the id without padding blanks.
    dbc.DbcCancellaRecord(); // the newest one
    dbc.DbcSelezionaDatabase("");
    DrawingEngine altro;
    altro.DbcPrepara(1);
    altro.DbcSelezionaDatabase(NomeDb());
    altro.DbcAggiungiLinea("", 0, 0, 3, 3);
    const QString c = altro.DbcIDCorrente();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_FALSE(c.contains(' '));
}

TEST_F(Record, FieldNamesIgnoreCaseAndUnknownFieldsAreHarmless)
{
    // The height 0.5 is read back from RAD, and the value 90 is read back from VX2.
    dbc.DbcAggiungiTesto("", 1, 2, "C", 0.5, 0, 90, "Zona 1");
    EXPECT_EQ(dbc.DbcLeggiCampo("text"), "Zona 1");
    EXPECT_EQ(dbc.DbcLeggiCampo("Text"), dbc.DbcLeggiCampo("TEXT"));
    EXPECT_EQ(dbc.DbcLeggiCampo("NOPE"), "");
    const QStringList prima = Contenuto(dbc);
    dbc.DbcCerca("E");
    // Writing an unknown field changes nothing, and a lowercase field name writes ECOLOR. The dump
    // size is unchanged, so neither write added a record.
    dbc.DbcScriviCampo("NOPE", "x");
    dbc.DbcScriviCampo("ecolor", "3");
    EXPECT_EQ(dbc.DbcLeggiCampo("ECOLOR"), "3");
    EXPECT_TRUE(dbc.DbcLeggiCampo("DESCR").contains("TEXT"));
    EXPECT_EQ(NumeroCampo(dbc.DbcLeggiCampo("RAD")), 0.5);
    EXPECT_EQ(NumeroCampo(dbc.DbcLeggiCampo("VX2")), 90);
    EXPECT_EQ(Contenuto(dbc).size(), prima.size());
}

TEST_F(Record, EmptyDatabaseAndNoCurrentRecordGiveDefinedResults)
{
    DrawingEngine vuoto;
    // With no database selected, every call is harmless: seeks miss, reads give "", and only
    // adding an entity throws platform::Errore.
    EXPECT_TRUE(vuoto.DbcFineRecord()); // nothing selected
    vuoto.DbcCerca("E");
    EXPECT_FALSE(vuoto.DbcTrovato());
    vuoto.DbcCancellaRecord();
    EXPECT_EQ(vuoto.DbcLeggiCampo("ID"), "");
    EXPECT_THROW(vuoto.DbcAggiungiLinea("", 0, 0, 1, 1), platform::Errore);

    // The DBCGrid database has no layers, so it has no records at all. Every cursor call leaves
    // the cursor past the end, and a field write does not create a record.
    vuoto.DbcCreaDatabase(NomeDb("DBCGrid"), 50);
    vuoto.DbcCerca("E1");
    EXPECT_FALSE(vuoto.DbcTrovato());
    EXPECT_TRUE(vuoto.DbcFineRecord());
    vuoto.DbcCancellaRecord();
    vuoto.DbcAvanza(1);
    vuoto.DbcScriviCampo("ID", "x");
    EXPECT_EQ(vuoto.DbcNumeroRecord(), 0);
    vuoto.DbcPrimoFisico();
    EXPECT_TRUE(vuoto.DbcFineRecord());
    vuoto.DbcVaiARecord(5);
    EXPECT_TRUE(vuoto.DbcFineRecord());
    // A seek that misses leaves the cursor past the end.
    dbc.DbcCerca("Zzz");
    EXPECT_FALSE(dbc.DbcTrovato());
    EXPECT_TRUE(dbc.DbcFineRecord());
    EXPECT_EQ(dbc.DbcLeggiCampo("SECTION"), "");
}

TEST_F(Record, BlocksPolygonsAndReferencesFillTheirRecords)
{
    dbc.DbcLayerCorrente("PILASTRO");
    // Entities added between IniziaBlocco and ChiudiBlocco go into section B under the block id.
    // After the block is closed, the current record is its N record. The ECOLOR write applies to
    // the point just added, which gives LINE/256 and POINT/0.
    dbc.DbcIniziaBlocco("PILASTRO");
    dbc.DbcAggiungiLinea("", -0.5, -0.5, 0.5, -0.5);
    dbc.DbcAggiungiPunto("", 0, 0);
    dbc.DbcScriviCampo("ECOLOR", "0");
    dbc.DbcChiudiBlocco();
    const QString blocco = dbc.DbcIDCorrente().trimmed();
    ASSERT_FALSE(blocco.isEmpty());
    EXPECT_EQ(dbc.DbcLeggiCampo("SECTION"), "N");
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR").trimmed(), "PILASTRO");

    dbc.DbcCerca("B" + blocco);
    QStringList contenuto;
    while (!dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "B") {
        contenuto << dbc.DbcLeggiCampo("DESCR").trimmed() + "/" + dbc.DbcLeggiCampo("ECOLOR");
        dbc.DbcAvanza(1);
    }
    EXPECT_EQ(contenuto, QStringList({"LINE/256", "POINT/0"}));

    // The block is found by name without regard to case. The insert's DESCR holds "INSERT", padded
    // to ten characters, followed by the block id. The scale 2 is read back from VX2, the angle 45
    // from RAD, and the layer PILASTRO, id 3, from LAYER.
    dbc.DbcInserisciBlocco("", "pilastro", 3, 4, 2, 2, 45, "");
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR").trimmed(), "INSERT    " + blocco);
    EXPECT_EQ(dbc.DbcLeggiCampo("VX2"), "2");
    EXPECT_EQ(dbc.DbcLeggiCampo("RAD"), "45");
    EXPECT_EQ(dbc.DbcLeggiCampo("LAYER").trimmed(), "3");
    EXPECT_THROW(dbc.DbcInserisciBlocco("", "NONE", 0, 0, 1, 1, 0, ""), platform::Errore);

    dbc.DbcLayerCorrente("ZONA");
    dbc.DbcLineaCorrente(256);
    dbc.DbcIniziaPoligono("", 1, "");
    const QString zona = dbc.DbcIDCorrente();
    // DESCR holds "POLYGON", padded to ten characters, followed by the second argument. The vertex
    // records carry the polygon's id, one record per vertex.
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR"), "POLYGON   1");
    dbc.DbcAggiungiVertice(0, 0);
    dbc.DbcAggiungiVertice(0, 3);
    dbc.DbcCerca("E" + zona + " ");
    dbc.DbcScriviCampo("DESCR", "POLYGON   7");
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR").left(7), "POLYGON");
    EXPECT_EQ(SezioneId(dbc, "P" + zona + " "), QStringList({zona, zona}));

    dbc.DbcCreaStileTesto("STILE1", "Arial", 400, 0, 1.0);
    const QString stile = dbc.DbcIDCorrente();
    EXPECT_FALSE(stile.isEmpty());
    // Creating a style that already exists returns the same id. A text placed in that style stores
    // its justification and the style id after "TEXT" in DESCR.
    dbc.DbcCreaStileTesto("STILE1", "Arial", 400, 0, 1.0);
    EXPECT_EQ(dbc.DbcIDCorrente(), stile);
    dbc.DbcStileCorrente("STILE1");
    dbc.DbcAggiungiTesto("", 0, 0, "L", 1, 0, 0, "x");
    EXPECT_EQ(dbc.DbcLeggiCampo("DESCR"), "TEXT      L" + stile);
}

TEST_F(Record, TemporaryRecordsUseTheirLetterKey)
{
    // A one-letter id is used as given, so the record key is "Ea". A written value keeps its
    // leading blank, and after deletion the seek misses.
    dbc.DbcAggiungiLinea("a", 0, 0, 1, 1);
    EXPECT_EQ(dbc.DbcIDCorrente(), "a");
    dbc.DbcCerca("Ea");
    ASSERT_TRUE(dbc.DbcTrovato());
    dbc.DbcScriviCampo("VY2", " 7");
    dbc.DbcCerca("Ea");
    EXPECT_EQ(dbc.DbcLeggiCampo("VY2"), " 7");
    dbc.DbcCancellaRecord();
    dbc.DbcCerca("Ea");
    EXPECT_FALSE(dbc.DbcTrovato());
}

TEST_F(Record, ADatabaseSurvivesReleaseAndReopenUnchanged)
{
    dbc.DbcLayerCorrente("LOCALE");
    Poligono({{0, 0}, {0, 10}, {20, 10}, {20, 0}});
    dbc.DbcAggiungiTesto("", 1, 1, "C", 0.3, 0, 0, QString::fromUtf8("Küche è"));
    dbc.DbcAggiungiLinea("a", 1, 2, 3, 4);
    dbc.DbcCerca("L1");
    // The dump includes record numbers, so the comparison after reopening also covers the gap left
    // by deleted layer 1. It also covers UTF-8 text and the record under the temporary id "a".
    dbc.DbcCancellaRecord(); // a deleted record keeps its number
    const QStringList prima = Contenuto(dbc);
    dbc.DbcSelezionaDatabase("");

    DrawingEngine altro;
    altro.DbcPrepara(1);
    altro.DbcSelezionaDatabase(NomeDb());
    EXPECT_EQ(Contenuto(altro), prima);
}

TEST_F(Record, CreatingUnderAnExistingNameReplacesIt)
{
    dbc.DbcAggiungiLinea("", 0, 0, 1, 1);
    dbc.DbcSelezionaDatabase("");
    // Creating under the existing name empties the database. After one layer is added and the
    // database is reopened, exactly that layer is found.
    dbc.DbcCreaDatabase(NomeDb(), 50);
    EXPECT_EQ(dbc.DbcNumeroRecord(), 0);
    dbc.DbcCreaLayer("0", 7, 0);
    dbc.DbcSelezionaDatabase("");
    dbc.DbcSelezionaDatabase(NomeDb());
    EXPECT_EQ(Contenuto(dbc).size(), 1);
}

// After many more changes than the log holds, a reader that followed it
// closely still gets just the changes since, and one left far behind is
// told to read everything.
TEST(RegistroModifiche, ARecentGenerationStillReachesItsChanges)
{
    auto db = DatabaseGrafico::Crea(NomeDb("Registro"));
    for (int i = 0; i < 50; ++i)
        db->Aggiungi("E", QString::number(i + 1));
    const uint64_t iniziale = db->Generazione();
    uint64_t vista = iniziale;
    std::vector<uint32_t> cambiati;
    for (int giro = 0; giro < 300000; ++giro) {
        const uint32_t n = uint32_t(giro % 50) + 1;
        db->ImpostaCampo(n, "VX1", QString::number(giro));
        if (giro % 997 == 0) {
            // Every 997 writes the reader asks for the changes since its last generation. It
            // expects one entry per generation passed, the last one being the record just written,
            // so each ImpostaCampo advances Generazione by one.
            ASSERT_TRUE(db->ModificheDa(vista, cambiati)) << giro;
            ASSERT_FALSE(cambiati.empty());
            EXPECT_EQ(cambiati.back(), n);
            EXPECT_EQ(cambiati.size(), db->Generazione() - vista);
            vista = db->Generazione();
        }
    }
    // Asking from the current generation succeeds with an empty list. Asking from the first
    // generation, after 300000 writes, returns false.
    EXPECT_TRUE(db->ModificheDa(db->Generazione(), cambiati));
    EXPECT_TRUE(cambiati.empty());
    EXPECT_FALSE(db->ModificheDa(iniziale, cambiati));
}
