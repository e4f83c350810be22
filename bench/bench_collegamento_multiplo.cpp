// The multiple connection of 500 strips (a supply and a return connection
// each, 1,000 branches) onto one supply-and-return main: the area action
// of a project window, from the scan of the strip database to the last
// branch stored and the main cut at every tee, in one transaction. For the
// breakdown, the search alone (blocks, connections, feet, joining order)
// over the same area.
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "canvas/Canvas.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ComandiTubi.h"
#include "platform/MessageService.h"
#include "project/RegistroEstensioni.h"
#include "project/mProgetto.h"

#include <QApplication>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

constexpr int Strisce = 500;
constexpr double U = 100, Passo = 100;
constexpr double Lunghezza = Strisce * Passo;
QTemporaryDir* cartella = nullptr;
project::mProgetto* progetto = nullptr;

QString Attacco(engine::DrawingEngine& dbc, double x, double y, const char* codice)
{
    dbc.DbcInserisciBlocco("", "ATTACCO", x, y, U, U, 0, "");
    const QString id = dbc.DbcIDCorrente().trimmed();
    dbc.DbcScriviCampo("TEXT", codice);
    return id;
}

void Prepara()
{
    qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
    canvas::InstallaCanvas();
    pipes::InstallaTubi();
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
    p.Unita = U;

    // A row of vertical strips 6 m long above the main, 1 m apart.
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoCALID);
    dbc.DbcLayerCorrente("0");
    db::Database d(p.NomeFileLavoro());
    db::Transaction tx(d);
    for (int i = 0; i < Strisce; ++i) {
        const double x = Passo / 2 + i * Passo;
        dbc.DbcInserisciBlocco("", "CALIDORANA", x, 500, 0.3 * U, 6 * U, 0, "");
        const QString id = dbc.DbcIDCorrente().trimmed();
        const QString a = Attacco(dbc, x, 195, "A"), r = Attacco(dbc, x, 805, "R");
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, Lunghezza, "
                  "id_graficoStriscia, id_graficoAttacco1, id_graficoAttacco2, NumeroStriscia, "
                  "Tipo) VALUES (1, 1, 6, ?, ?, ?, ?, 0)",
                  {id, a, r, i + 1});
    }
    tx.Commit();
    graphicdb::RilasciaDatabase(dbc);
}

// The main alone, from the plant room's side to a free end, and the pick
// on it.
pipes::ComandiTubi& PrincipaleScelto()
{
    project::mProgetto& p = *progetto;
    {
        db::Database d(p.NomeFileLavoro());
        d.Execute("DELETE FROM DatiTubi");
    }
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    // Every pipe line of the last run goes.
    for (dbc.DbcCerca("E"); graphicdb::InSezione(dbc, "E"); dbc.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc, "DESCR") == "LINE")
            dbc.DbcCancellaRecord();
    dbc.DbcLayerCorrente("ANDATARITORNO");
    dbc.DbcAggiungiLinea("", 0, 0, Lunghezza, 0);
    const QString id = dbc.DbcIDCorrente().trimmed();
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    pipes::NodoTubo centrale{"C1", "DBCMain", 4, 0, {}, 0, 0};
    pipes::NodoTubo libero{"-1", "*", 1, 0, {}, 0, 0};
    pipes::SalvaTubo(p, id, 1, centrale, libero);
    pipes::ComandiTubi& t = *pipes::ComandiTubi::Di(p);
    t.Comando("mnCollegamentoMultiplo");
    t.Collegamenti().Multiplo().ScegliTubo(Lunghezza / 2, 0);
    return t;
}

void BM_CollegamentoMultiplo500Strisce(benchmark::State& state)
{
    int rami = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pipes::ComandiTubi& t = PrincipaleScelto();
        state.ResumeTiming();
        rami =
            t.Collegamenti().Multiplo().CollegamentoMultiploGrClick(-10, 100, Lunghezza + 10, 900);
    }
    state.counters["branches"] = rami;
}

void BM_RicercaAttacchi500Strisce(benchmark::State& state)
{
    pipes::ComandiTubi& t = PrincipaleScelto();
    size_t n = 0;
    for (auto _ : state)
        n = t.Collegamenti().Multiplo().AttacchiDaCollegare(-10, 100, Lunghezza + 10, 900).size();
    state.counters["connections"] = double(n);
}

// What a multiple connection leaves: the pipe rows and the pipe lines of
// the drawing (layer name and ends).
struct Esito {
    std::vector<QVariantList> righe;
    std::vector<std::pair<QString, std::array<double, 4>>> linee;
};

const char* const kCampiTubi = "Tipologia, id_grafico, OrdineTubo, OrdineSegmento, VX1, VY1, VX2, "
                               "VY2, Lunghezza, id_graficoNodoI, DBGraficoNodoI, TipoNodoI, "
                               "id_graficoNodoF, DBGraficoNodoF, TipoNodoF";

