// Pattern hatches with large boundaries: a plan of one hatch whose boundary
// has 100,000 vertices, and one of five, loaded; the floor of the loading is
// the same file through dxflib alone, into an adapter that keeps nothing.
// The cancel: how long a loading takes to stop once asked, in the middle
// of the five hatches.
#include "engine/RiferimentoDxf.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <future>
#include <numbers>
#include <thread>

using namespace engine;

namespace
{

constexpr int kVertici = 100'000;
QTemporaryDir* cartella = nullptr;
QString uno, cinque;

// A pattern hatch (45 degrees, 1 unit apart: 14,000 lines) over a polygon of many vertices
// about a centre 10,000 units wide, its radius waving so that every line
// crosses many edges' spans.
QByteArray Tratteggio(double cx)
{
    QByteArray t = "0\nHATCH\n8\nCLS\n62\n8\n2\nANSI31\n70\n0\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n"
                   "93\n" +
                   QByteArray::number(kVertici) + "\n";
    for (int i = 0; i < kVertici; ++i) {
        const double a = 2 * std::numbers::pi * i / kVertici;
        const double r = 5000 + 50 * std::sin(a * 200);
        t += "10\n" + QByteArray::number(cx + r * std::cos(a), 'f', 3) + "\n20\n" +
             QByteArray::number(r * std::sin(a), 'f', 3) + "\n";
    }
    t += "97\n0\n75\n0\n76\n1\n52\n0\n41\n1\n77\n0\n78\n1\n53\n45\n43\n0\n44\n0\n45\n-0.7071\n46\n"
         "0.7071\n79\n0\n98\n0\n";
    return t;
}

void Scrivi(const QString& file, int tratteggi)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("0\nSECTION\n2\nENTITIES\n");
    for (int i = 0; i < tratteggi; ++i)
        f.write(Tratteggio(i * 12000.0));
    f.write("0\nENDSEC\n0\nEOF\n");
}

void BM_CaricaTratteggio(benchmark::State& state, const QString* file)
{
    size_t forme = 0;
    for (auto _ : state)
        forme = LeggiPianoDxf(*file).lista->primitive.size();
    state.counters["forme"] = double(forme);
}

void BM_SoloDxflib(benchmark::State& state, const QString* file)
{
    for (auto _ : state) {
        DL_CreationAdapter vuoto;
        DL_Dxf dxf;
        dxf.in(QFile::encodeName(*file).toStdString(), &vuoto);
    }
}

// Cancel asked when half of the five hatches' loading time has gone.
void BM_Annulla(benchmark::State& state)
{
    QElapsedTimer t;
    t.start();
    LeggiPianoDxf(cinque);
    const qint64 intera = t.elapsed();
    for (auto _ : state) {
        AvanzamentoDxf a;
        auto lettura = std::async(std::launch::async, [&a] {
            try {
                LeggiPianoDxf(cinque, &a);
            } catch (...) {
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(intera / 2));
        QElapsedTimer attesa;
        attesa.start();
        a.annulla = true;
        lettura.wait();
        state.SetIterationTime(double(attesa.nsecsElapsed()) / 1e9);
    }
    state.counters["intera_ms"] = double(intera);
}

} // namespace

BENCHMARK_CAPTURE(BM_CaricaTratteggio, uno, &uno)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_SoloDxflib, uno, &uno)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_CaricaTratteggio, cinque, &cinque)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK_CAPTURE(BM_SoloDxflib, cinque, &cinque)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Annulla)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    uno = dir.path() + "/uno.dxf";
    cinque = dir.path() + "/cinque.dxf";
    Scrivi(uno, 1);
    Scrivi(cinque, 5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
