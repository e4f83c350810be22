#include "app/CopiaDiSicurezza.h"

#include "app/BloccoProgetto.h"
#include "app/OperazioniFile.h"
#include "engine/ScritturaFile.h"
#include "platform/Errore.h"
#include "platform/FileProvvisori.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <sys/stat.h>

namespace app
{
namespace
{

// The record a whole backup holds, written into it last.
constexpr const char* NomeRegistro = ".PrjCalidorane.copia";
constexpr int VersioneRegistro = 1;
// The names "<folder>.10", "<folder>.10 (2)" ... tried for the backup.
constexpr int NomiDaProvare = 99;

// The files of a project folder to back up, by their path in it: links to
// folders are not followed, the open project's lock and a backup's record
// are no part of a copy.
QStringList FileDaSalvaguardare(const QString& cartella)
{
    QStringList file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (it.fileName() != QLatin1String(NomeFileBlocco) &&
            it.fileName() != QLatin1String(NomeRegistro))
            file << QDir(cartella).relativeFilePath(f);
    }
    file.sort();
    return file;
}

QByteArray Sha256(const QString& file)
{
    QFile f(file);
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !h.addData(&f))
        return {};
    return h.result().toHex();
}

// The record of the copy in `cartella`: its digest, a line, then the record.
QByteArray TestoRegistro(const QString& cartella, const QString& lavoro, const QString& formato)
{
    QJsonArray file;
    for (const QString& f : FileDaSalvaguardare(cartella)) {
        const QString percorso = QDir(cartella).filePath(f);
        const QByteArray impronta = Sha256(percorso);
        if (impronta.isEmpty())
            throw platform::Errore(platform::codici::FileNonTrovato, percorso);
        file.append(QJsonObject{{"nome", f},
                                {"byte", QFileInfo(percorso).size()},
                                {"sha256", QString::fromLatin1(impronta)}});
    }
    const QJsonObject registro{{"copia di sicurezza", VersioneRegistro},
                               {"lavoro", lavoro},
                               {"formato", formato},
                               {"file", file}};
    const QByteArray testo = QJsonDocument(registro).toJson();
    return QCryptographicHash::hash(testo, QCryptographicHash::Sha256).toHex() + '\n' + testo;
}

// The record of a backup, empty unless it is whole and its digest holds.
QJsonObject LeggiRegistro(const QString& backup)
{
    const QFileInfo info(QDir(backup).filePath(QLatin1String(NomeRegistro)));
    QFile f(info.filePath());
    if (!info.isFile() || info.isSymLink() || info.size() > (1 << 24) ||
        !f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray testo = f.readAll();
    const qsizetype riga = testo.indexOf('\n');
    const QByteArray registro = testo.mid(riga + 1);
    if (riga != 64 ||
        QCryptographicHash::hash(registro, QCryptographicHash::Sha256).toHex() != testo.left(riga))
        return {};
    return QJsonDocument::fromJson(registro).object();
}

bool NomeInterno(const QString& nome)
{
    return !nome.isEmpty() && !QDir::isAbsolutePath(nome) && QDir::cleanPath(nome) == nome &&
           nome != QLatin1String("..") && !nome.startsWith(QLatin1String("../"));
}

// Whether `backup` is a whole backup the program made of `lavoro`: its
// record names it, and every file the record lists is there as copied.
bool BackupDelLavoro(const QString& backup, const QString& lavoro)
{
    const QFileInfo info(backup);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QJsonObject registro = LeggiRegistro(backup);
    const QJsonArray file = registro[QLatin1String("file")].toArray();
    if (registro[QLatin1String("copia di sicurezza")].toInt() != VersioneRegistro ||
        registro[QLatin1String("lavoro")].toString() != lavoro || file.isEmpty())
        return false;
    for (const QJsonValue& voce : file) {
        const QString nome = voce[QLatin1String("nome")].toString();
        const QString percorso = QDir(backup).filePath(nome);
        const QFileInfo f(percorso);
        if (!NomeInterno(nome) || !f.isFile() || f.isSymLink() ||
            f.size() != voce[QLatin1String("byte")].toInteger(-1) ||
            QString::fromLatin1(Sha256(percorso)) != voce[QLatin1String("sha256")].toString())
            return false;
    }
    return true;
}

// One file copied and synced, its folder made first; a failure raises
// platform::Errore with its cause.
void CopiaSincronizzata(const QString& origine, const QString& destinazione)
{
    QDir().mkpath(QFileInfo(destinazione).absolutePath());
    CopiaFileSincronizzata(origine, destinazione);
}

// The whole copy in a private folder beside the folder, named after its
// backup whatever name that gets, its record last; its path, to be put in
// place by the caller (removed when a file fails).
QString CopiaInAppoggio(const QString& cartella, const QString& lavoro, const QString& formato)
{
    const QFileInfo backup(NomeCopiaDiSicurezza(cartella));
    platform::CartellaProvvisoria appoggio(backup.fileName(), backup.absolutePath());
    try {
        for (const QString& f : FileDaSalvaguardare(cartella))
            CopiaSincronizzata(QDir(cartella).filePath(f), appoggio.FilePath(f));
        engine::ScritturaFile::ScriviIntero(appoggio.FilePath(QLatin1String(NomeRegistro)),
                                            TestoRegistro(appoggio.Percorso(), lavoro, formato));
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

// The copy put in place at `backup` in one rename that replaces nothing:
// what comes to stand there meanwhile stays. Its path, empty on a failure.
QString NuovaCopia(const QString& cartella, const QString& lavoro, const QString& formato,
                   const QString& backup)
{
    try {
        const QString nuovo = CopiaInAppoggio(cartella, lavoro, formato);
        engine::ScritturaFile::Operazione(backup);
        if (!RinominaFile(nuovo, backup)) {
            QDir(nuovo).removeRecursively();
            return {};
        }
        engine::ScritturaFile::SincronizzaNomi(QFileInfo(backup).absolutePath());
        return backup;
    } catch (const platform::Errore&) {
        return {};
    }
}

} // namespace

QString NomeCopiaDiSicurezza(const QString& cartella)
{
    return QFileInfo(cartella).absoluteFilePath() + QStringLiteral(".10");
}

QString CopiaDiSicurezza(const QString& cartella, const QString& formato)
{
    const QString origine = QFileInfo(cartella).absoluteFilePath();
    const QString lavoro = QFileInfo(origine).canonicalFilePath();
    if (lavoro.isEmpty())
        return {};
    for (int n = 1; n <= NomiDaProvare; ++n) {
        const QString backup = n == 1
                                   ? NomeCopiaDiSicurezza(origine)
                                   : NomeCopiaDiSicurezza(origine) + QStringLiteral(" (%1)").arg(n);
        const QFileInfo esistente(backup);
        if (!esistente.exists() && !esistente.isSymLink())
            return NuovaCopia(origine, lavoro, formato, backup);
        if (BackupDelLavoro(backup, lavoro))
            return backup;
    }
    return {};
}

void RimuoviCopieInterrotte(const QString& cartella)
{
    const QFileInfo backup(NomeCopiaDiSicurezza(cartella));
    platform::RimuoviProvvisoriAbbandonati(backup.absolutePath(), backup.fileName());
}

} // namespace app
