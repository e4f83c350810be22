/*
 * Tests Recordset. It opens on a Database with a table name or a SELECT plus optional bound
 * values, holds the rows it read and a current position with BOF and EOF, and looks up fields by
 * name without regard to case. Writes start with Edit or AddNew and end with Update or
 * CancelUpdate. They go to one base table, which for a join is the table whose fields are all
 * shown, and the written row is read back and stays current. The Find methods search by field
 * value or by predicate and set NoMatch. Errors come out as numbered platform::Errore values,
 * checked through NumeroErrore.
 */
#include "TestSupport.h"
#include "db/Recordset.h"
#include "DbFixture.h"
#include "db/Errori.h"

#include <gtest/gtest.h>

using db::Database;
using db::Recordset;

namespace
{

using testsupport::NumeroErrore;

TEST(Recordset, NavigatesWithTrueCountAndBofEof)
{
    Database d(CreaDbProva());
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    EXPECT_EQ(rs.RecordCount(), 3); // no MoveLast needed
    EXPECT_FALSE(rs.BOF_());
    EXPECT_EQ(rs["Zona"].Intero(), 1);
    QStringList visti;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        visti << rs["Descrizione"].Testo();
    EXPECT_EQ(visti, QStringList({"Z-1", "Z-2", "Ufficio"}));
    // After the last row, MoveNext fails with NessunRecordCorrente rather than wrapping around.
    EXPECT_EQ(NumeroErrore([&] { rs.MoveNext(); }), db::codici::NessunRecordCorrente);
    rs.MoveLast();
    EXPECT_EQ(rs["Zona"].Intero(), 3);
    // Three MovePrevious calls from the last of three rows go past the first row to BOF, where
    // reading a field fails.
    rs.MovePrevious();
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF_());
    EXPECT_EQ(NumeroErrore([&] { rs["Zona"].Valore(); }), db::codici::NessunRecordCorrente);
}

TEST(Recordset, EmptyRecordsetIsBofAndEof)
{
    Database d(CreaDbProva());
    // No zone is above 10, so the recordset is both BOF and EOF. MoveFirst and MoveLast do not
    // throw on it, and the loop runs zero times.
    Recordset rs(d, "SELECT * FROM DatiZone WHERE Zona > ?", {10});
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.BOF_());
    EXPECT_TRUE(rs.EOF_());
    rs.MoveFirst();
    rs.MoveLast();
    EXPECT_TRUE(rs.EOF_());
    int giri = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        ++giri;
    EXPECT_EQ(giri, 0);
}

TEST(Recordset, FieldNamesIgnoreCase)
{
    Database d(CreaDbProva());
    Recordset rs(d, "DatiZone");
    // The lookup ignores case for names with a space too.
    for (const char* nome : {"Sup_pianta", "sup_pianta", "SUP_PIANTA", "Altezza CL", "altezza cl"})
        EXPECT_TRUE(rs.HaCampo(nome)) << nome;
    EXPECT_DOUBLE_EQ(rs["sup_pianta"].Reale(), 10.5);
    EXPECT_EQ(rs["ID_GRAFICO"].Testo(), "E1");
    // Looking up an unknown field throws CampoNonTrovato at once, before any value is read.
    EXPECT_EQ(NumeroErrore([&] { rs["Nessuno"]; }), db::codici::CampoNonTrovato);
}

TEST(Recordset, NullIsReadAsNull)
{
    Database d(CreaDbProva());
    d.Execute("UPDATE DatiZone SET Descrizione = NULL, Sup_pianta = NULL WHERE Zona = 2");
    Recordset rs(d, "SELECT * FROM DatiZone WHERE Zona = 2");
    // A Null text reads as "" through Testo. Reale on a Null throws UsoNonValidoDiNull.
    EXPECT_TRUE(rs["Descrizione"].IsNull());
    EXPECT_EQ(rs["Descrizione"].Testo(), "");
    EXPECT_TRUE(rs["Sup_pianta"].Valore().isNull());
    EXPECT_EQ(NumeroErrore([&] { rs["Sup_pianta"].Reale(); }),
              platform::codici::UsoNonValidoDiNull);
}

