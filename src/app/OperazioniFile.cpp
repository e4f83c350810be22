/*
 * Routes the project commands' renames and removals through a test hook, and makes synced copies.
 * Before each rename or removal, consentito asks the hook installed by ImpostaGuastoFile.
 * RinominaFile refuses to replace a target, while SostituisciFile replaces it.
 * CopiaFileSincronizzata writes under a temporary name and renames onto the target only after
 * syncing. Copy failures are raised as platform::Errore.
 */
#include "app/OperazioniFile.h"

#include "app/TabellaStringhe.h"
#include "engine/ScritturaFile.h"
#include "platform/CausaSistema.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace app
{
namespace
{

GuastoFile& guasto()
{
    static GuastoFile g;
    return g;
}

bool consentito(const char* operazione, const QString& file)
{
    if (!guasto())
        return true;
    const QString nome = QString::fromLatin1(operazione);
    // errno is cleared first, so a refusal that sets no cause of its own is detected and given
    // EIO.
    errno = 0;
    if (guasto()(nome, file))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

} // namespace

bool RinominaFile(const QString& da, const QString& a)
{
    if (!consentito("rinomina", da))
        return false;
    const QByteArray origine = QFile::encodeName(da), bersaglio = QFile::encodeName(a);
    // RENAME_NOREPLACE makes the kernel refuse an existing target with EEXIST within the rename
    // itself.
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, bersaglio.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    // Only a lack of support for the flag (EINVAL, ENOSYS) falls through to the check-then-rename
    // below. Any other error keeps its errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename.
    if (QFileInfo::exists(a)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(origine.constData(), bersaglio.constData()) == 0;
}

bool SostituisciFile(const QString& da, const QString& a)
{
    // std::rename replaces an existing target on POSIX systems, in one step.
    return consentito("rinomina", da) &&
           std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

bool RimuoviFile(const QString& file)
{
    // The hook is asked first. A refusal leaves the file untouched.
    return consentito("rimuovi", file) && QFile::remove(file);
}

void CopiaFileSincronizzata(const QString& origine, const QString& destinazione)
{
    QFile sorgente(origine);
    if (!sorgente.open(QIODevice::ReadOnly))
        throw platform::Errore(platform::codici::FileNonTrovato,
                               CaricaTesto(791).arg(origine, sorgente.errorString()));
    // Named after this process: a partial a kill leaves goes with the next
    // save into that folder or with the cleaning of the copy's folder.
    const QString parziale = platform::NomeProvvisorio(destinazione);
    try {
        engine::ScritturaFile copia(parziale, engine::ScritturaFile::Modo::Nuovo);
        qint64 posizione = 0;
        QByteArray blocco;
        // Reads in 1 MiB blocks. An empty read ends the loop both at the end of the file and on a
        // read error; the check after the loop tells these apart.
        while (!(blocco = sorgente.read(1 << 20)).isEmpty()) {
            copia.Scrivi(posizione, blocco.constData(), size_t(blocco.size()));
            posizione += blocco.size();
        }
        if (sorgente.error() != QFileDevice::NoError) // "Cannot read %1: %2"
            throw platform::Errore(platform::codici::FileNonTrovato,
                                   CaricaTesto(791).arg(origine, sorgente.errorString()));
        copia.Sincronizza();
        // Renamed while still held: never taken for an abandoned copy.
        engine::ScritturaFile::Rinomina(parziale, destinazione);
    } catch (const platform::Errore& e) {
        // The partial copy goes on any failure. The target is touched only by the final rename.
        QFile::remove(parziale);
        QString descrizione = e.Descrizione();
        // Messages raised while writing name the temporary file. They are rewritten to name the
        // target, keeping the error's number.
        throw platform::Errore(e.Numero(), descrizione.replace(parziale, destinazione));
    }
}

void ErroreOperazione(int codiceErrno, const QString& file, const QString& testo)
{
    // The number and the appended cause both derive from the same errno code.
    throw platform::Errore(platform::NumeroCausa(codiceErrno),
                           testo + QStringLiteral(": ") + platform::CausaSistema(codiceErrno));
}

void ImpostaGuastoFile(GuastoFile g)
{
    guasto() = std::move(g);
}

} // namespace app
