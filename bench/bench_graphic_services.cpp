// Snapping and hit tests of the graphic database layer on drawings of
// 100,000 entities: a main database (zones, outline, pipes, annotations,
// a plan's lines) and a strip database (strips, connections, door units,
// plan lines). Each search is also shown after one change of the drawing
// (the entity table catches up from the change log) and, for comparison,
// against a literal walk of the entity section through the engine.
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RecordTubi.h"
#include "graphicdb/RicercheNelPunto.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

using namespace graphicdb;

namespace
{

// The record count each builder fills up to, with plain lines after its own content.
constexpr int Entita = 100000;
// Set in main from its temporary directory: the main database, the strip database and the scratch
// one.
QString mainDB, calidDB, appDB;
// The one engine, owned by main, that every helper and benchmark shares; it is switched between
// databases by opening and releasing them.
engine::DrawingEngine* dbc = nullptr;
// Read once in main after the main database is built; the snap benchmarks use these lists and do
// not touch the database.
ListaVertici zone, profilo;
// The id read back after the fourth segment of pipe 1000 is added; Cambia looks it up to make its
// one change.
QString tuboCampione;

void Linee(std::mt19937& rnd, int n, const char* layer)
{
    // Each line is 300 by 100 from a random start. The caller's generator is used, so its sequence
    // carries on from the builder's own draws.
    std::uniform_real_distribution<double> u(0, 100000);
    dbc->DbcLayerCorrente(layer);
    for (int i = 0; i < n; ++i) {
        const double x = u(rnd), y = u(rnd);
        dbc->DbcAggiungiLinea("", x, y, x + 300, y + 100);
    }
}

// Drawing units: centimetres (100 per metre), a building of 1 km.
void RiempiMain()
{
    std::mt19937 rnd(7);
    dbc->DbcPrepara(1);
    dbc->DbcCreaDatabase(mainDB, 50);
    for (const char* l :
         {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATA", "RITORNO"})
        dbc->DbcCreaLayer(l, 7, 0);
    // n counts the entity records added before the plain lines, so Linee fills exactly up to
    // Entita.
    int n = 0;
    dbc->DbcLayerCorrente("LOCALE");
    dbc->DbcIniziaPoligono("", 7, "");
    for (int i = 0; i < 50; ++i, n += 2) {
        // Step i adds a horizontal edge 2,000 long at height 0 or 500, alternating, so the
        // outline's lower side steps up and down every 20 m.
        dbc->DbcAggiungiVertice(i * 2000, (i % 2) * 500);
        dbc->DbcAggiungiVertice((i + 1) * 2000, (i % 2) * 500);
    }
    dbc->DbcAggiungiVertice(100000, 100000);
    dbc->DbcAggiungiVertice(0, 100000);
    dbc->DbcLayerCorrente("ZONA");
    for (int z = 0; z < 200; ++z, ++n) { // 20 x 10 zones of 50 m x 100 m
        // Zone z sits in column z % 20 and row z / 20; rows are 9,000 apart and zones 8,000 tall.
        // E.g. z = 21 starts at (5000, 10000).
        const double x = (z % 20) * 5000, y = 1000 + (z / 20) * 9000;
        dbc->DbcIniziaPoligono("", 1, "");
        for (auto [vx, vy] : {std::pair{x, y}, {x, y + 8000}, {x + 5000, y + 8000}, {x + 5000, y}})
            dbc->DbcAggiungiVertice(vx, vy);
    }
    // 8,000 pipe segments in 2,000 pipes of four.
    for (int t = 0; t < 2000; ++t, n += 4) {
        dbc->DbcLayerCorrente(t % 2 ? "ANDATA" : "RITORNO");
        QString id;
        const double x = 100 + (t % 50) * 1990, y = 200 + (t / 50) * 2490;
        for (int s = 0; s < 4; ++s) {
            // The first segment of a pipe gets an empty id; each later one gets the trimmed id of
            // the segment just added.
            dbc->DbcAggiungiLinea(id, x + s * 400, y, x + (s + 1) * 400, y);
            id = dbc->DbcIDCorrente().trimmed();
        }
        // Pipe 1000 is column 0, row 20, so it runs from x = 100 at y = 50,000.
        if (t == 1000)
            tuboCampione = id;
    }
    std::uniform_real_distribution<double> u(0, 100000);
    dbc->DbcLayerCorrente("VESTIZIONE");
    for (int a = 0; a < 500; ++a, n += 3) {
        const double x = u(rnd), y = u(rnd);
        dbc->DbcIniziaPoligono("", 7, "");
        for (auto [vx, vy] : {std::pair{x, y}, {x + 300, y}, {x + 300, y + 200}, {x, y + 200}})
            dbc->DbcAggiungiVertice(vx, vy);
        dbc->DbcAggiungiLinea("", x, y - 50, x + 300, y - 50);
        dbc->DbcAggiungiTesto("", x, y, "L", 20, 0, 0, "nota");
    }
    Linee(rnd, Entita - n, "0");
    RilasciaDatabase(*dbc);
}

void RiempiCalid()
{
    std::mt19937 rnd(11);
    dbc->DbcPrepara(1);
    dbc->DbcCreaDatabase(calidDB, 50);
    dbc->DbcCreaLayer("0", 7, 0);
    dbc->DbcLayerCorrente("0");
    for (const char* b : {"CALIDORANA", "AEROTERMOSB"}) {
        dbc->DbcIniziaBlocco(b);
        dbc->DbcAggiungiLinea("", -0.5, -0.5, 0.5, 0.5);
        dbc->DbcChiudiBlocco();
    }
    dbc->DbcIniziaBlocco("ATTACCO");
    dbc->DbcAggiungiPunto("", 0, 0);
    dbc->DbcChiudiBlocco();
    int n = 0;
    for (int s = 0; s < 3000; ++s, n += 4) {
        // Strips form a grid of 60 columns 1,650 apart by 50 rows 1,900 apart; each strip is
        // inserted at scale 1,200 by 60.
        const double x = 500 + (s % 60) * 1650, y = 1500 + (s / 60) * 1900;
        dbc->DbcInserisciBlocco("", "CALIDORANA", x, y, 1200, 60, 0, "");
        dbc->DbcInserisciBlocco("", "ATTACCO", x - 600, y, 1, 1, 0, "");
        // The TEXT field is written just after each attachment is inserted, so each of the three
        // attachments (left end, right end, right end 30 up) gets its own tag.
        dbc->DbcScriviCampo("TEXT", "A");
        dbc->DbcInserisciBlocco("", "ATTACCO", x + 600, y, 1, 1, 0, "");
        dbc->DbcScriviCampo("TEXT", "R");
        dbc->DbcInserisciBlocco("", "ATTACCO", x + 600, y + 30, 1, 1, 0, "");
        dbc->DbcScriviCampo("TEXT", "AR");
    }
    for (int u = 0; u < 100; ++u, ++n)
        dbc->DbcInserisciBlocco("", "AEROTERMOSB", 300 + u * 990, 99000, 100, 100, 0, "");
    Linee(rnd, Entita - n, "0");
    RilasciaDatabase(*dbc);
}

// A change of the drawing before a search, when asked for.
void Cambia(const QString& nomeDB, bool cambia)
{
    if (!cambia)
        return;
    // The database is opened and released even when the pipe is not found; when it is found, one
    // colour field changes before the next search.
    ApriDatabase(*dbc, nomeDB);
    if (CercaEntitaEsatta(*dbc, tuboCampione))
        dbc->DbcScriviCampo("ECOLOR", "3");
    RilasciaDatabase(*dbc);
}

void BM_AgganciaGriglia(benchmark::State& state)
{
    double x = 51234.567;
    for (auto _ : state) {
        double gx = x, gy = -x;
        // x moves 0.37 on each step, so no two calls get the same point.
        AgganciaGriglia(gx, gy, 12.5, -7.25, 0.01, 0.01, 100);
        benchmark::DoNotOptimize(gx);
        x += 0.37;
    }
}

// The zone-corner click: grid, outline vertex and side, zone sides.
void BM_SnapZona(benchmark::State& state)
{
    double x = 25001.3;
    for (auto _ : state) {
        double gx = x, gy = 10000.2;
        // y = 10,000.2 is 0.2 above the bottom side of the second zone row (y = 1000 + 9000), and
        // x starts 1.3 past the zone corner at 25,000.
        AgganciaGriglia(gx, gy, 0, 0, 0.1, 0.1, 100);
        // The checks short-circuit: outline vertex first, then outline side, and the zone sides
        // only when neither snaps.
        if (!PuntoSuVertice(gx, gy, profilo, 10) && !PuntoSuPerimetro(gx, gy, profilo, 10))
            PuntoSuPoligono(gx, gy, zone, 10);
        benchmark::DoNotOptimize(gx);
        x += 7.7;
    }
}

// What a zone click reads before it snaps: the outline and the zones.
void BM_LeggiZoneEProfilo(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(mainDB, state.range(0));
        benchmark::DoNotOptimize(LeggiVerticiPoligoni(*dbc, mainDB));
        benchmark::DoNotOptimize(LeggiPoligoniLayer(*dbc, mainDB));
    }
}

void BM_ZonaLibera(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(PoligoniSiIntersecano(40000, 500, 44000, 900, zone));
}

// A new scratch database, as a project window makes it when it opens; not
// durable, as the program has it.
void NuovoAppoggio(const QString& nome)
{
    // The database is marked not durable before it is created; calling this again starts the
    // scratch database over.
    dbc->DbcImpostaDurevole(nome, false);
    dbc->DbcPrepara(1);
    dbc->DbcCreaDatabase(nome, 50);
    for (const char* l : {"0", "LINEA", "CROCE"})
        dbc->DbcCreaLayer(l, 7, 0);
    RilasciaDatabase(*dbc);
}

void BM_PuntoInternoLocale(benchmark::State& state)
{
    // The scratch database is made once, so whatever each check leaves there builds up over the
    // iterations; BM_ElasticoDopoControlli measures that effect.
    NuovoAppoggio(appDB);
    for (auto _ : state)
        benchmark::DoNotOptimize(PuntoInternoLocale(*dbc, mainDB, appDB, 5000, 50000, 1));
}

void BM_TrovaTuboNelPunto(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(mainDB, state.range(0));
        // The point is (40600, 50003): pipe 1070 (column 20, row 20) starts at 39,900, so this is
        // 700 along it, inside its second segment and 3 above the line.
        double x = 100 + 20 * 1990 + 700, y = 200 + 20 * 2490 + 3;
        QString id;
        TrovaTuboNelPunto(*dbc, mainDB, x, y, 100, id);
        benchmark::DoNotOptimize(id);
    }
}

void BM_SpezzaTuboRicerca(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(mainDB, state.range(0));
        // The point is (40300, 52493): pipe 1070 (column 20, row 21) starts at 39,900, so this is
        // at the joint between its first and second segments, 3 above.
        double x = 100 + 20 * 1990 + 400, y = 200 + 21 * 2490 + 3;
        QString trovato, nuovo;
        benchmark::DoNotOptimize(
            SpezzaTubo(*dbc, mainDB, 100, "ANDATA", "", x, y, trovato, true, nuovo, false));
    }
}

