/*
 * Checks how pipes are stored in DatiTubi: their numbering, one row per segment with both end
 * nodes, rounding, and lengths. It also checks the functions keyed by a node id and database,
 * which find, move and delete the pipes ending there. Pipes are drawn with the fixture's Tubo, and
 * the work file is read or altered directly through db::Database.
 */
#include "TubiFixture.h"

namespace
{

using pipes::NodoTubo;

// Node builders with a given id: a plant room has kind 4 in DBCMain, and a strip connection has
// kind 3 in DBCCalid.
class ArchivioTubi : public TubiFixture
{
protected:
    NodoTubo Centrale(const QString& id) { return {id, "DBCMain", 4, 0, {}, 0, 0}; }
    NodoTubo Connessione(const QString& id) { return {id, "DBCCalid", 3, 0, {}, 0, 0}; }
};

// The first pipe gets number 1. After the second pipe's number is set to 7 directly in the file,
// the third gets 8, one above the highest stored. Its three segments give three rows numbered 1 to
// 3, each repeating the start and end nodes. The free end is stored as "-1", "*", kind 1.
TEST_F(ArchivioTubi, PipeNumbersFollowTheHighestAndSegmentsRunAlongTheRoute)
{
    const QString primo = Tubo("ANDATA", 2, {{0, 0}, {100, 0}}, Libero(), Libero());
    EXPECT_EQ(Valore("SELECT OrdineTubo FROM DatiTubi WHERE id_grafico = ?", {primo}).toInt(), 1);
    Tubo("ANDATA", 2, {{0, 100}, {100, 100}}, Libero(), Libero());
    {
        db::Database d(FileLavoro());
        d.Execute("UPDATE DatiTubi SET OrdineTubo = 7 WHERE OrdineTubo = 2");
    }
    const QString terzo = Tubo("ANDATARITORNO", 1, {{0, 0}, {0, 300}, {400, 300}, {400, 700}},
                               Centrale("C1"), Libero());
    db::Database d(FileLavoro());
    db::Recordset rs(d, "SELECT * FROM DatiTubi WHERE id_grafico = ? ORDER BY OrdineSegmento",
                     {terzo});
    ASSERT_EQ(rs.RecordCount(), 3);
    int segmento = 1;
    for (; !rs.EOF_(); rs.MoveNext()) {
        EXPECT_EQ(rs["OrdineTubo"].Intero(), 8);
        EXPECT_EQ(rs["OrdineSegmento"].Intero(), segmento++);
        EXPECT_EQ(rs["Tipologia"].Intero(), 1);
        EXPECT_EQ(rs["id_graficoNodoI"].Testo(), "C1");
        EXPECT_EQ(rs["DBGraficoNodoI"].Testo(), "DBCMain");
        EXPECT_EQ(rs["TipoNodoI"].Intero(), 4);
        EXPECT_EQ(rs["id_graficoNodoF"].Testo(), "-1");
        EXPECT_EQ(rs["DBGraficoNodoF"].Testo(), "*");
        EXPECT_EQ(rs["TipoNodoF"].Intero(), 1);
    }
    EXPECT_EQ(Segmenti(terzo), QStringList({"0,0-0,300", "0,300-400,300", "400,300-400,700"}));
    EXPECT_EQ(Discordanze(), "");
}

TEST_F(ArchivioTubi, CoordinatesAreStoredToThreeDecimalsAndLengthsInDrawingUnits)
{
    // 3.0004 is stored as 3, and the length is sqrt(3² + 4²) = 5.
    const QString id = Tubo("ANDATA", 2, {{0, 0}, {3.0004, 4}}, Libero(), Libero());
    EXPECT_DOUBLE_EQ(Valore("SELECT VX2 FROM DatiTubi WHERE id_grafico = ?", {id}).toDouble(), 3);
    EXPECT_DOUBLE_EQ(Valore("SELECT Lunghezza FROM DatiTubi WHERE id_grafico = ?", {id}).toDouble(),
                     5);
}

TEST_F(ArchivioTubi, APipeWithoutLinesStoresNothing)
{
    // No lines exist for id "999", so SalvaTubo returns false and writes no row.
    EXPECT_FALSE(pipes::SalvaTubo(*p, "999", 1, Libero(), Libero()));
    EXPECT_EQ(Conta("DatiTubi"), 0);
}

// The id matches after trimming (" K2 "), the database must match too, and "K3" does not match
// "K'3". The injection-shaped id finding nothing shows the id is bound as a parameter.
TEST_F(ArchivioTubi, ANodeCountsAtEitherEndAndOnlyInItsOwnDatabase)
{
    Tubo("ANDATA", 2, {{0, 0}, {100, 0}}, Connessione("K1"), Libero());
    Tubo("RITORNO", 3, {{0, 100}, {100, 100}}, Libero(), Connessione("K2"));
    Tubo("RITORNO", 3, {{0, 200}, {100, 200}}, Libero(), {"K'3", "DBCCalid", 3, 0, {}, 0, 0});
    EXPECT_TRUE(pipes::EsisteTuboAlNodo(*p, "K1", "DBCCalid"));
    EXPECT_TRUE(pipes::EsisteTuboAlNodo(*p, " K2 ", "DBCCalid"));
    EXPECT_FALSE(pipes::EsisteTuboAlNodo(*p, "K1", "DBCMain"));
    EXPECT_FALSE(pipes::EsisteTuboAlNodo(*p, "K3", "DBCCalid"));
    // An id with a quote is a value, not SQL.
    EXPECT_TRUE(pipes::EsisteTuboAlNodo(*p, "K'3", "DBCCalid"));
    EXPECT_FALSE(pipes::EsisteTuboAlNodo(*p, "x' OR 'a'='a", "DBCCalid"));
}

// The end of the last segment is stored at (400, 700) on K1. A moved point 0.05 away matches it,
// so only that segment becomes (400,300)-(400,1000) with length 700. LunghezzaTot of the
// calculation row linked through tratto 5 grows from 20 to 23: +3 for the 300 extra drawing units.
TEST_F(ArchivioTubi, AMovedTerminalMovesOnlyTheLineAtItAndTheCoveringLengths)
{
    const QString id =
        Tubo("ANDATA", 2, {{0, 0}, {0, 300}, {400, 300}, {400, 700}}, Libero(), Connessione("K1"));
    {
        db::Database d(FileLavoro());
        // Two tratti map to the pipe, and only tratto 5 has a calculation row.
        d.Execute("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (5, ?)", {id});
        d.Execute("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (6, ?)", {id});
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico, LunghezzaTot) VALUES (5, "
                  "?, 20)",
                  {id});
    }
    // 0.05 cm off the stored end still follows; the new end is 300 cm further.
    pipes::AggiornaTuboAlNodo(*p, "K1", "DBCCalid", 400.05, 700, 400, 1000);
    EXPECT_EQ(Segmenti(id), QStringList({"0,0-0,300", "0,300-400,300", "400,300-400,1000"}));
    EXPECT_DOUBLE_EQ(Valore("SELECT Lunghezza FROM DatiTubi WHERE OrdineSegmento = 3").toDouble(),
                     700);
    EXPECT_DOUBLE_EQ(Valore("SELECT LunghezzaTot FROM DatiTubiCalcolo").toDouble(), 23);
    EXPECT_EQ(Discordanze(), "");

