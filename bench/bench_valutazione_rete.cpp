// The evaluation of a large site's pipe network: 3,000 drawn pipes (10,500
// DatiTubi rows, one line each in the main drawing), 720 strip pieces of
// 100 strip rows and 30 door units, supply and return each a main of 750
// pipes with a branch of 750 pipes to every terminal. Timed: the pipes,
// strips and units read once, the five trees grown, compacted and
// numbered, and their rows written in one transaction. The floor reads
// DatiTubi once and writes the same number of rows in one transaction.
// Apart: the node numbers written on the drawing.
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/RegistroLavori.h"
#include "db/Database.h"
#include "db/Errori.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "network/LettoreRete.h"
#include "network/ScritturaRete.h"
#include "network/ValutazioneRete.h"
#include "pipes/SimboloCentrale.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"
#include "strips/LetturaRighe.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

constexpr int Rami = 750, Strisce = 720, Unita = 30, RigheCalid = 100;
constexpr double U = 100;
QTemporaryDir* cartella = nullptr;
project::mProgetto* progetto = nullptr;
int righeCalcolo = 0, righeLinee = 0;

// One pipe through the points: a line per piece, a row per piece.
void Tubo(engine::DrawingEngine& dbc, QSqlQuery& q, int tipologia,
          const std::vector<QPointF>& punti, const QString& fine, int tipoFine)
{
    QString id;
    for (std::size_t i = 1; i < punti.size(); ++i) {
        dbc.DbcAggiungiLinea(id, punti[i - 1].x(), punti[i - 1].y(), punti[i].x(), punti[i].y());
        if (id.isEmpty())
            id = dbc.DbcIDCorrente().trimmed();
    }
    for (std::size_t i = 1; i < punti.size(); ++i) {
        const QPointF a = punti[i - 1], b = punti[i];
        const QVariantList v = {int(i),
                                tipologia,
                                id,
                                a.x(),
                                a.y(),
                                b.x(),
                                b.y(),
                                std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()),
                                fine.isEmpty() ? "-1" : fine,
                                fine.isEmpty() ? "*" : "DBCCalid",
                                fine.isEmpty() ? 1 : tipoFine};
        for (int k = 0; k < v.size(); ++k)
            q.bindValue(k, v[k]);
        if (!q.exec())
            db::Solleva(q.lastError(), q.lastQuery());
    }
}

