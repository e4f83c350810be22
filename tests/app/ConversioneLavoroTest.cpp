/*
 * Tests the check that decides whether a project database must be converted, and the conversion
 * with its backup. Each test starts from SetUp's older-format project "Scuola" and a temporary
 * pipe archive. Tests queue the answers to the expected message boxes with
 * testsupport::Messaggi().Prevedi and call ControllaVersioneLavoro. They then compare the schema
 * (Struttura), the indexes (Indici), file digests (Impronta) and folder contents with those of a
 * master database made by CreaMaster. Failures are injected through ImpostaConversioneGrafica,
 * ImpostaGuastoFile and ScritturaFile::SimulaGuasto, and must leave the project file
 * byte-identical.
 */
#include "app/ConversioneLavoro.h"
#include "FormatoPrecedente.h"
#include "TestSupport.h"
#include "app/Impostazioni.h"
#include "app/OperazioniFile.h"
#include "db/Recordset.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace app;
using platform::rIgnora;
using platform::rNo;
using platform::rRiprova;
using platform::rSi;

namespace
{

// SHA-256 of the whole file; a file that cannot be opened gives an empty array.
QByteArray Impronta(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// name|type|notnull|default|pk of every field of every table, sorted.
QStringList Struttura(const QString& percorso)
{
    // Read-only opening, so taking the structure cannot itself change the file or its digest.
    // sqlite_sequence is skipped because its rows follow inserts, not the schema. Sorting makes
    // the list independent of table and column order, so a column appended by ALTER TABLE compares
    // equal to the same column declared in place.
    db::Database d(percorso, db::Apertura::SolaLettura);
    QStringList righe;
    db::Recordset tabelle(d, "SELECT name FROM sqlite_master WHERE type = 'table'"
                             " AND name <> 'sqlite_sequence'");
    for (; !tabelle.EOF_(); tabelle.MoveNext()) {
        const QString t = tabelle["name"].Testo();
        db::Recordset c(d, "SELECT * FROM pragma_table_info(?)", {t});
        for (; !c.EOF_(); c.MoveNext())
            righe << QStringList{t,
                                 c["name"].Testo(),
                                 c["type"].Testo(),
                                 c["notnull"].Testo(),
                                 c["dflt_value"].Testo(),
                                 c["pk"].Testo()}
                         .join('|');
    }
    righe.sort();
    return righe;
}

// table|index|column of every index made by a statement, sorted.
QStringList Indici(const QString& percorso)
{
    db::Database d(percorso, db::Apertura::SolaLettura);
    QStringList righe;
    // Indexes SQLite creates itself for PRIMARY KEY or UNIQUE constraints have null sql, so only
    // indexes made by a CREATE INDEX statement are listed.
    db::Recordset indici(d, "SELECT tbl_name, name FROM sqlite_master WHERE type = 'index'"
                            " AND sql IS NOT NULL");
    for (; !indici.EOF_(); indici.MoveNext()) {
        const QString nome = indici["name"].Testo();
        db::Recordset c(d, "SELECT name FROM pragma_index_info(?)", {nome});
        for (; !c.EOF_(); c.MoveNext())
            righe << QStringList{indici["tbl_name"].Testo(), nome, c["name"].Testo()}.join('|');
    }
    righe.sort();
    return righe;
}

class Conversione : public testing::Test
{
protected:
    void SetUp() override
    {
        salvate_ = IMPOSTAZIONI;
        cartella_ = testsupport::CartellaTemporanea() + "/lavori/Scuola";
        // Path of the project database in the fresh older-format folder.
        percorso_ = CreaProgettoFormatoPrecedente(cartella_);
        IMPOSTAZIONI.ARCHIVIOTH =
            CreaArchivioTubi(testsupport::CartellaTemporanea() + "/ArchCalidorane.dat");
    }
    void TearDown() override
    {
        IMPOSTAZIONI = salvate_;
        ImpostaConversioneGrafica(nullptr);
    }
    QString Master()
    {
        // The master is created once and reused while the file exists; it stands for the current
        // schema and indexes.
        const QString m = testsupport::CartellaTemporanea() + "/m/Master.dat";
        if (!QFile::exists(m))
            CreaMaster(m);
        return m;
    }
    // last() needs at least one recorded message, so callers check Messaggi() first.
    QString UltimoTesto() const { return testsupport::Messaggi().Messaggi().last().testo; }
    int Messaggi() const { return int(testsupport::Messaggi().Messaggi().size()); }

    Impostazioni salvate_;
    QString cartella_;
    QString percorso_;
};

TEST_F(Conversione, ACurrentProjectOpensWithoutQuestions)
{
    const QString p = Master();
    // A master reads as current and passes the check without any message box.
    EXPECT_EQ(LeggiStatoVersione(p), StatoVersione::Corrente);
    EXPECT_TRUE(ControllaVersioneLavoro(QFileInfo(p).path(), p));
    EXPECT_EQ(Messaggi(), 0);
}

TEST_F(Conversione, NoLeavesTheOlderProjectUntouched)
{
    const QByteArray prima = Impronta(percorso_);
    testsupport::Messaggi().Prevedi(rNo);
    // Answering rNo declines: the result is false after exactly one question.
    EXPECT_FALSE(ControllaVersioneLavoro(cartella_, percorso_));
    ASSERT_EQ(Messaggi(), 1);
    const auto& domanda = testsupport::Messaggi().Messaggi().first();
    EXPECT_EQ(domanda.testo, "Il progetto selezionato deve essere convertito per la nuova versione "
                             "del programma.\nProcedere?");
    EXPECT_EQ(domanda.titolo, "Attenzione");
    EXPECT_EQ(domanda.pulsanti, platform::Pulsanti::SiNo);
    EXPECT_EQ(domanda.icona, platform::Icona::Domanda);
    EXPECT_EQ(Impronta(percorso_), prima);
    // No backup folder is made when the user declines.
    EXPECT_FALSE(QFileInfo::exists(cartella_ + ".10"));
}

TEST_F(Conversione, YesBacksUpAndConvertsToTheCurrentSchema)
{
    testsupport::Messaggi().Prevedi(rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    EXPECT_EQ(Messaggi(), 1);

    // The backup is the folder as it was, beside it.
    const QString copia = testsupport::CartellaTemporanea() + "/lavori/Scuola.10/PrjCalidorane.dat";
    ASSERT_TRUE(QFile::exists(copia));
    // The backup still reads as needing conversion, so it is the unconverted copy.
    EXPECT_EQ(LeggiStatoVersione(copia), StatoVersione::DaConvertire);

    // The converted schema must match the master field by field, including type, default and key.
    EXPECT_EQ(Struttura(percorso_), Struttura(Master()));
    db::Database d(percorso_);
    EXPECT_EQ(d.Valore("SELECT Versione FROM _Info").toString(), "2.0");
    EXPECT_EQ(d.Valore("SELECT count(*) FROM _Info").toInt(), 1);
    EXPECT_EQ(
        d.Valore("SELECT count(*) FROM DatiTubi WHERE TipoNodoI = 0 AND TipoNodoF = 0").toInt(), 3);
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiCalidorane WHERE DaRicalcolare = 0").toInt(), 2);
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiZone WHERE MostraSuddivisioni = 1").toInt(), 2);
    EXPECT_EQ(d.Valore("SELECT StatoBtn8 FROM DatiGenerali").toInt(), 1);
    // The new fields of the strip pieces stay empty in the rows already there.
    EXPECT_EQ(d.Valore("SELECT count(*) FROM LunghezzeStriscie WHERE id_graficoAttacco3 IS NULL"
                       " AND id_graficoAttacco4 IS NULL AND Progr_DSerie IS NULL")
                  .toInt(),
              3);

    // Diameters from the archive: matched without regard to case, quotes and
    // all; an unknown or empty DNTubo leaves them empty.
    struct Caso {
        int tratto;
        QVariant di, de;
    };
    // Tratti 4 and 5 expect no diameter, covering the unknown and the empty DNTubo in the fixture.
    const Caso casi[] = {
        {1, 21.6, 26.9}, {2, 10.0, 12.0}, {3, 27.2, 33.7}, {4, {}, {}}, {5, {}, {}}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tratto);
        db::Recordset r(d, "SELECT DITubo, DETubo FROM DatiTubiCalcolo WHERE ID_Tratto = ?",
                        {c.tratto});
        ASSERT_EQ(r.RecordCount(), 1);
        // The null state is compared first; values are checked only where a diameter is expected.
        EXPECT_EQ(r["DITubo"].IsNull(), c.di.isNull());
        if (!c.di.isNull()) {
            EXPECT_NEAR(r["DITubo"].Reale(), c.di.toDouble(), 1e-4);
            EXPECT_NEAR(r["DETubo"].Reale(), c.de.toDouble(), 1e-4);
        }
    }
    // DatiAnalisiReti is given diameters from the same archive.
    EXPECT_NEAR(d.Valore("SELECT DETubo FROM DatiAnalisiReti WHERE ID_Padre = -1").toDouble(), 33.7,
                1e-4);
    EXPECT_TRUE(d.Valore("SELECT DITubo FROM DatiAnalisiReti WHERE ID_Padre = 1").isNull());

    // The next opening passes the check at once.
    EXPECT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    EXPECT_EQ(Messaggi(), 1);
}

TEST_F(Conversione, TheConversionGivesTheIndexesOfTheMaster)
{
    // The older project has no statement-made indexes before the conversion.
    EXPECT_TRUE(Indici(percorso_).isEmpty());
    testsupport::Messaggi().Prevedi(rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    // Comparing a count of column rows with a count of index definitions holds only while every
    // index in IndiciProgetto has one column.
    EXPECT_EQ(Indici(percorso_).size(), IndiciProgetto().size());
    EXPECT_EQ(Indici(percorso_), Indici(Master()));
    EXPECT_TRUE(Indici(percorso_).contains(
        "LunghezzeStriscie|IX_LunghezzeStriscie_ID_Calidorane|ID_Calidorane"));
}

TEST_F(Conversione, ACurrentProjectWithoutIndexesGetsThemWhenOpened)
{
    const QString p = testsupport::CartellaTemporanea() + "/Corrente/PrjCalidorane.dat";
    QDir().mkpath(QFileInfo(p).path());
    ASSERT_TRUE(QFile::copy(Master(), p));
    {
        db::Database d(p);
        // Every project index is dropped, leaving a current database without indexes.
        for (const DefIndice& i : IndiciProgetto())
            d.Execute(QStringLiteral("DROP INDEX %1").arg(i.Nome()));
    }
    ASSERT_TRUE(Indici(p).isEmpty());
    // The missing indexes are created silently: no question, no backup, and the same indexes as
    // the master.
    EXPECT_TRUE(ControllaVersioneLavoro(QFileInfo(p).path(), p));
    EXPECT_EQ(Messaggi(), 0);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(p).path() + ".10"));
    EXPECT_EQ(Indici(p), Indici(Master()));
}

TEST_F(Conversione, DiametersComeFromTheProgramsArchive)
{
    // Uses the program's own archive rather than the temporary one made in SetUp.
    IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaProgramma() + "/archivi/ArchCalidorane.dat";
    ASSERT_TRUE(QFile::exists(IMPOSTAZIONI.ARCHIVIOTH));
    // The name is written in lower case. The expected 10 and 12 are what the program's archive
    // gives for it.
    db::Database(percorso_).Execute(
        "UPDATE DatiTubiCalcolo SET DNTubo = 'cu 12X1' WHERE ID_Tratto = 1");
    testsupport::Messaggi().Prevedi(rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    db::Database d(percorso_);
    db::Recordset r(d, "SELECT DITubo, DETubo FROM DatiTubiCalcolo WHERE ID_Tratto = 1");
    EXPECT_DOUBLE_EQ(r["DITubo"].Reale(), 10);
    EXPECT_DOUBLE_EQ(r["DETubo"].Reale(), 12);
}

TEST_F(Conversione, FieldsAlreadyThereAreSkippedWithTheirUpdate)
{
    {
        db::Database d(percorso_);
        // Each pre-existing field stops its update. TipoNodoI is set to 5, daricalcolare differs
        // from the program's name only in case, and DITubo already exists.
        d.Execute("ALTER TABLE DatiTubi ADD COLUMN TipoNodoI SMALLINT DEFAULT 0");
        d.Execute("UPDATE DatiTubi SET TipoNodoI = 5");
        d.Execute("ALTER TABLE DatiCalidorane ADD COLUMN daricalcolare SMALLINT DEFAULT 0");
        d.Execute("UPDATE DatiCalidorane SET DaRicalcolare = 1");
        d.Execute("ALTER TABLE DatiTubiCalcolo ADD COLUMN DITubo FLOAT DEFAULT 0");
    }
    testsupport::Messaggi().Prevedi(rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    db::Database d(percorso_);
    // One of the pair existed: both keep what they had, no update ran.
    EXPECT_EQ(
        d.Valore("SELECT count(*) FROM DatiTubi WHERE TipoNodoI = 5 AND TipoNodoF IS NULL").toInt(),
        3);
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiCalidorane WHERE DaRicalcolare = 1").toInt(), 2);
    // Because DITubo existed, no diameters were filled in, leaving DETubo null in all 5 rows.
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiTubiCalcolo WHERE DETubo IS NULL").toInt(), 5);
    // A case-insensitive search finds one field, so no second field differing only in case was
    // added.
    EXPECT_EQ(d.Campi("DatiCalidorane").filter("ricalcolare", Qt::CaseInsensitive).size(), 1);
}

TEST_F(Conversione, AFailureAtTheEndLeavesTheDatabaseAsItWas)
{
    const QStringList prima = Struttura(percorso_);
    const QByteArray impronta = Impronta(percorso_);
    int chiamate = 0;
    bool cercaBlocchi = false;
    // The hook records that it was called and with what, writes to the project, then throws. The
    // write lands in a field the conversion has already added, and must vanish with the rollback.
    ImpostaConversioneGrafica([&](const QString& cartella, db::Database& dbLavoro, bool cerca) {
        ++chiamate;
        cercaBlocchi = cerca;
        EXPECT_EQ(cartella, cartella_);
        dbLavoro.Execute("UPDATE DatiGenerali SET IDBloccoAeroSoffittoBorean = 'B7'");
        throw platform::Errore(53, "DBCCalid mancante");
    });
    // rSi accepts the conversion; rIgnora answers the error box about the hook's failure.
    testsupport::Messaggi().Prevedi(rSi);
    testsupport::Messaggi().Prevedi(rIgnora);
    EXPECT_FALSE(ControllaVersioneLavoro(cartella_, percorso_));
    EXPECT_EQ(chiamate, 1);
    EXPECT_TRUE(cercaBlocchi);
    ASSERT_EQ(Messaggi(), 2);
    EXPECT_TRUE(UltimoTesto().contains("CONVERSIONE LAVORO")) << UltimoTesto().toStdString();
    // Schema and bytes are unchanged and the file still needs conversion: the whole conversion,
    // including the hook's write, was undone.
    EXPECT_EQ(Struttura(percorso_), prima);
    EXPECT_EQ(Impronta(percorso_), impronta);
    EXPECT_EQ(LeggiStatoVersione(percorso_), StatoVersione::DaConvertire);
}

TEST_F(Conversione, RetryRunsTheConversionAgain)
{
    int chiamate = 0;
    // The first call fails. After the answer rRiprova the step runs again, and the second call's
    // write must survive.
    ImpostaConversioneGrafica([&](const QString&, db::Database& dbLavoro, bool) {
        if (++chiamate == 1)
            throw platform::Errore(53, "DBCCalid occupato");
        dbLavoro.Execute("UPDATE DatiGenerali SET IDBloccoAeroSoffittoBorean = 'B7'");
    });
    testsupport::Messaggi().Prevedi(rSi);
    testsupport::Messaggi().Prevedi(rRiprova);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    EXPECT_EQ(chiamate, 2);
    db::Database d(percorso_);
    EXPECT_EQ(d.Valore("SELECT IDBloccoAeroSoffittoBorean FROM DatiGenerali").toString(), "B7");
    // The retried conversion still ends with the master's schema.
    EXPECT_EQ(Struttura(percorso_), Struttura(Master()));
}

TEST_F(Conversione, ATableAlreadyThereGetsOnlyTheFieldsItLacks)
{
    {
        db::Database d(percorso_);
        // DatiUSP exists with only two of its fields and one row.
        d.Execute("CREATE TABLE DatiUSP (IDusp INTEGER PRIMARY KEY AUTOINCREMENT,"
                  " ID_Zona INTEGER NOT NULL DEFAULT 0)");
        d.Execute("INSERT INTO DatiUSP (ID_Zona) VALUES (2)");
    }
    testsupport::Messaggi().Prevedi(rSi);
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    db::Database d(percorso_);
    // The conversion adds the fields it lacks, up to 17. The existing row keeps its value and gets
    // null in the new fields.
    EXPECT_EQ(d.Campi("DatiUSP").size(), 17);
    EXPECT_EQ(d.Valore("SELECT ID_Zona FROM DatiUSP").toInt(), 2);
    EXPECT_TRUE(d.Valore("SELECT PortataUSP FROM DatiUSP").isNull());
    EXPECT_EQ(LeggiStatoVersione(percorso_), StatoVersione::Corrente);
}

TEST_F(Conversione, AFailureEarlyChangesNothing)
{
    {
        db::Database d(percorso_);
        // A DatiUSP without its key field makes the conversion fail early; the queued rIgnora
        // answers that error.
        d.Execute("CREATE TABLE DatiUSP (Nome TEXT)"); // its AutoNumber key cannot be added
    }
    const QStringList prima = Struttura(percorso_);
    testsupport::Messaggi().Prevedi(rSi);
    testsupport::Messaggi().Prevedi(rIgnora);
    EXPECT_FALSE(ControllaVersioneLavoro(cartella_, percorso_));
    EXPECT_TRUE(UltimoTesto().contains("CONVERSIONE LAVORO"));
    // Nothing done before the failure stays: the schema equals the one taken before.
    EXPECT_EQ(Struttura(percorso_), prima);
}

// Besides the earlier format without _Info: an older version text, or the
// current one with fields the conversion adds missing.
TEST_F(Conversione, OlderVersionsAndMissingFieldsAreConverted)
{
    struct Caso {
        const char* nome;
        const char* sql;
    };
    const Caso casi[] = {
        {"versione 1.5", "UPDATE _Info SET Versione = '1.5'"},
        {"campo mancante", "ALTER TABLE DatiTubi DROP COLUMN TipoNodoF"},
        {"tabella mancante", "DROP TABLE DatiSottozone"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own folder, so the ".10" backups of the cases do not meet.
        const QString cartella = cartella_ + "-" + c.nome;
        const QString p = cartella + "/PrjCalidorane.dat";
        QDir().mkpath(cartella);
        CreaMaster(p);
        // One row is inserted so the conversion's updates run on a table that is not empty.
        db::Database(p).Execute("INSERT INTO DatiTubi (OrdineTubo) VALUES (1)");
        db::Database(p).Execute(c.sql);
        // Each change alone makes a master read as needing conversion.
        EXPECT_EQ(LeggiStatoVersione(p), StatoVersione::DaConvertire);
        testsupport::Messaggi().Prevedi(rSi);
        ASSERT_TRUE(ControllaVersioneLavoro(cartella, p));
        EXPECT_EQ(Struttura(p), Struttura(Master()));
        db::Database d(p);
        EXPECT_EQ(d.Valore("SELECT count(*) FROM _Info").toInt(), 1);
        EXPECT_EQ(d.Valore("SELECT Versione FROM _Info").toString(), "2.0");
        EXPECT_EQ(LeggiStatoVersione(p), StatoVersione::Corrente);
    }
}

// The program ended from the error box in the middle of a conversion: the
// file is left with its rollback journal. The next check rolls it back.
TEST_F(Conversione, AnInterruptedConversionIsUndoneOnTheNextCheck)
{
    const QString cartella = testsupport::CartellaTemporanea() + "/lavori/Interrotto";
    const QString copia = cartella + "/PrjCalidorane.dat";
    QDir().mkpath(cartella);
    {
        db::Database d(percorso_);
        // With a tiny page cache, changed pages are written to the main file before commit, while
        // the rollback journal holds the old ones.
        d.Execute("PRAGMA cache_size = 10"); // half-written pages reach the file
        d.BeginTrans();
        d.Execute("CREATE TABLE _Info (Versione VARCHAR(50))");
        d.Execute("INSERT INTO _Info VALUES ('2.0')");
        d.Execute("CREATE TABLE Riempitivo (x BLOB)");
        for (int i = 0; i < 200; ++i)
            d.Execute("INSERT INTO Riempitivo VALUES (randomblob(2000))");
        ASSERT_TRUE(QFile::exists(percorso_ + "-journal"));
        // Copying the main file together with its journal mid-transaction gives a file as a crash
        // would leave it.
        ASSERT_TRUE(QFile::copy(percorso_, copia));
        ASSERT_TRUE(QFile::copy(percorso_ + "-journal", copia + "-journal"));
        d.Rollback();
    }
    // Reading the version rolls the copy back: the journal is gone and the schema equals the
    // original's.
    EXPECT_EQ(LeggiStatoVersione(copia), StatoVersione::DaConvertire);
    EXPECT_FALSE(QFile::exists(copia + "-journal"));
    EXPECT_EQ(Struttura(copia), Struttura(percorso_));
    testsupport::Messaggi().Prevedi(rSi);
    EXPECT_TRUE(ControllaVersioneLavoro(cartella, copia));
}

TEST_F(Conversione, AMissingArchiveIsReportedAndTheConversionGoesOn)
{
    IMPOSTAZIONI.ARCHIVIOTH = testsupport::CartellaTemporanea() + "/manca.dat";
    testsupport::Messaggi().Prevedi(rSi);
    // The missing archive is reported once per table that takes diameters. Each report is ignored,
    // and the conversion goes on.
    testsupport::Messaggi().Prevedi(rIgnora); // DatiAnalisiReti
    testsupport::Messaggi().Prevedi(rIgnora); // DatiTubiCalcolo
    ASSERT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    ASSERT_EQ(Messaggi(), 3);
    EXPECT_TRUE(UltimoTesto().contains("ASSEGNA DIAMETRI"));
    db::Database d(percorso_);
    // With no archive every DITubo stays null, yet the version is still set.
    EXPECT_EQ(d.Valore("SELECT count(*) FROM DatiTubiCalcolo WHERE DITubo IS NULL").toInt(), 5);
    EXPECT_EQ(d.Valore("SELECT Versione FROM _Info").toString(), "2.0");
}

TEST_F(Conversione, WithoutABackupTheUserChooses)
{
    // A full disk when the copy is put in place makes the backup fail.
    ImpostaGuastoFile([](const QString& operazione, const QString&) {
        errno = ENOSPC;
        return operazione != "rinomina";
    });
    const QByteArray prima = Impronta(percorso_);

    testsupport::Messaggi().Prevedi(rSi);
    // rSi to the conversion question, then rNo to the warning that no backup could be made.
    testsupport::Messaggi().Prevedi(rNo);
    EXPECT_FALSE(ControllaVersioneLavoro(cartella_, percorso_));
    ASSERT_EQ(Messaggi(), 2);
    const auto& avviso = testsupport::Messaggi().Messaggi().last();
    EXPECT_EQ(avviso.testo, "Impossibile creare una copia di backup del lavoro selezionato. "
                            "Eventuali errori durante la conversione potrebbero rendere il lavoro "
                            "inutilizzabile.\nProcedere?");
    EXPECT_EQ(avviso.icona, platform::Icona::Esclamazione);
    EXPECT_EQ(Impronta(percorso_), prima);
    // Nothing of the copy is left beside the project.
    EXPECT_EQ(
        QDir(cartella_ + "/..").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"Scuola"});

    testsupport::Messaggi().Prevedi(rSi);
    // Second run: accepting both the question and the warning converts without a backup.
    testsupport::Messaggi().Prevedi(rSi);
    EXPECT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    ImpostaGuastoFile(nullptr);
    EXPECT_EQ(LeggiStatoVersione(percorso_), StatoVersione::Corrente);
}

// Files that cannot be opened as a project: a message naming the file, the
// file left as it was, no question.
TEST_F(Conversione, BadFilesAreRefusedWithAClearMessage)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> prepara;
        StatoVersione stato;
        const char* parola;
    };
    // A fatal assertion inside this lambda returns only from the lambda, not from the test.
    const auto scrivi = [](const QString& p, const QByteArray& dati) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    };
    const Caso casi[] = {
        {"testo",
         [&](const QString& p) {
             scrivi(p, QByteArray("questo non è un database\n").repeated(200));
         },
         StatoVersione::NonValido, "non è un database di progetto valido"},
        {"vuoto", [&](const QString& p) { scrivi(p, {}); }, StatoVersione::NonValido,
         "non è un database di progetto valido"},
        {"troncato",
         [&](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Cutting the file to half its size makes it read as damaged.
             f.resize(f.size() / 2);
         },
         StatoVersione::NonValido, "danneggiato"},
        {"mancante", [&](const QString& p) { QFile::remove(p); }, StatoVersione::NonValido,
         "non è un database di progetto valido"},
        {"altro database",
         [&](const QString& p) {
             QFile::remove(p);
             db::Database d(p, db::Apertura::Crea);
             d.Execute("CREATE TABLE Clienti (Nome TEXT)");
         },
         StatoVersione::NonValido, "non è un database di progetto valido"},
        {"_Info vuota",
         [&](const QString& p) {
             QFile::remove(p);
             CreaMaster(p);
             db::Database(p).Execute("DELETE FROM _Info");
         },
         StatoVersione::InfoVuota, "_Info è vuota"},
        {"versione nuova",
         [&](const QString& p) {
             QFile::remove(p);
             CreaMaster(p);
             db::Database(p).Execute("UPDATE _Info SET Versione = '3.0'");
         },
         StatoVersione::Sconosciuta, "ha la versione «3.0»"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case gets a fresh older-format project in its own folder, then spoils it with its
        // prepara.
        percorso_ = CreaProgettoFormatoPrecedente(cartella_ + "-" + c.nome);
        c.prepara(percorso_);
        const QByteArray prima = Impronta(percorso_);
        // Recorded messages are cleared, so the count of one is for this case alone.
        testsupport::Messaggi().Azzera();
        // One rOK answers the single warning; a question would find no matching answer.
        testsupport::Messaggi().Prevedi(platform::rOK);
        EXPECT_EQ(LeggiStatoVersione(percorso_), c.stato);
        EXPECT_FALSE(ControllaVersioneLavoro(cartella_ + "-" + c.nome, percorso_));
        ASSERT_EQ(Messaggi(), 1);
        // The message must name the file by its native path.
        EXPECT_TRUE(UltimoTesto().contains(QDir::toNativeSeparators(percorso_)));
        EXPECT_TRUE(UltimoTesto().contains(c.parola)) << UltimoTesto().toStdString();
        EXPECT_EQ(testsupport::Messaggi().Messaggi().last().icona, platform::Icona::Esclamazione);
        EXPECT_EQ(Impronta(percorso_), prima);
        EXPECT_FALSE(QFileInfo::exists(cartella_ + "-" + c.nome + ".10"));
    }
}

TEST_F(Conversione, AReadOnlyProjectIsRefused)
{
    // The superuser could still write the file, so the case would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind the superuser";
    // Read permission only, for owner, group and others.
    QFile::setPermissions(percorso_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray prima = Impronta(percorso_);
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_FALSE(ControllaVersioneLavoro(cartella_, percorso_));
    ASSERT_EQ(Messaggi(), 1);
    EXPECT_TRUE(UltimoTesto().contains("sola lettura"));
    EXPECT_EQ(Impronta(percorso_), prima);
}

TEST_F(Conversione, CreaCampoSkipsAnExistingNameWhateverItsCase)
{
    db::Database d(percorso_);
    auto zone = DefinizioneTabella::Esistente(d, "DatiZone");
    // Returns false for a name already there, whatever its case, true when it adds one. An unknown
    // type code (99) throws.
    EXPECT_FALSE(CreaCampo(zone, "zona", 3, 0, 0, false, false, 0));
    EXPECT_TRUE(CreaCampo(zone, "Nuovo", 10, 20, "", true, false, 0));
    EXPECT_FALSE(CreaCampo(zone, "NUOVO", 10, 20, "", true, false, 0));
    EXPECT_TRUE(d.Campi("DatiZone").contains("Nuovo"));
    EXPECT_THROW(CreaCampo(zone, "Strano", 99, 0, 0, false, false, 0), platform::Errore);
}

} // namespace

namespace
{

// Every file under a folder, by its path in it, with its bytes' digest.
QMap<QString, QByteArray> ContenutoCartella(const QString& cartella)
{
    // Maps each file's path relative to the folder to the first 12 hex characters of its digest. A
    // folder that does not exist gives an empty map.
    QMap<QString, QByteArray> contenuto;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        contenuto.insert(QDir(cartella).relativeFilePath(file), Impronta(file).toHex().left(12));
    }
    return contenuto;
}

} // namespace

