// The database layer against the same work done with plain prepared
// QSqlQuery statements, on a large project: 300 zones, 5,000 DatiTubi rows
// and 5,000 DatiTubiCalcolo rows.
#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "db/Recordset.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace
{

constexpr int kZone = 300;
constexpr int kTubi = 5000;

// Function-local static holding the project file path. main sets it once before any benchmark
// runs, and every benchmark reads it.
QString& Percorso()
{
    static QString percorso;
    return percorso;
}

void CreaProgetto(const QString& percorso)
{
    // Creates the project file, then fills it inside one transaction, committed only after all 300
    // zones and 10,000 pipe rows are inserted.
    app::CreaMaster(percorso);
    db::Database d(percorso);
    db::Transaction tx(d);
    // Zone z gets description "Z-z", area 50 + z and graphic id E(1000 + z). For example, z = 1
    // gives "Z-1", 51.0 and "E1001".
    for (int z = 1; z <= kZone; ++z)
        d.Execute("INSERT INTO DatiZone (Zona, Descrizione, Sup_pianta, \"Altezza CL\", id_grafico)"
                  " VALUES (?, ?, ?, 4, ?)",
                  {z, QString("Z-%1").arg(z), 50.0 + z, QString("E%1").arg(1000 + z)});
    // Each i adds one DatiTubi row and one DatiTubiCalcolo row. OrdineTubo is i / 4 and
    // OrdineSegmento is i % 4, so i = 5 gives pipe 1, segment 1. The nodes are E(i) and E(i + 1).
    // In DatiTubiCalcolo, ID_Tratto is i and the parent is i - 1, which is 0 for the first row.
    for (int i = 1; i <= kTubi; ++i) {
        d.Execute(
            "INSERT INTO DatiTubi (OrdineTubo, OrdineSegmento, Tipologia, id_grafico, VX1, VY1,"
            " VX2, VY2, Lunghezza, id_graficoNodoI, id_graficoNodoF, TipoNodoI, TipoNodoF)"
            " VALUES (?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, 1, 3)",
            {i / 4, i % 4, QString("E%1").arg(20000 + i / 4), i * 1.5, i * 0.5, i * 1.5 + 3,
             i * 0.5, 3.0, QString("E%1").arg(i), QString("E%1").arg(i + 1)});
        d.Execute(
            "INSERT INTO DatiTubiCalcolo (ID_Tratto, ID_TrattoPADRE, IDUnivoco, TipoDiRete,"
            " TipoEstremo, Nodi, LunghezzaTot, Portata, DNTubo) VALUES (?, ?, ?, 2, 0, ?, ?, ?, ?)",
            {i, i - 1, i, QString("%1 - %2").arg(i).arg(i + 1), 3.0, 100.0 + i, "DN 20"});
    }
    tx.Commit();
}

// ---- open --------------------------------------------------------------------

void Apertura_Layer(benchmark::State& stato)
{
    for (auto _ : stato) {
        // Every iteration constructs and destroys a Database on the same file, so the time covers
        // opening and closing.
        db::Database d(Percorso());
        benchmark::DoNotOptimize(d.SolaLettura());
    }
}

void Apertura_Plain(benchmark::State& stato)
{
    for (auto _ : stato) {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "plain");
            d.setDatabaseName(Percorso());
            d.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
            d.open();
            QSqlQuery q(d);
            // One statement on the schema, so the open is followed by real work on the file.
            q.exec("SELECT count(*) FROM sqlite_master");
            q.next();
            benchmark::DoNotOptimize(q.value(0));
        }
        QSqlDatabase::removeDatabase("plain");
    }
}

// ---- full scan ---------------------------------------------------------------

struct Connessione {
    // Holds the fixed connection name "plain", so only one Connessione can exist at a time.
    Connessione()
    {
        sql = QSqlDatabase::addDatabase("QSQLITE", "plain");
        sql.setDatabaseName(Percorso());
        sql.open();
    }
    ~Connessione()
    {
        // The handle is closed and replaced with an empty QSqlDatabase before removeDatabase, so
        // no copy of the connection is alive when it is removed.
        sql.close();
        sql = QSqlDatabase();
        QSqlDatabase::removeDatabase("plain");
    }
    QSqlDatabase sql;
};

void Scansione_Layer(benchmark::State& stato, const char* tabella, const char* a, const char* b)
{
    db::Database d(Percorso());
    for (auto _ : stato) {
        db::Recordset rs(d, tabella);
        double somma = 0;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            somma += rs[a].Reale() + rs[b].Testo().size();
        benchmark::DoNotOptimize(somma);
    }
}

void Scansione_Plain(benchmark::State& stato, const char* tabella, const char* a, const char* b)
{
    Connessione c;
    for (auto _ : stato) {
        QSqlQuery q(c.sql);
        q.setForwardOnly(true);
        // The table name is formatted into the SQL text, so the statement is prepared again on
        // every iteration.
        q.prepare(QString("SELECT * FROM %1").arg(tabella));
        q.exec();
        // Column positions are looked up once per execution, not once per row.
        const int ia = q.record().indexOf(a);
        const int ib = q.record().indexOf(b);
        double somma = 0;
        while (q.next())
            somma += q.value(ia).toDouble() + q.value(ib).toString().size();
        benchmark::DoNotOptimize(somma);
    }
}

