// Connections kept open after their Database goes: used again only when
// that cannot change what the next Database sees.
#include "ConnessioniAperte.h"
#include "DbFixture.h"
#include "TestSupport.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using db::Database;

namespace
{

const void* Connessione(Database& d)
{
    return d.Connessione().get();
}

int Zone(const QString& percorso)
{
    Database d(percorso);
    return d.Valore("SELECT count(*) FROM DatiZone").toInt();
}

TEST(ConnessioniInattive, TheNextDatabaseOnTheFileTakesTheConnectionLeft)
{
    const QString percorso = CreaDbProva();
    const void* prima = nullptr;
    {
        Database d(percorso);
        prima = Connessione(d);
    }
    Database d(percorso);
    EXPECT_EQ(Connessione(d), prima);
    // A second one open at the same time has its own.
    Database altro(percorso);
    EXPECT_NE(Connessione(altro), prima);
    Database sola(percorso, db::Apertura::SolaLettura);
    EXPECT_NE(Connessione(sola), Connessione(altro));
}

TEST(ConnessioniInattive, AFileReplacedOrMadeAnewUnderItsNameIsReadAnew)
{
    const QString percorso = CreaDbProva();
    EXPECT_EQ(Zone(percorso), 3);
    const QString altro = CreaDbProva("altro.dat");
    {
        Database d(altro);
        d.Execute("DELETE FROM DatiZone WHERE Zona > 1");
    }
    ASSERT_TRUE(QFile::remove(percorso));
    ASSERT_TRUE(QFile::rename(altro, percorso));
    EXPECT_EQ(Zone(percorso), 1);

    ASSERT_TRUE(QFile::remove(percorso));
    CreaDbProva(QFileInfo(percorso).fileName());
    EXPECT_EQ(Zone(percorso), 3);
}

TEST(ConnessioniInattive, ATransactionLeftOpenIsUndoneAndNotHandedOn)
{
    const QString percorso = CreaDbProva();
    {
        Database d(percorso);
        d.BeginTrans();
        d.Execute("DELETE FROM DatiZone");
    } // gone without a commit
    Database d(percorso);
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone").toInt(), 3);
    d.BeginTrans(); // not inside another one
    d.Execute("DELETE FROM DatiZone WHERE Zona = 1");
    // Another connection still sees the rows: the change is d's alone.
    EXPECT_EQ(Zone(percorso), 3);
    d.CommitTrans();
    EXPECT_EQ(Zone(percorso), 2);

    // A transaction begun by hand and never ended is not handed on either.
    {
        Database a(percorso);
        a.Execute("BEGIN");
        a.Execute("DELETE FROM DatiZone");
    }
    Database b(percorso);
    EXPECT_EQ(b.Valore("SELECT count(*) FROM DatiZone").toInt(), 2);
    b.BeginTrans();
    b.CommitTrans();
}

TEST(ConnessioniInattive, ADatabaseToldToCloseIsNotKeptIdle)
{
    const QString percorso = CreaDbProva();
    const int prima = testsupport::ConnessioniAperte(percorso); // the maker's, idle
    {
        Database d(percorso, db::Apertura::SolaLettura);
        d.ChiudiAllaFine();
        EXPECT_EQ(testsupport::ConnessioniAperte(percorso), prima + 1);
    }
    EXPECT_EQ(testsupport::ConnessioniAperte(percorso), prima);
    {
        Database d(percorso, db::Apertura::SolaLettura);
    }
    EXPECT_EQ(testsupport::ConnessioniAperte(percorso), prima + 1); // kept idle as before
    // Told to close, the idle one it took is closed too.
    {
        Database d(percorso, db::Apertura::SolaLettura);
        d.ChiudiAllaFine();
    }
    EXPECT_EQ(testsupport::ConnessioniAperte(percorso), prima);
}

TEST(ConnessioniInattive, ADatabaseKnowsWhenItsFileWasReplaced)
{
    const QString percorso = CreaDbProva();
    Database d(percorso, db::Apertura::SolaLettura);
    EXPECT_FALSE(d.FileSostituito());
    {
        Database scrive(percorso);
        scrive.Execute("DELETE FROM DatiZone WHERE Zona = 3");
    }
    EXPECT_FALSE(d.FileSostituito()); // written, still the same file
    const QString altro = CreaDbProva("altro.dat");
    ASSERT_TRUE(QFile::remove(percorso));
    EXPECT_TRUE(d.FileSostituito()); // gone
    ASSERT_TRUE(QFile::rename(altro, percorso));
    EXPECT_TRUE(d.FileSostituito()); // another file under its name
}

} // namespace