TEST(Recordset, EditAndUpdateWriteTheRow)
{
    const QString p = CreaDbProva();
    {
        Database d(p);
        db::Transaction tx(d);
        // The descending order numbers the rows 3, 2, 1 as 1, 2, 3, so Ufficio (once 3) becomes 1
        // and Z-1 becomes 3. A second connection sees the change after the commit.
        Recordset rs(d, "SELECT ID, Zona FROM DatiZone ORDER BY Zona DESC");
        int numero = 1;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            rs.Edit();
            rs["Zona"] = numero++;
            rs.Update();
            EXPECT_EQ(rs["zona"].Intero(), numero - 1); // the row shows the new value
        }
        tx.Commit();
    }
    Database d(p);
    EXPECT_EQ(d.Valore("SELECT Zona FROM DatiZone WHERE Descrizione = 'Ufficio'").toInt(), 1);
    EXPECT_EQ(d.Valore("SELECT Zona FROM DatiZone WHERE Descrizione = 'Z-1'").toInt(), 3);
}

TEST(Recordset, WritesNeedEditAndCancelUpdateDropsThem)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d, "DatiZone");
    // Assigning a field, or calling Update, without Edit fails with UpdateSenzaEdit. After Edit,
    // the field shows the pending value until CancelUpdate brings back the stored one, and nothing
    // reaches the file.
    EXPECT_EQ(NumeroErrore([&] { rs["Zona"] = 5; }), db::codici::UpdateSenzaEdit);
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), db::codici::UpdateSenzaEdit);
    rs.Edit();
    rs["Descrizione"] = "cambiata";
    EXPECT_EQ(rs["Descrizione"].Testo(), "cambiata");
    rs.CancelUpdate();
    EXPECT_EQ(rs["Descrizione"].Testo(), "Z-1");
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone WHERE Descrizione = 'cambiata'").toInt(), 0);
}

TEST(Recordset, AddNewGivesTheAutoNumberAtOnce)
{
    const QString p = CreaDbProva();
    Database d(p);
    d.Execute("DELETE FROM DatiZone WHERE Zona = 3"); // an AutoNumber is never reused
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    // AddNew gives the key before Update. IDs 1 to 3 were used and 3 was deleted, so the next key
    // is 4.
    rs.AddNew();
    const qlonglong id = rs["ID"].Lungo();
    EXPECT_EQ(id, 4);
    rs["Zona"] = 3;
    rs["Descrizione"] = "Z-3";
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs["ID"].Lungo(), id);                  // the new row is current
    EXPECT_TRUE(rs["MostraSuddivisioni"].Booleano()); // the table's default, read back
    EXPECT_EQ(d.Valore("SELECT Descrizione FROM DatiZone WHERE ID = ?", {id}).toString(), "Z-3");

    // The key of a table without an AUTOINCREMENT sequence row yet.
    Recordset calid(d, "DatiCalidorane");
    // DatiCalidorane holds IDs 1 to 3, so its new key is also 4. After Update, DaRicalcolare shows
    // the table's default of 0, read back from the file.
    calid.AddNew();
    EXPECT_EQ(calid["ID"].Lungo(), 4);
    calid["IDZona"] = id;
    calid.Update();
    EXPECT_EQ(calid["DaRicalcolare"].Intero(), 0);
}

// Keys of deleted rows are never given again, however the table is spelled:
// rows left behind by a deleted zone must not pass to a new one.
TEST(Recordset, AddNewNeverReusesTheKeyOfADeletedRow)
{
    // The same base table, spelled three ways, must give key 4 after ID 3 is deleted. qHash of
    // each spelling gives every case its own file.
    for (const char* origine : {"DatiZone", "datizone", "SELECT * FROM DATIZONE"}) {
        SCOPED_TRACE(origine);
        Database d(CreaDbProva(QString("chiavi-%1.dat").arg(qHash(QString(origine)))));
        d.Execute("DELETE FROM DatiZone WHERE ID = 3");
        Recordset rs(d, origine);
        rs.AddNew();
        EXPECT_EQ(rs["ID"].Lungo(), 4);
        rs["Zona"] = 3;
        rs.Update();
        EXPECT_EQ(d.Valore("SELECT max(ID) FROM DatiZone").toLongLong(), 4);
    }
}

