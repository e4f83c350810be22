/*
 * Tests Database: statements with bound values, single-value queries, transactions, schema
 * queries, open modes, and how each failure becomes an error number and a description.
 * NumeroErrore runs a callable and returns the number of the error it throws, and it can also fill
 * in the description. A full disk is brought about in three ways: by capping the file's page
 * count, by a copy on a small file system through SuDiscoPieno, and by GuastoSqlite, which makes
 * chosen writes to a named file fail with a given SQLite result and system error. Each test works
 * on a fresh fixture file.
 */
#include "DbFixture.h"
#include "DiscoPieno.h"
#include "GuastoSqlite.h"
#include "TestSupport.h"
#include "db/Errori.h"
#include "db/Recordset.h"
#include "platform/CausaSistema.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using db::Apertura;
using db::Database;

namespace
{

using testsupport::NumeroErrore;

TEST(Database, ExecuteBindsValuesAndCountsRows)
{
    Database d(CreaDbProva());
    // Execute returns the number of rows it changed. Zones 2 and 3 match Zona >= 2, so it returns
    // 2. Their new heights of 4.5 plus zone 1's 3 add up to 12.0.
    EXPECT_EQ(d.Execute("UPDATE DatiZone SET \"Altezza CL\" = ? WHERE Zona >= ?", {4.5, 2}), 2);
    EXPECT_DOUBLE_EQ(d.Valore("SELECT sum(\"Altezza CL\") FROM DatiZone").toDouble(), 12.0);
    // Valore returns a null QVariant when the query gives no row.
    EXPECT_TRUE(d.Valore("SELECT ID FROM DatiZone WHERE Zona = 99").isNull());
}

TEST(Database, TextWithQuotesAndSqlRoundTrips)
{
    // The text holds quotes, a statement separator and a comment marker. Bound as a value, it is
    // stored exactly as given, the table still exists, and the same text binds as a WHERE value.
    const QString testo = "O'Brien'; DROP TABLE DatiZone; --\"x\"";
    Database d(CreaDbProva());
    d.Execute("UPDATE DatiZone SET Descrizione = ? WHERE Zona = 1", {testo});
    EXPECT_EQ(d.Valore("SELECT Descrizione FROM DatiZone WHERE Zona = 1").toString(), testo);
    EXPECT_TRUE(d.EsisteTabella("DatiZone"));
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone WHERE Descrizione = ?", {testo}).toInt(), 1);
}

TEST(Database, TransactionRollsBackUnlessCommitted)
{
    const QString p = CreaDbProva();
    Database d(p);
    {
        // Leaving the scope without Commit rolls the transaction back, so all three rows remain.
        // The second block commits its delete of zone 1, and another connection sees 2 rows.
        db::Transaction tx(d);
        d.Execute("DELETE FROM DatiZone");
    }
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone").toInt(), 3);
    {
        db::Transaction tx(d);
        d.Execute("DELETE FROM DatiZone WHERE Zona = 1");
        tx.Commit();
    }
    Database altra(p);
    EXPECT_EQ(altra.Valore("SELECT count(*) FROM DatiZone").toInt(), 2);
}

TEST(Database, SchemaQueries)
{
    Database d(CreaDbProva());
    // EsisteTabella matches names without regard to case. Campi lists a table's fields in the
    // order they were declared, and gives an empty list for an unknown table.
    EXPECT_TRUE(d.EsisteTabella("datizone"));
    EXPECT_FALSE(d.EsisteTabella("_Info"));
    EXPECT_EQ(d.Campi("DatiTubi"), QStringList({"OrdineTubo", "id_grafico", "VX1"}));
    EXPECT_TRUE(d.Campi("Nessuna").isEmpty());
}

TEST(Database, BadFilesGiveClearErrors)
{
    const QString cartella = testsupport::CartellaTemporanea();
    const QString mancante = cartella + "/manca.dat";
    // Opening a missing file without Crea gives FileNonTrovato and creates no file.
    EXPECT_EQ(NumeroErrore([&] { Database d(mancante); }), db::codici::FileNonTrovato);
    EXPECT_FALSE(QFile::exists(mancante)); // nothing made on a failed open

    const QString testo = cartella + "/testo.dat";
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' do not make an SQLite file. The open fails with FormatoNonRiconosciuto,
    // and the description names the file.
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Database d(testo);
        FAIL() << "a text file opened as a database";
    } catch (const platform::Errore& e) {
        EXPECT_EQ(e.Numero(), db::codici::FormatoNonRiconosciuto);
        EXPECT_TRUE(e.Descrizione().contains("testo.dat")) << e.Descrizione().toStdString();
    }

