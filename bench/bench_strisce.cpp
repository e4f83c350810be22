// The strip rows of a large building sized again through the four variants:
// the archive read once for all of them, against the archive opened for
// each row, against the same reads done with statements prepared once plus
// the calculations (the floor), and against the calculations alone.

#include "RigheSqlite.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "sizing/DimensionamentoStriscia.h"
#include "sizing/modCalcoli.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace sizing;

namespace
{

// Set by main. Project files are created there and reused by name.
QTemporaryDir* cartella = nullptr;
// Stored in every row and passed in every input, so every row has one orientation.
const char* const orientamento = "Horizontal - left side connection";
// Cycled with i % 3 by Input and Calcoli alike.
const char* const modelli[] = {"Radiant strip KV 600", "Radiant strip KV 900",
                               "Radiant strip KV 1200"};

QString Archivio()
{
    // The archive is found relative to the executable's folder, which needs the application
    // object.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../bin/archivi/ArchCalidorane.dat"));
}

// A project of n zones, each with its strip row; connection types 0, 1, 2, 4.
QString Progetto(int n)
{
    const QString file = cartella->filePath(QString("progetto%1.dat").arg(n));
    // Built once per row count. With the same Arg, later benchmarks reuse the file.
    if (QFile::exists(file))
        return file;
    app::CreaMaster(file);
    db::Database d(file);
    db::Transaction tx(d);
    for (int i = 1; i <= n; ++i) {
        // Zone i varies with i. For example, i = 7 has Sup_pianta 407, LatoY 17 and Fabbisogno
        // 8259.
        d.Execute("INSERT INTO DatiZone (ID, Zona, Sup_pianta, LatoX, LatoY, \"Altezza CL\", "
                  "Temperatura, Fabbisogno) VALUES (?, ?, ?, ?, ?, 6, 18, ?)",
                  {i, i, 400 + i % 300, 40, 10 + i % 30, 8000 + 37 * (i % 500)});
        const int tipi[] = {0, 1, 2, 4};
        // The type is tipi[i % 4], and ValoreY is 2 only for type 2. So i = 6 gets type 2 with
        // ValoreY 2, and i = 7 gets type 4.
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, ValoreY, "
                  "Orientamento) VALUES (?, ?, ?, ?, ?)",
                  {i, i, tipi[i % 4], i % 4 == 2 ? 2 : 1, QString(orientamento)});
    }
    tx.Commit();
    return file;
}

InputStriscia Input(int i)
{
    // The first value, i % 4, is the index Calcoli switches on. Line length 20 + i % 15, 2 + i % 5
    // lines and 6 match Calcoli too.
    return {i % 4,
            QString::number(20 + i % 15),
            QString::number(2 + i % 5),
            modelli[i % 3],
            orientamento,
            6};
}

// The same 80 and 20 that Calcoli sets as TempMandata and DT.
const ProgettoStriscia dati{80, 20, 0};

void VariantiArchivioUnaVolta(benchmark::State& stato)
{
    const int n = int(stato.range(0));
    const QString file = Progetto(n);
    for (auto _ : stato) {
        // One archive load per pass, shared by all 5000 rows.
        const ArchivioStrisce archivio(Archivio(), 1000);
        const DimensionamentoStriscia calcolo(archivio);
        db::Database d(file);
        for (int i = 1; i <= n; ++i)
            benchmark::DoNotOptimize(calcolo.Calcola(d, i, Input(i), dati));
    }
    stato.SetItemsProcessed(stato.iterations() * n);
}
BENCHMARK(VariantiArchivioUnaVolta)->Arg(5000)->Unit(benchmark::kMillisecond);

