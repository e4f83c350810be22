// Pointer feedback of the canvas: a mouse move over the view of a project
// window while the building outline is drawn (the rubber line follows the
// pointer), on a drawing of 100,000 entities, the paint it asks for
// included. The floor moves the same rubber line through the graphic
// database layer directly, with the same paint.
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "canvas/Canvas.h"
#include "engine/DrawingEngine.h"
#include "engine/VistaDisegno.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace
{

// The folder for the settings and the project. main points it at a temporary directory that lives
// until main returns.
QTemporaryDir* cartella = nullptr;
// The one project window that both benchmarks share. Prepara builds it before any benchmark runs,
// and main deletes it at the end.
project::mProgetto* progetto = nullptr;

// Settings live in the temporary folder and the canvas is installed. A project window is
// registered, shown at 1600x1000 and switched by options button 1. Then 100,000 lines, each one
// unit long, are drawn on VESTIZIONE inside the 0–100 square; the fixed seed 7 gives every run the
// same drawing.
void Prepara()
{
    qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
    canvas::InstallaCanvas();
    const QString dir = cartella->path() + "/Progetto/";
    QDir().mkpath(dir);
    app::CreaMaster(dir + "PrjCalidorane.dat");

    progetto = new project::mProgetto;
    project::mProgetto& p = *progetto;
    const int indice = app::TrovaIndiceLibero();
    app::RegistraLavoro(indice, &p);
    p.SetNomeFileLavoro(dir + "PrjCalidorane.dat");
    p.SetNomeDirLavoro(dir);
    p.SetNomeFileLavoroTemp(dir + "PrjCalidorane.dat");
    p.SetTag(QString::number(indice));
    p.AssegnaDatabaseName(false);
    p.resize(1600, 1000);
    p.show();
    p.sdOptions_BtnClick(1);

    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente("VESTIZIONE");
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 100);
    for (int i = 0; i < 100000; ++i) {
        const double x = u(rnd), y = u(rnd);
        dbc.DbcAggiungiLinea("", x, y, x + 1, y);
    }
    graphicdb::RilasciaDatabase(dbc);
    // The whole drawing is redrawn and the view is set to -5..105, so every line is on screen
    // before events are processed once.
    p.RidisegnaTutto();
    p.DBC().DbcImpostaVista(-5, -5, 105, 105);
    QApplication::processEvents();
}

// Maps a drawing point to view pixels through the view state's transformation at the view's
// current size.
QPointF Pixel(double x, double y)
{
    engine::VistaDisegno* v = progetto->DBC().Vista();
    return progetto->DBC().StatoDellaVista().Trasformazione(v->size()).map(QPointF(x, y));
}

void Muovi(double x, double y)
{
    engine::VistaDisegno* v = progetto->DBC().Vista();
    const QPointF pos = Pixel(x, y);
    // sendEvent delivers the move synchronously, so the view handles it before the call returns.
    QMouseEvent e(QEvent::MouseMove, pos, v->mapToGlobal(pos), Qt::NoButton, {}, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
}

void Clic(double x, double y)
{
    engine::VistaDisegno* v = progetto->DBC().Vista();
    const QPointF pos = Pixel(x, y);
    // A press and then a release at the same point make one left click.
    QMouseEvent d(QEvent::MouseButtonPress, pos, v->mapToGlobal(pos), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v, &d);
    QMouseEvent u(QEvent::MouseButtonRelease, pos, v->mapToGlobal(pos), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v, &u);
}

// The outline being drawn: mode 2, the rubber line from (10, 10).
void BM_MovimentoConElastico(benchmark::State& state)
{
    canvas::Canvas& c = *canvas::Canvas::Di(*progetto);
    // The outline command starts, and the click at (10, 10) fixes where the rubber line starts.
    c.Comando("mnDisegnaLocale");
    Clic(10, 10);
    int i = 0;
    for (auto _ : state) {
        // The pointer cycles through 50 x and 37 y offsets, so each move lands on a new point. For
        // example, i = 51 gives (21, 44).
        Muovi(20 + (i % 50), 30 + (i % 37));
        // Processing events here lets the paint that the move asks for happen inside the timed
        // round.
        QApplication::processEvents();
        ++i;
    }
    // Cancelling the command leaves no rubber line behind for the floor benchmark.
    c.Comando("mnAnnullaInsLocale");
    QApplication::processEvents();
    state.counters["entita"] = 100000;
}
BENCHMARK(BM_MovimentoConElastico)->Unit(benchmark::kMicrosecond);

// Floor: the same rubber line moved through the layer, the same paint.
void BM_ElasticoDiretto(benchmark::State& state)
{
    project::mProgetto& p = *progetto;
    int i = 0;
    for (auto _ : state) {
        double x = 20 + (i % 50), y = 30 + (i % 37);
        // Uses the same start (10, 10) and the same pointer sequence as the mouse benchmark, so
        // the two times compare the same paints.
        graphicdb::ElasticoLinea(p.DBC(), p.NomeDBGraficoAPP, 10, 10, x, y, false);
        QApplication::processEvents();
        ++i;
    }
    graphicdb::CancellaEntitaElastica(p.DBC(), p.NomeDBGraficoAPP, "a");
}
BENCHMARK(BM_ElasticoDiretto)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the window be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    Prepara();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete progetto;
    return 0;
}