TEST(Recordset, AddNewOnATableWithoutKey)
{
    Database d(CreaDbProva());
    Recordset rs(d, "SELECT * FROM DatiTubi ORDER BY OrdineTubo");
    // DatiTubi starts empty and has no declared key, yet the added row is written and counted.
    rs.AddNew();
    rs["OrdineTubo"] = 1;
    rs["id_grafico"] = "*";
    rs["VX1"] = "12,5"; // text from a field, comma or point
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(d.Valore("SELECT VX1 FROM DatiTubi").toDouble(), 12.5);
    rs.Edit();
    // Text that is not a number fails with ConversioneDato.
    EXPECT_EQ(NumeroErrore([&] { rs["VX1"] = "abc"; }), db::codici::ConversioneDato);
}

// An Integer or Long field holds whole numbers: a fraction written into
// it is rounded half to even, as the conversion to an integer always is.
TEST(Recordset, WholeNumberFieldsRoundWhatIsWritten)
{
    Database d(CreaDbProva());
    const struct {
        QVariant scritto;
        qlonglong atteso;
    } casi[] = {{2.5, 2}, {3.5, 4}, {QString("2,5"), 2}, {QString("7.6"), 8}, {-1.5, -2}, {6, 6}};
    for (const auto& c : casi) {
        Recordset rs(d, "SELECT * FROM DatiZone WHERE ID = 1");
        rs.Edit();
        rs["Zona"] = c.scritto;
        rs.Update();
        EXPECT_EQ(rs["Zona"].Valore(), QVariant(c.atteso)) << c.scritto.toString().toStdString();
        EXPECT_EQ(d.Valore("SELECT typeof(Zona) FROM DatiZone WHERE ID = 1").toString(), "integer")
            << c.scritto.toString().toStdString();
    }
}

// A column renamed with AS writes the field it shows, never a field that
// happens to carry the new name.
TEST(Recordset, AliasedColumnWritesTheFieldItShows)
{
    Database d(CreaDbProva());
    // Here "Zona" names the Descrizione column and "Numero" names the Zona column. Each write goes
    // to the field its column comes from.
    Recordset rs(d, "SELECT ID, Descrizione AS Zona, Zona AS Numero FROM DatiZone WHERE ID = 2");
    rs.Edit();
    rs["Zona"] = "Magazzino";
    rs["Numero"] = 7;
    rs.Update();
    EXPECT_EQ(d.Valore("SELECT Descrizione FROM DatiZone WHERE ID = 2").toString(), "Magazzino");
    EXPECT_EQ(d.Valore("SELECT Zona FROM DatiZone WHERE ID = 2").toInt(), 7);
    EXPECT_EQ(rs["Zona"].Testo(), "Magazzino");
    EXPECT_EQ(rs["Numero"].Intero(), 7);
}

TEST(Recordset, YesNoRoundTrip)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    rs.Edit();
    rs["MostraSuddivisioni"] = false;
    rs.Update();
    rs.MoveNext();
    rs.Edit();
    rs["MostraSuddivisioni"] = true;
    rs.Update();
    // -1 in the file reads as true. Every value reads as a QMetaType::Bool, and writing true
    // stores 1.
    d.Execute("UPDATE DatiZone SET MostraSuddivisioni = -1 WHERE Zona = 3"); // any non-zero is true
    Recordset letto(d, "SELECT Zona, MostraSuddivisioni FROM DatiZone ORDER BY Zona");
    const bool attesi[] = {false, true, true};
    for (bool atteso : attesi) {
        EXPECT_EQ(letto["MostraSuddivisioni"].Valore().typeId(), QMetaType::Bool);
        EXPECT_EQ(letto["MostraSuddivisioni"].Booleano(), atteso);
        letto.MoveNext();
    }
    EXPECT_EQ(d.Valore("SELECT MostraSuddivisioni FROM DatiZone WHERE Zona = 2").toInt(), 1);
}

TEST(Recordset, DeleteMovesOnToTheNextRow)
{
    Database d(CreaDbProva());
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    // After Delete, the current row is still the deleted one, and its fields fail with
    // RecordEliminato. MoveNext then reaches zone 2, and the count drops to 2.
    rs.Delete();
    EXPECT_EQ(NumeroErrore([&] { rs["Zona"].Valore(); }), db::codici::RecordEliminato);
    rs.MoveNext();
    EXPECT_EQ(rs["Zona"].Intero(), 2);
    EXPECT_EQ(rs.RecordCount(), 2);
    // "always the first remaining row, RecordCount times"
    const int n = rs.RecordCount();
    // Deleting the first row RecordCount times empties the table, after which MoveFirst lands on
    // EOF.
    for (int i = 0; i < n; ++i) {
        rs.MoveFirst();
        rs.Delete();
    }
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone").toInt(), 0);
    rs.MoveFirst();
    EXPECT_TRUE(rs.EOF_());
}