void BM_TrovaVestizioneNelPunto(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(mainDB, state.range(0));
        // The annotations are placed at random by the seed-7 build, so the point is fixed but what
        // it hits depends on that drawing.
        double x = 50000, y = 50000;
        QString id;
        bool poligono;
        TrovaVestizioneNelPunto(*dbc, mainDB, x, y, 100, id, poligono);
        benchmark::DoNotOptimize(id);
    }
}

void BM_TrovaStrisciaNelPunto(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(calidDB, state.range(0));
        QString id;
        // The point is (12350, 58510): strip 1807 (column 7, row 30) is centred at (12050, 58500),
        // so this is 300 right and 10 up, inside its 1,200 by 60 extent.
        TrovaStrisciaNelPunto(*dbc, calidDB, 500 + 7 * 1650 + 300, 1500 + 30 * 1900 + 10, id);
        benchmark::DoNotOptimize(id);
    }
}

void BM_TrovaAttaccoVicino(benchmark::State& state)
{
    for (auto _ : state) {
        Cambia(calidDB, state.range(0));
        // The "A" attachment of strip 1807 is at (11450, 58500); the point is 3 right and 4 below
        // it, 5 away.
        double x = 500 + 7 * 1650 - 600 + 3, y = 1500 + 30 * 1900 - 4;
        bool errato;
        benchmark::DoNotOptimize(
            TrovaAttaccoVicino(*dbc, calidDB, 100, "ATTACCO", "A", x, y, errato));
    }
}

