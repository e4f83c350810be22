// The Evaluate button on a drawn network of n pipes in each of the supply
// and return networks (two pieces a pipe, a line each in the main
// drawing), in two shapes: a comb (a main of n/2 pipes with a branch to a
// strip at every joint, a tree n/2 deep) and a fan (n pipes from the plant
// room, each to its own strip). Timed: the whole command as the button
// runs it (drawing and rows read, five trees grown, compacted and
// numbered, rows and node numbers written in one change, the pipes
// highlighted, the pipe grid read again). The floor reads DatiTubi and the
// strips once and writes the same rows, the same analysed networks
// (DatiAnalisiReti, a row a segment, which the command stores with its
// rows) and node-number texts in one transaction. Arguments: shape (0
// comb, 1 fan), pipes per network.
#include "ReteDisegnata.h"
#include "RigheRetiSalvate.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "network/AnalisiRete.h"
#include "network/ReteProgetto.h"
#include "network/ScritturaRete.h"
#include "network/TubiRete.h"
#include "platform/MessageService.h"
#include "project/mProgetto.h"
#include "strips/LetturaRighe.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

namespace
{

constexpr double U = 100;
QTemporaryDir* cartella = nullptr;

using banco::Pettine;
using banco::Ventaglio;

struct Sito {
    project::mProgetto* p = nullptr;
    int righeCalcolo = 0, righeLinee = 0, numeri = 0;
};
std::map<std::pair<int, int>, Sito> siti;

Sito& Prepara(int forma, int n)
{
    Sito& s = siti[{forma, n}];
    if (!s.p)
        s.p = banco::ProgettoConRete(
            cartella->path() + QStringLiteral("/Progetto%1_%2/").arg(forma).arg(n), forma, n, U);
    return s;
}

void Conta(Sito& s)
{
    db::Database d(s.p->NomeFileLavoro());
    s.righeCalcolo = d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo").toInt();
    s.righeLinee = d.Valore("SELECT COUNT(*) FROM DatiIDGraficiTubi").toInt();
    // One node number per inner segment, and the plant room's.
    s.numeri = d.Valore("SELECT COUNT(*) FROM DatiTubiCalcolo WHERE TipoEstremo < 0").toInt() + 2;
}

// The Evaluate button, after its question.
void BM_ValutaRete(benchmark::State& state)
{
    Sito& s = Prepara(int(state.range(0)), int(state.range(1)));
    network::ReteProgetto& rete = *network::ReteProgetto::Di(*s.p);
    for (auto _ : state)
        network::AnalizzaRete(rete);
    Conta(s);
    state.counters["segments"] = s.righeCalcolo;
    state.counters["rows"] = s.righeCalcolo + s.righeLinee;
}

// The analysed networks as the floor stores them: DatiAnalisiReti emptied,
// a row a segment, each under the row before, with its share of the drawn
// lines and its bend counts as texts.
void SalvaRetiFloor(db::Database& d, const Sito& s, const std::vector<network::PezzoTubo>& pezzi)
{
    d.Execute("DELETE FROM DatiAnalisiReti");
    righereti::Inserimento q(d);
    const std::array<qint16, righereti::NumeroAngoli> angoli{};
    qint64 padre = -1;
    for (int i = 0; i < s.righeCalcolo; ++i) {
        const network::PezzoTubo& t = pezzi[std::size_t(2 * i) % pezzi.size()];
        QStringList linee;
        for (int k = i * s.righeLinee / s.righeCalcolo; k < (i + 1) * s.righeLinee / s.righeCalcolo;
             ++k)
            linee << pezzi[std::size_t(k) % pezzi.size()].IDGrafico;
        QVariantList v;
        v << padre << 0 << i + 1 << i << t.VX1 << t.VY1 << t.VX2 << t.VY2 << 1.5 << 0.0 << 0.0
          << 0.0 << 0 << 2 << 0.0 << 0.0 << 0.0 << i << i + 1 << 0 << 0 << 0 << 0.0 << 0.0
          << QStringLiteral(" ") << QStringLiteral(" ") << 0.0 << 0.0 << 0 << i + 1 << 2 << -1
          << t.IDGraficoNodoF << 0.0 << 0.0 << QStringLiteral(" ") << QStringLiteral(" ")
          << righereti::TestoLinee(linee) << righereti::TestoAngoli(angoli);
        padre = q.Inserisci(v);
    }
}

// The floor: DatiTubi and the strips read once, the same rows, networks
// and texts written in one transaction.
void BM_ValutaRete_Floor(benchmark::State& state)
{
    Sito& s = Prepara(int(state.range(0)), int(state.range(1)));
    if (!s.righeCalcolo) {
        network::AnalizzaRete(*network::ReteProgetto::Di(*s.p));
        Conta(s);
    }
    project::mProgetto& p = *s.p;
    for (auto _ : state) {
        db::Database d(p.NomeFileLavoro());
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
                                t.IDGraficoNodoF = r.value(12).toString();
                                pezzi.push_back(t);
                            });
        QHash<QString, double> strisce;
        strips::PerOgniRiga(d,
                            "SELECT id_graficoAttacco1, id_graficoAttacco2, DPStriscia FROM "
                            "LunghezzeStriscie",
                            {}, [&](const QSqlRecord& r) {
                                strisce.insert(r.value(0).toString(), r.value(2).toDouble());
                                strisce.insert(r.value(1).toString(), r.value(2).toDouble());
                            });
        db::Transaction tx(d);
        d.Execute("DELETE FROM DatiTubiCalcolo");
        d.Execute("DELETE FROM DatiIDGraficiTubi");
        QSqlQuery a(d.Sql()), b(d.Sql());
        a.prepare("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoEstremo, IDEstremo, IDUnivoco, "
                  "TipoDiRete, ID_TrattoPADRE, LunghezzaTot, AltreCurve, CurveCalcolate, Nodi) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        b.prepare("INSERT INTO DatiIDGraficiTubi (ID_Tratto, id_grafico) VALUES (?, ?)");
        for (int i = 0; i < s.righeCalcolo; ++i) {
            const network::PezzoTubo& t = pezzi[std::size_t(2 * i) % pezzi.size()];
            const QVariantList v = {i + 1,
                                    strisce.contains(t.IDGraficoNodoF) ? 1 : -1,
                                    t.IDGraficoNodoF,
                                    i + 1,
                                    2,
                                    i,
                                    1.5,
                                    0.0,
                                    0.0,
                                    "1 - 2"};
            for (int k = 0; k < v.size(); ++k)
                a.bindValue(k, v[k]);
            a.exec();
        }
        for (int i = 0; i < s.righeLinee; ++i) {
            b.bindValue(0, i + 1);
            b.bindValue(1, pezzi[std::size_t(i) % pezzi.size()].IDGrafico);
            b.exec();
        }
        d.Execute("DELETE FROM StampaDPBilanciamento");
        d.Execute("UPDATE DatiGenerali SET PortataPompa = NULL, PrevalenzaPompa_A = NULL, "
                  "PrevalenzaPompa_R = NULL");
        SalvaRetiFloor(d, s, pezzi);
        engine::DrawingEngine& dbc = p.DBC();
        network::CancellaNumeriRete(dbc, p.NomeDBGraficoMAIN, 3);
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente("NUMERIANDATA");
        for (int i = 0; i < s.numeri; ++i)
            dbc.DbcAggiungiTesto("", 10.0 * i, 20, "L", 10, 0, 0.1, QString::number(i + 1));
        graphicdb::RilasciaDatabase(dbc);
        tx.Commit();
    }
}

void Argomenti(benchmark::internal::Benchmark* b)
{
    for (int forma : {Pettine, Ventaglio})
        for (int n : {1000, 5000})
            b->Args({forma, n});
}

BENCHMARK(BM_ValutaRete)->Apply(Argomenti)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(BM_ValutaRete_Floor)->Apply(Argomenti)->Unit(benchmark::kMillisecond)->MinTime(1);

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
    qputenv("XDG_CONFIG_HOME", cartella->path().toUtf8());
    app::IMPOSTAZIONI = app::Impostazioni{};
    app::CreaRegistro();
    project::mProgetto::DisponibilitaPostaElettronica = [] { return 0; };
    network::InstallaRete();
    platform::ImpostaResponder(std::make_shared<Risponde>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& [chiave, sito] : siti)
        delete sito.p;
    return 0;
}
