// Laying out the strips of a 200-zone building (10 to 40 strips a zone,
// every connection type in turn) through the Draw command: checks, the
// layout in the strip graphic database, one row per strip, the recalculation
// of the series rows. For comparison, the layout engine alone over the
// same zones (no rows, no checks), and the command against its floor: the
// same reads, layout and graphic writes, rows and recalculation done
// plainly, one transaction per zone as the command has it.
#include "RigheSqlite.h"
#include "RispondeSi.h"
#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "platform/MessageService.h"
#include "project/DisegnoCalidorane.h"
#include "sizing/ArchivioFinestra.h"
#include "sizing/ArchivioStrisce.h"
#include "sizing/modCalcoli.h"
#include "strips/DisegnaStrisce.h"
#include "strips/PianoLayout.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>
#include <vector>

namespace
{

// One strip row per zone, so each pass issues 200 Draw commands.
constexpr int Zone = 200;
// Drawing units per metre: a 10 m by 12 m zone is drawn 1000 by 1200.
constexpr double U = 100;
// cartella ends with a slash, so file names are joined to it directly.
QString cartella, fileLavoro;
engine::DrawingEngine* dbc = nullptr;
// IDs of the DatiCalidorane rows in zone order, filled by CreaEdificio and walked by every
// benchmark.
std::vector<qint32> righe;
// Shared by the command, the engine-only run and the floor, so all of them read the same
// databases.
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
        // The zones sit on a grid 20 columns wide with 100-unit gaps. For example, z = 47 starts
        // at x = 7 × 1100 = 7700 and y = 2 × 1300 = 2600.
        const double x = (z % 20) * 1100, y = (z / 20) * 1300;
        dbc->DbcIniziaPoligono("", 1, "");
        // The polygon's graphic ID is read right after it is started and stored as the zone's
        // id_grafico.
        id << dbc->DbcIDCorrente().trimmed();
        for (auto [vx, vy] : {std::pair{x, y}, {x, y + 1200}, {x + 1000, y + 1200}, {x + 1000, y}})
            dbc->DbcAggiungiVertice(vx, vy);
    }
    // The graphic database is released before the project file is opened for the rows.
    graphicdb::RilasciaDatabase(*dbc);

    db::Database d(fileLavoro);
    // All 200 zones are inserted in one transaction, committed at the end.
    db::Transaction tx(d);
    for (int z = 0; z < Zone; ++z) {
        // Cycles the connection types 0 to 4 over consecutive zones.
        const int tipo = z % 5;
        d.Execute("INSERT INTO DatiZone (Zona, id_grafico, Temperatura, Fabbisogno) VALUES "
                  "(?, ?, 18, 6000)",
                  {z + 1, id[z]});
        // max(ID) picks up the zone just inserted, and its strip row refers to it.
        const qint32 zona = d.Valore("SELECT max(ID) FROM DatiZone").toInt();
        // Type 3 zones get 5 to 20 lines and the others 10 to 40. For example, z = 3 gives 8
        // lines, z = 0 gives 10 and z = 30 gives 40.
        const int linee = tipo == 3 ? 5 + z % 16 : 10 + z % 31;
        d.Execute("INSERT INTO DatiCalidorane (IDZona, id_grafico, Modello, ModelloBreve, "
                  "LarghezzaStriscia, NLinee, LunghezzaLinee, Orientamento, TipoAndataRitorno, "
                  "ValoreY, Resa, DpLinea, InterasseLinee) VALUES (?, ?, 'Striscia radiante KV "
                  "300', 'KV3', 0.2, ?, 10, ?, ?, 1, 6000, 300, 0.25)",
                  {zona, id[z], linee,
                   z % 2 ? "Verticale - Attacco inferiore" : "Orizzontale - Attacco destro", tipo});
        righe.push_back(d.Valore("SELECT max(ID) FROM DatiCalidorane").toInt());
        // Only type 3 zones get two subzones, each half the zone side along the strips. For
        // example, z = 3 is odd, so its side is 12 and it gets two subzones of 6 with
        // LunghezzaCalid 5.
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
    // Removes every strip row, then rebuilds the strip graphic database from DatiGenerali, so each
    // pass starts from the same empty state.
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

// Only the 200 commands are timed. The reset before them and the count after them run with timing
// paused.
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
    // The count from the last pass.
    state.counters["strips"] = strisce;
}