void BM_TrovaAeroSoffittoNelPunto(benchmark::State& state)
{
    for (auto _ : state) {
        QString id;
        // Unit 50 is at (49800, 99000); the point is 20 off it on each axis. There is no change
        // step here.
        TrovaAeroSoffittoNelPunto(*dbc, calidDB, 300 + 50 * 990 + 20, 99000 - 20, id, 100);
        benchmark::DoNotOptimize(id);
    }
}

// One mouse move of a rubber rectangle.
void BM_ElasticoRettangolo(benchmark::State& state)
{
    NuovoAppoggio(appDB);
    double x = 100;
    for (auto _ : state) {
        // The far corner moves one unit along x each step, with y at half of x.
        ElasticoRettangolo(*dbc, appDB, 0, 0, x, x / 2);
        x += 1;
    }
}

// Mouse moves of a rubber rectangle after range(0) outline checks made in the
// scratch database since the window opened (a pillar each), against the same
// moves in a new scratch database (the floor), in turns: their times and ratio.
void BM_ElasticoDopoControlli(benchmark::State& state)
{
    using Orologio = std::chrono::steady_clock;
    constexpr int Mosse = 50;
    std::chrono::duration<double, std::micro> tDopo{}, tNuovo{};
    // The floor is a second scratch database made new on each iteration.
    const QString nuovoDB = appDB + "Nuovo";
    double x = 100;
    auto mosse = [&](const QString& nome) {
        const auto t0 = Orologio::now();
        // x is shared by both runs and keeps growing, so neither run repeats a rectangle the other
        // has drawn.
        for (int i = 0; i < Mosse; ++i, x += 1)
            ElasticoRettangolo(*dbc, nome, 0, 0, x, x / 2);
        return Orologio::now() - t0;
    };
    for (auto _ : state) {
        state.PauseTiming();
        NuovoAppoggio(appDB);
        // The checks use x = 5000 + i, so each one is at a different point.
        for (int i = 0; i < state.range(0); ++i)
            PuntoInternoLocale(*dbc, mainDB, appDB, 5000 + i, 50000, 1);
        NuovoAppoggio(nuovoDB);
        state.ResumeTiming();
        tDopo += mosse(appDB);
        tNuovo += mosse(nuovoDB);
    }
    // Three iterations of 50 moves give 150 moves per side. A ratio above 1 means moves after the
    // checks are slower than in a new database.
    const double n = double(state.iterations()) * Mosse;
    state.counters["move_us"] = tDopo.count() / n;
    state.counters["floor_us"] = tNuovo.count() / n;
    state.counters["ratio"] = tDopo.count() / tNuovo.count();
}