    // 0.2 cm off is another point: nothing moves.
    pipes::AggiornaTuboAlNodo(*p, "K1", "DBCCalid", 400.2, 1000, 500, 1000);
    EXPECT_EQ(Segmenti(id).last(), "400,300-400,1000");
}

// Deleting at K1 removes the pipe starting there and its lines. All calculation rows go, even the
// one for the other pipe, and so do the network-analysis rows.
TEST_F(ArchivioTubi, ADeletedTerminalTakesItsPipeAndTheCalculation)
{
    const QString id = Tubo("ANDATA", 2, {{0, 0}, {100, 0}}, Connessione("K1"), Libero());
    const QString altro = Tubo("ANDATA", 2, {{0, 100}, {100, 100}}, Libero(), Libero());
    {
        db::Database d(FileLavoro());
        d.Execute("INSERT INTO DatiTubiCalcolo (ID_Tratto, id_grafico) VALUES (1, ?)", {altro});
        d.Execute("INSERT INTO DatiAnalisiReti (QualeRete) VALUES (2)");
    }
    pipes::CancellaTubiAlNodo(*p, "K1", "DBCCalid");
    EXPECT_EQ(Tubi(), QStringList({altro}));
    EXPECT_TRUE(Linee(p->NomeDBGraficoMAIN, id).isEmpty());
    EXPECT_EQ(Conta("DatiTubiCalcolo"), 0);
    EXPECT_EQ(Conta("DatiAnalisiReti"), 0);
    EXPECT_EQ(Discordanze(), "");
}

} // namespace
