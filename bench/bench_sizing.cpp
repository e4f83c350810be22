// Strip sizing: the choice of model over a large archive and the
// recalculation of the drawn pieces of a large building.

#include "app/Impostazioni.h"
#include "sizing/ArchivioCalidorane.h"
#include "sizing/modCalcoli.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace sizing;

namespace
{

// Times the strip model choice over generated archives of 10 or 200 models, and the output of
// 5,000 strip pieces computed in one call against one call per piece. ArchivioDiModelli writes
// each archive once into the temporary directory set by main and returns the same file on later
// calls. Most benchmarks hand that file to the sizing code through app::IMPOSTAZIONI.ARCHIVIOTH;
// SceltaSenzaArchivio reads the models up front instead. Capannone gives every run the same strip
// data.
QTemporaryDir* cartella = nullptr;

// An archive of n models of growing width.
QString ArchivioDiModelli(int n)
{
    const QString percorso = cartella->filePath(QString("modelli%1.dat").arg(n));
    // An existing file is returned as is, so each size is generated once per run.
    if (QFile::exists(percorso))
        return percorso;
    {
        // The named connection is removed only after this block ends, once db and q are gone, as
        // QSqlDatabase::removeDatabase requires.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
        db.setDatabaseName(percorso);
        db.open();
        QSqlQuery q(db);
        QString lingue;
        // One text column per language code 0, 1000, ..., 9000; only [1000] is filled.
        for (int l = 0; l <= 9000; l += 1000)
            lingue += QString(", [%1] TEXT").arg(l);
        q.exec("CREATE TABLE ComboModelli (ID INTEGER PRIMARY KEY" + lingue + ", ModelloBreve)");
        q.exec("CREATE TABLE Calidorane (ID INTEGER PRIMARY KEY, Modello, IDComboModelli, "
               "Larghezza, C1, N1, C2, N2, Ntubi, PassoTubi, KdpCollD, KdpCollB, Espdp, "
               "ContH2O_ST, ContH2O_SP, ContH2O_Coll)");
        db.transaction();
        for (int i = 1; i <= n; ++i) {
            // Widths spread evenly from 0.3 to 1.5: with n = 200, model 1 is 0.3 and model 200 is
            // 1.5; max(1, n - 1) keeps n = 1 from dividing by zero.
            const double larghezza = 0.3 + 1.2 * (i - 1) / std::max(1, n - 1);
            // Width / 0.15 rounded, at least 2: width 0.3 gives 2, width 1.5 gives 10.
            const int tubi = std::max(2, int(larghezza / 0.15 + 0.5));
            q.prepare("INSERT INTO ComboModelli (ID, [1000], ModelloBreve) VALUES (?, ?, ?)");
            q.addBindValue(i);
            q.addBindValue(QString("Strip %1").arg(i));
            q.addBindValue(QString("S%1").arg(i));
            q.exec();
            q.prepare("INSERT INTO Calidorane VALUES (?, ?, ?, ?, ?, '1,15', ?, '1.2', ?, 0.15, "
                      "?, ?, 1.85, ?, ?, ?)");
            for (const QVariant& v :
                 {QVariant(i), QVariant(QString("S%1").arg(i)), QVariant(i), QVariant(larghezza),
                  QVariant(5.7 * larghezza), QVariant(0.55 * larghezza), QVariant(tubi),
                  QVariant(9.0 / std::pow(100.0 * tubi, 1.85)),
                  QVariant(4.5 / std::pow(200.0 * tubi, 1.85)), QVariant(0.25 * tubi),
                  QVariant(0.2 * tubi), QVariant(2.8 * larghezza)})
                q.addBindValue(v);
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase("bench");
    return percorso;
}

DatiStriscia Capannone()
{
    DatiStriscia d;
    d.TempMandata = 80;
    d.DT = 20;
    d.TempAmbiente = 16;
    d.LunghezzaLinee = 38;
    d.LarghezzaZona = 20;
    d.AltezzaInstallazione = 6;
    d.Fabbisogno = 60000;
    return d;
}

// A single {0, 0} subzone length passed to every choice.
const std::vector<LunghezzaSottozona> nessuna{{0, 0}};

// The automatic choice over the archive: open, read every model, choose.
void SceltaAutomatica(benchmark::State& state)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = ArchivioDiModelli(int(state.range(0)));
    const DatiStriscia d = Capannone();
    for (auto _ : state)
        benchmark::DoNotOptimize(modCalcoli::CalcolaLineeArchivio(d, nessuna));
}
BENCHMARK(SceltaAutomatica)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// The choice for a given number of lines.
void SceltaPerNumeroDiLinee(benchmark::State& state)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = ArchivioDiModelli(int(state.range(0)));
    const DatiStriscia d = Capannone();
    // The line count is fixed at 8.
    for (auto _ : state)
        benchmark::DoNotOptimize(modCalcoli::CalcolaArchivio(8, d, nessuna));
}
BENCHMARK(SceltaPerNumeroDiLinee)->Arg(200)->Unit(benchmark::kMicrosecond);

// The choice alone, the models already read.
void SceltaSenzaArchivio(benchmark::State& state)
{
    // Models are read once outside the loop, so only the choice is timed.
    const auto modelli = ArchivioCalidorane(ArchivioDiModelli(int(state.range(0)))).Modelli();
    const DatiStriscia d = Capannone();
    for (auto _ : state)
        benchmark::DoNotOptimize(modCalcoli::CalcolaLineeArchivio(modelli, d, nessuna));
}
BENCHMARK(SceltaSenzaArchivio)->Arg(200)->Unit(benchmark::kMicrosecond);

// The output of 5,000 drawn pieces, the archive opened once.
void RicalcoloPezzi(benchmark::State& state)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = ArchivioDiModelli(200);
    // 1000 is the only language column the generated archive fills.
    app::IMPOSTAZIONI.LINGUA = 1000;
    std::vector<double> pezzi;
    // Piece lengths cycle 2 to 49 by i % 48.
    for (int i = 0; i < state.range(0); ++i)
        pezzi.push_back(2 + i % 48);
    const DatiStriscia d = Capannone();
    for (auto _ : state)
        benchmark::DoNotOptimize(modCalcoli::CalcolaReseStrisce("Strip 120", 8, d, pezzi));
    // Items are pieces, so the rate compares directly with RicalcoloPezziApreOgniVolta.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RicalcoloPezzi)->Arg(5000)->Unit(benchmark::kMillisecond);

// For comparison: one archive opening per piece.
void RicalcoloPezziApreOgniVolta(benchmark::State& state)
{
    app::IMPOSTAZIONI.ARCHIVIOTH = ArchivioDiModelli(200);
    app::IMPOSTAZIONI.LINGUA = 1000;
    DatiStriscia d = Capannone();
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i) {
            // Same lengths as RicalcoloPezzi, set on the strip data one at a time, with a separate
            // call per piece.
            d.LunghezzaLinee = 2 + i % 48;
            benchmark::DoNotOptimize(modCalcoli::CalcolaResaStriscia("Strip 120", 8, d));
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RicalcoloPezziApreOgniVolta)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Created before any SQLite connection is opened by the benchmarks.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
