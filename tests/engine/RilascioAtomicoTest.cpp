// A release of a graphic database either completes or leaves the file pair
// as it was, whichever of its writes fails.
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"
#include "engine/GiornaleRipristino.h"
#include "engine/RegistroDatabase.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Base path of the pair under test in the temporary folder; the .dbf, the .ndx and the journal
// path are all derived from it by the cases below.
QString Nome()
{
    return testsupport::CartellaTemporanea() + "/DBCMain";
}

// An unreadable or missing file yields an empty array, so a file that is gone compares equal to an
// empty one.
QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing. The ASSERT returns only from this helper, not from the calling test.
void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

// Every record in physical order, then the key order.
QStringList Contenuto(const DatabaseGrafico& db)
{
    // Lists records 1 to NumeroFisico with their deleted mark, key (SECTION plus ID), VX1 and
    // TEXT, then one last entry with the numbers in key order. Two lists are equal only if both
    // the records and the index order match.
    QStringList c;
    for (uint32_t n = 1; n <= db.NumeroFisico(); ++n)
        c << QStringLiteral("%1%2 %3 %4 %5")
                 .arg(db.Cancellato(n) ? "*" : " ")
                 .arg(n)
                 .arg(db.Campo(n, "SECTION") + db.Campo(n, "ID"))
                 .arg(db.Campo(n, "VX1"))
                 .arg(db.Campo(n, "TEXT"));
    QString ordine;
    for (uint32_t n = db.Primo(); n; n = db.Successivo(n))
        ordine += QString::number(n) + ",";
    return c << ordine;
}

QStringList ContenutoSuDisco()
{
    // Opens a fresh copy from the files, so the comparison sees what reached the disk rather than
    // an open copy's memory. Opening is also what rolls back a journal left behind, as the
    // persistent-failure case relies on.
    return Contenuto(*DatabaseGrafico::Apri(Nome()));
}

// Raw bytes of both files, kept for byte-exact comparison and for restoring the pair before each
// attempt.
struct Coppia {
    QByteArray dbf, ndx;
};

Coppia CoppiaSuDisco()
{
    return {Leggi(Nome() + ".dbf"), Leggi(Nome() + ".ndx")};
}

void Ripristina(const Coppia& c)
{
    // Every file in the folder is removed first, including journals and any "~new" leftovers, so
    // nothing from an earlier attempt is found by the next opening.
    for (const QString& f : QDir(testsupport::CartellaTemporanea()).entryList(QDir::Files))
        QFile::remove(testsupport::CartellaTemporanea() + "/" + f);
    Scrivi(Nome() + ".dbf", c.dbf);
    Scrivi(Nome() + ".ndx", c.ndx);
}

// A committed database of 40 entity records, one of them deleted.
Coppia Prepara()
{
    // Creates, fills and commits with Salva, then captures the bytes that every later attempt
    // restores.
    auto db = DatabaseGrafico::Crea(Nome());
    for (int i = 1; i <= 40; ++i) {
        const uint32_t n = db->Aggiungi("E", QString::number(i));
        db->ImpostaCampo(n, "VX1", QString::number(i * 10));
        db->ImpostaCampo(n, "TEXT", QStringLiteral("testo %1").arg(i));
    }
    db->Cancella(db->Cerca("E7 "));
    db->Salva();
    return CoppiaSuDisco();
}

// A release that overwrites records in place, changes a key, deletes a
// record and appends new ones: every kind of write.
void Modifica(DatabaseGrafico& db)
{
    // Record 2 and record 3 are overwritten, record 30 gets a new ID and so moves in key order,
    // E12 is deleted, and five records are appended.
    db.ImpostaCampo(2, "VX1", "2.5");
    db.ImpostaCampo(3, "TEXT", QStringLiteral("più lungo"));
    db.ImpostaCampo(30, "ID", "300");
    db.Cancella(db.Cerca("E12 "));
    for (int i = 0; i < 5; ++i)
        db.ImpostaCampo(db.Aggiungi("E", QString::number(100 + i)), "TEXT", "nuovo");
}

