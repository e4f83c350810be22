// The Calculate button on the drawn fan of 5,000 pipes in each of the
// supply and return networks, evaluated, in a shown project window on the
// calculation page: the button's whole work (the question answered Yes,
// the trees calculated, the rows written, the grid read again, the drawing
// redrawn) until the view has painted the redraw, next to the calculation
// alone (results cleared, calculated and written, as the button does it).
// The button should stay within twice the calculation ("ratio" counter).
#include "ReteDisegnata.h"
#include "RispondeSi.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "network/AnalisiRete.h"
#include "network/CalcolaRete.h"
#include "network/ReteProgetto.h"
#include "network/TrattiDalNodo.h"
#include "project/mProgetto.h"
#include "ui/buttonbar/sdBarEX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int kTubi = 5000;
QTemporaryDir* cartella = nullptr;
project::mProgetto* progetto = nullptr;
double secondiFunzione = 0; // mean of the calculation alone, once measured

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

// The calculation alone, as the button does it, on the same trees.
void BM_CalcolaRete_Funzione(benchmark::State& state)
{
    project::mProgetto& p = Sito();
    network::ReteProgetto& rete = *network::ReteProgetto::Di(p);
    const network::RetiAnalizzate reti = rete.Reti();
    const network::CodiceAttacco codice = [&p](const QString& id) {
        return p.ControllaTipoAttacco(id);
    };
    db::Database d(p.NomeFileLavoro());
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        for (const auto& albero : reti)
            albero->AzzeraCalcoliPrecedenti(true);
        network::CatalogoTubi catalogo;
        {
            db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
            catalogo = network::CatalogoTubi::Leggi(archivio, app::IMPOSTAZIONI.LINGUA);
        }
        const network::RisultatoCalcolo r =
            network::CalcolaReti(d, reti, catalogo, p.DpLineareTubi, codice);
        if (!r.andataBilanciata || !r.ritornoBilanciato)
            state.SkipWithError("not balanced");
        network::ScriviCalcolo(d, reti, r, codice);
    }
    secondiFunzione = double(t.nsecsElapsed()) * 1e-9 / double(state.iterations());
    Conta(state, p);
}
BENCHMARK(BM_CalcolaRete_Funzione)->Unit(benchmark::kMillisecond)->MinTime(2);

// The Calculate button and the redraw that follows, until painted.
void BM_CalcolaRete_Bottone(benchmark::State& state)
{
    project::mProgetto& p = Sito();
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        emit p.tlbCalcoli()->BtnClick(1, QString());
        if (!AttendiDipintura())
            state.SkipWithError("the view did not repaint");
    }
    const double secondi = double(t.nsecsElapsed()) * 1e-9 / double(state.iterations());
    if (secondiFunzione > 0)
        state.counters["ratio"] = secondi / secondiFunzione;
    Conta(state, p);
}
BENCHMARK(BM_CalcolaRete_Bottone)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::IMPOSTAZIONI.ARCHIVIOTH =
        QCoreApplication::applicationDirPath() + "/../bin/archivi/ArchCalidorane.dat";
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
    network::InstallaRete();
    platform::ImpostaResponder(std::make_shared<RispondeSi>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete progetto;
    delete conta;
    return 0;
}
