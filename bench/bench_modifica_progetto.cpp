// What the one change of both stores costs a command: a strip Draw that
// replaces the layout of a 40-strip zone, and a pipe run whose start
// divides a main, each through project::ModificaProgetto and, as the floor,
// the same work as the commands did it before (the rows' transaction, then
// the graphic releases as they came).
#include "RispondeSi.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RecordTubi.h"
#include "platform/MessageService.h"
#include "project/ModificaProgetto.h"
#include "sizing/ArchivioFinestra.h"
#include "strips/DisegnaStrisce.h"
#include "strips/DisegnaStrisceZona.h"
#include "strips/LayoutEsistente.h"
#include "strips/PianoLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>

namespace
{

constexpr double U = 100;
QString cartella, fileLavoro;
engine::DrawingEngine* dbc = nullptr;
strips::ContestoStrisce contesto;
qint32 riga = 0;

// A zone of 10 m x 12 m with 40 strip lines, among 2,000 other entities of
// the main drawing; its layout drawn once.
void CreaZona()
{
    dbc->DbcCreaDatabase(contesto.origine.nomeDBMain, 50);
    for (const char* l : {"ZONA", "ANDATA"})
        dbc->DbcCreaLayer(l, 7, 0);
    dbc->DbcLayerCorrente("ZONA");
    dbc->DbcIniziaPoligono("", 1, "");
    const QString id = dbc->DbcIDCorrente().trimmed();
    for (auto [vx, vy] : {std::pair{0.0, 0.0}, {0.0, 1200.0}, {1000.0, 1200.0}, {1000.0, 0.0}})
        dbc->DbcAggiungiVertice(vx, vy);
    dbc->DbcLayerCorrente("0");
    for (int i = 0; i < 2000; ++i)
        dbc->DbcAggiungiLinea("", i, 5000, i + 1, 5000);
    graphicdb::RilasciaDatabase(*dbc);
    // The strip drawing as a project makes it: the strip and connection
    // blocks and the style of the strip numbers.
    dbc->DbcCreaDatabase(contesto.origine.nomeDBCalid, 50);
    dbc->DbcCreaLayer("0", 7, 0);
    dbc->DbcCreaLayer("NUMERICALIDORANE", 7, 1);
    dbc->DbcLayerCorrente("0");
    dbc->DbcIniziaBlocco("CALIDORANA");
    for (auto [x1, y1, x2, y2] : {std::array{-0.5, -0.5, 0.5, -0.5},
                                  {0.5, -0.5, 0.5, 0.5},
                                  {0.5, 0.5, -0.5, 0.5},
                                  {-0.5, 0.5, -0.5, -0.5}})
        dbc->DbcAggiungiLinea("", x1, y1, x2, y2);
    dbc->DbcChiudiBlocco();
    dbc->DbcIniziaBlocco("ATTACCO");
    dbc->DbcAggiungiCerchio("", 0, 0, 0.05);
    dbc->DbcAggiungiPunto("", 0, 0);
    dbc->DbcChiudiBlocco();
    dbc->DbcCreaStileTesto("NUMERICALID", "Arial", 400, 0, 1.0);
    graphicdb::RilasciaDatabase(*dbc);

    db::Database d(fileLavoro);
    d.Execute("INSERT INTO DatiZone (Zona, id_grafico, Temperatura, Fabbisogno) VALUES "
              "(1, ?, 18, 6000)",
              {id});
    const qint32 zona = d.Valore("SELECT max(ID) FROM DatiZone").toInt();
    d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello, ModelloBreve, "
              "LarghezzaStriscia, NLinee, LunghezzaLinee, Orientamento, TipoAndataRitorno, "
              "ValoreY, Resa, DpLinea, InterasseLinee) VALUES (?, ?, 'Striscia radiante KV "
              "300', 'KV3', 0.2, 40, 10, 'Orizzontale - Attacco destro', 0, 1, 6000, 300, 0.25)",
              {zona, id});
    riga = d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt();
}

void BM_DisegnaStrisce40(benchmark::State& state)
{
    strips::DisegnaStrisce(contesto, riga, U, true, "R", 4);
    for (auto _ : state)
        strips::DisegnaStrisce(contesto, riga, U, true, "R", 4);
}