// Every layout plan is prepared once, before the loop, so each pass times only DisegnaStrisceZona
// on the graphic database, with no rows and no checks.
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
            // Keeps the layout's output from being discarded as unused.
            benchmark::DoNotOptimize(s.IDStriscia.data());
        }
    }
}

// The building laid out again: every zone's layout replaced (the
// designer answers Yes), its old entities found on the zone's layer.
void BM_RidisegnaStrisceEdificio(benchmark::State& state)
{
    // The first layout runs before the loop, so every timed pass replaces a layout that already
    // exists.
    SvuotaStrisce();
    for (qint32 id : righe)
        strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
    for (auto _ : state)
        for (qint32 id : righe)
            strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
}

// The floor's statements, prepared once on one connection to the project
// and one to the archive.
class Pavimento
{
public:
    // Opens the project read-write and the archive read-only, and prepares every fixed statement
    // once. The strip models are loaded here too, outside any timed work.
    Pavimento()
    {
        sqlite3_open_v2(fileLavoro.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_open_v2(contesto.origine.archivio.toUtf8().constData(), &archivio_,
                        SQLITE_OPEN_READONLY, nullptr);
        riga_ = Prepara(db_, "SELECT * FROM DatiCalidorane WHERE ID = ?");
        zona_ = Prepara(db_, "SELECT * FROM DatiZone WHERE ID = ?");
        sottozone_ = Prepara(db_, "SELECT Lunghezza, LunghezzaCalid FROM DatiSottozone WHERE "
                                  "IDZona = ? ORDER BY Progressivo");
        esistenti_ = Prepara(db_, "SELECT ID, id_graficoTesto, id_graficoAttacco1, "
                                  "id_graficoAttacco2, id_graficoAttacco3, id_graficoAttacco4 "
                                  "FROM LunghezzeStriscie WHERE ID_Calidorane = ? ORDER BY ID");
        generali_ = Prepara(db_, "SELECT TMandata, DT, TipoEsecuzione FROM DatiGenerali");
        aggiornaStriscia_ = Prepara(db_, "UPDATE LunghezzeStriscie SET DPStriscia = ?, "
                                         "ResaStriscia = ? WHERE ID = ?");
        aggiornaRiga_ = Prepara(db_, "UPDATE DatiCalidorane SET Resa = ?, LunghezzaLinee = ?, "
                                     "DpLinea = ? WHERE ID = ?");
        inizio_ = Prepara(db_, "BEGIN");
        fine_ = Prepara(db_, "COMMIT");
        orientamento_ = Prepara(archivio_, "SELECT OrientamentoStriscia, VersoStriscia FROM "
                                           "ComboOrientamento WHERE [0] = ? ORDER BY ID");
        modelli_ = sizing::ArchivioStrisce(contesto.origine.archivio, 0);
    }
    // Finalizes every statement recorded by Prepara, including the cached inserts, before closing
    // both connections.
    ~Pavimento()
    {
        for (sqlite3_stmt* q : preparate_)
            sqlite3_finalize(q);
        sqlite3_close(db_);
        sqlite3_close(archivio_);
    }
    // The object owns raw connection and statement handles. A copy would finalize and close them a
    // second time.
    Pavimento(const Pavimento&) = delete;
    Pavimento& operator=(const Pavimento&) = delete;

    // One Draw command's work on the strip row.
    int Zona(qint32 id)
    {
        // Reads and writes follow the order the comment above describes, all inside one
        // BEGIN/COMMIT. The series recalculation runs only for connection types 3 and 4.
        righesqlite::Esegui(inizio_, {});
        QVariantList r, z;
        righesqlite::LeggiRiga(riga_, id, r);
        // The zone is found through the IDZona value of the strip row just read. r and z hold
        // column values in statement order, and Campo maps names to those positions.
        righesqlite::LeggiRiga(zona_, r[Campo(riga_, "IDZona")], z);
        strips::ParametriStrisce p = Parametri(r, z);
        Esistenti(id);
        strips::BoxZona box;
        strips::LeggiBoxZona(*dbc, contesto.origine.nomeDBMain, p.IDGraficoZona, box);
        strips::StrisceDisegnate s;
        strips::DisegnaStrisceZona(*dbc, p, box, s);
        std::vector<std::pair<qint64, double>> scritte = Scrivi(id, z, r, p, s);
        if (p.TipoAttacco == 3 || p.TipoAttacco == 4)
            Ricalcola(id, r, z, p, scritte);
        righesqlite::Esegui(fine_, {});
        // Returns the number of strip rows written.
        return int(scritte.size());
    }

private:
    // Every statement goes into preparate_, so the destructor can finalize it. The persistent flag
    // marks it for reuse over many calls.
    sqlite3_stmt* Prepara(sqlite3* db, const char* sql)
    {
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &q, nullptr);
        preparate_.push_back(q);
        return q;
    }
    // Caches the column index for each pair of statement and name, so each name is looked up in a
    // statement only once.
    int Campo(sqlite3_stmt* q, const char* nome)
    {
        const auto chiave = std::make_pair(q, QByteArray(nome));
        auto it = colonne_.find(chiave);
        if (it == colonne_.end())
            it = colonne_.emplace(chiave, righesqlite::Colonna(q, nome)).first;
        return it->second;
    }