    const QString vuoto = cartella + "/vuoto.dat";
    QFile v(vuoto);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.close();
    // An empty file is an empty database to SQLite: it opens, and has no tables.
    Database d(vuoto, Apertura::SolaLettura);
    // Reading a table from the empty file gives TabellaNonTrovata, as with any missing table.
    EXPECT_EQ(NumeroErrore([&] { db::Recordset rs(d, "SELECT * FROM _Info"); }),
              db::codici::TabellaNonTrovata);
}

TEST(Database, ReadOnlyRefusesWrites)
{
    const QString p = CreaDbProva();
    Database d(p, Apertura::SolaLettura);
    // A read-only Database refuses writes through Execute with SolaLettura. Its recordsets are not
    // updatable, and Edit fails with the same number.
    EXPECT_EQ(NumeroErrore([&] { d.Execute("DELETE FROM DatiZone"); }), db::codici::SolaLettura);
    db::Recordset rs(d, "DatiZone");
    EXPECT_FALSE(rs.Aggiornabile());
    EXPECT_EQ(NumeroErrore([&] { rs.Edit(); }), db::codici::SolaLettura);
}

TEST(Database, MissingTableIsTableNotFound)
{
    Database d(CreaDbProva());
    // A query and a write on a missing table both give TabellaNonTrovata.
    EXPECT_EQ(NumeroErrore([&] { db::Recordset rs(d, "SELECT * FROM _Info"); }),
              db::codici::TabellaNonTrovata);
    EXPECT_EQ(NumeroErrore([&] { d.Execute("UPDATE Nessuna SET x = 1"); }),
              db::codici::TabellaNonTrovata);
}

TEST(Database, AFullDatabaseFileIsADiskFullInTheUsersWords)
{
    // The file may not grow: the write fails as on a full disk.
    const QString p = CreaDbProva();
    Database d(p);
    // Setting max_page_count to the current page count stops the file from growing, so a
    // 20000-character text in every row cannot fit.
    const int pagine = d.Valore("PRAGMA page_count").toInt();
    d.Execute(QString("PRAGMA max_page_count = %1").arg(pagine));
    const QString lungo(20000, 'x');
    const struct {
        const char* caso;
        std::function<void()> scrivi;
    } casi[] = {
        {"statement", [&] { d.Execute("UPDATE DatiZone SET Descrizione = ?", {lungo}); }},
        {"recordset",
         [&] {
             db::Recordset rs(d, "DatiZone");
             rs.Edit();
             rs["Descrizione"] = lungo;
             rs.Update();
         }},
    };
    // Both write paths, a direct statement and a recordset Update, must give DiscoPieno. The
    // description must start with the system's text for ENOSPC and must contain the file path.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QString descrizione;
        EXPECT_EQ(NumeroErrore(c.scrivi, &descrizione), platform::codici::DiscoPieno);
        EXPECT_TRUE(descrizione.startsWith(platform::CausaSistema(ENOSPC)))
            << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains(p)) << descrizione.toStdString();
    }
}

// A copy on a disk with no room left for a new file: SQLite cannot open its
// journal, and says "unable to open database file"; the real cause is the
// full disk. Each line: case, number, description.
QStringList SuDiscoPieno(const QString& originale)
{
    // The callback gets the path of the copy. Each RigaErrore names its case and records what that
    // write threw.
    return testsupport::SuDiscoPieno(originale, [](const QString& p) {
        using testsupport::RigaErrore;
        Database d(p);
        return QStringList{
            RigaErrore("statement", [&] { d.Execute("UPDATE DatiZone SET Zona = ?", {7}); }),
            RigaErrore("recordset",
                       [&] {
                           db::Recordset rs(d, "DatiZone");
                           rs.Edit();
                           rs["Descrizione"] = "x";
                           rs.Update();
                       }),
            RigaErrore("transaction", [&] {
                // The transaction's delete and commit also need a journal on the full disk.
                db::Transaction tx(d);
                d.Execute("DELETE FROM DatiZone");
                tx.Commit();
            })};
    });
}

TEST(Database, AJournalTheFullDiskCannotTakeIsADiskFull)
{
    // An empty list means the small file system could not be set up. Otherwise each of the three
    // lines must report the full disk.
    const QStringList righe = SuDiscoPieno(CreaDbProva());
    if (righe.isEmpty())
        GTEST_SKIP() << "no right to mount a small file system here";
    testsupport::DiscoPienoInOgniRiga(righe, 3);
}

