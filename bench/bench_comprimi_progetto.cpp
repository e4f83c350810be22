// Zipping a large project folder for e-mail: a raster plan and large
// graphic databases, about 50 MB in all.
#include "app/ComprimiFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace
{

// Aborts the whole run when the file cannot be opened or fewer bytes than the buffer holds are
// written, so no benchmark ever runs over a folder with a missing or partial file.
void Scrivi(const QString& file, const QByteArray& dati)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
        std::abort();
}

// A scanned plan: mostly white with grey noise along the drawn lines.
QByteArray Raster(qsizetype dimensione)
{
    // Starts as all 0xff bytes and changes one byte every 1 to 40 positions. bounded(40) yields 0
    // to 39, so the gap averages about 20.5. The fixed seed 7 gives the same content on every run.
    QByteArray dati(dimensione, '\xff');
    QRandomGenerator caso(7);
    for (qsizetype i = 0; i < dimensione; i += 1 + caso.bounded(40))
        dati[i] = char(caso.bounded(256));
    return dati;
}

// Graphic database records: fixed-width text fields of coordinates.
QByteArray RecordGrafici(qsizetype dimensione)
{
    QByteArray dati;
    dati.reserve(dimensione);
    QRandomGenerator caso(11);
    // Appends whole formatted lines (seed 11, so the content repeats across runs) until the size
    // is reached or passed. The truncate after the loop then cuts to exactly dimensione, which can
    // split the last line.
    for (int id = 1; dati.size() < dimensione; ++id)
        dati += QStringLiteral(" E%1 LINE      3  256 256 %2 %3 %4 %5 0\r\n")
                    .arg(id, 10)
                    .arg(caso.bounded(100000.0), 12, 'f', 4)
                    .arg(caso.bounded(100000.0), 12, 'f', 4)
                    .arg(caso.bounded(100000.0), 12, 'f', 4)
                    .arg(caso.bounded(100000.0), 12, 'f', 4)
                    .toLatin1();
    dati.truncate(dimensione);
    return dati;
}

void BM_ComprimiProgetto50MB(benchmark::State& stato)
{
    QTemporaryDir base;
    const QString cartella = base.path() + "/Ospedale";
    QDir().mkpath(cartella + "/Sfondi");
    // One mebibyte, 1,048,576 bytes. The six files below add up to 20 + 18 + 3 + 6 + 1 + 2 = 50
    // MB.
    const qsizetype mb = 1 << 20;
    Scrivi(cartella + "/Sfondi/pianta.bmp", Raster(20 * mb));
    Scrivi(cartella + "/DBCMain.dbf", RecordGrafici(18 * mb));
    Scrivi(cartella + "/DBCMain.ndx", RecordGrafici(3 * mb));
    Scrivi(cartella + "/DBCCalid.dbf", RecordGrafici(6 * mb));
    Scrivi(cartella + "/DBCCalid.ndx", RecordGrafici(1 * mb));
    Scrivi(cartella + "/PrjCalidorane.dat", RecordGrafici(2 * mb));
    qint64 totale = 0;
    // QDir::Files lists only files directly inside the folder, not the Sfondi subfolder, so the
    // plan's size is added separately below.
    for (const QFileInfo& f : QDir(cartella).entryInfoList(QDir::Files))
        totale += f.size();
    totale += QFileInfo(cartella + "/Sfondi/pianta.bmp").size();

    int richiami = 0;
    qint64 dimensioneArchivio = 0;
    for (auto _ : stato) {
        const QString archivio = base.path() + "/Ospedale.zip";
        // Each iteration starts without the previous iteration's archive.
        QFile::remove(archivio);
        const bool ok = app::ComprimiCartella(cartella, "Ospedale", archivio, [&](double) {
            ++richiami;
            return true;
        });
        if (!ok)
            stato.SkipWithError("compression failed");
        dimensioneArchivio = QFileInfo(archivio).size();
    }
    stato.SetBytesProcessed(int64_t(stato.iterations()) * totale);
    stato.counters["MB_cartella"] = double(totale) / mb;
    stato.counters["MB_archivio"] = double(dimensioneArchivio) / mb;
    // Average number of progress callbacks per compression. For example, 60 calls over the 3
    // iterations reports 20.
    stato.counters["avanzamenti"] = double(richiami) / double(stato.iterations());
}
BENCHMARK(BM_ComprimiProgetto50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
