#include "app/CopiaDiSicurezza.h"

#include "app/BloccoProgetto.h"
#include "app/OperazioniFile.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <sys/stat.h>

namespace app
{
namespace
{

// The files of a project folder to back up, by their path in it: links to
// folders are not followed, the open project's lock is no part of a copy.
QStringList FileDaSalvaguardare(const QString& cartella)
{
    QStringList file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (it.fileName() != QLatin1String(NomeFileBlocco))
            file << QDir(cartella).relativeFilePath(f);
    }
    file.sort();
    return file;
}

bool StessiByte(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd())
        if (fa.read(1 << 20) != fb.read(1 << 20))
            return false;
    return fa.error() == QFileDevice::NoError && fb.error() == QFileDevice::NoError;
}

// The backup already there holds the folder as it is now.
bool BackupUguale(const QString& cartella, const QString& backup)
{
    const QStringList file = FileDaSalvaguardare(cartella);
    if (file != FileDaSalvaguardare(backup))
        return false;
    for (const QString& f : file)
        if (!StessiByte(QDir(cartella).filePath(f), QDir(backup).filePath(f)))
            return false;
    return true;
}

// One file copied and synced, its folder made first; a failure raises
// platform::Errore with its cause.
void CopiaSincronizzata(const QString& origine, const QString& destinazione)
{
    QDir().mkpath(QFileInfo(destinazione).absolutePath());
    CopiaFileSincronizzata(origine, destinazione);
}

// The whole copy in a private folder beside the backup; its path, to be
// put in place by the caller (removed when a file fails).
QString CopiaInAppoggio(const QString& cartella, const QString& backup)
{
    platform::CartellaProvvisoria appoggio(QFileInfo(backup).fileName(),
                                           QFileInfo(backup).absolutePath());
    try {
        for (const QString& f : FileDaSalvaguardare(cartella))
            CopiaSincronizzata(QDir(cartella).filePath(f), appoggio.FilePath(f));
        // Every folder of the copy synced once its files are in: the names
        // in it survive a power cut too.
        engine::ScritturaFile::SincronizzaNomi(appoggio.Percorso());
        QDirIterator sotto(appoggio.Percorso(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (sotto.hasNext())
            engine::ScritturaFile::SincronizzaNomi(sotto.next());
        // The backup opens for whoever could open the folder.
        struct stat st {
        };
        if (::stat(QFile::encodeName(cartella).constData(), &st) == 0)
            ::chmod(QFile::encodeName(appoggio.Percorso()).constData(), st.st_mode & 07777);
    } catch (const platform::Errore&) {
        QDir(appoggio.Percorso()).removeRecursively();
        throw;
    }
    return appoggio.Tieni();
}

} // namespace

bool CopiaDiSicurezza(const QString& cartella)
{
    const QString origine = QFileInfo(cartella).absoluteFilePath();
    const QString backup = origine + QStringLiteral(".10");
    const QFileInfo esistente(backup);
    if (esistente.exists() || esistente.isSymLink()) {
        if (!esistente.isDir() || esistente.isSymLink())
            return false; // not a backup of ours
        if (BackupUguale(origine, backup))
            return true;
    }
    try {
        const QString nuovo = CopiaInAppoggio(origine, backup);
        QString vecchio;
        try {
            // A copy cut short goes aside (named after this process: a kill
            // leaves it to the cleaning of abandoned ones), the whole one in.
            if (esistente.isDir()) {
                vecchio = platform::NomeProvvisorio(backup);
                engine::ScritturaFile::Rinomina(backup, vecchio);
            }
            engine::ScritturaFile::Rinomina(nuovo, backup);
        } catch (const platform::Errore&) {
            if (!vecchio.isEmpty())
                QFile::rename(vecchio, backup);
            QDir(nuovo).removeRecursively();
            throw;
        }
        engine::ScritturaFile::SincronizzaNomi(QFileInfo(backup).absolutePath());
        if (!vecchio.isEmpty())
            QDir(vecchio).removeRecursively();
        return true;
    } catch (const platform::Errore&) {
        return false;
    }
}

} // namespace app
