// The network calculation of a comb and of a fan of 1,000 and 5,000
// segments in each of the supply and return trees (150 catalogue pipes),
// and the storing and reloading of the networks of a site of 1,500
// segments a tree, each against a floor that does the same work on plain
// arrays: the same reads, arithmetic and rows written in one transaction,
// the stored networks (DatiAnalisiReti) included.

#include "RigheRetiSalvate.h"
#include "app/DatabaseProgetto.h"
#include "db/Database.h"
#include "network/CalcolaRete.h"
#include "network/RetiSalvate.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>

using namespace network;

namespace
{

// Times the network calculation, storing and loading of supply and return trees against floors
// that do comparable work directly on arrays and SQL. Forma builds and caches one site per shape
// and size: a project file with strips and calculation rows, plus two in-memory trees built by
// Costruisci from the same child lists. Because of this, file rows and tree segments share ids.
// The calculation benchmarks run over comb and fan shapes of 1,000 and 5,000 segments. Saving and
// loading use one heap site of segmenti segments.
constexpr int segmenti = 1500; // per tree
// Children per segment in the heap; BM_SalvaReti_Floor also uses it to find each row's parent as
// (i - 1) / 4.
constexpr int ramificazione = 4;

// Set by main; every site file is created in this directory.
QTemporaryDir* cartella = nullptr;

// 150 catalogue pipes with ids 1 to 150, two sizes growing by 2 a pipe (8.0 to 306.0 and 12.0 to
// 310.0), and a last field cycling 1, 2, 3.
std::vector<TuboCatalogo> Tubi()
{
    std::vector<TuboCatalogo> tubi;
    for (int i = 0; i < 150; ++i)
        tubi.push_back({i + 1, QStringLiteral("Pipe %1").arg(i), QStringLiteral("DN %1").arg(i),
                        8.0 + 2 * i, 12.0 + 2 * i, i % 3 + 1});
    return tubi;
}

// A site of one shape: n segments in each of the supply and return
// trees, each numbered after its parent. A comb is a main whose every
// joint feeds a strip and the rest of the main (n/2 deep); a fan is one
// node feeding n - 1 strips; in a heap segment i feeds 4i + 1 to 4i + 4.
enum Forma { Pettine = 0, Ventaglio = 1, Mucchio = 2 };

// One cached site: its project file, the supply and return trees built in memory, and figli, the
// child indices of each segment, shared by both trees.
struct SitoForma {
    QString file;
    RetiAnalizzate reti;
    std::vector<std::vector<int>> figli;
};

// Adds segment i to lista and recurses into its children depth first, so each tree mirrors figli.
// Ids are offset by 100000 in the return tree (rete 3), matching the ID_Tratto rows Forma writes:
// segment 7 is 7 in supply and 100007 in return. Only leaves get an end node id, A or R followed
// by i, which equals the strip's id_graficoAttacco1 or id_graficoAttacco2.
void Costruisci(TrattiDalNodo& lista, const SitoForma& s, int i, int rete)
{
    TrattoRete& t = lista.Add();
    t.ID_Tratto = (rete - 2) * 100000 + i;
    t.TipoDiTratto = qint16(rete);
    t.TrattoTerminale = s.figli[size_t(i)].empty();
    t.TipoNodoCollegato = t.TrattoTerminale ? 1 : -1;
    t.IDGraficoNodoEstremo =
        t.TrattoTerminale ? QStringLiteral("%1%2").arg(rete == 2 ? 'A' : 'R').arg(i) : QString();
    // Length 3 to 9 and bends 0, 1.5 or 3 by index; the floor repeats these formulas.
    t.Lunghezza = 3 + i % 7;
    t.Curve = 1.5 * (i % 3);
    for (int c : s.figli[size_t(i)])
        Costruisci(t.Figli(), s, c, rete);
}

// Returns the cached site for (forma, n), building it on first call; a non-empty file path marks a
// built site, so each shape and size is written once however many benchmarks ask for it.
// References into the static std::map stay valid as entries are added.
SitoForma& Forma(int forma, int n)
{
    static std::map<std::pair<int, int>, SitoForma> siti;
    SitoForma& s = siti[{forma, n}];
    if (!s.file.isEmpty())
        return s;
    s.figli.assign(size_t(n), {});
    // Fan: node 0 feeds every other segment, giving n - 1 leaves.
    if (forma == Ventaglio) {
        for (int c = 1; c < n; ++c)
            s.figli[0].push_back(c);
    } else if (forma == Mucchio) {
        // Heap: i feeds 4i + 1 to 4i + 4, clipped at n; for n = 1500, segment 374 feeds 1497 to
        // 1499 and every segment from 375 up is a leaf.
        for (int i = 0; i < n; ++i)
            for (int c = ramificazione * i + 1; c <= ramificazione * (i + 1) && c < n; ++c)
                s.figli[size_t(i)].push_back(c);
    } else {
        // Joint 2j feeds the strip 2j + 1 and the main 2j + 2; the last
        // joint feeds what is left.
        int j = 0;
        // For n = 1000 the loop stops at j = 498 (2j + 4 = 1000): joints 0, 2, ..., 994 feed two
        // each, and joint 996 then takes 997 to 999.
        for (; 2 * j + 4 < n; ++j)
            s.figli[size_t(2 * j)] = {2 * j + 1, 2 * j + 2};
        for (int c = 2 * j + 1; c < n; ++c)
            s.figli[size_t(2 * j)].push_back(c);
    }
    s.file = cartella->filePath(QStringLiteral("Forma%1_%2.dat").arg(forma).arg(n));
    app::CreaMaster(s.file);
    db::Database d(s.file);
    // Rows go in one transaction: 100 strip lines in zone 1, then a strip row for each leaf and a
    // calculation row per segment in each tree.
    db::Transaction tx(d);
    d.Execute(QStringLiteral("INSERT INTO DatiZone (ID, Zona) VALUES (1, 1)"));
    // Line flows are 50 + r, i.e. 51 to 150; leaf i uses line i % 100 + 1.
    for (int r = 1; r <= 100; ++r)
        d.Execute(QStringLiteral("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, "
                                 "PortataLinea) VALUES (?, 1, 1, ?)"),
                  {r, 50.0 + r});
    for (int i = 0; i < n; ++i) {
        const bool terminale = s.figli[size_t(i)].empty();
        // DPStriscia runs 200 to 249 by i % 50; the two attach ids let each tree's leaf find the
        // same strip.
        if (terminale)
            d.Execute(QStringLiteral("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, "
                                     "NumeroStriscia, DPStriscia, id_graficoAttacco1, "
                                     "id_graficoAttacco2) VALUES (?, 1, ?, ?, ?, ?)"),
                      {i % 100 + 1, i, 200.0 + i % 50, QStringLiteral("A%1").arg(i),
                       QStringLiteral("R%1").arg(i)});
        // Same ids, end types, end ids and lengths that Costruisci gives the in-memory segments.
        for (int rete : {2, 3})
            d.Execute(
                QStringLiteral("INSERT INTO DatiTubiCalcolo (ID_Tratto, TipoDiRete, "
                               "TipoEstremo, IDEstremo, LunghezzaTot, CorrLunghezza, "
                               "AltreCurve) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                {(rete - 2) * 100000 + i, rete, terminale ? 1 : -1,
                 terminale ? QStringLiteral("%1%2").arg(rete == 2 ? 'A' : 'R').arg(i) : QString(),
                 3 + i % 7});
    }
    tx.Commit();
    // Trees are built after the commit, both from segment 0: reti[0] is supply (rete 2), reti[1]
    // return (rete 3).
    for (auto& albero : s.reti)
        albero = std::make_shared<TrattiDalNodo>();
    Costruisci(*s.reti[0], s, 0, 2);
    Costruisci(*s.reti[1], s, 0, 3);
    return s;
}

void Argomenti(benchmark::internal::Benchmark* b)
{
    // Four runs: comb and fan, each at 1,000 and 5,000 segments a tree.
    for (int forma : {Pettine, Ventaglio})
        for (int n : {1000, 5000})
            b->Args({forma, n});
}

// Calculate: the trees' results cleared, calculated and written.
void BM_CalcolaRete(benchmark::State& state)
{
    // Taken from the cache, so building the site falls outside the timed loop.
    SitoForma& s = Forma(int(state.range(0)), int(state.range(1)));
    db::Database d(s.file);
    const std::vector<TuboCatalogo> tubi = Tubi();
    for (auto _ : state) {
        // Previous results are cleared each iteration so every pass calculates from the same
        // starting state.
        for (auto& albero : s.reti)
            albero->AzzeraCalcoliPrecedenti(true);
        // Built inside the loop, so the catalogue's construction is timed too.
        const CatalogoTubi catalogo(tubi);
        const RisultatoCalcolo r =
            CalcolaReti(d, s.reti, catalogo, 10, [](const QString&) { return QString(); });
        // An unbalanced result marks the run with an error; the results are still written.
        if (!r.andataBilanciata || !r.ritornoBilanciato)
            state.SkipWithError("not balanced");
        ScriviCalcolo(d, s.reti, r);
    }
    // Counts both trees: 2 × n, e.g. 10,000 for n = 5,000.
    state.counters["segments"] = double(2 * s.figli.size());
}
BENCHMARK(BM_CalcolaRete)->Apply(Argomenti)->Unit(benchmark::kMillisecond);

// The stored networks of the floor: a row a segment of the tree, parents
// first, from the floor's arrays.
struct ValoriFloor {
    // Parent index of each segment, -1 for the root.
    const std::vector<int>& padre;
    const std::vector<double>&q, &dp, &valle, &bil, &d0;
    std::vector<qint64>& riga;
};

// Inserts one row per segment in index order. Every parent has a lower index than its children in
// all three shapes, so the parent's row id is already in riga when a child is written. The root's
// parent is -1. Values follow the inserter's column order by position, and ids carry the same
// 100000 offset as the calculation rows.
void SalvaAlberoFloor(righereti::Inserimento& w, const SitoForma& s, int rete, const ValoriFloor& v)
{
    // Zero-initialised angles and a single empty line text, shared by every row.
    const std::array<qint16, righereti::NumeroAngoli> angoli{};
    const QStringList linee = {QString()};
    for (size_t i = 0; i < s.figli.size(); ++i) {
        const bool terminale = s.figli[i].empty();
        const int p = v.padre[i];
        const int base = (rete - 2) * 100000;
        const QString estremo =
            terminale ? QStringLiteral("%1%2").arg(rete == 2 ? 'A' : 'R').arg(i) : QString("");
        QVariantList r;
        r << (p < 0 ? qint64(-1) : v.riga[size_t(p)]) << rete - 2 << base + int(i)
          << (p < 0 ? 0 : base + p) << 0.0 << 0.0 << 0.0 << 0.0 << double(3 + i % 7) << 0.0
          << 1.5 * double(i % 3) << 0.0 << (terminale ? 1 : 0) << 0 << v.q[i] << v.valle[i]
          << v.bil[i] << 0 << 0 << 1 << 0 << 1 << v.dp[i] << 0.5 << QStringLiteral("Pipe")
          << QStringLiteral("DN") << 20.0 << 24.0 << 0 << int(i) << rete << (terminale ? 1 : -1)
          << estremo << 0.0 << v.valle[i] << QStringLiteral(" ") << QStringLiteral(" ")
          << righereti::TestoLinee(linee) << righereti::TestoAngoli(angoli);
        v.riga[i] = w.Inserisci(r);
    }
}

// The floor: the same rows read, the same sizing and balancing on plain
// arrays in one pass per tree, children before parents, the same rows
// written, and in the same transaction the two trees stored as the
// analysed networks (DatiAnalisiReti emptied, a row a segment), as the
// program stores them with every calculation.
void BM_CalcolaRete_Floor(benchmark::State& state)
{
    SitoForma& s = Forma(int(state.range(0)), int(state.range(1)));
    const int n = int(s.figli.size());
    // Parent of every segment derived from figli, built outside the timing.
    std::vector<int> padre(size_t(n), -1);
    for (int i = 0; i < n; ++i)
        for (int c : s.figli[size_t(i)])
            padre[size_t(c)] = i;
    db::Database d(s.file);
    const std::vector<TuboCatalogo> tubi = Tubi();
    // The catalogue's dint values, sorted for the upper_bound pick below.
    std::vector<double> dint;
    for (const TuboCatalogo& t : tubi)
        dint.push_back(t.dint);
    std::sort(dint.begin(), dint.end());
    const size_t m = size_t(n);
    // Reused across iterations; each pass writes every entry before reading it.
    std::vector<double> q(m), dp(m), valle(m), bil(m), d0(m);
    std::vector<qint64> riga(m);
    for (auto _ : state) {
        // Both attach ids of a strip map to its (DPStriscia, PortataLinea), so a leaf of either
        // tree finds it.
        QHash<QString, std::pair<double, double>> strisce;
        QSqlQuery r(d.Sql());
        r.exec(QStringLiteral("SELECT L.id_graficoAttacco1, L.id_graficoAttacco2, L.DPStriscia, "
                              "C.PortataLinea FROM DatiCalidorane C INNER JOIN LunghezzeStriscie L "
                              "ON C.ID = L.ID_Calidorane"));
        while (r.next()) {
            strisce.insert(r.value(0).toString(), {r.value(2).toDouble(), r.value(3).toDouble()});
            strisce.insert(r.value(1).toString(), {r.value(2).toDouble(), r.value(3).toDouble()});
        }
        // Read and discarded, to match the reads the calculation does.
        r.exec(QStringLiteral("SELECT ID_Tratto, LunghezzaTot, CorrLunghezza, AltreCurve FROM "
                              "DatiTubiCalcolo"));
        while (r.next())
            benchmark::DoNotOptimize(r.value(1).toDouble());
        // Updates, the emptied DatiAnalisiReti and the stored trees all go into one transaction
        // per iteration.
        d.BeginTrans();
        QSqlQuery w(d.Sql());
        w.prepare(QStringLiteral("UPDATE DatiTubiCalcolo SET Portata = ?, Velocita = ?, DPBil = ?, "
                                 "DPTubo = ?, DPCalid = ?, DPValle = ?, DNTubo = ?, DITubo = ?, "
                                 "DETubo = ?, NomeTubo = ?, TuboImposto = ? WHERE ID_Tratto = ?"));
        d.Execute(QStringLiteral("DELETE FROM DatiAnalisiReti"));
        righereti::Inserimento a(d);
        for (int rete : {2, 3}) {
            // Walking from n - 1 down visits children before parents, since every child has a
            // higher index.
            for (int i = n - 1; i >= 0; --i) {
                const std::vector<int>& figli = s.figli[size_t(i)];
                if (figli.empty()) {
                    // A leaf with no matching strip gets QHash's default pair, flow 0 and drop 0.
                    const auto v =
                        strisce.value(QStringLiteral("%1%2").arg(rete == 2 ? 'A' : 'R').arg(i));
                    q[size_t(i)] = v.second;
                    valle[size_t(i)] = v.first;
                } else {
                    // Flow is the sum of the children's flows; valle is the largest child total,
                    // and each child's bil is its gap to that largest: children at 120 and 90 give
                    // valle 120, bil 0 and 30.
                    double somma = 0, massimo = 0;
                    for (int c : figli) {
                        somma += q[size_t(c)];
                        massimo = std::max(massimo, d0[size_t(c)]);
                    }
                    for (int c : figli)
                        bil[size_t(c)] = massimo - d0[size_t(c)];
                    q[size_t(i)] = somma;
                    valle[size_t(i)] = massimo;
                }
                // dmin solves 501 q^1.87 d^-5.01 = 10 for d; upper_bound then takes the next
                // larger catalogue value, which must exist for the dereference.
                const double dmin = std::pow(10 / (501 * std::pow(q[size_t(i)], 1.87)), 1 / -5.01);
                const double di = *std::upper_bound(dint.begin(), dint.end(), dmin);
                // Friction term times the length 3 + i % 7, plus a bend term times 1.5 × (i % 3),
                // the same length and bends Costruisci uses.
                dp[size_t(i)] =
                    501 * std::pow(q[size_t(i)], 1.87) * std::pow(di, -5.01) * (3 + i % 7) +
                    6.332 * q[size_t(i)] * q[size_t(i)] * std::pow(di, -4) * 1.5 * (i % 3);
                // Total from this segment down, which its parent compares among siblings.
                d0[size_t(i)] = dp[size_t(i)] + valle[size_t(i)];
            }
            // Rows are written in index order with flow rounded to one decimal and pressures to
            // whole numbers; velocity, pipe names and sizes are fixed.
            for (int i = 0; i < n; ++i) {
                for (const QVariant& v :
                     {QVariant(std::round(q[size_t(i)] * 10) / 10), QVariant(0.5),
                      QVariant(std::round(bil[size_t(i)])), QVariant(std::round(dp[size_t(i)])),
                      QVariant(std::round(valle[size_t(i)])), QVariant(std::round(d0[size_t(i)])),
                      QVariant(QStringLiteral("DN")), QVariant(20.0), QVariant(24.0),
                      QVariant(QStringLiteral("Pipe")), QVariant(0),
                      QVariant((rete - 2) * 100000 + i)})
                    w.addBindValue(v);
                w.exec();
            }
            // Each tree is stored right after its updates; riga is reused, so the return tree
            // overwrites supply's row ids once they are no longer needed.
            SalvaAlberoFloor(a, s, rete, {padre, q, dp, valle, bil, d0, riga});
        }
        // Releases the prepared update before the commit.
        w.finish();
        d.CommitTrans();
    }
}
BENCHMARK(BM_CalcolaRete_Floor)->Apply(Argomenti)->Unit(benchmark::kMillisecond);

void BM_SalvaReti(benchmark::State& state)
{
    SitoForma& s = Forma(Mucchio, segmenti);
    db::Database d(s.file);
    for (auto _ : state) {
        db::Transaction tx(d);
        // Each iteration stores both trees of the heap site inside its own transaction.
        SalvaReti(d, s.reti);
        tx.Commit();
    }
}
BENCHMARK(BM_SalvaReti)->Unit(benchmark::kMillisecond);

// The floor: the same rows, values from plain arrays, one prepared insert
// through the database layer's kept statement, as the program writes them.
void BM_SalvaReti_Floor(benchmark::State& state)
{
    SitoForma& s = Forma(Mucchio, segmenti);
    db::Database d(s.file);
    // A fixed angle text of 360 characters, shared by every row.
    const QString angoli = QStringLiteral("0*").repeated(180);
    for (auto _ : state) {
        d.BeginTrans();
        d.Execute(QStringLiteral("DELETE FROM DatiAnalisiReti"));
        righereti::Inserimento w(d);
        for (int rete = 0; rete < 2; ++rete) {
            std::vector<qint64> id(segmenti);
            for (int i = 0; i < segmenti; ++i) {
                QVariantList v;
                // Parent is (i - 1) / 4, the heap parent, already inserted so its id is known:
                // segment 9 points to segment 2's row; the root gets -1.
                v << (i == 0 ? qint64(-1) : id[size_t((i - 1) / ramificazione)]) << rete << i;
                // 21 numeric columns from i + k, then the names, six more numbers and the text
                // columns, filled by position.
                for (int k = 0; k < 21; ++k)
                    v << double(i + k);
                v << QStringLiteral("Pipe") << QStringLiteral("DN");
                for (int k = 0; k < 6; ++k)
                    v << double(k);
                v << QStringLiteral("A%1").arg(i) << 1.0 << 2.0 << QStringLiteral(" ")
                  << QStringLiteral(" ") << QStringLiteral("*") << angoli;
                id[size_t(i)] = w.Inserisci(v);
            }
        }
        d.CommitTrans();
    }
}
BENCHMARK(BM_SalvaReti_Floor)->Unit(benchmark::kMillisecond);

void BM_CaricaReti(benchmark::State& state)
{
    // Saved once outside the timing so the timed loop has stored networks to load.
    SitoForma& s = Forma(Mucchio, segmenti);
    {
        db::Database d(s.file);
        db::Transaction tx(d);
        SalvaReti(d, s.reti);
        tx.Commit();
    }
    db::Database d(s.file);
    for (auto _ : state) {
        const RetiAnalizzate reti = CaricaReti(d);
        // Using the count keeps the load from being optimised away.
        benchmark::DoNotOptimize(reti[0]->Count());
    }
}
BENCHMARK(BM_CaricaReti)->Unit(benchmark::kMillisecond);

// The floor: every row read once into plain arrays.
void BM_CaricaReti_Floor(benchmark::State& state)
{
    SitoForma& s = Forma(Mucchio, segmenti);
    db::Database d(s.file);
    for (auto _ : state) {
        QSqlQuery r(d.Sql());
        // Forward-only so the query need not keep rows it has passed.
        r.setForwardOnly(true);
        r.exec(QStringLiteral("SELECT * FROM DatiAnalisiReti ORDER BY ID"));
        std::vector<std::vector<QVariant>> righe;
        while (r.next()) {
            std::vector<QVariant> riga;
            // All 41 columns read by position from every row.
            for (int c = 0; c < 41; ++c)
                riga.push_back(r.value(c));
            righe.push_back(std::move(riga));
        }
        benchmark::DoNotOptimize(righe.size());
    }
}
BENCHMARK(BM_CaricaReti_Floor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // The directory outlives every benchmark, so the raw pointer stays valid.
    cartella = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