// Passed as the third argument of SimulaGuasto: whether the injected fault fires once or persists.
enum class Guasto { Passeggero, Persistente };

class RilascioAtomico : public ::testing::Test
{
protected:
    // Disarms the simulated fault even when an assertion ends a test early, so the next test
    // starts without one.
    void TearDown() override { ScritturaFile::SimulaGuasto(0, 0); }
};

class GuastoInRilascio : public RilascioAtomico, public ::testing::WithParamInterface<Guasto>
{
};

TEST_P(GuastoInRilascio, AFailureAtAnyWriteLeavesThePairAsItWas)
{
    // Attempt k makes the k-th write fail. The loop ends at the first k where Salva succeeds and
    // no fault fired, which means k has passed the last write and every write position was tried.
    const bool persistente = GetParam() == Guasto::Persistente;
    const Coppia iniziale = Prepara();
    const QStringList prima = ContenutoSuDisco();
    QStringList dopo;
    {
        auto db = DatabaseGrafico::Apri(Nome());
        Modifica(*db);
        dopo = Contenuto(*db);
    }
    ASSERT_NE(prima, dopo);

    // guasti counts attempts where Salva reported an error; giornaliLasciati counts those that
    // left a journal on disk.
    int giornaliLasciati = 0, guasti = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        Ripristina(iniziale);
        auto db = DatabaseGrafico::Apri(Nome());
        Modifica(*db);
        ScritturaFile::SimulaGuasto(k, ENOSPC, persistente);
        QString descrizione;
        const int numero = testsupport::NumeroErrore([&] { db->Salva(); }, &descrizione);
        // Read before the fault is disarmed on the next line.
        const bool avvenuto = ScritturaFile::GuastoAvvenuto();
        ScritturaFile::SimulaGuasto(0, 0);
        // A success with a fault still fired means the failed write came after the commit, so the
        // change must be fully visible.
        if (numero == 0) {
            // Complete: only a write after the commit may have failed.
            EXPECT_EQ(ContenutoSuDisco(), dopo);
            if (!avvenuto)
                break;
            continue;
        }
        ++guasti;
        EXPECT_EQ(numero, platform::codici::DiscoPieno);
        EXPECT_TRUE(descrizione.contains("disk is full")) << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains(testsupport::CartellaTemporanea()));
        // The bool adds as 0 or 1.
        giornaliLasciati += GiornaleRipristino::Esiste(Nome() + ".dbf");
        // A one-off fault lets the rollback's own writes succeed, so the journal is already gone
        // and the bytes are the original ones. Saving the same open copy again must then yield the
        // modified contents: the in-memory changes survive the failed release.
        if (!persistente) {
            // Rolled back at once; this copy keeps the changes for a later release.
            EXPECT_FALSE(GiornaleRipristino::Esiste(Nome() + ".dbf"));
            EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
            EXPECT_EQ(ContenutoSuDisco(), prima);
            db->Salva();
            EXPECT_EQ(ContenutoSuDisco(), dopo);
        } else {
            // As after a crash: the next opening rolls back what was left.
            db.reset();
            EXPECT_EQ(ContenutoSuDisco(), prima);
            EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
            EXPECT_FALSE(GiornaleRipristino::Esiste(Nome() + ".dbf"));
        }
        // Bound on the attempts, so a release that never completes fails instead of looping
        // forever.
        ASSERT_LT(k, 100) << "the release never completed";
    }
    // A release of these changes has at least five write positions whose failure is reported.
    EXPECT_GE(guasti, 5);
    if (persistente)
        EXPECT_GT(giornaliLasciati, 0) << "no failure left a journal to roll back";
}

// Empty prefix. The lambda names the two instances after the fault kind.
INSTANTIATE_TEST_SUITE_P(, GuastoInRilascio,
                         ::testing::Values(Guasto::Passeggero, Guasto::Persistente),
                         [](const auto& p) {
                             return p.param == Guasto::Passeggero ? "OnceThenRetried"
                                                                  : "UntilTheNextOpening";
                         });