// The commit's write of the database's own pages fails: told as the full
// disk with the file when that is the cause, the rows as they were.
TEST(Database, ACommitThatCannotWriteTheDatabaseIsTheFullDiskNamingTheFile)
{
    // Each case gives the SQLite result of the failing write, the system error that goes with it,
    // and the error number expected. EIO is not a lack of space, so it stays ErroreSql.
    const struct {
        int risultato, sistema, numero;
    } casi[] = {
        {SQLITE_FULL, ENOSPC, platform::codici::DiscoPieno},
        {SQLITE_IOERR_WRITE, ENOSPC, platform::codici::DiscoPieno},
        {SQLITE_IOERR_WRITE, EDQUOT, platform::codici::DiscoPieno},
        {SQLITE_IOERR_WRITE, EIO, db::codici::ErroreSql},
    };
    testsupport::GuastoSqlite::Installa();
    int k = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.risultato) + " " + std::to_string(c.sistema));
        const QString p = CreaDbProva(QString("prova%1.dat").arg(++k));
        QString descrizione;
        {
            Database d(p);
            // ChiudiAllaFine keeps the connection from staying idle after this case, so each case
            // starts with no idle connection to its file.
            d.ChiudiAllaFine();
            // prima holds the descriptions from before the transaction. At the end, a read-only
            // connection must read the same value, which shows that the failed commit left the
            // rows as they were.
            const QVariant prima = d.Valore("SELECT group_concat(Descrizione) FROM DatiZone");
            db::Transaction tx(d);
            d.Execute("UPDATE DatiZone SET Descrizione = 'nuova'");
            // One write: the roll-back that follows puts the pages back.
            testsupport::GuastoSqlite::Da(1, c.risultato, c.sistema, QFileInfo(p).fileName(), false,
                                          false);
            EXPECT_EQ(NumeroErrore([&] { tx.Commit(); }, &descrizione), c.numero);
            testsupport::GuastoSqlite::Fine();
            // Fallite must count exactly the one write that was made to fail.
            EXPECT_EQ(testsupport::GuastoSqlite::Fallite(), 1);
            EXPECT_TRUE(descrizione.contains(p)) << descrizione.toStdString();
            if (c.numero == platform::codici::DiscoPieno)
                EXPECT_TRUE(descrizione.startsWith(platform::CausaSistema(c.sistema)))
                    << descrizione.toStdString();
            Database altra(p, Apertura::SolaLettura);
            EXPECT_EQ(altra.Valore("SELECT group_concat(Descrizione) FROM DatiZone"), prima);
        }
    }
}

TEST(Database, AFileSqliteCouldNotOpenOrWriteIsTheFullDiskWhenThatIsTheSystemsCause)
{
    // SollevaCodice is given the raw SQLite code and the system error. With ENOSPC or EDQUOT, the
    // description is the system's cause followed by the file in parentheses. SQLITE_CANTOPEN with
    // ENOENT, or with no system error (0), stays FileNonTrovato.
    const struct {
        int sqlite, sistema, numero;
    } casi[] = {
        {14, ENOSPC, platform::codici::DiscoPieno},          // SQLITE_CANTOPEN
        {14, EDQUOT, platform::codici::DiscoPieno},          // over the user's quota
        {10 | 3 << 8, ENOSPC, platform::codici::DiscoPieno}, // SQLITE_IOERR_WRITE
        {14, ENOENT, db::codici::FileNonTrovato},
        {14, 0, db::codici::FileNonTrovato},
        {10, EIO, db::codici::ErroreSql},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::to_string(c.sqlite) + " " + std::to_string(c.sistema));
        QString descrizione;
        EXPECT_EQ(
            NumeroErrore([&] { db::SollevaCodice(c.sqlite, "unable to open", "f", c.sistema); },
                         &descrizione),
            c.numero);
        if (c.numero == platform::codici::DiscoPieno)
            EXPECT_EQ(descrizione, platform::CausaSistema(c.sistema) + " (f)");
    }
}

TEST(Database, ADatabaseInAFolderThatIsNotThereIsStillNotFound)
{
    // Even with Crea, a file cannot be made in a folder that is not there. This gives
    // FileNonTrovato, not a disk error.
    const QString cartella = testsupport::CartellaTemporanea() + "/manca";
    EXPECT_EQ(NumeroErrore([&] { Database d(cartella + "/nuovo.dat", Apertura::Crea); }),
              db::codici::FileNonTrovato);
}

} // namespace