// For comparison: the hit test done as a literal walk of the entity
// section, reading each record's kind, layer and coordinates as text.
void BM_CamminoLetteraleSezione(benchmark::State& state)
{
    for (auto _ : state) {
        ApriDatabase(*dbc, calidDB);
        const QString blocco = IdBloccoPerNome(*dbc, "CALIDORANA");
        // DESCR is compared after trimming, against the padded kind followed by the block's id.
        const QString descr = "INSERT    " + blocco;
        QString trovato;
        for (dbc->DbcCerca("E"); InSezione(*dbc, "E"); dbc->DbcAvanza(1)) {
            if (dbc->DbcLeggiCampo("DESCR").trimmed() != descr)
                continue;
            const double x0 = CampoNumerico(*dbc, "VX1"), y0 = CampoNumerico(*dbc, "VY1");
            const double sx = CampoNumerico(*dbc, "VX2"), sy = CampoNumerico(*dbc, "VY2");
            const double x = 500 + 7 * 1650 + 300, y = 1500 + 30 * 1900 + 10;
            // VX2 and VY2 are taken as the full width and height, centred on VX1 and VY1; the
            // point is the same one BM_TrovaStrisciaNelPunto uses.
            if (x0 - sx / 2 <= x && x <= x0 + sx / 2 && y0 - sy / 2 <= y && y <= y0 + sy / 2) {
                trovato = CampoTesto(*dbc, "ID");
                break;
            }
        }
        // The database is opened and released on each pass, so both steps are timed with the walk.
        RilasciaDatabase(*dbc);
        benchmark::DoNotOptimize(trovato);
    }
}

} // namespace

BENCHMARK(BM_AgganciaGriglia);
BENCHMARK(BM_SnapZona)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LeggiZoneEProfilo)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZonaLibera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuntoInternoLocale)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovaTuboNelPunto)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpezzaTuboRicerca)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovaVestizioneNelPunto)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovaStrisciaNelPunto)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovaAttaccoVicino)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrovaAeroSoffittoNelPunto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElasticoRettangolo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElasticoDopoControlli)
    ->Arg(0)
    ->Arg(1247)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CamminoLetteraleSezione)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The offscreen platform has to be set before the QGuiApplication is constructed, so no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    mainDB = dir.path() + "/DBCMain";
    calidDB = dir.path() + "/DBCCalid";
    appDB = dir.path() + "/DBCAppoggio";
    engine::DrawingEngine motore;
    dbc = &motore;
    RiempiMain();
    RiempiCalid();
    NuovoAppoggio(appDB);
    // The lists are read after both databases are built and released.
    zone = LeggiVerticiPoligoni(*dbc, mainDB);
    profilo = LeggiPoligoniLayer(*dbc, mainDB);
    // The first search of each database builds its entity table.
    QString id;
    TrovaStrisciaNelPunto(*dbc, calidDB, 0, 0, id);
    double x = 0, y = 0;
    TrovaTuboNelPunto(*dbc, mainDB, x, y, 100, id);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