TEST(Recordset, FindByFieldAndValue)
{
    Database d(CreaDbProva());
    // Zone 4 has a quote in its description and the same id_grafico, E2, as zone 2, so there are
    // two matches to step through.
    d.Execute("INSERT INTO DatiZone (Zona, Descrizione, id_grafico) VALUES (4, 'it''s', 'E2')");
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    struct Caso {
        const char* campo;
        QVariant valore;
        bool trovato;
        int zona;
    };
    const Caso casi[] = {
        {"ID", 2, true, 2},
        {"id", QString("2"), true, 2},                // a number matches its text
        {"Descrizione", QString("ufficio"), true, 3}, // texts without regard to case
        {"Descrizione", QString("it's"), true, 4},    // a quote is only a character
        {"Descrizione", QString("' OR 1=1 --"), false, 0},
        {"Sup_pianta", 20.0, true, 2},
        {"Sup_pianta", QVariant(), false, 0}, // Null matches nothing
        {"id_grafico", QString("E2"), true, 2},
    };
    // Each search starts from the last row. When nothing matches, the current row stays where it
    // was (prima).
    for (const Caso& c : casi) {
        rs.MoveLast();
        const int prima = rs["Zona"].Intero();
        rs.FindFirst(c.campo, c.valore);
        EXPECT_EQ(rs.NoMatch(), !c.trovato) << c.campo;
        EXPECT_EQ(rs["Zona"].Intero(), c.trovato ? c.zona : prima) << c.campo;
    }
    // FindFirst finds zone 2 and FindNext finds zone 4. A further FindNext sets NoMatch and stays
    // on zone 4. FindLast matches "e2" without regard to case, and FindPrevious goes back to zone
    // 2.
    rs.FindFirst("id_grafico", "E2");
    rs.FindNext("id_grafico", "E2");
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Zona"].Intero(), 4);
    rs.FindNext("id_grafico", "E2");
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs["Zona"].Intero(), 4);
    rs.FindLast("id_grafico", "e2");
    EXPECT_EQ(rs["Zona"].Intero(), 4);
    rs.FindPrevious("id_grafico", "E2");
    EXPECT_EQ(rs["Zona"].Intero(), 2);
}

TEST(Recordset, FindWithAPredicate)
{
    Database d(CreaDbProva());
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    // Zone 1 (10.5) and zone 2 (20) pass the predicate. Zone 3 (7.25) does not, so the second
    // FindNext sets NoMatch.
    const auto grande = [](const Recordset& r) {
        return !r["Sup_pianta"].IsNull() && r["Sup_pianta"].Reale() > 8;
    };
    rs.FindFirst(grande);
    EXPECT_EQ(rs["Zona"].Intero(), 1);
    rs.FindNext(grande);
    EXPECT_EQ(rs["Zona"].Intero(), 2);
    rs.FindNext(grande);
    EXPECT_TRUE(rs.NoMatch());
}

// A predicate that fails part-way (a Null read as a number) leaves the
// current row where it was, so a following Edit cannot reach another row.
TEST(Recordset, AFailingPredicateDoesNotMoveTheCurrentRow)
{
    Database d(CreaDbProva());
    d.Execute("UPDATE DatiZone SET Sup_pianta = NULL WHERE Zona = 2");
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    rs.MoveLast();
    // Zone 1's 10.5 is not above 15, and reading zone 2's Null throws. The position stays at 2,
    // the third row where MoveLast put it, so AbsolutePosition counts from 0.
    const auto grande = [](const Recordset& r) { return r["Sup_pianta"].Reale() > 15; };
    EXPECT_EQ(NumeroErrore([&] { rs.FindFirst(grande); }), platform::codici::UsoNonValidoDiNull);
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    EXPECT_EQ(rs["Zona"].Intero(), 3);
}

