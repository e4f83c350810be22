// The calculation as the Calculate button runs it on the drawn fan of n
// pipes in each of the supply and return networks, each to its own strip,
// at 2,500, 5,000 and 10,000 strips, the three sizes timed in turn in
// every round; beside each, the balancing table alone. The work should
// grow about linearly: "growth" is the time at twice the strips over the
// time at the strips before (5,000 over 2,500, 10,000 over 5,000), and
// stays within 2.2.
#include "CalcoloDaBottone.h"
#include "ProgrammaDiCalcolo.h"
#include "ReteDisegnata.h"
#include "RispondeSi.h"
#include "network/AnalisiRete.h"
#include "network/StampaBilanciamento.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>

namespace
{

constexpr std::array<int, 3> kStrisce = {2500, 5000, 10000};
QTemporaryDir* cartella = nullptr;
std::array<project::mProgetto*, 3> progetti{};

project::mProgetto& Sito(size_t i)
{
    if (progetti[i])
        return *progetti[i];
    const int n = kStrisce[i];
    progetti[i] = banco::ProgettoConRete(cartella->path() + QStringLiteral("/Ventaglio%1/").arg(n),
                                         banco::Ventaglio, n, 100);
    project::mProgetto& p = *progetti[i];
    p.DpLineareTubi = 10;
    network::AnalizzaRete(*network::ReteProgetto::Di(p));
    return p;
}

double Secondi(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) * 1e-9;
}

// A round: each size calculated, then each size's balancing table alone.
void BM_CalcolaStrisce(benchmark::State& state)
{
    for (size_t i = 0; i < kStrisce.size(); ++i)
        Sito(i);
    std::array<double, 3> calcolo{}, tabella{}, circuiti{};
    for (auto _ : state) {
        for (size_t i = 0; i < kStrisce.size(); ++i) {
            QElapsedTimer t;
            t.start();
            if (!banco::CalcolaComeIlBottone(*progetti[i]))
                state.SkipWithError("not balanced");
            calcolo[i] += Secondi(t);
        }
        for (size_t i = 0; i < kStrisce.size(); ++i) {
            project::mProgetto& p = *progetti[i];
            db::Database d(p.NomeFileLavoro());
            QElapsedTimer t;
            t.start();
            const auto righe = network::RigheBilanciamento(
                d, [&p](const QString& id) { return p.ControllaTipoAttacco(id); });
            tabella[i] += Secondi(t);
            circuiti[i] = double(righe.size());
        }
    }
    const double giri = double(state.iterations());
    for (size_t i = 0; i < kStrisce.size(); ++i) {
        const std::string n = std::to_string(kStrisce[i]);
        state.counters["ms" + n] = 1e3 * calcolo[i] / giri;
        state.counters["table_ms" + n] = 1e3 * tabella[i] / giri;
        state.counters["circuits" + n] = circuiti[i];
    }
    state.counters["growth5k"] = calcolo[1] / calcolo[0];
    state.counters["growth10k"] = calcolo[2] / calcolo[1];
    state.counters["table_growth10k"] = tabella[2] / tabella[1];
}
BENCHMARK(BM_CalcolaStrisce)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    banco::PreparaProgrammaDiCalcolo(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (project::mProgetto* p : progetti)
        delete p;
    return 0;
}