    // Builds the layout parameters from the strip row and its zone. The "R", 4 and true set here
    // match the arguments the benchmarks pass to DisegnaStrisce.
    strips::ParametriStrisce Parametri(const QVariantList& r, const QVariantList& z)
    {
        strips::ParametriStrisce p;
        auto v = [&](const char* campo) { return r[Campo(riga_, campo)]; };
        p.ModelloStriscia = v("ModelloBreve").toString();
        p.NomeDBMain = contesto.origine.nomeDBMain;
        p.NomeDBCalid = contesto.origine.nomeDBCalid;
        p.IDGraficoZona = v("id_grafico").toString().trimmed();
        p.LunghezzaLinea = v("LunghezzaLinee").toDouble();
        p.NumeroLinee = app::CInt(v("NLinee").toDouble());
        p.Interasse = v("InterasseLinee").toDouble();
        p.Larghezza = v("LarghezzaStriscia").toDouble();
        p.UnitaDisegno = U;
        p.MolteplicitaLinee = v("ValoreY").toInt();
        p.TipoAttacco = v("TipoAndataRitorno").toInt();
        p.AttaccoIniziale = QStringLiteral("R");
        p.ColoreIniziale = 4;
        p.NumeroZona = z[Campo(zona_, "Zona")].toInt();
        p.IngressoBassoSinistra = true;
        p.DimTestoCalid = contesto.origine.dimTestoCalid;
        // Subzones are read only for type 3, in Progressivo order. The reset lets the statement be
        // bound again for the next zone.
        if (p.TipoAttacco == 3) {
            p.Sottozone.clear();
            sqlite3_bind_int64(sottozone_, 1, z[Campo(zona_, "ID")].toLongLong());
            while (sqlite3_step(sottozone_) == SQLITE_ROW)
                p.Sottozone.push_back(
                    {sqlite3_column_double(sottozone_, 0), sqlite3_column_double(sottozone_, 1)});
            sqlite3_reset(sottozone_);
        }
        const QString testo = v("Orientamento").toString().trimmed();
        // Binds UTF-16 with a byte length of size × sizeof(QChar). SQLITE_TRANSIENT makes SQLite
        // copy the text, because testo is a local.
        sqlite3_bind_text16(orientamento_, 1, testo.utf16(), int(testo.size() * sizeof(QChar)),
                            SQLITE_TRANSIENT);
        // With no matching orientation row, both codes keep their ParametriStrisce defaults.
        if (sqlite3_step(orientamento_) == SQLITE_ROW) {
            p.CodiceOrientamento = sqlite3_column_int(orientamento_, 0);
            p.CodiceVerso = sqlite3_column_int(orientamento_, 1);
        }
        sqlite3_reset(orientamento_);
        return p;
    }