// The plain loop reading every field of every row, as the recordset keeps them.
void ScansioneTutti_Plain(benchmark::State& stato, const char* tabella, const char* a,
                          const char* b)
{
    Connessione c;
    for (auto _ : stato) {
        QSqlQuery q(c.sql);
        q.setForwardOnly(true);
        // rowid plus every column, matching what the recordset keeps for each row.
        q.prepare(QString("SELECT rowid, * FROM %1").arg(tabella));
        q.exec();
        const int ia = q.record().indexOf(a);
        const int ib = q.record().indexOf(b);
        const int n = q.record().count();
        // Collects every value of every row, rows times n entries per iteration, and is freed when
        // the iteration ends.
        std::vector<QVariant> righe;
        double somma = 0;
        while (q.next()) {
            for (int i = 0; i < n; ++i)
                righe.push_back(q.value(i));
            somma += q.value(ia).toDouble() + q.value(ib).toString().size();
        }
        benchmark::DoNotOptimize(somma);
    }
}

// ---- FindFirst on a key --------------------------------------------------------

void Trova_Layer(benchmark::State& stato)
{
    db::Database d(Percorso());
    db::Recordset rs(d, "DatiTubiCalcolo");
    int k = 0;
    for (auto _ : stato) {
        // Keys spread over 1 to 5000, all existing ID_Tratto values. k = 0, 1 and 6 give 1, 998
        // and 983 (5982 % 5000 = 982, plus 1).
        const int chiave = 1 + (k++ * 997) % kTubi;
        rs.FindFirst("ID_Tratto", chiave);
        benchmark::DoNotOptimize(rs["Portata"].Reale());
    }
}

void Trova_Plain(benchmark::State& stato)
{
    Connessione c;
    QSqlQuery q(c.sql);
    q.setForwardOnly(true);
    // Prepared once. Each iteration only binds the key and executes.
    q.prepare("SELECT * FROM DatiTubiCalcolo WHERE ID_Tratto = ?");
    int k = 0;
    for (auto _ : stato) {
        const int chiave = 1 + (k++ * 997) % kTubi;
        q.bindValue(0, chiave);
        q.exec();
        q.next();
        // The column position is looked up again on every iteration.
        benchmark::DoNotOptimize(q.value(q.record().indexOf("Portata")).toDouble());
    }
}

// ---- update of every DatiTubiCalcolo row in one transaction ---------------------

void Aggiorna_Layer(benchmark::State& stato)
{
    db::Database d(Percorso());
    // Grows by one each iteration, so every pass writes values that differ from those already
    // stored.
    double passo = 0;
    for (auto _ : stato) {
        passo += 1;
        db::Transaction tx(d);
        db::Recordset rs(d, "SELECT * FROM DatiTubiCalcolo ORDER BY ID_Tratto");
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            rs.Edit();
            // Row ID_Tratto 1 has Portata 101, so on the first iteration it gets Velocita 0.101 +
            // 1 = 1.101 and DPTubo 2.
            rs["Velocita"] = rs["Portata"].Reale() / 1000 + passo;
            rs["DPTubo"] = passo * 2;
            rs.Update();
        }
        tx.Commit();
    }
}

void Aggiorna_Plain(benchmark::State& stato)
{
    Connessione c;
    double passo = 0;
    QSqlQuery leggi(c.sql);
    leggi.setForwardOnly(true);
    // rowid sits at position 0, and the UPDATE uses it to address the row just read.
    leggi.prepare("SELECT rowid, * FROM DatiTubiCalcolo ORDER BY ID_Tratto");
    QSqlQuery scrivi(c.sql);
    scrivi.prepare("UPDATE DatiTubiCalcolo SET Velocita = ?, DPTubo = ? WHERE rowid = ?");
    for (auto _ : stato) {
        passo += 1;
        c.sql.transaction();
        leggi.exec();
        const int ip = leggi.record().indexOf("Portata");
        while (leggi.next()) {
            scrivi.bindValue(0, leggi.value(ip).toDouble() / 1000 + passo);
            scrivi.bindValue(1, passo * 2);
            scrivi.bindValue(2, leggi.value(0));
            scrivi.exec();
        }
        // Ends the read statement's result set before the commit and before the next iteration
        // executes it again.
        leggi.finish();
        c.sql.commit();
    }
}

} // namespace

BENCHMARK(Apertura_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(Apertura_Plain)->Unit(benchmark::kMicrosecond);
// Each scan variant runs on three tables, reading one numeric column and one text column of each.
BENCHMARK_CAPTURE(Scansione_Layer, DatiZone, "DatiZone", "Sup_pianta", "Descrizione")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scansione_Plain, DatiZone, "DatiZone", "Sup_pianta", "Descrizione")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScansioneTutti_Plain, DatiZone, "DatiZone", "Sup_pianta", "Descrizione")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scansione_Layer, DatiTubi, "DatiTubi", "Lunghezza", "id_grafico")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scansione_Plain, DatiTubi, "DatiTubi", "Lunghezza", "id_grafico")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScansioneTutti_Plain, DatiTubi, "DatiTubi", "Lunghezza", "id_grafico")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scansione_Layer, DatiTubiCalcolo, "DatiTubiCalcolo", "Portata", "Nodi")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scansione_Plain, DatiTubiCalcolo, "DatiTubiCalcolo", "Portata", "Nodi")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScansioneTutti_Plain, DatiTubiCalcolo, "DatiTubiCalcolo", "Portata", "Nodi")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Trova_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(Trova_Plain)->Unit(benchmark::kMicrosecond);
BENCHMARK(Aggiorna_Layer)->Unit(benchmark::kMillisecond);
BENCHMARK(Aggiorna_Plain)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Qt's SQL layer needs a QCoreApplication instance before connections are created.
    QCoreApplication applicazione(argc, argv);
    // The temporary directory lives until main returns, so the project file outlives every
    // benchmark.
    QTemporaryDir cartella;
    Percorso() = cartella.filePath("PrjCalidorane.dat");
    // Built once for all benchmarks. The Aggiorna benchmarks rewrite Velocita and DPTubo in place,
    // so any run after them reads those updated values.
    CreaProgetto(Percorso());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