// The backup before a conversion is the folder as it was, whole, or none:
// an earlier backup cut short (its database missing, or half copied) that
// the program did not make whole is left as it is and the backup goes
// beside it, under a name the user is told; a copy that fails part-way (a
// full disk) leaves nothing that looks like one.
TEST_F(Conversione, TheBackupIsWholeOrNone)
{
    // An extra file puts more in the folder than the project database alone.
    QFile altro(cartella_ + "/DBCMain.dbf");
    ASSERT_TRUE(altro.open(QIODevice::WriteOnly));
    altro.write(QByteArray(3000, 'd'));
    altro.close();
    const QString backup = cartella_ + ".10";
    // Where the new backup is expected when the ".10" name is already taken.
    const QString accanto = backup + " (2)";
    const QString lavori = QFileInfo(cartella_).absolutePath();
    const QMap<QString, QByteArray> prima = ContenutoCartella(cartella_);
    const struct {
        const char* nome;
        QMap<QString, QByteArray> lasciato; // file name -> bytes of the earlier backup
        int guasto;                         // file operation that fails from then on
    } casi[] = {
        {"cut short, without its database", {{"DBCMain.dbf", QByteArray(3000, 'd')}}, 0},
        {"cut short, half the database",
         {{"DBCMain.dbf", QByteArray(3000, 'd')}, {"PrjCalidorane.dat", QByteArray(512, 'p')}},
         0},
        {"full disk part-way", {}, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case starts from the earlier backup it describes.
        QDir(backup).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(backup));
        for (auto it = c.lasciato.begin(); it != c.lasciato.end(); ++it) {
            QFile f(backup + "/" + it.key());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
        // With nothing left behind, the folder made just above is removed, so no earlier backup
        // exists.
        if (c.lasciato.isEmpty())
            QDir(backup).removeRecursively();
        const QMap<QString, QByteArray> lasciato = ContenutoCartella(backup);
        testsupport::Messaggi().Azzera();
        testsupport::Messaggi().Prevedi(rSi);
        // With a fault, rNo declines to go on without a backup. Otherwise rOK acknowledges the
        // message naming where the backup went.
        testsupport::Messaggi().Prevedi(c.guasto ? rNo : platform::rOK);
        // File operation number guasto fails with ENOSPC from then on; 0 in the first two cases
        // sets no fault.
        engine::ScritturaFile::SimulaGuasto(c.guasto, ENOSPC, true);
        const bool convertito = ControllaVersioneLavoro(cartella_, percorso_);
        engine::ScritturaFile::SimulaGuasto(0, 0);
        // The project folder keeps the same set of files in every case.
        EXPECT_EQ(ContenutoCartella(cartella_).keys(), prima.keys());
        EXPECT_EQ(Messaggi(), 2);
        if (c.guasto) {
            EXPECT_FALSE(convertito);
            EXPECT_FALSE(QFileInfo::exists(backup));
        } else {
            EXPECT_TRUE(convertito);
            // The earlier, cut-short backup is left exactly as it was.
            EXPECT_EQ(ContenutoCartella(backup), lasciato);
            EXPECT_TRUE(UltimoTesto().contains(QDir::toNativeSeparators(accanto)));
            for (auto it = prima.begin(); it != prima.end(); ++it)
                EXPECT_EQ(ContenutoCartella(accanto).value(it.key()), it.value());
        }
        // Nothing of the attempt beside the project.
        EXPECT_EQ(QDir(lavori).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  c.guasto ? QStringList{"Scuola"}
                           : QStringList({"Scuola", "Scuola.10", "Scuola.10 (2)"}));
        // A successful conversion changed the project; it is restored from the new backup, which
        // is then removed.
        if (convertito) { // back to the older project for the next case
            QDir(cartella_).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(cartella_));
            for (const QString& f : prima.keys())
                ASSERT_TRUE(QFile::copy(accanto + "/" + f, cartella_ + "/" + f));
            QDir(accanto).removeRecursively();
        }
    }

    // A copy of the folder as it is that the program did not make is kept
    // as it is too.
    QDir(backup).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(backup));
    // A full copy of the folder as it is now, made outside the program.
    for (const QString& f : prima.keys())
        ASSERT_TRUE(QFile::copy(cartella_ + "/" + f, backup + "/" + f));
    const QDateTime fatto = QDateTime::currentDateTime().addDays(-1);
    {
        QFile f(backup + "/PrjCalidorane.dat");
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // An old modification time on its database shows later whether the program rewrote it.
        ASSERT_TRUE(f.setFileTime(fatto, QFileDevice::FileModificationTime));
    }
    testsupport::Messaggi().Azzera();
    testsupport::Messaggi().Prevedi(rSi);
    testsupport::Messaggi().Prevedi(platform::rOK);
    EXPECT_TRUE(ControllaVersioneLavoro(cartella_, percorso_));
    // The copy keeps its contents and its time: it was neither reused as the backup nor
    // overwritten.
    EXPECT_EQ(ContenutoCartella(backup), prima);
    EXPECT_EQ(QFileInfo(backup + "/PrjCalidorane.dat").lastModified(), fatto);
}