    // The rows of an earlier layout of the strip row (none here).
    void Esistenti(qint32 id)
    {
        // Steps through any earlier rows only to pay for the read. The value is kept alive so the
        // step is not optimized away.
        sqlite3_bind_int64(esistenti_, 1, id);
        while (sqlite3_step(esistenti_) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int64(esistenti_, 0));
        sqlite3_reset(esistenti_);
    }

    // One row per drawn strip: its key and length.
    std::vector<std::pair<qint64, double>> Scrivi(qint32 id, const QVariantList& z,
                                                  const QVariantList& r,
                                                  const strips::ParametriStrisce& p,
                                                  const strips::StrisceDisegnate& s)
    {
        std::vector<std::pair<qint64, double>> scritte;
        const int n = s.Numero();
        const QVector<QString>* attacchi[] = {&s.IDAttacco1, &s.IDAttacco2, &s.IDAttacco3,
                                              &s.IDAttacco4};
        for (int i = 0; i < n; ++i) {
            // A strip with an empty ID gets no row and no entry in the returned list.
            if (s.IDStriscia[i].isEmpty())
                continue;
            // Bit a is set when connection a + 1 has an ID. For example, connections 1 and 3 give
            // 1 | 4 = 5.
            int presenti = 0;
            for (int a = 0; a < 4; ++a)
                if (!(*attacchi[a])[i].isEmpty())
                    presenti |= 1 << a;
            // The length goes through app::Formatta with one decimal and back through
            // app::ValoreNumerico. The stored and summed value is therefore the formatted one.
            const double lunghezza = app::ValoreNumerico(app::Formatta(s.LunghezzeStrisce[i], 1));
            // Fifteen base values, followed by the present connection IDs in order 1 to 4. For
            // mask 5, that makes 17 values.
            QVariantList valori{id,
                                z[Campo(zona_, "ID")],
                                lunghezza,
                                z[Campo(zona_, "id_grafico")].toString().trimmed(),
                                s.IDStriscia[i],
                                p.CodiceOrientamento,
                                p.CodiceVerso,
                                p.TipoAttacco,
                                s.NumeriStriscia[i],
                                s.TestiNumero[i],
                                s.IDTesto[i].trimmed(),
                                r[Campo(riga_, "DpLinea")].toDouble(),
                                r[Campo(riga_, "Resa")].toDouble() / n,
                                p.Larghezza,
                                s.ProgressiviDSerie[i]};
            for (int a = 0; a < 4; ++a)
                if (presenti & (1 << a))
                    valori << (*attacchi[a])[i].trimmed();
            righesqlite::Esegui(Inserimento(presenti), valori);
            // The new row's rowid is paired with its length, so Ricalcola can update that row.
            scritte.push_back({sqlite3_last_insert_rowid(db_), lunghezza});
        }
        return scritte;
    }

    // One prepared insert for each presence mask, built from IstruzioneRigaStriscia on first use,
    // so there are at most 16.
    sqlite3_stmt* Inserimento(int presenti)
    {
        auto it = inserimenti_.find(presenti);
        if (it != inserimenti_.end())
            return it->second;
        const QString& sql = strips::IstruzioneRigaStriscia(presenti);
        return inserimenti_.emplace(presenti, Prepara(db_, sql.toUtf8().constData())).first->second;
    }

