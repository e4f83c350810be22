// The ".ndx" of a large graphic database grows by one list per release;
// whatever it holds, the key order read back is the one the records give.
#include "TestSupport.h"
#include "engine/DatabaseGrafico.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <random>

using namespace engine;

namespace
{

QString Nome()
{
    // The ".dbf" and ".ndx" of the pair are this base plus the extension.
    return testsupport::CartellaTemporanea() + "/DBCCalid";
}

QByteArray Leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    // Truncate drops old bytes beyond the new contents, so a shorter index does not keep a tail of
    // the one before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dati);
}

std::vector<uint32_t> Ordine(const DatabaseGrafico& db)
{
    std::vector<uint32_t> v;
    // Walks the key order from Primo through Successivo until 0, which ends the order.
    for (uint32_t n = db.Primo(); n; n = db.Successivo(n))
        v.push_back(n);
    return v;
}

// The order the records give: the ".dbf" alone, opened under another name.
std::vector<uint32_t> OrdineRicostruito()
{
    // Only the ".dbf" is copied, under a name whose old files are removed first, so no index
    // exists and the order must come from the records alone.
    const QString copia = testsupport::CartellaTemporanea() + "/Ricostruito";
    QFile::remove(copia + ".dbf");
    QFile::remove(copia + ".ndx");
    EXPECT_TRUE(QFile::copy(Nome() + ".dbf", copia + ".dbf"));
    auto db = DatabaseGrafico::Apri(copia);
    EXPECT_TRUE(db->DaSalvare()) << "the order was not rebuilt";
    return Ordine(*db);
}

// Adds, deletes and re-keys records at random; ids repeat on purpose, so
// that records under one key follow each other by number.
void Cambia(DatabaseGrafico& db, std::mt19937& rnd, int aggiunti, int cancellati, int rinominati)
{
    // Ids run from 0 to 699, so among 1500 or more records many share a key and are ordered by
    // number.
    auto id = [&] { return QString::number(rnd() % 700); };
    auto vivo = [&] {
        uint32_t n = 0;
        // A random physical number is a start point; a 0 result is drawn again.
        while (!n)
            n = db.PrimoVivoDa(1 + rnd() % db.NumeroFisico());
        return n;
    };
    for (int i = 0; i < aggiunti; ++i)
        db.ImpostaCampo(db.Aggiungi(rnd() % 3 ? "E" : "P", id()), "VX1", "1");
    for (int i = 0; i < cancellati; ++i)
        db.Cancella(vivo());
    for (int i = 0; i < rinominati; ++i)
        db.ImpostaCampo(vivo(), "ID", id());
}

std::shared_ptr<DatabaseGrafico> Grande(std::mt19937& rnd)
{
    auto db = DatabaseGrafico::Crea(Nome());
    Cambia(*db, rnd, 1500, 0, 0);
    // The first save writes the whole pair with 1500 records, so later releases have an index to
    // append to.
    db->Salva();
    return db;
}

TEST(IndiceAccodato, ManyReleasesReadBackAsTheOrderTheRecordsGive)
{
    std::mt19937 rnd(7);
    auto db = Grande(rnd);
    int accodati = 0, interi = 0;
    for (int giro = 1; giro <= 40; ++giro) {
        SCOPED_TRACE(giro);
        const QByteArray prima = Leggi(Nome() + ".ndx");
        Cambia(*db, rnd, 20, 5, 5);
        db->Salva();
        const QByteArray dopo = Leggi(Nome() + ".ndx");
        // Growth that keeps the old bytes as a prefix means this release appended a list. The
        // growth must stay under 4 × 40 + 64 = 224 bytes, far less than the 1500 or more four-byte
        // numbers of the whole order.
        if (dopo.size() > prima.size() && dopo.startsWith(prima)) {
            ++accodati;
            // A list holds the records of this release, not the whole order.
            EXPECT_LT(dopo.size() - prima.size(), 4 * 40 + 64);
        } else {
            ++interi;
        }
        if (giro % 8 == 0) {
            auto letto = DatabaseGrafico::Apri(Nome());
            // DaSalvare false shows the order came from the appended lists, not from a rebuild.
            EXPECT_FALSE(letto->DaSalvare()) << "the index file was not used";
            EXPECT_EQ(Ordine(*letto), Ordine(*db));
            EXPECT_EQ(Ordine(*letto), OrdineRicostruito());
        }
    }
    EXPECT_GE(accodati, 30);
    EXPECT_GE(interi, 1) << "the lists never made the file be written whole";
}