// The operations of a complete release, found by making each fail in turn;
// every failure leaves the pair as it was.
int OperazioniDelRilascio(const Coppia& iniziale, const QStringList& prima, bool durevole)
{
    // Returns the number of fault points in a full release: k-1 for the first k at which no fault
    // fired. A failed attempt must leave the pair untouched. An attempt that succeeded with a late
    // fault is not checked here.
    for (int k = 1; k < 100; ++k) {
        SCOPED_TRACE(k);
        Ripristina(iniziale);
        auto db = DatabaseGrafico::Apri(Nome());
        db->ImpostaDurevole(durevole);
        Modifica(*db);
        ScritturaFile::SimulaGuasto(k, ENOSPC);
        const int numero = testsupport::NumeroErrore([&] { db->Salva(); });
        const bool avvenuto = ScritturaFile::GuastoAvvenuto();
        ScritturaFile::SimulaGuasto(0, 0);
        if (!avvenuto)
            return k - 1;
        if (numero != 0) {
            EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
            EXPECT_EQ(ContenutoSuDisco(), prima);
        }
    }
    ADD_FAILURE() << "the release never completed";
    return -1;
}

TEST_F(RilascioAtomico, ANonDurableDatabaseSyncsNothingAndStillRollsBack)
{
    const Coppia iniziale = Prepara();
    const QStringList prima = ContenutoSuDisco();
    // If a durable release has N fault points, the non-durable one is expected to have N-2.
    const int durevole = OperazioniDelRilascio(iniziale, prima, true);
    const int nonDurevole = OperazioniDelRilascio(iniziale, prima, false);
    // Synced when durable: the journal, its folder, the records, the index
    // file, the folder once the journal is gone. A non-durable one syncs
    // only the mark that it may be incomplete (the mark, its folder), made
    // once.
    EXPECT_EQ(durevole - nonDurevole, 5 - 3);
}

TEST_F(RilascioAtomico, TheDurabilityOfANameHoldsForEveryCopyOpenedUnderIt)
{
    // A second database name, whose durability is set before it is created.
    const QString scratch = testsupport::CartellaTemporanea() + "/DBCAppoggio";
    {
        DrawingEngine prima;
        prima.DbcImpostaDurevole(scratch, false);
        prima.DbcCreaDatabase(scratch, 50);
        // The inner block destroys the engine; the check on the next line confirms no copy of
        // scratch remains open.
        EXPECT_FALSE(RegistroDatabase::Aperto(scratch)->Durevole());
    }
    ASSERT_EQ(RegistroDatabase::Aperto(scratch), nullptr) << "a copy is still open";
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(scratch + ".dbf");
    // Reopening after every copy closed still reports non-durable, so the setting is held per name
    // rather than by an open copy. A name with no setting, as at the next two lines, is durable.
    EXPECT_FALSE(RegistroDatabase::Aperto(scratch)->Durevole());
    dbc.DbcCreaDatabase(Nome(), 50);
    EXPECT_TRUE(RegistroDatabase::Aperto(Nome())->Durevole());
    dbc.DbcImpostaDurevole(scratch, true);
    EXPECT_TRUE(RegistroDatabase::Aperto(scratch)->Durevole());
}