    // The series rows: every strip's output and pressure drop, then the
    // row's totals.
    void Ricalcola(qint32 id, const QVariantList& r, const QVariantList& z,
                   const strips::ParametriStrisce& p,
                   const std::vector<std::pair<qint64, double>>& scritte)
    {
        // The general data keep the DatiStriscia defaults if the DatiGenerali row is missing.
        sizing::DatiStriscia dati;
        if (sqlite3_step(generali_) == SQLITE_ROW) {
            dati.TempMandata = sqlite3_column_double(generali_, 0);
            dati.DT = sqlite3_column_double(generali_, 1);
            dati.TipoEsecuzione = sqlite3_column_int(generali_, 2);
        }
        sqlite3_reset(generali_);
        dati.TempAmbiente = z[Campo(zona_, "Temperatura")].toDouble();
        dati.Fabbisogno = z[Campo(zona_, "Fabbisogno")].toDouble();
        dati.ValoreY = p.MolteplicitaLinee;
        dati.TipoAttacco = p.TipoAttacco;
        // The model is found by the row's full Modello name in the archive loaded in the
        // constructor.
        const sizing::DatiModello& modello =
            *modelli_.ModelloPerNome(r[Campo(riga_, "Modello")].toString());
        // Rounds through app::Formatta with zero decimals and reads the result back.
        auto intero = [](double v) { return app::ValoreNumerico(app::Formatta(v, 0)); };
        double resa = 0, dp = 0, lunghezza = 0, aggiuntiva = 0;
        // Each strip is sized on its own length and its row updated. Output, pressure drop and
        // length are summed, and ResaAggiuntiva keeps the last strip's value, added once to the
        // total.
        for (const auto& [chiave, metri] : scritte) {
            dati.LunghezzaLinee = metri;
            const sizing::ResaStriscia rs =
                sizing::modCalcoli::CalcolaResaStriscia(modello, p.NumeroLinee, dati);
            righesqlite::Esegui(aggiornaStriscia_,
                                {intero(rs.DpLinea), intero(rs.ResaLinea), chiave});
            lunghezza += metri;
            resa += rs.ResaLinea;
            dp += rs.DpLinea;
            aggiuntiva = rs.ResaAggiuntiva;
        }
        const double n = double(scritte.size());
        const double sottozone = p.TipoAttacco == 3 ? double(p.Sottozone.size()) : 1.0;
        // For type 3 with 2 subzones and 8 strips, inSerie is 4, so LunghezzaLinee = total / 4 and
        // DpLinea = dp / 4. For type 4 with 3 strips of 10 m, length = 30 / 3 = 10 and DpLinea is
        // the full sum.
        const double inSerie = p.TipoAttacco == 4 ? 1.0 : n / sottozone;
        righesqlite::Esegui(aggiornaRiga_,
                            {intero(resa + aggiuntiva), intero(lunghezza / (n / sottozone)),
                             intero(dp / inSerie), id});
    }

    // Project connection used by every statement except the orientation lookup.
    sqlite3* db_ = nullptr;
    // Archive connection used only by the orientation lookup.
    sqlite3* archivio_ = nullptr;
    // Owns every statement, fixed or cached, for finalization.
    std::vector<sqlite3_stmt*> preparate_;
    std::map<std::pair<sqlite3_stmt*, QByteArray>, int> colonne_;
    // Insert statements keyed by presence mask.
    std::map<int, sqlite3_stmt*> inserimenti_;
    // Prepared once in the constructor and reused for each zone, with a reset or a fresh bind
    // before each use.
    sqlite3_stmt *riga_, *zona_, *sottozone_, *esistenti_, *generali_, *aggiornaStriscia_,
        *aggiornaRiga_, *inizio_, *fine_, *orientamento_;
    sizing::ArchivioStrisce modelli_;
};

// What a layout of the building leaves: its strip rows, and a sum over
// their values and the rows' totals (the same for the command and its floor).
std::pair<int, double> Esito()
{
    // Comparing the count and sum of the command and the floor shows that both left the same rows.
    db::Database d(fileLavoro);
    return {d.Valore("SELECT count(*) FROM LunghezzeStriscie").toInt(),
            d.Valore("SELECT total(Lunghezza + DPStriscia + ResaStriscia + NumeroStriscia) FROM "
                     "LunghezzeStriscie")
                    .toDouble() +
                d.Valore("SELECT total(Resa + DpLinea + LunghezzaLinee) FROM DatiCalidorane")
                    .toDouble()};
}

