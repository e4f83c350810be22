#include "DbFixture.h"
#include "TestSupport.h"
#include "db/Errori.h"
#include "db/Recordset.h"
#include "platform/CausaSistema.h"

#include <QFile>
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
    EXPECT_EQ(d.Execute("UPDATE DatiZone SET \"Altezza CL\" = ? WHERE Zona >= ?", {4.5, 2}), 2);
    EXPECT_DOUBLE_EQ(d.Valore("SELECT sum(\"Altezza CL\") FROM DatiZone").toDouble(), 12.0);
    EXPECT_TRUE(d.Valore("SELECT ID FROM DatiZone WHERE Zona = 99").isNull());
}

TEST(Database, TextWithQuotesAndSqlRoundTrips)
{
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
    EXPECT_TRUE(d.EsisteTabella("datizone"));
    EXPECT_FALSE(d.EsisteTabella("_Info"));
    EXPECT_EQ(d.Campi("DatiTubi"), QStringList({"OrdineTubo", "id_grafico", "VX1"}));
    EXPECT_TRUE(d.Campi("Nessuna").isEmpty());
}

TEST(Database, BadFilesGiveClearErrors)
{
    const QString cartella = testsupport::CartellaTemporanea();
    const QString mancante = cartella + "/manca.dat";
    EXPECT_EQ(NumeroErrore([&] { Database d(mancante); }), db::codici::FileNonTrovato);
    EXPECT_FALSE(QFile::exists(mancante)); // nothing made on a failed open

    const QString testo = cartella + "/testo.dat";
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_EQ(NumeroErrore([&] { db::Recordset rs(d, "SELECT * FROM _Info"); }),
              db::codici::TabellaNonTrovata);
}

TEST(Database, ReadOnlyRefusesWrites)
{
    const QString p = CreaDbProva();
    Database d(p, Apertura::SolaLettura);
    EXPECT_EQ(NumeroErrore([&] { d.Execute("DELETE FROM DatiZone"); }), db::codici::SolaLettura);
    db::Recordset rs(d, "DatiZone");
    EXPECT_FALSE(rs.Aggiornabile());
    EXPECT_EQ(NumeroErrore([&] { rs.Edit(); }), db::codici::SolaLettura);
}

TEST(Database, MissingTableIsTableNotFound)
{
    Database d(CreaDbProva());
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
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        QString descrizione;
        EXPECT_EQ(NumeroErrore(c.scrivi, &descrizione), platform::codici::DiscoPieno);
        EXPECT_TRUE(descrizione.startsWith(platform::CausaSistema(ENOSPC)))
            << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains(p)) << descrizione.toStdString();
    }
}

} // namespace
