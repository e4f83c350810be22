// Statements kept by a connection between uses: they must hold no lock on
// the file, follow changes of the schema and report errors as before.
#include "DbFixture.h"
#include "TestSupport.h"
#include "db/Errori.h"
#include "db/Recordset.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlResult>
#include <functional>
#include <gtest/gtest.h>

using db::Database;
using db::Recordset;
using testsupport::NumeroErrore;

namespace
{

// Another connection can write at once: nothing of `prima` is still reading.
bool AltroScrive(const QString& percorso)
{
    // Opens a second connection to the same file and writes in a transaction. If `d` still had a
    // statement reading, this write would raise a platform::Errore, which is caught here and turns
    // into false.
    Database altro(percorso);
    try {
        db::Transaction tx(altro);
        altro.Execute("UPDATE DatiZone SET Sup_pianta = Sup_pianta + 0 WHERE Zona = 1");
        tx.Commit();
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

// Each case uses `d` in a different way and then checks that another connection can write at once.
// The first pass prepares the statements and the second reuses them.
TEST(StatementiRiusati, NoStatementKeepsTheFileLockedBetweenUses)
{
    const QString percorso = CreaDbProva();
    Database d(percorso);
    struct Caso {
        const char* nome;
        std::function<void()> uso;
    } casi[] = {
        {"value", [&] { EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone").toInt(), 3); }},
        {"select run as a statement",
         [&] { d.Execute("SELECT * FROM DatiZone WHERE Zona > ?", {0}); }},
        {"query read forward",
         [&] {
             // The bound value 1 keeps zones 2 and 3, so the ORDER BY gives "Z-2" and then
             // "Ufficio".
             QSqlQuery q = d.Interroga("SELECT Descrizione FROM DatiZone WHERE Zona > ? "
                                       "ORDER BY Zona",
                                       {1});
             QStringList lette;
             while (q.next())
                 lette << q.value(0).toString();
             // Finishing the query releases it before AltroScrive is called.
             q.finish();
             EXPECT_EQ(lette, QStringList({"Z-2", "Ufficio"}));
         }},
        {"recordset",
         [&] {
             Recordset rs(d, "SELECT * FROM DatiZone ORDER BY Zona");
             EXPECT_EQ(rs.RecordCount(), 3);
         }},
        {"new row read back",
         [&] {
             // Opened on a table name, AddNew and Update insert a row, and the new field is read
             // back from the same recordset.
             Recordset rs(d, "DatiCalidorane");
             rs.AddNew();
             rs["Modello"] = "M9";
             rs.Update();
             EXPECT_EQ(rs["Modello"].Testo(), "M9");
         }},
    };
    for (int volta = 0; volta < 2; ++volta) // the second time through kept statements
        for (const Caso& c : casi) {
            SCOPED_TRACE(c.nome);
            c.uso();
            // This must hold after every use, including those on the second pass.
            EXPECT_TRUE(AltroScrive(percorso));
        }
}

TEST(StatementiRiusati, AChangedTableIsReadWithItsNewFields)
{
    const QString percorso = CreaDbProva();
    Database d(percorso);
    {
        Recordset rs(d, "DatiZone");
        EXPECT_LT(rs.IndiceCampo("Nota"), 0);
    }
    // After this, a statement prepared for DatiZone before the change would lack Nota. The new
    // recordset must see the column, and the update must write it.
    d.Execute("ALTER TABLE DatiZone ADD COLUMN Nota TEXT");
    {
        Recordset rs(d, "DatiZone");
        ASSERT_GE(rs.IndiceCampo("Nota"), 0);
        rs.Edit();
        rs["Nota"] = "nord";
        rs.Update();
    }
    EXPECT_EQ(d.Valore("SELECT Nota FROM DatiZone WHERE Zona = 1").toString(), "nord");

    // Changed through another connection: the table made anew with another key.
    {
        // The table is dropped and created again through another connection, so `d` itself issued
        // no schema change.
        Database altro(percorso);
        altro.Execute("DROP TABLE DatiTubi");
        altro.Execute("CREATE TABLE DatiTubi (Codice INTEGER PRIMARY KEY, OrdineTubo SMALLINT)");
    }
    Recordset rs(d, "DatiTubi");
    rs.AddNew();
    // Codice is an INTEGER PRIMARY KEY, and its value is read right after AddNew, before Update.
    const qlonglong codice = rs["Codice"].Lungo(); // the new key is known at once
    rs["OrdineTubo"] = 4;
    rs.Update();
    EXPECT_EQ(d.Valore("SELECT OrdineTubo FROM DatiTubi WHERE Codice = ?", {codice}).toInt(), 4);
}

// The error numbers are taken on first use and must come back the same on each later use, when
// statements may be kept.
TEST(StatementiRiusati, ErrorsAreStillToldEachTime)
{
    Database d(CreaDbProva());
    // NumeroErrore runs the call and returns the error number it raised. Both must be nonzero, so
    // each call really fails.
    const int campo = NumeroErrore([&] { Recordset rs(d, "SELECT Nessuno FROM DatiZone"); });
    const int tabella = NumeroErrore([&] { d.Execute("UPDATE Nessuna SET a = 1"); });
    EXPECT_NE(campo, 0);
    EXPECT_NE(tabella, 0);
    for (int volta = 0; volta < 2; ++volta) {
        EXPECT_EQ(NumeroErrore([&] { Recordset rs(d, "SELECT Nessuno FROM DatiZone"); }), campo);
        EXPECT_EQ(NumeroErrore([&] { d.Execute("UPDATE Nessuna SET a = 1"); }), tabella);
        // A query that cannot be written opens read-only every time.
        Recordset rs(d, "SELECT Zona, count(*) AS n FROM DatiZone GROUP BY Zona");
        EXPECT_EQ(rs.RecordCount(), 3);
    }
}

TEST(StatementiRiusati, ValuesBoundOnceDoNotLeakIntoTheNextUse)
{
    Database d(CreaDbProva());
    const QString testo = "SELECT count(*) FROM DatiZone WHERE Zona >= ?";
    // With 2 bound, zones 2 and 3 count; with 1 bound, all 3 count.
    EXPECT_EQ(d.Valore(testo, {2}).toInt(), 2);
    EXPECT_EQ(d.Valore(testo, {1}).toInt(), 3);
    // With no value, `?` is NULL, `Zona >= NULL` is never true, and the count is 0, not the 3 of
    // the last run.
    EXPECT_EQ(d.Valore(testo).toInt(), 0); // unbound is NULL, not the last value
    // Both recordsets are open at once on the same text, and each must keep its own bound zone.
    Recordset a(d, "SELECT * FROM DatiZone WHERE Zona = ?", {3});
    Recordset b(d, "SELECT * FROM DatiZone WHERE Zona = ?", {1});
    EXPECT_EQ(a["Descrizione"].Testo(), "Ufficio");
    EXPECT_EQ(b["Descrizione"].Testo(), "Z-1");
}

TEST(StatementiRiusati, AQueryIsPreparedOnceAndReadsEachRunsOwnValues)
{
    Database d(CreaDbProva());
    const QString testo = "SELECT Zona FROM DatiZone WHERE Zona >= ? ORDER BY Zona";
    auto zone = [&](const QVariantList& valori) {
        QSqlQuery q = d.Interroga(testo, valori);
        QList<int> r;
        while (q.next())
            r << q.value(0).toInt();
        q.finish();
        return r;
    };
    EXPECT_EQ(zone({2}), QList<int>({2, 3}));
    EXPECT_EQ(zone({3}), QList<int>({3}));
    // An empty list leaves `?` NULL, so no row matches.
    EXPECT_EQ(zone({}), QList<int>()); // unbound is NULL
    // The same SQLite statement each time: nothing prepared again.
    auto istruzione = [&](const QString& sql) {
        QSqlQuery q = d.Interroga(sql, {1});
        // The SQLite driver's handle holds the sqlite3_stmt pointer, which is read through
        // constData.
        const QVariant h = q.result()->handle();
        q.finish();
        return *static_cast<void* const*>(h.constData());
    };
    const void* prima = istruzione(testo);
    ASSERT_NE(prima, nullptr);
    // The same text gives back the same statement, and a different text gives another.
    EXPECT_EQ(istruzione(testo), prima);
    EXPECT_NE(istruzione("SELECT Zona FROM DatiZone WHERE Zona < ?"), prima);
    // After statements were reused, a bad query still reports a nonzero error.
    EXPECT_NE(testsupport::NumeroErrore([&] { d.Interroga("SELECT Nessuno FROM DatiZone"); }), 0);
}

} // namespace

// Rows written through the kept SQLite statement store every value as Qt's
// driver stores it.
TEST(StatementiRiusati, ValuesAreStoredAsTheDriverStoresThem)
{
    Database d(CreaDbProva());
    // Column V has no declared type, so SQLite keeps each value with the type it was bound with.
    d.Execute("CREATE TABLE Valori (Caso INTEGER, V)");
    const QVariantList valori = {QVariant(),
                                 QVariant(QString()),
                                 QVariant(QString("")),
                                 QVariant("testo è"),
                                 QVariant(true),
                                 QVariant(false),
                                 QVariant(int(-7)),
                                 QVariant(uint(4000000000u)),
                                 QVariant(qlonglong(1) << 40),
                                 QVariant(qulonglong(12)),
                                 QVariant(2.5),
                                 QVariant(float(0.25f)),
                                 QVariant(QByteArray("\x01\x02", 2)),
                                 QVariant(QByteArray()),
                                 QVariant(QDate(2026, 12, 14)),
                                 QVariant(QDateTime(QDate(2026, 12, 14), QTime(21, 5, 7, 12))),
                                 QVariant(QTime(8, 30))};
    // Qt's own driver writes the reference rows on the same connection, with Caso -1-i. For
    // example, value 0 goes to -1.
    QSqlQuery driver(d.Sql());
    ASSERT_TRUE(driver.prepare("INSERT INTO Valori (Caso, V) VALUES (?, ?)"));
    for (int i = 0; i < valori.size(); ++i) {
        EXPECT_EQ(d.Execute("INSERT INTO Valori (Caso, V) VALUES (?, ?)", {i, valori[i]}), 1);
        driver.bindValue(0, -1 - i);
        driver.bindValue(1, valori[i]);
        ASSERT_TRUE(driver.exec());
    }
    for (int i = 0; i < valori.size(); ++i) {
        SCOPED_TRACE(i);
        const QString sql = "SELECT typeof(V) || ':' || quote(V) FROM Valori WHERE Caso = ?";
        // typeof and quote compare both type and literal between the row written through Execute
        // and the driver's row.
        EXPECT_EQ(d.Valore(sql, {i}).toString(), d.Valore(sql, {-1 - i}).toString());
    }
    // The rows changed, and a failure told with its number.
    EXPECT_EQ(d.Execute("UPDATE Valori SET V = 0 WHERE Caso >= ?", {15}), 2);
    // The lowest Caso is -17, so no row is below -100 and 0 rows change.
    EXPECT_EQ(d.Execute("DELETE FROM Valori WHERE Caso < ?", {-100}), 0);
    // With this index, inserting Caso 1 collides with the row already written for value 1.
    d.Execute("CREATE UNIQUE INDEX UnicoCaso ON Valori (Caso)");
    EXPECT_EQ(testsupport::NumeroErrore([&] {
                  d.Execute("INSERT INTO Valori (Caso, V) VALUES (?, ?)", {1, 2});
              }),
              db::codici::ChiaveDuplicata);
    EXPECT_EQ(
        testsupport::NumeroErrore([&] { d.Execute("INSERT INTO Nessuna (Caso) VALUES (?)", {1}); }),
        db::codici::TabellaNonTrovata);
}