void Prepara()
{
    qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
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

    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente("ANDATA");
    dbc.DbcInserisciBlocco("", "CENTRALE", 0, 0, U, U, 0, "");
    graphicdb::RilasciaDatabase(dbc);
    pipes::SimboloCentrale c;
    pipes::LeggiCentrale(dbc, p.NomeDBGraficoMAIN, QString(), c);
    double sx = 0, sy = 0;
    c.PuntoAttacco(sx, sy);

    db::Database d(p.NomeFileLavoro());
    db::Transaction tx(d);
    for (int i = 1; i <= RigheCalid; ++i)
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, PortataLinea) "
                  "VALUES (?, 1, 0, 50)",
                  {i});
    for (int i = 0; i < Strisce; ++i)
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, NumeroStriscia, Tipo, "
                  "NumeroStrisciaSuDisegno, DPStriscia, id_graficoAttacco1, id_graficoAttacco2) "
                  "VALUES (?, 1, ?, 0, ?, 300, ?, ?)",
                  {1 + i % RigheCalid, 1 + i / RigheCalid, QString::number(i + 1),
                   QString("A%1").arg(i), QString("R%1").arg(i)});
    for (int k = 0; k < Unita; ++k)
        d.Execute("INSERT INTO DatiUSP (ID_Zona, id_graficoAttacco1, id_graficoAttacco2, "
                  "NumeroAerotermoSuDisegno, DpUSP, PortataUSP) VALUES (1, ?, ?, ?, 150, 400)",
                  {QString("UA%1").arg(k), QString("UR%1").arg(k), QString("U%1").arg(k + 1)});
    QSqlQuery q(d.Sql());
    q.prepare("INSERT INTO DatiTubi (OrdineSegmento, Tipologia, id_grafico, VX1, VY1, VX2, VY2, "
              "Lunghezza, id_graficoNodoF, DBGraficoNodoF, TipoNodoF, id_graficoNodoI, "
              "DBGraficoNodoI, TipoNodoI, Passato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-1', "
              "'*', 1, 0)");
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    for (int tipo : {2, 3}) {
        // The return runs the other way.
        const double verso = tipo == 2 ? 1 : -1;
        for (int i = 0; i < Rami; ++i) {
            const double x = sx + verso * 100 * i, y = sy;
            const double x2 = x + verso * 100;
            Tubo(dbc, q, tipo, {{x, y}, {x + verso * 30, y}, {x + verso * 60, y}, {x2, y}}, {}, 1);
            const bool usp = i >= Strisce;
            const QString fine = usp ? QString("U%1%2").arg(tipo == 2 ? "A" : "R").arg(i - Strisce)
                                     : QString("%1%2").arg(tipo == 2 ? "A" : "R").arg(i);
            Tubo(dbc, q, tipo,
                 {{x2, y}, {x2, y + 100}, {x2 + 50, y + 100}, {x2 + 50, y + 200}, {x2, y + 250}},
                 fine, usp ? 11 : 3);
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    tx.Commit();
}

network::RisultatoValutazione ValutaEScrivi()
{
    project::mProgetto& p = *progetto;
    db::Database d(p.NomeFileLavoro());
    const network::DisegnoRete disegno =
        network::LeggiDisegnoRete(d, p.DBC(), p.NomeDBGraficoMAIN, p.NomeDBGraficoCALID, U);
    network::RisultatoValutazione r = network::ValutaRete(disegno);
    db::Transaction tx(d);
    network::ScriviRigheRete(d, r);
    tx.Commit();
    return r;
}

void BM_ValutazioneRete(benchmark::State& state)
{
    int segmenti = 0;
    for (auto _ : state) {
        const network::RisultatoValutazione r = ValutaEScrivi();
        segmenti = 0;
        for (const auto& rete : r.Reti)
            rete->PerOgniTratto([&](network::TrattoRete&) { ++segmenti; });
    }
    db::Database d(progetto->NomeFileLavoro());
    righeCalcolo = d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo").toInt();
    righeLinee = d.Valore("SELECT COUNT(*) FROM DatiIDGraficiTubi").toInt();
    state.counters["segments"] = segmenti;
    state.counters["rows"] = righeCalcolo + righeLinee;
}

// The floor: DatiTubi read once, the same rows written in one transaction.
void BM_Pavimento(benchmark::State& state)
{
    for (auto _ : state) {
        db::Database d(progetto->NomeFileLavoro());
        std::vector<network::PezzoTubo> pezzi;
        strips::PerOgniRiga(d,
                            "SELECT rowid AS Riga, id_grafico, OrdineSegmento, Tipologia, VX1, "
                            "VY1, VX2, VY2, Lunghezza, DBGraficoNodoI, DBGraficoNodoF, "
                            "id_graficoNodoI, id_graficoNodoF, TipoNodoI, TipoNodoF FROM DatiTubi",
                            {}, [&](const QSqlRecord& r) {
                                network::PezzoTubo t;
                                t.Riga = r.value(0).toLongLong();
                                t.IDGrafico = r.value(1).toString().trimmed();
                                t.VX1 = r.value(4).toDouble();
                                t.VY1 = r.value(5).toDouble();
                                t.VX2 = r.value(6).toDouble();
                                t.VY2 = r.value(7).toDouble();
                                pezzi.push_back(t);
                            });
        db::Transaction tx(d);
        d.Execute("DELETE FROM DatiTubiCalcolo");
        d.Execute("DELETE FROM DatiIDGraficiTubi");
        QSqlQuery a(d.Sql()), b(d.Sql());
        a.prepare("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoEstremo, IDEstremo, IDUnivoco, "
                  "TipoDiRete, ID_TrattoPADRE, LunghezzaTot, AltreCurve, CurveCalcolate, Nodi) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        b.prepare("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)");
        for (int i = 0; i < righeCalcolo; ++i) {
            const QVariantList v = {i + 1, 0, "A1", i + 1, 2, i, 1.5, 0.0, 0.0, "1 - 2"};
            for (int k = 0; k < v.size(); ++k)
                a.bindValue(k, v[k]);
            a.exec();
        }
        for (int i = 0; i < righeLinee; ++i) {
            b.bindValue(0, i + 1);
            b.bindValue(1, pezzi[std::size_t(i) % pezzi.size()].IDGrafico);
            b.exec();
        }
        tx.Commit();
    }
}

void BM_NumeriSulDisegno(benchmark::State& state)
{
    const network::RisultatoValutazione r = ValutaEScrivi();
    project::mProgetto& p = *progetto;
    for (auto _ : state) {
        network::CancellaNumeriRete(p.DBC(), p.NomeDBGraficoMAIN, 3);
        network::ScriviNumeriRete(p.DBC(), p.NomeDBGraficoMAIN, r, 0.2 * U);
    }
    state.counters["texts"] = double(r.NumeriAndata.size() + r.NumeriRitorno.size());
}

BENCHMARK(BM_ValutazioneRete)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_NumeriSulDisegno)->Unit(benchmark::kMillisecond)->Iterations(5);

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
