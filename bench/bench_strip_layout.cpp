// Laying out the strips of a 200-zone building (10 to 40 strips a zone,
// every connection type in turn) through the Draw command: checks, the
// layout in the strip graphic database, one row per strip, the recalculation
// of the series rows. For comparison, the layout engine alone over the
// same zones (no rows, no checks).
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/MessageService.h"
#include "project/DisegnoCalidorane.h"
#include "strips/DisegnaStrisce.h"
#include "strips/PianoLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

namespace
{

constexpr int Zone = 200;
constexpr double U = 100;
QString cartella, fileLavoro;
engine::DrawingEngine* dbc = nullptr;
std::vector<qint32> righe;
strips::ContestoStrisce contesto;

// 20 x 10 zones of 10 m x 12 m; lines 10 m long, 0.25 m apart.
void CreaEdificio()
{
    dbc->DbcPrepara(1);
    dbc->DbcCreaDatabase(contesto.origine.nomeDBMain, 50);
    dbc->DbcCreaLayer("ZONA", 7, 0);
    dbc->DbcLayerCorrente("ZONA");
    QStringList id;
    for (int z = 0; z < Zone; ++z) {
        const double x = (z % 20) * 1100, y = (z / 20) * 1300;
        dbc->DbcIniziaPoligono("", 1, "");
        id << dbc->DbcIDCorrente().trimmed();
        for (auto [vx, vy] : {std::pair{x, y}, {x, y + 1200}, {x + 1000, y + 1200}, {x + 1000, y}})
            dbc->DbcAggiungiVertice(vx, vy);
    }
    graphicdb::RilasciaDatabase(*dbc);

    db::Database d(fileLavoro);
    db::Transaction tx(d);
    for (int z = 0; z < Zone; ++z) {
        const int tipo = z % 5;
        d.Execute("INSERT INTO DatiZone (Zona, id_grafico, Temperatura, Fabbisogno) VALUES "
                  "(?, ?, 18, 6000)",
                  {z + 1, id[z]});
        const qint32 zona = d.Valore("SELECT max(ID) FROM DatiZone").toInt();
        const int linee = tipo == 3 ? 5 + z % 16 : 10 + z % 31;
        d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello, ModelloBreve, "
                  "LarghezzaStriscia, NLinee, LunghezzaLinee, Orientamento, TipoAndataRitorno, "
                  "ValoreY, Resa, DpLinea, InterasseLinee) VALUES (?, ?, 'Striscia radiante KV "
                  "300', 'KV3', 0.2, ?, 10, ?, ?, 1, 6000, 300, 0.25)",
                  {zona, id[z], linee,
                   z % 2 ? "Verticale - Attacco inferiore" : "Orizzontale - Attacco destro", tipo});
        righe.push_back(d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt());
        if (tipo == 3) {
            const double lato = z % 2 ? 12 : 10; // along the strips
            for (int k = 1; k <= 2; ++k)
                d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza, "
                          "LunghezzaCalid) VALUES (?, ?, ?, ?)",
                          {zona, k, lato / 2, lato / 2 - 1});
        }
    }
    tx.Commit();
}

// A strip database as a new project has it, and no strip rows.
void SvuotaStrisce()
{
    db::Database d(fileLavoro);
    d.Execute("DELETE FROM LunghezzeStriscie");
    db::DataControl generali;
    generali.SetDatabaseName(fileLavoro);
    generali.SetRecordSource("SELECT * FROM DatiGenerali");
    generali.Refresh();
    project::DatiDisegno dati;
    dati.NomeDBGraficoCALID = contesto.origine.nomeDBCalid;
    project::InizializzaDBGraficoCalid(*dbc, dati, generali);
    graphicdb::RilasciaDatabase(*dbc);
}

void BM_DisegnaStrisceEdificio(benchmark::State& state)
{
    int strisce = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SvuotaStrisce();
        state.ResumeTiming();
        for (qint32 id : righe)
            strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
        state.PauseTiming();
        db::Database d(fileLavoro);
        strisce = d.Valore("SELECT count(*) FROM LunghezzeStriscie").toInt();
        state.ResumeTiming();
    }
    state.counters["strips"] = strisce;
}

void BM_MotoreLayoutEdificio(benchmark::State& state)
{
    std::vector<strips::PianoLayout> piani;
    {
        db::Database d(fileLavoro);
        for (qint32 id : righe)
            piani.push_back(strips::PreparaLayout(d, *dbc, contesto.origine, id, U, true, "R", 4));
    }
    for (auto _ : state) {
        state.PauseTiming();
        SvuotaStrisce();
        state.ResumeTiming();
        for (const strips::PianoLayout& p : piani) {
            strips::StrisceDisegnate s;
            strips::DisegnaStrisceZona(*dbc, p.parametri, p.box, s);
            benchmark::DoNotOptimize(s.IDStriscia.data());
        }
    }
}

// The building laid out again: every zone's layout replaced (the
// designer answers Yes), its old entities found on the zone's layer.
void BM_RidisegnaStrisceEdificio(benchmark::State& state)
{
    SvuotaStrisce();
    for (qint32 id : righe)
        strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
    for (auto _ : state)
        for (qint32 id : righe)
            strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
}

BENCHMARK(BM_DisegnaStrisceEdificio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MotoreLayoutEdificio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RidisegnaStrisceEdificio)->Unit(benchmark::kMillisecond)->Iterations(3);

// Answers Yes to the replacement question.
class RispondeSi : public platform::MessageResponder
{
public:
    int Rispondi(const platform::RichiestaMessaggio&) override { return platform::rSi; }
    bool RispondiInput(const platform::RichiestaInput&, QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = dir.path() + "/";
    fileLavoro = cartella + "PrjCalidorane.dat";
    app::CreaMaster(fileLavoro);
    app::IMPOSTAZIONI.ARCHIVIOTH = QDir(QCoreApplication::applicationDirPath() + "/../bin/archivi")
                                       .absoluteFilePath("ArchCalidorane.dat");
    engine::DrawingEngine motore;
    dbc = &motore;
    contesto.dbc = dbc;
    contesto.fileLavoro = fileLavoro;
    contesto.origine.nomeDBMain = cartella + "DBCMain";
    contesto.origine.nomeDBCalid = cartella + "DBCCalid";
    contesto.origine.archivio = app::IMPOSTAZIONI.ARCHIVIOTH;
    CreaEdificio();
    platform::ImpostaResponder(std::make_shared<RispondeSi>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
