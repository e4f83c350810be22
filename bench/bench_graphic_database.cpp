// Graphic database store: create, reopen, seek, scan, a deleting walk and
// a release of 2,000 changed records, on 100,000 entity records plus
// 20,000 polygon vertices.
#include "engine/DatabaseGrafico.h"
#include "engine/DrawingEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <random>
#include <shapefil.h>
#include <string>

using namespace engine;

namespace
{

// Points at the QTemporaryDir that main creates and keeps alive for the whole run; every database
// path below is built under it, so no helper may run before main sets it.
QTemporaryDir* cartella = nullptr;

// Reads /proc/self/status line by line, takes the first line that starts with voce (rfind at
// position 0 is a prefix test) and parses the number after the label; e.g. "VmRSS:   123456 kB"
// gives 123456. If the file or the label is missing, it returns 0.
long MemoriaKb(const char* voce)
{
    std::ifstream f("/proc/self/status");
    std::string riga;
    while (std::getline(f, riga))
        if (riga.rfind(voce, 0) == 0)
            return std::stol(riga.substr(std::strlen(voce)));
    return 0;
}

// 100,000 entities (lines, texts, block references) and 5,000 polygons of
// four vertices each.
void Riempi(DrawingEngine& dbc, int entita)
{
    // Layers, the PILASTRO block and the text style are all made before the loop, because the
    // entities below name them.
    for (const char* l : {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE"})
        dbc.DbcCreaLayer(l, 7, 0);
    dbc.DbcIniziaBlocco("PILASTRO");
    dbc.DbcAggiungiLinea("", -0.5, -0.5, 0.5, -0.5);
    dbc.DbcAggiungiLinea("", 0.5, -0.5, 0.5, 0.5);
    dbc.DbcChiudiBlocco();
    dbc.DbcCreaStileTesto("STILE1", "Arial", 400, 0, 1.0);
    dbc.DbcStileCorrente("STILE1");
    // A fixed seed gives the same coordinates on every run, so a database that Prepara has already
    // built matches one built afresh.
    std::mt19937 rnd(7);
    std::uniform_real_distribution<double> u(0, 1000);
    // For 100,000 this gives 5,000 polygons and 95,000 entities in the first loop.
    const int poligoni = entita / 20;
    for (int i = 0; i < entita - poligoni; ++i) {
        dbc.DbcLayerCorrente(i % 2 ? "VESTIZIONE" : "MODIFICA");
        const double x = u(rnd), y = u(rnd);
        // The kind cycles on i % 3 (line, text, block reference), so each kind gets about a third
        // of the entities; odd i go on VESTIZIONE and even i on MODIFICA.
        switch (i % 3) {
        case 0:
            dbc.DbcAggiungiLinea("", x, y, x + 3, y + 1);
            break;
        case 1:
            dbc.DbcAggiungiTesto("", x, y, "C", 0.5, 0, 0, "Testo " + QString::number(i));
            break;
        default:
            dbc.DbcInserisciBlocco("", "PILASTRO", x, y, 1, 1, 0, "");
            break;
        }
    }
    dbc.DbcLayerCorrente("ZONA");
    for (int i = 0; i < poligoni; ++i) {
        const double x = u(rnd), y = u(rnd);
        // There is no closing call: the four vertices go to the polygon opened just above, and the
        // next DbcIniziaPoligono starts the next polygon.
        dbc.DbcIniziaPoligono("", 1, "");
        dbc.DbcAggiungiVertice(x, y);
        dbc.DbcAggiungiVertice(x, y + 5);
        dbc.DbcAggiungiVertice(x + 5, y + 5);
        dbc.DbcAggiungiVertice(x + 5, y);
    }
}

QString Base(int entita)
{
    // The entity count is part of the name, so each size has its own files; e.g. 1000 gives
    // <tmp>/DBCMain1000.
    return cartella->path() + "/DBCMain" + QString::number(entita);
}

void Prepara(int entita)
{
    // The only check is whether the .dbf exists, so each size is built once per run and then
    // shared by every benchmark that uses it.
    if (QFile::exists(Base(entita) + ".dbf"))
        return;
    DrawingEngine dbc;
    dbc.DbcCreaDatabase(Base(entita), 50);
    Riempi(dbc, entita);
    // Selecting no database releases this one, as the deleting walk also relies on, so the files
    // are written before the engine is destroyed.
    dbc.DbcSelezionaDatabase("");
}

// A fresh copy of the prepared database under another name; returns its base.
QString Copia(int entita, const QString& nome)
{
    const QString copia = cartella->path() + "/" + nome;
    for (const char* e : {".dbf", ".ndx"}) {
        // QFile::copy does not overwrite an existing file, so the old copy is removed first; only
        // the .dbf and .ndx are copied.
        QFile::remove(copia + e);
        QFile::copy(Base(entita) + e, copia + e);
    }
    return copia;
}

void BM_CreaERilascia(benchmark::State& state)
{
    const int entita = int(state.range(0));
    for (auto _ : state) {
        DrawingEngine dbc;
        // Every iteration builds the same Nuovo base again, and releasing it is part of the timed
        // work.
        dbc.DbcCreaDatabase(cartella->path() + "/Nuovo", 50);
        Riempi(dbc, entita);
        dbc.DbcSelezionaDatabase("");
    }
    // For 100,000 this reports 100,000 + 5,000 * 3 = 115,000.
    state.counters["records"] = double(entita + entita / 20 * 3);
}

void BM_Riapri(benchmark::State& state)
{
    const int entita = int(state.range(0));
    Prepara(entita);
    // The baseline is taken once, before any open. dopo keeps the highest RSS seen after any open,
    // so the growth counter is that peak minus the baseline, converted from kB to MB.
    const long prima = MemoriaKb("VmRSS:");
    long dopo = 0;
    for (auto _ : state) {
        // db goes out of scope at the end of each iteration, so each iteration measures a full
        // open from the files.
        auto db = DatabaseGrafico::Apri(Base(entita));
        benchmark::DoNotOptimize(db->NumeroVivi());
        dopo = std::max(dopo, MemoriaKb("VmRSS:"));
    }
    state.counters["rss_growth_MB"] = double(dopo - prima) / 1024.0;
    state.counters["dbf_MB"] = double(QFile(Base(entita) + ".dbf").size()) / 1048576.0;
}

// The floor: every record read with shapelib and nothing else.
void BM_SoloShapelibTuple(benchmark::State& state)
{
    const int entita = int(state.range(0));
    Prepara(entita);
    for (auto _ : state) {
        DBFHandle h = DBFOpen(QFile::encodeName(Base(entita) + ".dbf").constData(), "rb");
        const int n = DBFGetRecordCount(h);
        // One contiguous buffer holds n rows of nRecordLength bytes. Each tuple is copied because
        // DBFReadTuple returns shapelib's internal record buffer, which the next read overwrites.
        std::vector<char> righe(size_t(n) * size_t(h->nRecordLength));
        for (int i = 0; i < n; ++i)
            std::memcpy(righe.data() + size_t(i) * h->nRecordLength, DBFReadTuple(h, i),
                        size_t(h->nRecordLength));
        benchmark::DoNotOptimize(righe.data());
        DBFClose(h);
    }
}

void BM_SoloShapelibCampi(benchmark::State& state)
{
    const int entita = int(state.range(0));
    Prepara(entita);
    for (auto _ : state) {
        DBFHandle h = DBFOpen(QFile::encodeName(Base(entita) + ".dbf").constData(), "rb");
        const int n = DBFGetRecordCount(h), campi = DBFGetFieldCount(h);
        std::vector<std::string> valori;
        // Space for every field of every record is reserved first, so the timing covers the reads
        // and string copies and not the vector growing.
        valori.reserve(size_t(n) * size_t(campi));
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < campi; ++c)
                valori.emplace_back(DBFReadStringAttribute(h, i, c));
        benchmark::DoNotOptimize(valori.data());
        DBFClose(h);
    }
}

void BM_CercaChiave(benchmark::State& state)
{
    const int entita = int(state.range(0));
    Prepara(entita);
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(Base(entita));
    std::mt19937 rnd(3);
    // Ids are drawn uniformly from 1 to entita with seed 3, so the 1,000, 10,000 and 100,000 runs
    // each search their own key range.
    std::uniform_int_distribution<int> id(1, entita);
    int trovati = 0;
    for (auto _ : state) {
        // The key is "E", the number and one trailing space; e.g. id 42 searches "E42 ".
        dbc.DbcCerca("E" + QString::number(id(rnd)) + " ");
        trovati += dbc.DbcTrovato();
    }
    benchmark::DoNotOptimize(trovati);
}

// The section scan idiom reading four fields per record (ID, LAYER, VX1,
// VY1); range(1) = 1 also converts the coordinates as the callers do.
void BM_ScansioneSezione(benchmark::State& state)
{
    const int entita = int(state.range(0));
    const bool converti = state.range(1) != 0;
    Prepara(entita);
    DrawingEngine dbc;
    dbc.DbcSelezionaDatabase(Base(entita));
    int letti = 0;
    for (auto _ : state) {
        // letti is reset on each pass, so the records counter reports one pass and not the sum
        // over all iterations.
        letti = 0;
        double somma = 0;
        // The scan starts where the search for "E" lands and stops at the end of the records or at
        // the first record whose SECTION is not "E", so it reads only the contiguous run of E
        // records.
        for (dbc.DbcCerca("E"); !dbc.DbcFineRecord() && dbc.DbcLeggiCampo("SECTION") == "E";
             dbc.DbcAvanza(1)) {
            const QString id = dbc.DbcLeggiCampo("ID");
            const QString layer = dbc.DbcLeggiCampo("LAYER");
            const QString x = dbc.DbcLeggiCampo("VX1");
            const QString y = dbc.DbcLeggiCampo("VY1");
            if (converti)
                somma += NumeroCampo(x) + NumeroCampo(y);
            else
                somma += double(id.size() + layer.size() + x.size() + y.size());
            ++letti;
        }
        benchmark::DoNotOptimize(somma);
    }
    state.counters["records"] = letti;
}

void BM_CamminoCancellaOgniDecimo(benchmark::State& state)
{
    const int entita = int(state.range(0));
    Prepara(entita);
    for (auto _ : state) {
        // The copy and the open happen outside the timed part. A fresh copy on each iteration
        // keeps deletions from piling up between iterations.
        state.PauseTiming();
        const QString copia = Copia(entita, "Copia");
        auto dbc = std::make_unique<DrawingEngine>();
        dbc->DbcSelezionaDatabase(copia);
        state.ResumeTiming();
        dbc->DbcPrimoFisico();
        const int n = dbc->DbcNumeroRecord();
        // Every tenth record in physical order is deleted (i = 10, 20, ...), so 100,000 records
        // give 10,000 deletions. The walk moves by physical position, to match DbcPrimoFisico.
        for (int i = 1; i <= n; ++i) {
            if (i % 10 == 0)
                dbc->DbcCancellaRecord();
            dbc->DbcVaiARecord(dbc->DbcPosizione() + 1);
        }
        dbc->DbcSelezionaDatabase(""); // writes the deletions
        // Destroying the engine is kept out of the timing; the release above stays inside it.
        state.PauseTiming();
        dbc.reset();
        state.ResumeTiming();
    }
}

// The release without its journal and syncs, as the floor: the changed
// records written in place with shapelib, then, when keys changed, the list
// of the re-keyed records appended to the index as the release appends it.
void RilascioSenzaGiornale(const DatabaseGrafico& db, const std::vector<uint32_t>& cambiati,
                           const std::vector<uint32_t>& rinominati)
{
    DBFHandle h = DBFOpen(QFile::encodeName(db.FileDbf()).constData(), "rb+");
    // The file must hold as many records as the database's physical count, or the rows below would
    // not line up; any mismatch or open failure aborts the run.
    if (!h || DBFGetRecordCount(h) != int(db.NumeroFisico()))
        std::abort();
    std::vector<int> larghezze(size_t(DBFGetFieldCount(h)));
    for (size_t i = 0; i < larghezze.size(); ++i) {
        char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
        // Only the field widths are kept; the name buffer is filled and then ignored.
        DBFGetFieldInfo(h, int(i), nome, &larghezze[i], nullptr);
    }
    std::string riga;
    for (uint32_t n : cambiati) {
        // The record as the file holds it: its flag, then each field padded.
        riga.assign(1, db.Cancellato(n) ? '*' : ' ');
        for (size_t i = 0; i < larghezze.size(); ++i) {
            const QByteArrayView v = db.CampoGrezzo(n, int(i));
            riga.append(v.data(), size_t(v.size()));
            // Each value is padded with spaces to its field width; e.g. "123" in a field 10 wide
            // gets 7 spaces.
            riga.append(size_t(larghezze[i]) - size_t(v.size()), ' ');
        }
        // Record numbers here start at 1 and shapelib rows start at 0, so record n is row n - 1.
        if (!DBFWriteTuple(h, int(n - 1), riga.data()))
            std::abort();
    }
    DBFClose(h);
    if (rinominati.empty())
        return;
    // The re-keyed list is appended at the current end of the .ndx, which is its size on disk.
    if (FileIndice::Accoda(db.FileNdx(), QFileInfo(db.FileNdx()).size(), rinominati) < 0)
        std::abort();
}

// A release of 2,000 changed records spread over the database: their
// coordinates (range(1) = 1: and the keys of ten of them, so the index is
// written too); range(0) = 1 is the journalled release, 0 the floor.
void BM_RilascioCambiati(benchmark::State& state)
{
    const bool sicuro = state.range(0) != 0, chiavi = state.range(1) != 0;
    const int entita = 100000;
    Prepara(entita);
    const QString copia = Copia(entita, "Rilascio");
    auto db = DatabaseGrafico::Apri(copia);
    std::mt19937 rnd(11);
    // All physical record numbers are shuffled with seed 11 and the first 2,000 are kept. Sorting
    // them means the writes go in file order.
    std::vector<uint32_t> cambiati(db->NumeroFisico());
    for (uint32_t n = 1; n <= db->NumeroFisico(); ++n)
        cambiati[n - 1] = n;
    std::shuffle(cambiati.begin(), cambiati.end(), rnd);
    cambiati.resize(2000);
    std::sort(cambiati.begin(), cambiati.end());
    int giro = 0;
    std::vector<uint32_t> rinominati;
    for (auto _ : state) {
        state.PauseTiming();
        ++giro;
        // giro grows on each pass, so VX1 gets a new value every time and each release has real
        // changes. The same copy is kept across iterations, so changes accumulate.
        for (uint32_t n : cambiati)
            db->ImpostaCampo(n, "VX1", QString::number(giro));
        rinominati.clear();
        for (int i = 0; chiavi && i < 10; ++i) {
            // The re-keyed records are entries 0, 100, ..., 900 of the sorted list. Their ID
            // alternates between two values on each pass; e.g. entry 0 gets K0_1 on pass 1 and
            // K0_0 on pass 2.
            rinominati.push_back(cambiati[size_t(i) * 100]);
            db->ImpostaCampo(rinominati.back(), "ID",
                             QStringLiteral("K%1_%2").arg(i).arg(giro % 2));
        }
        // Only the release is timed, not the field changes.
        state.ResumeTiming();
        if (sicuro)
            db->Salva();
        else
            RilascioSenzaGiornale(*db, cambiati, rinominati);
    }
    state.counters["records"] = double(db->NumeroFisico());
}

// Single changes in a database of 100,000 entities, as commands make them:
// one entity record added under a new id and one live record deleted, each
// found in the key order and taken out of it.
void BM_AggiungiCancellaUno(benchmark::State& state)
{
    const int entita = 100000;
    Prepara(entita);
    const QString copia = Copia(entita, "Singoli");
    auto db = DatabaseGrafico::Apri(copia);
    std::mt19937 rnd(5);
    for (auto _ : state) {
        // n is the new record's number, so the record to delete is drawn from 1 to n, the new
        // record included.
        const uint32_t n = db->Aggiungi("E", db->NuovoId());
        std::uniform_int_distribution<uint32_t> quale(1, n);
        uint32_t via = quale(rnd);
        // The draw is repeated until a live record comes up; as deletions pile up over the
        // iterations, this takes more tries.
        while (db->Cancellato(via))
            via = quale(rnd);
        db->Cancella(via);
    }
    state.counters["live"] = double(db->NumeroVivi());
}

// The key index alone: 100,000 keys of the database's form, then one key
// inserted and one removed at random places per step, then both put back.
void BM_IndiceInserisciRimuovi(benchmark::State& state)
{
    const uint32_t voci = 100000;
    std::vector<IndiceChiavi::Voce> tutte;
    for (uint32_t n = 1; n <= voci; ++n)
        tutte.push_back({"E" + std::to_string(n * 2), n});
    std::sort(tutte.begin(), tutte.end());
    IndiceChiavi indice;
    // The index gets a copy, so tutte stays available for picking the keys to remove.
    indice.CaricaOrdinato(std::vector<IndiceChiavi::Voce>(tutte));
    std::mt19937 rnd(9);
    std::uniform_int_distribution<uint32_t> quale(0, voci - 1);
    for (auto _ : state) {
        // The largest odd key is E199999; the inserted entry uses number voci + 1, which no loaded
        // entry has.
        const std::string nuova = "E" + std::to_string(quale(rnd) * 2 + 1);
        indice.Inserisci(nuova, voci + 1);
        const IndiceChiavi::Voce& v = tutte[quale(rnd)];
        indice.Rimuovi(v.chiave, v.numero);
        // The two removals and the reinsertion undo the step, so the index ends each step with the
        // same 100,000 entries; the entries counter shows this.
        indice.Rimuovi(nuova, voci + 1);
        indice.Inserisci(v.chiave, v.numero);
    }
    state.counters["entries"] = double(indice.Conta());
}

} // namespace

// Only two iterations, because each one builds and writes a whole database.
BENCHMARK(BM_CreaERilascia)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Riapri)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloShapelibTuple)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloShapelibCampi)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CercaChiave)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScansioneSezione)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CamminoCancellaOgniDecimo)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AggiungiCancellaUno)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndiceInserisciRimuovi)->Unit(benchmark::kMicrosecond);
// All four combinations of journalled release and key changes run on the same seed-11 list of
// records.
BENCHMARK(BM_RilascioCambiati)
    ->ArgNames({"journalled", "keys"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The Qt application object and the temporary directory live until main returns; cartella is
    // set before any benchmark runs.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    cartella = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // VmHWM is the peak resident size of the whole process over all the benchmarks, including the
    // database builds.
    std::printf("peak RSS (VmHWM): %.1f MB\n", double(MemoriaKb("VmHWM:")) / 1024.0);
    return 0;
}