// The floor: the same steps in the order the command had, rows committed
// first, the old entities removed after.
void BM_DisegnaStrisce40SenzaModifica(benchmark::State& state)
{
    strips::DisegnaStrisce(contesto, riga, U, true, "R", 4);
    for (auto _ : state) {
        db::Database d(fileLavoro);
        const strips::PianoLayout piano =
            strips::PreparaLayout(d, *dbc, contesto.origine, riga, U, true, "R", 4);
        strips::LayoutEsistente vecchio = strips::LeggiLayoutEsistente(d, riga);
        vecchio.entitaZona = strips::EntitaDelLayer(*dbc, contesto.origine.nomeDBCalid,
                                                    piano.parametri.IDGraficoZona);
        strips::StrisceDisegnate nuovo;
        db::Transaction tx(d);
        strips::CancellaRigheLayout(d, vecchio);
        strips::DisegnaStrisceZona(*dbc, piano.parametri, piano.box, nuovo);
        strips::ScriviRigheStrisce(d, piano, nuovo);
        tx.Commit();
        strips::CancellaEntitaLayout(*dbc, contesto.origine.nomeDBMain,
                                     contesto.origine.nomeDBCalid, vecchio);
    }
}

// A main of 400 one-metre segments; each run starts on it further along,
// dividing what is left, and goes 3 m up.
QString nomeTubi;
int passo = 0;

void CreaMain(const QString& nome)
{
    nomeTubi = nome;
    dbc->DbcCreaDatabase(nome, 50);
    dbc->DbcCreaLayer("ANDATA", 7, 0);
    dbc->DbcLayerCorrente("ANDATA");
    QString id;
    for (int i = 0; i < 400; ++i) {
        dbc->DbcAggiungiLinea(id, i * U, 0, (i + 1) * U, 0);
        id = dbc->DbcIDCorrente().trimmed();
    }
    for (int i = 0; i < 2000; ++i)
        dbc->DbcAggiungiLinea("", i, 5000, i + 1, 5000);
    graphicdb::RilasciaDatabase(*dbc);
    db::Database d(fileLavoro);
    d.Execute("DELETE FROM DatiTubi");
    d.Execute("INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico) "
              "VALUES (1, 1, 2, ?)",
              {id});
    passo = 0;
}

void Percorso(db::Database& d)
{
    double x = (++passo % 390 + 5) * U + U / 2, y = 0;
    QString trovato, nuovo;
    graphicdb::DivisioneTubo divisione;
    graphicdb::SpezzaTubo(*dbc, nomeTubi, U, "ANDATA", d, x, y, trovato, nuovo, divisione);
    graphicdb::ApriDatabase(*dbc, nomeTubi);
    dbc->DbcLayerCorrente("ANDATA");
    dbc->DbcAggiungiLinea("", x, y, x, y + 3 * U);
    const QString id = dbc->DbcIDCorrente().trimmed();
    graphicdb::RilasciaDatabase(*dbc);
    d.Execute("INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico, "
              "id_graficoNodoI) VALUES (2, 1, 2, ?, ?)",
              {id, nuovo.isEmpty() ? trovato : nuovo});
}

void BM_PercorsoTubo(benchmark::State& state)
{
    CreaMain(cartella + "DBCTubi1");
    for (auto _ : state) {
        project::ModificaProgetto modifica(fileLavoro);
        Percorso(modifica.Db());
        modifica.Conferma();
    }
}

void BM_PercorsoTuboSenzaModifica(benchmark::State& state)
{
    CreaMain(cartella + "DBCTubi2");
    for (auto _ : state) {
        db::Database d(fileLavoro);
        db::Transaction tx(d);
        Percorso(d);
        tx.Commit();
    }
}

BENCHMARK(BM_DisegnaStrisce40)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_DisegnaStrisce40SenzaModifica)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PercorsoTubo)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PercorsoTuboSenzaModifica)->Unit(benchmark::kMillisecond)->MinTime(2);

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
    project::ModificaProgetto::InstallaDecisione();
    engine::DrawingEngine motore;
    dbc = &motore;
    contesto.dbc = dbc;
    contesto.fileLavoro = fileLavoro;
    contesto.origine.nomeDBMain = cartella + "DBCMain";
    contesto.origine.nomeDBCalid = cartella + "DBCCalid";
    contesto.origine.archivio = app::IMPOSTAZIONI.ARCHIVIOTH;
    // The archive kept open, as a project window keeps it.
    contesto.origine.tenuto = std::make_shared<sizing::ArchivioFinestra>();
    CreaZona();
    platform::ImpostaResponder(std::make_shared<RispondeSi>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    contesto.origine.tenuto.reset();
    return 0;
}