// Elapsed and processor time of a piece of work, in milliseconds.
struct Tempi {
    // Accumulates over every call, so the benchmark divides by the number of passes.
    double ms = 0, cpu = 0;
    template <class F> void Misura(F&& lavoro)
    {
        const auto inizio = std::chrono::steady_clock::now();
        // std::clock measures the process's processor time, while steady_clock measures elapsed
        // time.
        const std::clock_t cpuInizio = std::clock();
        lavoro();
        cpu += 1000.0 * double(std::clock() - cpuInizio) / CLOCKS_PER_SEC;
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
                  .count();
    }
};

// The 200 Draw commands and their floor in turns, each on a strip database
// as a new project has it: their times (elapsed, and processor time, which
// the waits for the disk do not swell) and ratios.
void BM_DisegnaControPavimento(benchmark::State& state)
{
    Tempi comando, floor;
    std::pair<int, double> esito, esitoFloor;
    // Built once, so the floor's connections and prepared statements stay open across passes.
    // SvuotaStrisce opens its own connections.
    Pavimento pavimento;
    for (auto _ : state) {
        // Both sides start from the same empty strip state, and each is checked right after it
        // runs.
        SvuotaStrisce();
        comando.Misura([] {
            for (qint32 id : righe)
                strips::DisegnaStrisce(contesto, id, U, true, "R", 4);
        });
        esito = Esito();
        SvuotaStrisce();
        floor.Misura([&] {
            for (qint32 id : righe)
                pavimento.Zona(id);
        });
        esitoFloor = Esito();
    }
    // The ratios are command over floor, so a value above 1 means the command is slower. Counts
    // and sums come from the last pass.
    const double n = double(state.iterations());
    state.counters["command_ms"] = comando.ms / n;
    state.counters["floor_ms"] = floor.ms / n;
    state.counters["ratio"] = comando.ms / floor.ms;
    state.counters["cpu_ratio"] = comando.cpu / floor.cpu;
    state.counters["strips"] = esito.first;
    state.counters["floor_strips"] = esitoFloor.first;
    state.counters["sum"] = esito.second;
    state.counters["floor_sum"] = esitoFloor.second;
}

BENCHMARK(BM_DisegnaStrisceEdificio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MotoreLayoutEdificio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RidisegnaStrisceEdificio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DisegnaControPavimento)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is created, so the engine runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    QTemporaryDir dir;
    cartella = dir.path() + "/";
    fileLavoro = cartella + "PrjCalidorane.dat";
    app::CreaMaster(fileLavoro);
    // The archive is looked for relative to the executable's folder.
    app::IMPOSTAZIONI.ARCHIVIOTH = QDir(QCoreApplication::applicationDirPath() + "/../bin/archivi")
                                       .absoluteFilePath("ArchCalidorane.dat");
    engine::DrawingEngine motore;
    dbc = &motore;
    contesto.dbc = dbc;
    contesto.fileLavoro = fileLavoro;
    contesto.origine.nomeDBMain = cartella + "DBCMain";
    contesto.origine.nomeDBCalid = cartella + "DBCCalid";
    contesto.origine.archivio = app::IMPOSTAZIONI.ARCHIVIOTH;
    // The archive kept open, as a project window keeps it.
    contesto.origine.tenuto = std::make_shared<sizing::ArchivioFinestra>();
    // Runs after contesto is filled, because it creates the main graphic database named there.
    CreaEdificio();
    // Every prompt raised by the commands is answered by RispondeSi.
    platform::ImpostaResponder(std::make_shared<RispondeSi>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // contesto is global and would outlive main. Resetting here releases the archive while the
    // application, the engine and the temporary folder still exist.
    contesto.origine.tenuto.reset();
    return 0;
}