TEST(Recordset, JoinIsEditableForTheBaseTableOnly)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d,
                 "SELECT DatiCalidorane.*, DatiZone.Zona, DatiZone.Descrizione AS NomeZona"
                 " FROM DatiCalidorane INNER JOIN DatiZone ON DatiCalidorane.IDZona = DatiZone.ID"
                 " ORDER BY DatiZone.Zona");
    ASSERT_TRUE(rs.Aggiornabile());
    EXPECT_EQ(rs.TabellaBase(), "DatiCalidorane");
    // Only fields of the base table are writable. Zona and the aliased NomeZona come from
    // DatiZone, and writing Zona fails with CampoNonAggiornabile.
    EXPECT_TRUE(rs.CampoAggiornabile(rs.IndiceCampo("Modello")));
    EXPECT_FALSE(rs.CampoAggiornabile(rs.IndiceCampo("Zona")));
    EXPECT_FALSE(rs.CampoAggiornabile(rs.IndiceCampo("NomeZona")));
    rs.MoveLast();
    rs.Edit();
    rs["Modello"] = "Nuovo";
    EXPECT_EQ(NumeroErrore([&] { rs["Zona"] = 9; }), db::codici::CampoNonAggiornabile);
    rs.Update();
    EXPECT_EQ(d.Valore("SELECT Modello FROM DatiCalidorane WHERE IDZona = 3").toString(), "Nuovo");

    // A row added through the join shows its joined columns when read back.
    rs.AddNew();
    // After Update, the added row is read back through the join, so its zone columns show zone 2's
    // values.
    const qlonglong id = rs["ID"].Lungo();
    rs["IDZona"] = 2;
    rs["Modello"] = "Altro";
    rs.Update();
    EXPECT_EQ(rs["ID"].Lungo(), id);
    EXPECT_EQ(rs["Zona"].Intero(), 2);
    EXPECT_EQ(rs["NomeZona"].Testo(), "Z-2");
}

// The strip grid's source names the zones first and shows every field of
// the strip rows: the strip rows are the ones it edits and adds.
TEST(Recordset, JoinEditsTheTableWhoseFieldsItShowsAll)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d,
                 "SELECT DatiCalidorane.*, DatiZone.Zona, DatiZone.Descrizione"
                 " FROM DatiZone INNER JOIN DatiCalidorane ON DatiZone.ID = DatiCalidorane.IDZona"
                 " ORDER BY DatiZone.Zona");
    // DatiZone is named first, yet DatiCalidorane is the base table. Adding a strip row leaves
    // DatiZone with its three rows.
    ASSERT_TRUE(rs.Aggiornabile());
    EXPECT_EQ(rs.TabellaBase(), "DatiCalidorane");
    EXPECT_TRUE(rs.CampoAggiornabile(rs.IndiceCampo("Modello")));
    EXPECT_FALSE(rs.CampoAggiornabile(rs.IndiceCampo("Zona")));
    rs.MoveLast();
    rs.Edit();
    rs["Modello"] = "Nuovo";
    rs.Update();
    EXPECT_EQ(d.Valore("SELECT Modello FROM DatiCalidorane WHERE IDZona = 3").toString(), "Nuovo");

    rs.AddNew();
    const qlonglong id = rs["ID"].Lungo();
    rs["IDZona"] = 2;
    rs.Update();
    EXPECT_EQ(d.Valore("SELECT IDZona FROM DatiCalidorane WHERE ID = ?", {id}).toInt(), 2);
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone").toInt(), 3);
    EXPECT_EQ(rs["Descrizione"].Testo(), "Z-2");

    // Aliases are followed to their table.
    Recordset alias(d,
                    "SELECT c.*, z.Zona FROM DatiZone AS z INNER JOIN DatiCalidorane c"
                    " ON z.ID = c.IDZona WHERE z.Zona = ?",
                    {1});
    // With the aliases z and c, c.* still maps to DatiCalidorane. Zone 1's strip row gets NLinee
    // 9.
    ASSERT_EQ(alias.TabellaBase(), "DatiCalidorane");
    alias.Edit();
    alias["NLinee"] = 9;
    alias.Update();
    EXPECT_EQ(d.Valore("SELECT NLinee FROM DatiCalidorane WHERE IDZona = 1").toInt(), 9);
}