Esito LeggiEsito()
{
    project::mProgetto& p = *progetto;
    Esito e;
    {
        db::Database d(p.NomeFileLavoro());
        QSqlQuery q(d.Sql());
        q.exec(QStringLiteral("SELECT %1 FROM DatiTubi ORDER BY rowid").arg(kCampiTubi));
        while (q.next()) {
            QVariantList riga;
            for (int i = 0; i < 15; ++i)
                riga << q.value(i);
            e.righe.push_back(riga);
        }
    }
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    QHash<QString, QString> layer;
    for (dbc.DbcCerca("L"); graphicdb::InSezione(dbc, "L"); dbc.DbcAvanza(1))
        layer.insert(graphicdb::CampoTesto(dbc, "ID"), graphicdb::CampoTesto(dbc, "DESCR"));
    for (dbc.DbcCerca("E"); graphicdb::InSezione(dbc, "E"); dbc.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc, "DESCR") == "LINE")
            e.linee.push_back(
                {layer.value(graphicdb::CampoTesto(dbc, "LAYER")),
                 {graphicdb::CampoNumerico(dbc, "VX1"), graphicdb::CampoNumerico(dbc, "VY1"),
                  graphicdb::CampoNumerico(dbc, "VX2"), graphicdb::CampoNumerico(dbc, "VY2")}});
    graphicdb::RilasciaDatabase(dbc);
    return e;
}

// The floor: the same search, then what the command leaves written plainly:
// the main's line replaced by the lines left in the drawing in one
// selection, the pipe rows with one statement prepared once, in one
// transaction.
void Pavimento(pipes::ComandiTubi& t, const Esito& e)
{
    project::mProgetto& p = *progetto;
    benchmark::DoNotOptimize(
        t.Collegamenti().Multiplo().AttacchiDaCollegare(-10, 100, Lunghezza + 10, 900).size());
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    if (graphicdb::CercaEntitaEsatta(dbc, t.Collegamenti().Multiplo().Tubo().id))
        dbc.DbcCancellaRecord();
    QString layer;
    for (const auto& [nome, l] : e.linee) {
        if (nome != layer)
            dbc.DbcLayerCorrente(layer = nome);
        dbc.DbcAggiungiLinea("", l[0], l[1], l[2], l[3]);
    }
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    db::Database d(p.NomeFileLavoro());
    db::Transaction tx(d);
    QSqlQuery q(d.Sql());
    q.prepare(QStringLiteral("INSERT INTO DatiTubi (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                             "?, ?, ?, ?)")
                  .arg(kCampiTubi));
    for (const QVariantList& riga : e.righe) {
        for (int i = 0; i < riga.size(); ++i)
            q.bindValue(i, riga[i]);
        q.exec();
    }
    tx.Commit();
}

// The command and its floor in turns, each from the same main just picked:
// their times and ratio. Range 0: the project without the index on the pipe
// numbers (as projects were before it), or with it.
void BM_CollegamentoControPavimento(benchmark::State& state)
{
    {
        db::Database d(progetto->NomeFileLavoro());
        if (state.range(0))
            app::CreaIndiciProgetto(d);
        else
            d.Execute("DROP INDEX IF EXISTS IX_DatiTubi_OrdineTubo");
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> tComando{}, tPavimento{};
    PrincipaleScelto().Collegamenti().Multiplo().CollegamentoMultiploGrClick(-10, 100,
                                                                             Lunghezza + 10, 900);
    const Esito esito = LeggiEsito();
    for (auto _ : state) {
        pipes::ComandiTubi* t = &PrincipaleScelto();
        auto t0 = Orologio::now();
        t->Collegamenti().Multiplo().CollegamentoMultiploGrClick(-10, 100, Lunghezza + 10, 900);
        tComando += Orologio::now() - t0;
        t = &PrincipaleScelto();
        t0 = Orologio::now();
        Pavimento(*t, esito);
        tPavimento += Orologio::now() - t0;
    }
    const double n = double(state.iterations());
    state.counters["command_ms"] = tComando.count() / n;
    state.counters["floor_ms"] = tPavimento.count() / n;
    state.counters["ratio"] = tComando.count() / tPavimento.count();
    state.counters["rows"] = double(esito.righe.size());
}

BENCHMARK(BM_CollegamentoMultiplo500Strisce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RicercaAttacchi500Strisce)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CollegamentoControPavimento)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

class Risponde : public platform::MessageResponder
{
public:
    int Rispondi(const platform::RichiestaMessaggio&) override { return platform::rOK; }
    bool RispondiInput(const platform::RichiestaInput&, QString&) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    platform::ImpostaResponder(std::make_shared<Risponde>());
    Prepara();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete progetto;
    return 0;
}