TEST_F(RilascioAtomico, TheMessageNamesTheRealCause)
{
    struct Caso {
        int codiceErrno;
        int numero;
        const char* causa;
    };
    // Each errno maps to an engine error number and a cause text. The fault hits the first write,
    // the message must name the .dbf and its real cause, and it must not blame another program.
    const Caso casi[] = {
        {ENOSPC, platform::codici::DiscoPieno, "disk is full"},
        {EDQUOT, platform::codici::DiscoPieno, "disk space allowed to the user is used up"},
        {EACCES, platform::codici::PermessoNegato, "permission denied"},
        {EROFS, platform::codici::PermessoNegato, "disk is read-only"},
        {EIO, platform::codici::ErroreDispositivo, "read or write error"},
    };
    const Coppia iniziale = Prepara();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codiceErrno);
        Ripristina(iniziale);
        auto db = DatabaseGrafico::Apri(Nome());
        Modifica(*db);
        ScritturaFile::SimulaGuasto(1, c.codiceErrno);
        QString descrizione;
        EXPECT_EQ(testsupport::NumeroErrore([&] { db->Salva(); }, &descrizione), c.numero);
        ScritturaFile::SimulaGuasto(0, 0);
        EXPECT_TRUE(descrizione.contains(Nome() + ".dbf")) << descrizione.toStdString();
        EXPECT_TRUE(descrizione.contains(c.causa)) << descrizione.toStdString();
        EXPECT_FALSE(descrizione.contains("another program")) << descrizione.toStdString();
        EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
    }
}

TEST_F(RilascioAtomico, AJournalFoundAtOpeningIsRolledBackAndATornOneIgnored)
{
    const Coppia iniziale = Prepara();
    const QStringList prima = ContenutoSuDisco();
    const QString giornale = GiornaleRipristino::Percorso(Nome() + ".dbf");

    // A release killed after its records were written: the journal is whole.
    {
        auto db = DatabaseGrafico::Apri(Nome());
        Modifica(*db);
        // A persistent fault at the sixth write. The check at the ASSERT_NE line shows the records
        // were already changed when it fired.
        ScritturaFile::SimulaGuasto(6, ENOSPC, true);
        EXPECT_NE(testsupport::NumeroErrore([&] { db->Salva(); }), 0);
        ScritturaFile::SimulaGuasto(0, 0);
    }
    ASSERT_TRUE(QFile::exists(giornale));
    // The whole journal is kept so it can be written back cut short below.
    const QByteArray intero = Leggi(giornale);
    ASSERT_NE(Leggi(Nome() + ".dbf"), iniziale.dbf) << "the kill came after the records";
    // This opening rolls back from the journal and deletes it.
    EXPECT_EQ(ContenutoSuDisco(), prima);
    EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
    EXPECT_FALSE(QFile::exists(giornale));

    // A journal cut short was never acted on: the file is left as it is.
    for (const QByteArray& rotto :
         {intero.left(intero.size() - 1), intero.left(20), QByteArray()}) {
        Scrivi(giornale, rotto);
        EXPECT_EQ(ContenutoSuDisco(), prima);
        EXPECT_EQ(Leggi(Nome() + ".dbf"), iniziale.dbf);
        EXPECT_FALSE(QFile::exists(giornale));
    }
}

TEST_F(RilascioAtomico, MakingADatabaseAnewKeepsTheOldPairUntilTheNewOneIsWhole)
{
    const Coppia iniziale = Prepara();
    const QStringList prima = ContenutoSuDisco();
    // Creating over an existing pair with the k-th write failing persistently. A failed creation
    // must leave the old pair and no "~new.dbf"; a successful one gives an empty database.
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        Ripristina(iniziale);
        ScritturaFile::SimulaGuasto(k, ENOSPC, true);
        const int numero = testsupport::NumeroErrore([&] { DatabaseGrafico::Crea(Nome()); });
        const bool avvenuto = ScritturaFile::GuastoAvvenuto();
        ScritturaFile::SimulaGuasto(0, 0);
        if (numero == 0) {
            // Complete: only the index, which is rebuilt when missing, may have failed.
            EXPECT_EQ(DatabaseGrafico::Apri(Nome())->NumeroFisico(), 0u);
            if (!avvenuto)
                break;
        } else {
            EXPECT_EQ(numero, platform::codici::DiscoPieno);
            EXPECT_EQ(ContenutoSuDisco(), prima);
            EXPECT_FALSE(QFile::exists(Nome() + "~new.dbf"));
        }
        // Bound on the attempts, so a creation that never completes stops the test.
        ASSERT_LT(k, 50);
    }
}

} // namespace