TEST(Recordset, AliasedBaseTableAndReadOnlyQueries)
{
    Database d(CreaDbProva());
    Recordset alias(d, "SELECT c.ID, c.Modello FROM DatiCalidorane AS c WHERE c.IDZona = ?", {2});
    // A single table under an alias stays updatable through its alias.
    ASSERT_TRUE(alias.Aggiornabile());
    alias.Edit();
    alias["Modello"] = "X";
    alias.Update();
    EXPECT_EQ(d.Valore("SELECT Modello FROM DatiCalidorane WHERE IDZona = 2").toString(), "X");

    // Grouped and aggregate queries are not updatable, but they still read rows. A name given with
    // AS is also found without regard to case.
    Recordset somma(d, "SELECT IDZona, Sum(NLinee) AS Tot FROM DatiCalidorane GROUP BY IDZona");
    EXPECT_FALSE(somma.Aggiornabile());
    EXPECT_EQ(somma.RecordCount(), 3);
    Recordset conta(d, "SELECT Count(*) AS N FROM DatiZone");
    EXPECT_FALSE(conta.Aggiornabile());
    EXPECT_EQ(conta["n"].Intero(), 3);
}

// Another connection deleted the row while this recordset showed it: the
// update must fail, not report a write that never reached the file.
TEST(Recordset, UpdateOfARowDeletedElsewhereFails)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
    Database altra(p);
    altra.Execute("DELETE FROM DatiZone WHERE Zona = 1");
    rs.Edit();
    rs["Descrizione"] = "Persa";
    // Update fails with RecordEliminato when the row is gone from the file. CancelUpdate then
    // brings back the value as it was read.
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), db::codici::RecordEliminato);
    rs.CancelUpdate();
    EXPECT_EQ(rs["Descrizione"].Testo(), "Z-1");
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone WHERE Descrizione = 'Persa'").toInt(), 0);
}

TEST(Recordset, RequeryReadsChangesOfOtherConnections)
{
    const QString p = CreaDbProva();
    Database d(p);
    Recordset rs(d, "DatiZone");
    Database altra(p);
    altra.Execute("DELETE FROM DatiZone WHERE Zona = 1");
    // The recordset keeps the rows it read until Requery. After it, there are two rows and zone 2
    // comes first.
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.Requery();
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs["Zona"].Intero(), 2);
}

TEST(Recordset, IntegerConversionRoundsHalfToEven)
{
    Database d(CreaDbProva());
    // Intero on a DOUBLE rounds halves to even: 2.5 to 2 and 3.5 to 4.
    d.Execute("UPDATE DatiZone SET Sup_pianta = 2.5 WHERE Zona = 1");
    d.Execute("UPDATE DatiZone SET Sup_pianta = 3.5 WHERE Zona = 2");
    Recordset rs(d, "SELECT Sup_pianta FROM DatiZone ORDER BY Zona");
    EXPECT_EQ(rs["Sup_pianta"].Intero(), 2);
    rs.MoveNext();
    EXPECT_EQ(rs["Sup_pianta"].Intero(), 4);
}

} // namespace

namespace
{

// SQLite lets one column hold values of several kinds: each reads back as it was stored.
TEST(Recordset, MixedKindsInOneColumnReadBackAsStored)
{
    Database d(CreaDbProva());
    d.Execute("DELETE FROM DatiTubi");
    // One column holds Null, double, text, Null, integer and double. Each value reads back with
    // its null state and its text form as inserted.
    const QVariantList valori = {QVariant(), 1.5, QString("testo"), QVariant(), qlonglong(7), 2.25};
    for (const QVariant& v : valori)
        d.Execute("INSERT INTO DatiTubi (OrdineTubo, VX1) VALUES (1, ?)", {v});
    Recordset rs(d, "DatiTubi");
    ASSERT_EQ(rs.RecordCount(), valori.size());
    for (const QVariant& atteso : valori) {
        const QVariant v = rs["VX1"].Valore();
        EXPECT_EQ(v.isNull(), atteso.isNull());
        if (!atteso.isNull()) {
            EXPECT_EQ(v.toString(), atteso.toString());
        }
        rs.MoveNext();
    }
    // FindFirst matches the 7 stored as an integer, and matches "TESTO" against the text without
    // regard to case. After Null is written over that row, "testo" matches nothing.
    rs.FindFirst("VX1", 7);
    EXPECT_FALSE(rs.NoMatch());
    rs.FindFirst("VX1", "TESTO");
    EXPECT_FALSE(rs.NoMatch());
    rs.Edit();
    rs["VX1"] = QVariant();
    rs.Update();
    EXPECT_TRUE(rs["VX1"].IsNull());
    rs.FindFirst("VX1", "testo");
    EXPECT_TRUE(rs.NoMatch());
}

} // namespace