void VariantiArchivioPerRiga(benchmark::State& stato)
{
    const int n = int(stato.range(0));
    const QString file = Progetto(n);
    for (auto _ : stato) {
        db::Database d(file);
        for (int i = 1; i <= n; ++i) {
            // The archive is loaded again for every row, 5000 times per pass.
            const ArchivioStrisce archivio(Archivio(), 1000);
            benchmark::DoNotOptimize(
                DimensionamentoStriscia(archivio).Calcola(d, i, Input(i), dati));
        }
    }
    stato.SetItemsProcessed(stato.iterations() * n);
}
BENCHMARK(VariantiArchivioPerRiga)->Arg(5000)->Unit(benchmark::kMillisecond);

// The four calculations of row i, on the inputs the rows hold.
void Calcoli(const ArchivioStrisce& archivio, int i)
{
    namespace mc = modCalcoli;
    // The values mirror those Progetto stores and Input passes for row i.
    DatiStriscia d;
    d.TempMandata = 80;
    d.DT = 20;
    d.TempAmbiente = 18;
    d.LunghezzaLinee = 20 + i % 15;
    d.LarghezzaZona = 10 + i % 30;
    d.AltezzaInstallazione = 6;
    const int tipi[] = {0, 1, 2, 4};
    d.TipoAttacco = tipi[i % 4];
    d.ValoreY = i % 4 == 2 ? 2 : 1;
    d.Fabbisogno = 8000 + 37 * (i % 500);
    const int linee = 2 + i % 5;
    const DatiModello& m = *archivio.ModelloPerNome(modelli[i % 3]);
    // i % 4 picks the variant. Cases 0 and 1 use every archive model, and cases 2 and 3 use the
    // row's model only.
    switch (i % 4) {
    case 0:
        benchmark::DoNotOptimize(mc::CalcolaLineeArchivio(archivio.Modelli(), d, {{}}));
        break;
    case 1:
        benchmark::DoNotOptimize(mc::CalcolaArchivio(archivio.Modelli(), linee, d, {{}}));
        break;
    case 2:
        benchmark::DoNotOptimize(mc::CalcolaLineeModello(m, d, {{}}));
        break;
    default:
        benchmark::DoNotOptimize(mc::CalcolaResaModello(m, linee, d, {{}}));
    }
}

// The calculations alone, without reading the rows.
void SoloCalcoli(benchmark::State& stato)
{
    const int n = int(stato.range(0));
    // Loaded once, outside the timed loop, so only the calculations are measured.
    const ArchivioStrisce archivio(Archivio(), 1000);
    for (auto _ : stato)
        for (int i = 1; i <= n; ++i)
            Calcoli(archivio, i);
    stato.SetItemsProcessed(stato.iterations() * n);
}
BENCHMARK(SoloCalcoli)->Arg(5000)->Unit(benchmark::kMillisecond);

// The floor: the same two row reads (the strip row, then its zone) with
// statements prepared once on one connection, plus the calculations.
void LettureEsCalcoli(benchmark::State& stato)
{
    const int n = int(stato.range(0));
    const QString file = Progetto(n);
    for (auto _ : stato) {
        // The archive load and the connection are timed on each pass, as in
        // VariantiArchivioUnaVolta.
        const ArchivioStrisce archivio(Archivio(), 1000);
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* riga = nullptr;
        sqlite3_stmt* zona = nullptr;
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM DatiCalidorane WHERE ID = ?", -1, &riga,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT rowid, * FROM DatiZone WHERE ID = ?", -1, &zona, nullptr);
        QVariantList valori;
        for (int i = 1; i <= n; ++i) {
            righesqlite::LeggiRiga(riga, i, valori);
            // The zone read takes its key from the third value of the strip row, after rowid.
            righesqlite::LeggiRiga(zona, valori.value(2), valori);
            Calcoli(archivio, i);
        }
        // The statements are finalized before the connection is closed.
        sqlite3_finalize(riga);
        sqlite3_finalize(zona);
        sqlite3_close(db);
    }
    stato.SetItemsProcessed(stato.iterations() * n);
}
BENCHMARK(LettureEsCalcoli)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Needed for applicationDirPath in Archivio.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // dir lives until main returns, so the project files are kept across every benchmark.
    cartella = &dir;
    app::IMPOSTAZIONI.LINGUA = 1000;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