TEST(IndiceAccodato, OlderShorterAndForeignFilesGiveTheOrderOfTheRecords)
{
    std::mt19937 rnd(3);
    {
        auto db = Grande(rnd);
        Cambia(*db, rnd, 10, 0, 0);
        db->Salva();
        Cambia(*db, rnd, 0, 20, 20);
        db->Salva();
    }
    const QByteArray ndx = Leggi(Nome() + ".ndx");
    const std::vector<uint32_t> atteso = OrdineRicostruito();
    auto intero = [&](uint32_t fisici, std::vector<uint32_t> ordine) {
        // Earlier whole format: an 8-byte tag, the physical count, the live count, then each
        // number as 4 bytes in host byte order; 3 numbers make 8 + 4 + 4 + 12 = 28 bytes.
        QByteArray b("KVNDX01\n");
        const uint32_t vivi = uint32_t(ordine.size());
        b.append(reinterpret_cast<const char*>(&fisici), 4);
        b.append(reinterpret_cast<const char*>(&vivi), 4);
        b.append(reinterpret_cast<const char*>(ordine.data()), qsizetype(4 * ordine.size()));
        return b;
    };
    const uint32_t fisici = DatabaseGrafico::Apri(Nome())->NumeroFisico();
    uint32_t cancellato = 1;
    // Finds the lowest deleted record number, which is then put into the whole order in place of
    // its sixth entry.
    while (!DatabaseGrafico::Apri(Nome())->Cancellato(cancellato))
        ++cancellato;
    std::vector<uint32_t> conCancellato = atteso;
    conCancellato[5] = cancellato;

    struct Caso {
        const char* nome;
        QByteArray file;
        bool ricostruito;
    };
    // The ricostruito flag tells whether the index must be set aside and the order rebuilt; bytes
    // after the last list are accepted as they are.
    const Caso casi[] = {
        {"earlier format written whole", intero(fisici, atteso), false},
        {"earlier format of another record count", intero(fisici + 1, atteso), true},
        {"last list cut short", ndx.left(ndx.size() - 4), true},
        {"bytes after the last list", ndx + QByteArray("rubbish"), false},
        {"whole order naming a deleted record", intero(fisici, conCancellato), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Scrivi(Nome() + ".ndx", c.file);
        auto db = DatabaseGrafico::Apri(Nome());
        EXPECT_EQ(db->DaSalvare(), c.ricostruito);
        EXPECT_EQ(Ordine(*db), atteso);
        // The next release that changes the order leaves a file read as it is.
        Cambia(*db, rnd, 3, 0, 0);
        db->Salva();
        const std::vector<uint32_t> ora = Ordine(*db);
        auto riletto = DatabaseGrafico::Apri(Nome());
        EXPECT_FALSE(riletto->DaSalvare());
        EXPECT_EQ(Ordine(*riletto), ora);
        // After any old file, a release that changes the order leaves the current tag and a file
        // read without a rebuild.
        EXPECT_TRUE(Leggi(Nome() + ".ndx").startsWith("KVNDX02\n"));
        // Restores the ".dbf" from the copy made by OrdineRicostruito, undoing the 3 additions, so
        // each case starts from the records behind atteso.
        Scrivi(Nome() + ".dbf", Leggi(testsupport::CartellaTemporanea() + "/Ricostruito.dbf"));
    }

    // A list left by a release that was rolled back afterwards, naming
    // records the file no longer has: the records are placed by their keys.
    Scrivi(Nome() + ".ndx", ndx);
    // Appends a list at the current end of the file naming records 1, 2, 3 and one beyond the
    // physical count.
    ASSERT_GT(FileIndice::Accoda(Nome() + ".ndx", ndx.size(), {1, 2, 3, fisici + 5}), 0);
    auto db = DatabaseGrafico::Apri(Nome());
    EXPECT_FALSE(db->DaSalvare());
    EXPECT_EQ(Ordine(*db), atteso);
}

enum class Guasto { Passeggero, Persistente };

class GuastoAccodando : public ::testing::TestWithParam<Guasto>
{
protected:
    // Clears the simulated fault so it cannot reach later cases.
    void TearDown() override { ScritturaFile::SimulaGuasto(0, 0); }
};

TEST_P(GuastoAccodando, AFailureAtAnyWriteLeavesThePairAsItWas)
{
    const bool persistente = GetParam() == Guasto::Persistente;
    std::mt19937 rnd(5);
    {
        auto db = Grande(rnd);
    }
    const QByteArray dbf = Leggi(Nome() + ".dbf"), ndx = Leggi(Nome() + ".ndx");
    const std::vector<uint32_t> prima = OrdineRicostruito();
    auto modifica = [](DatabaseGrafico& db) {
        // A fixed seed makes every round apply the same changes to the same starting pair.
        std::mt19937 r(9);
        Cambia(db, r, 6, 3, 3);
        db.ImpostaCampo(2, "TEXT", "cambiato");
    };

    int guasti = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        Scrivi(Nome() + ".dbf", dbf);
        Scrivi(Nome() + ".ndx", ndx);
        auto db = DatabaseGrafico::Apri(Nome());
        modifica(*db);
        const std::vector<uint32_t> dopo = Ordine(*db);
        // The k-th file write of the release fails with ENOSPC, once or persistently, so each
        // round tries a later point of failure.
        ScritturaFile::SimulaGuasto(k, ENOSPC, persistente);
        const int numero = testsupport::NumeroErrore([&] { db->Salva(); });
        const bool avvenuto = ScritturaFile::GuastoAvvenuto();
        ScritturaFile::SimulaGuasto(0, 0);
        if (numero == 0) {
            EXPECT_TRUE(Leggi(Nome() + ".ndx").startsWith(ndx)) << "the release did not append";
            auto letto = DatabaseGrafico::Apri(Nome());
            EXPECT_FALSE(letto->DaSalvare());
            EXPECT_EQ(Ordine(*letto), dopo);
            EXPECT_EQ(letto->Campo(2, "TEXT").trimmed(), "cambiato");
            // The release succeeded without reaching write k, so every write has been tried and
            // the loop ends.
            if (!avvenuto)
                break;
            continue;
        }
        ++guasti;
        // A full disk is reported as DiscoPieno.
        EXPECT_EQ(numero, platform::codici::DiscoPieno);
        if (!persistente) {
            EXPECT_EQ(Leggi(Nome() + ".dbf"), dbf);
            EXPECT_EQ(Leggi(Nome() + ".ndx"), ndx);
            // Once-only fault: both files are still the old ones and a second release completes.
            db->Salva();
            auto letto = DatabaseGrafico::Apri(Nome());
            EXPECT_FALSE(letto->DaSalvare());
            EXPECT_EQ(Ordine(*letto), dopo);
        } else {
            db.reset();
            auto letto = DatabaseGrafico::Apri(Nome());
            // Persistent fault: after the database is dropped, reopening finds the old ".dbf" and
            // the old order.
            EXPECT_EQ(Leggi(Nome() + ".dbf"), dbf);
            EXPECT_EQ(Ordine(*letto), prima);
        }
        ASSERT_LT(k, 100) << "the release never completed";
    }
    // At least 6 writes must have been hit, so the release really was broken at several points.
    EXPECT_GE(guasti, 6);
}

INSTANTIATE_TEST_SUITE_P(, GuastoAccodando,
                         ::testing::Values(Guasto::Passeggero, Guasto::Persistente),
                         [](const auto& p) {
                             // Gives the two instances readable names in the test output.
                             return p.param == Guasto::Passeggero ? "OnceThenRetried"
                                                                  : "UntilTheNextOpening";
                         });

} // namespace
