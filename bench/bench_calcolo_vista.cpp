// The Calculate button on the drawn fan of 5,000 pipes in each of the
// supply and return networks, evaluated, in a shown project window on the
// calculation page: the button's whole work (the question answered Yes,
// the trees calculated, the rows written, the grid read again, the drawing
// redrawn) until the view has painted the redraw, next to the calculation
// alone (results cleared, calculated and written, as the button does it),
// the two timed in turn in every round. Two rows: a press repeated on
// calculated networks, and the first press after an Evaluate (its question
// answered Yes and its redraw painted, untimed). Each row's time is the
// button's; "ratio" is the button over the calculation alone in the same
// rounds, and should stay within 2 in the median and the worst of five.
#include "CalcoloDaBottone.h"
#include "ProgrammaDiCalcolo.h"
#include "ReteDisegnata.h"
#include "RispondeSi.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "network/AnalisiRete.h"
#include "network/ReteProgetto.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{

constexpr int kTubi = 5000;
QTemporaryDir* cartella = nullptr;
project::mProgetto* progetto = nullptr;

// Counts the view's paint events; each is painted within the same dispatch,
// before the processing of events that delivered it returns.
class ContaDipinture : public QObject
{
public:
    int dipinture = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++dipinture;
        return QObject::eventFilter(o, e);
    }
};
ContaDipinture* conta = nullptr;

// Events processed until the view has painted once more and no sharp
// image is still being painted; false when no paint came.
bool AttendiDipintura()
{
    const int prima = conta->dipinture;
    QElapsedTimer t;
    t.start();
    while (conta->dipinture == prima && t.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (progetto->DBC().CompletaResa())
        QApplication::processEvents();
    return conta->dipinture != prima;
}

project::mProgetto& Sito()
{
    if (progetto)
        return *progetto;
    progetto =
        banco::ProgettoConRete(cartella->path() + "/Ventaglio/", banco::Ventaglio, kTubi, 100);
    project::mProgetto& p = *progetto;
    p.DpLineareTubi = 10;
    p.resize(1366, 768);
    p.show();
    p.sdOptions_BtnClick(6);
    network::AnalizzaRete(*network::ReteProgetto::Di(p));
    conta = new ContaDipinture;
    p.DBC().Vista()->installEventFilter(conta);
    p.RidisegnaTutto();
    AttendiDipintura();
    return p;
}

void Conta(benchmark::State& state, project::mProgetto& p)
{
    db::Database d(p.NomeFileLavoro());
    state.counters["rows"] = d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo").toDouble() +
                             d.Valore("SELECT COUNT(*) FROM DatiIDGraficiTubi").toDouble();
    state.counters["pieces"] =
        p.DBC().Lista(p.DBC().StatoDellaVista().passate.front().db)->primitive.size();
}

double Secondi(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) * 1e-9;
}

// Seconds of the calculation alone.
double Funzione(benchmark::State& state, project::mProgetto& p)
{
    QElapsedTimer t;
    t.start();
    if (!banco::CalcolaComeIlBottone(p))
        state.SkipWithError("not balanced");
    return Secondi(t);
}

// Seconds of a button of the calculation bar until the view has painted.
double Bottone(benchmark::State& state, project::mProgetto& p, qint16 indice)
{
    QElapsedTimer t;
    t.start();
    emit p.tlbCalcoli()->BtnClick(indice, QString());
    if (!AttendiDipintura())
        state.SkipWithError("the view did not repaint");
    return Secondi(t);
}

void Riporta(benchmark::State& state, project::mProgetto& p, double funzione, double bottone)
{
    const double giri = double(state.iterations());
    state.counters["function_ms"] = 1e3 * funzione / giri;
    state.counters["button_ms"] = 1e3 * bottone / giri;
    state.counters["ratio"] = bottone / funzione;
    Conta(state, p);
}

constexpr qint16 kValuta = 0, kCalcola = 1;

// A press on calculated networks and the calculation alone, in turn; which
// comes first alternates by round.
void BM_CalcolaRete_Bottone(benchmark::State& state)
{
    project::mProgetto& p = Sito();
    double funzione = 0, bottone = 0;
    bool primaLaFunzione = true;
    for (auto _ : state) {
        double b = 0;
        if (primaLaFunzione) {
            funzione += Funzione(state, p);
            b = Bottone(state, p, kCalcola);
        } else {
            b = Bottone(state, p, kCalcola);
            funzione += Funzione(state, p);
        }
        bottone += b;
        state.SetIterationTime(b);
        primaLaFunzione = !primaLaFunzione;
    }
    Riporta(state, p, funzione, bottone);
}

// The first press after an Evaluate, and the calculation alone before the
// Evaluate or after the press, alternately.
void BM_CalcolaRete_PrimaDopoValuta(benchmark::State& state)
{
    project::mProgetto& p = Sito();
    double funzione = 0, bottone = 0;
    bool primaLaFunzione = true;
    for (auto _ : state) {
        if (primaLaFunzione)
            funzione += Funzione(state, p);
        Bottone(state, p, kValuta);
        const double b = Bottone(state, p, kCalcola);
        if (!primaLaFunzione)
            funzione += Funzione(state, p);
        bottone += b;
        state.SetIterationTime(b);
        primaLaFunzione = !primaLaFunzione;
    }
    Riporta(state, p, funzione, bottone);
}

// Five repetitions of six rounds each, with the median and the worst.
void Rondate(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(6)
        ->Repetitions(5)
        ->ComputeStatistics("max", [](const std::vector<double>& v) {
            return *std::max_element(v.begin(), v.end());
        });
}

BENCHMARK(BM_CalcolaRete_Bottone)->Apply(Rondate);
BENCHMARK(BM_CalcolaRete_PrimaDopoValuta)->Apply(Rondate);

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
    delete progetto;
    delete conta;
    return 0;
}
