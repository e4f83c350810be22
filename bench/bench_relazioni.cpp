// The technical report and the bill of quantities of a large project: 300
// zones, 5,000 drawn strip pieces, 3,000 calculated segments; against a
// floor that writes the technical report's RTF text to a file through one
// buffered stream.

#include "app/DatabaseProgetto.h"
#include "app/Impostazioni.h"
#include "db/Database.h"
#include "reports/RelazioneRtf.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// Builds one large project in a temporary directory before any benchmark runs, then times writing
// its technical report and its bill of quantities through reports::ScriviRelazione. Both are
// compared with a floor that only rewrites the already produced report bytes to another file. The
// directory pointer is set by main and read by every helper, so the project must exist before
// benchmark::RunSpecifiedBenchmarks is called. Each benchmark builds its request with Richiesta,
// which differs only in output name and report flags, and records the written file's size as a
// counter.
QTemporaryDir* cartella = nullptr;

// Path of the single shared project file inside the temporary directory; valid only after main has
// set cartella.
QString Progetto()
{
    return cartella->filePath(QStringLiteral("PrjCalidorane.dat"));
}

// Every insert goes through one transaction, so the whole project becomes visible only at the
// Commit at the end.
void CreaProgettoGrande()
{
    app::CreaMaster(Progetto());
    db::Database d(Progetto());
    db::Transaction tx(d);
    d.Execute("UPDATE DatiGenerali SET TMandata = 80, DT = 10, TipoEsecuzione = 0, "
              "PortataPompa = 30000, PrevalenzaPompa_A = 1200, PrevalenzaPompa_R = 900, "
              "FabbisognoTotaleEdificio = 900000");
    // Running count of strip pieces across all zones, used to cap the total at 5,000.
    int pezzo = 0;
    for (int z = 1; z <= 300; ++z) {
        // metodo cycles 2, 3, 4, 1 with z (z = 1 gives 2, z = 3 gives 4, z = 4 gives 1) and is
        // stored as TipoDiCalcolo.
        const int metodo = 1 + z % 4;
        d.Execute("INSERT INTO DatiZone (ID, Zona, Descrizione, Sup_pianta, LatoX, LatoY, "
                  "\"Altezza CL\", VolumeZona, Temperatura, Fabbisogno, TipoDiCalcolo, "
                  "VolumeZonaCB, PercentualeCC, SPiantaZonaCS, AltezzaZonaCS, RicambiZonaCS, "
                  "DTZonaCS, QTotaleZonaCS) VALUES (?, ?, ?, 120.5, 10, 12.05, 4, 482, 18, 3000, "
                  "?, 482, 0.33, 120.5, 4, 0.5, 20, 1700)",
                  {z, z, QStringLiteral("Zona %1").arg(z), metodo});
        // Only zones with method 4 (z = 3, 7, 11, ...) get ten simplified-calculation rows each,
        // 750 rows in all.
        if (metodo == 4)
            for (int s = 0; s < 10; ++s)
                d.Execute("INSERT INTO ZoneCalcSemplificato VALUES (?, 'Parete', 0.45, 'N', 40, "
                          "20, 360)",
                          {z});
        // Every third zone gets type 3 and one subzone row, the others type 0; the same value is
        // written as each strip piece's Tipo.
        const int tipo = z % 3 == 0 ? 3 : 0;
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, Modello, ModelloBreve, "
                  "TipoAndataRitorno, lblAndataRitorno, NLinee, LunghezzaLinee, \"Altezza CL\", "
                  "Resa, ResaMl, Portata, PortataLinea, ContH2O, DpLinea, InterasseLinee) VALUES "
                  "(?, ?, 'Radiant strip KV 300', 'KV300', ?, 'D', 4, 12, 4, 3000, 125, 300, 150, "
                  "4.2, 45, "
                  "2.5)",
                  {z, z, tipo});
        if (tipo == 3)
            d.Execute("INSERT INTO DatiSottozone (IDZona, Progressivo, Lunghezza) VALUES (?, 1, 6)",
                      {z});
        // Up to 17 pieces a zone, but 300 × 17 = 5,100, so the cap stops zone 295 after two pieces
        // and zones 296 to 300 get none. Every fifth piece is 12.4 long, the rest 12.0.
        for (int k = 0; k < 17 && pezzo < 5000; ++k, ++pezzo)
            d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, Lunghezza, Tipo, "
                      "Progr_DSerie, NumeroStriscia, DPStriscia, ResaStriscia, id_graficoAttacco1) "
                      "VALUES (?, ?, ?, ?, ?, 44.4, 1490, ?)",
                      {z, k % 5 == 0 ? 12.4 : 12.0, tipo, k % 3 + 1, k / 3 + 1,
                       QStringLiteral("E%1").arg(pezzo)});
        // Every fifth zone gets one unit heater row, 60 in all.
        if (z % 5 == 0)
            d.Execute(
                "INSERT INTO DatiUSP (ID_Zona, IDAerotermo, NomeAerotermo, TipoTubi, "
                "PortataAriaUSP, ResaUSP, PortataUSP, ContH2O, DpUSP) VALUES (?, 1, 'KVA 10-2', "
                "2, 900, 4500, 380, 2.24, 95)",
                {z});
    }
    // 3,000 pipe segments over network types 2 to 7 (t % 6), sizes 15, 20, 25, 30 in turn, and end
    // ids E0 to E2999 that match the first 3,000 pieces' id_graficoAttacco1.
    for (int t = 0; t < 3000; ++t)
        d.Execute("INSERT INTO DatiTubiCalcolo (TipoDiRete, Nodi, LunghezzaTot, CorrLunghezza, "
                  "CurveCalcolate, AltreCurve, Portata, Velocita, DPBil, DPCalid, DPTubo, DPValle, "
                  "DNTubo, NomeTubo, IDEstremo) VALUES (?, ?, 4.25, 0.5, 2, 0, 700, 0.48, 10, 0, "
                  "20.4, 100, ?, 'Steel', ?)",
                  {2 + t % 6, QStringLiteral("%1-%2").arg(t).arg(t + 1),
                   QString::number(15 + 5 * (t % 4)), QStringLiteral("E%1").arg(t)});
    tx.Commit();
}

