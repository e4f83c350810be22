/*
 * Packs a project folder into a zip archive with libzip, reporting progress and allowing a cancel.
 * ComprimiCartella opens a new archive, adds the root folder and every readable entry under it,
 * and closes it; a failure or a cancel removes the partial archive. ComprimiFile writes the
 * project's pending changes, makes a per-process temporary folder and puts the archive there,
 * keeping the folder only on success. EliminaArchivio removes only archives whose folder matches
 * that temporary folder's naming.
 */
#include "app/ComprimiFile.h"

#include "app/BloccoProgetto.h"
#include "app/InputNumerico.h"
#include "app/InterfacciaProgetto.h"
#include "app/ScritturaProgetto.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/ValoreRifiutato.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <memory>
#include <zip.h>

namespace app
{
namespace
{

// The name the private folders that hold our archives are made after.
const QString nomeCartella = QStringLiteral("kestrelvane-zip");

// Shared between the two libzip callbacks: once `annullato` is set it stays set for the rest of
// the close.
struct StatoCompressione {
    const AvanzamentoCompressione* avanzamento = nullptr;
    bool annullato = false;
};

// Asks the caller's callback at each progress step until it first answers false; later steps are
// not passed on.
void Progresso(zip_t*, double quota, void* dati)
{
    auto* stato = static_cast<StatoCompressione*>(dati);
    if (!stato->annullato && !(*stato->avanzamento)(quota))
        stato->annullato = true;
}

// A non-zero return makes libzip stop writing the archive.
int Annulla(zip_t*, void* dati)
{
    return static_cast<StatoCompressione*>(dati)->annullato ? 1 : 0;
}

bool AggiungiVoci(zip_t* zip, const QString& cartella, const QString& radice)
{
    const QByteArray nomeRadice = radice.toUtf8();
    if (zip_dir_add(zip, nomeRadice.constData(), ZIP_FL_ENC_UTF_8) < 0)
        return false;
    const QDir base(cartella);
    QDirIterator it(cartella, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList voci;
    while (it.hasNext())
        voci << it.next();
    // Sorting full paths puts "a" before "a/x", so each folder is added before the files inside
    // it.
    voci.sort(); // a stable order, folders before their content
    for (const QString& percorso : voci) {
        const QFileInfo info(percorso);
        if (info.isSymLink() || (!info.isDir() && !info.isFile()))
            continue; // links and special files (pipes, sockets) stay out
        if (info.fileName() == QLatin1String(NomeFileBlocco))
            continue; // the lock of the open project
        // Entry names are relative to the root, e.g. root "Prj" and file "cartella/Prj/dati/x.db"
        // give "Prj/dati/x.db".
        const QByteArray nome = (radice + '/' + base.relativeFilePath(percorso)).toUtf8();
        if (info.isDir()) {
            if (zip_dir_add(zip, nome.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        if (!info.isReadable())
            return false;
        const QByteArray file = QFile::encodeName(info.absoluteFilePath());
        // The file is only read when the archive is closed, so an unreadable file fails there
        // rather than here.
        zip_source_t* sorgente = zip_source_file(zip, file.constData(), 0, -1);
        if (!sorgente)
            return false;
        const zip_int64_t voce =
            zip_file_add(zip, nome.constData(), sorgente, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // A source that was not added stays ours and must be freed; once added, the archive owns
        // it.
        if (voce < 0) {
            zip_source_free(sorgente);
            return false;
        }
        // zlib's usual level: the library's own default is far slower on
        // raster plans for a few percent of size.
        if (zip_set_file_compression(zip, zip_uint64_t(voce), ZIP_CM_DEFLATE, 6) < 0)
            return false;
    }
    return true;
}

} // namespace

bool ComprimiCartella(const QString& cartella, const QString& radice, const QString& archivio,
                      const AvanzamentoCompressione& avanzamento)
{
    const QFileInfo sorgente(cartella);
    // A root holding '/' or equal to ".." would put entries outside one top folder; an existing
    // archive is never overwritten.
    if (!sorgente.isDir() || radice.isEmpty() || radice.contains('/') || radice == ".." ||
        QFileInfo::exists(archivio))
        return false;
    // libzip writes beside the archive and renames when complete.
    int errore = 0;
    // ZIP_EXCL makes the open fail if the archive appeared after the check above.
    zip_t* zip = zip_open(QFile::encodeName(archivio).constData(), ZIP_CREATE | ZIP_EXCL, &errore);
    if (!zip)
        return false;
    StatoCompressione stato;
    if (avanzamento) {
        stato.avanzamento = &avanzamento;
        // The 0.01 step calls Progresso about once for each percent written.
        zip_register_progress_callback_with_state(zip, 0.01, &Progresso, nullptr, &stato);
        zip_register_cancel_callback_with_state(zip, &Annulla, nullptr, &stato);
    }
    bool ok = AggiungiVoci(zip, sorgente.absoluteFilePath(), radice);
    if (ok && zip_close(zip) == 0) {
        // The close can still succeed after a cancel was asked, so the flag decides the result.
        ok = !stato.annullato;
    } else {
        zip_discard(zip); // not closed: the handle is still ours
        ok = false;
    }
    if (!ok)
        QFile::remove(archivio);
    return ok;
}

QString ComprimiFile(const QString& cartella, QWidget* genitore)
{
    QString sorgente = QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    const QString nome = QFileInfo(sorgente).fileName();
    if (nome.isEmpty() || !QFileInfo(sorgente).isDir())
        return {};

    // Named after this process: a kill leaves it to the next start.
    std::unique_ptr<platform::CartellaProvvisoria> privata;
    try {
        privata = std::make_unique<platform::CartellaProvvisoria>(nomeCartella);
    } catch (const platform::Errore&) {
        return {};
    }
    const QString archivio = privata->FilePath(nome + ".zip");

    QPointer<QProgressDialog> avanzamento;
    if (genitore) {
        avanzamento = new QProgressDialog(genitore);
        avanzamento->setWindowModality(Qt::ApplicationModal);
        avanzamento->setLabelText(CaricaTesto(814));
        avanzamento->setRange(0, 1000);
        avanzamento->setMinimumDuration(500);
        avanzamento->setValue(0);
    }
    // Progress from 0 to 1 is shown on a 0..1000 scale, e.g. 0.253 gives 253; a cancel in the
    // dialog returns false.
    const bool ok = ComprimiCartella(sorgente, nome, archivio, [&](double quota) {
        if (!avanzamento)
            return true;
        avanzamento->setValue(int(quota * 1000));
        QApplication::processEvents();
        return !avanzamento->wasCanceled();
    });
    // The dialog is deleted directly, so nothing is left behind; QPointer gives null if it is
    // already gone.
    delete avanzamento.data();
    if (!ok)
        return {}; // the private folder goes with `privata`
    privata->Tieni();
    return archivio;
}

QString ComprimiFile(InterfacciaProgetto& progetto, QWidget* genitore)
{
    try {
        ScriviModificheProgetto(progetto);
    } catch (const db::ValoreRifiutato& e) {
        RifiutaValoreDigitato(e);
        return {};
    } catch (...) {
        return {};
    }
    QString cartella = progetto.NomeDirLavoro();
    // Trailing slashes are dropped so that the folder's name gives the archive's name; a lone "/"
    // stays.
    while (cartella.size() > 1 && cartella.endsWith('/'))
        cartella.chop(1);
    return ComprimiFile(cartella, genitore);
}

void EliminaArchivio(const QString& archivio)
{
    const QFileInfo info(archivio);
    const QString cartella = info.absolutePath();
    const QFileInfo infoCartella(cartella);
    // Only a ".zip" inside a folder named like ours (dot prefix, ".tmp" suffix) directly in the
    // system temp folder is deleted; any other path is left alone.
    if (!info.fileName().endsWith(".zip") ||
        !infoCartella.fileName().startsWith('.' + nomeCartella + '.') ||
        !infoCartella.fileName().endsWith(QLatin1String(".tmp")) ||
        QDir::cleanPath(infoCartella.absolutePath()) != QDir::cleanPath(QDir::tempPath()))
        return;
    QFile::remove(archivio);
    QDir(cartella).removeRecursively();
}

} // namespace app