// The project is the work file; the output is named by nome in the temporary directory. The
// technical report is on, apri is off, and the water content callback always returns 1234.5.
reports::RichiestaRelazione Richiesta(const QString& nome)
{
    reports::RichiestaRelazione r;
    r.percorso = cartella->filePath(nome);
    r.fileLavoro = Progetto();
    r.progetto = QStringLiteral("Grande");
    r.tecnica = true;
    r.apri = false;
    r.contenutoAcqua = [] { return 1234.5; };
    return r;
}

void BM_RelazioneTecnica(benchmark::State& state)
{
    const auto r = Richiesta(QStringLiteral("relazione.rtf"));
    // Each iteration writes the whole report again over the same path; a false return marks the
    // run with an error.
    for (auto _ : state)
        if (!reports::ScriviRelazione(r))
            state.SkipWithError("report not written");
    // Read after the loop, so the counter is the size of the last written file.
    state.counters["bytes"] = double(QFile(r.percorso).size());
}
BENCHMARK(BM_RelazioneTecnica)->Unit(benchmark::kMillisecond);

void BM_Computo(benchmark::State& state)
{
    auto r = Richiesta(QStringLiteral("computo.rtf"));
    // Same request with the bill of quantities in place of the technical report, with three sconti
    // values.
    r.tecnica = false;
    r.computo = true;
    r.sconti = {10, 5, 0};
    for (auto _ : state)
        if (!reports::ScriviRelazione(r))
            state.SkipWithError("bill not written");
    state.counters["bytes"] = double(QFile(r.percorso).size());
}
BENCHMARK(BM_Computo)->Unit(benchmark::kMillisecond);

// The floor: the same text, already made, written through one buffered stream.
void BM_PavimentoStessoTesto(benchmark::State& state)
{
    const auto r = Richiesta(QStringLiteral("modello.rtf"));
    // Writes the technical report once, outside the timing, so its exact bytes can be reused.
    reports::ScriviRelazione(r);
    QFile modello(r.percorso);
    modello.open(QIODevice::ReadOnly);
    const QByteArray testo = modello.readAll();
    const QString destinazione = cartella->filePath(QStringLiteral("pavimento.rtf"));
    // Each iteration only opens, truncates, writes and closes, so the gap to BM_RelazioneTecnica
    // is the cost of producing the text.
    for (auto _ : state) {
        QFile f(destinazione);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(testo);
        f.close();
    }
    state.counters["bytes"] = double(testo.size());
}
BENCHMARK(BM_PavimentoStessoTesto)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // The directory lives for main's whole run, so the raw pointer handed to the helpers stays
    // valid while benchmarks use it.
    cartella = &dir;
    // Settings are set before the project is built and before any report is written.
    app::IMPOSTAZIONI.LINGUA = 1000;
    app::IMPOSTAZIONI.ARCHIVIOTH =
        QCoreApplication::applicationDirPath() + "/../bin/archivi/ArchCalidorane.dat";
    // Built once before the benchmarks start, so no benchmark times the project creation.
    CreaProgettoGrande();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
