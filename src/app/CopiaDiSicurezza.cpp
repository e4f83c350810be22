#include "app/CopiaDiSicurezza.h"

#include "app/BloccoProgetto.h"
#include "app/DatabaseProgetto.h"
#include "app/OperazioniFile.h"
#include "engine/ScritturaFile.h"
#include "platform/Descrittore.h"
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
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace app
{
namespace
{

// The record a whole backup holds, written into it last.
constexpr const char* NomeRegistro = ".PrjCalidorane.copia";
constexpr int VersioneRegistro = 1;
// The names "<folder>.10", "<folder>.10 (2)" ... tried for the backup.
constexpr int NomiDaProvare = 99;

QString NomeProvato(const QString& origine, int n)
{
    return n == 1 ? NomeCopiaDiSicurezza(origine)
                  : NomeCopiaDiSicurezza(origine) + QStringLiteral(" (%1)").arg(n);
}

// The program's own files in a project folder, no part of a backup: the
// lock, the helpers that remove a stale one (".rmlock", and its own), the
// mark of a conversion and a backup's record.
bool FileDelProgramma(const QString& nome)
{
    if (nome == QLatin1String(NomeRegistro) || nome == QLatin1String(NomeSegnoConversione))
        return true;
    if (!nome.startsWith(QLatin1String(NomeFileBlocco)))
        return false;
    QStringView resto = QStringView(nome).mid(qsizetype(qstrlen(NomeFileBlocco)));
    while (resto.startsWith(QLatin1String(".rmlock")))
        resto = resto.mid(7);
    return resto.isEmpty();
}

// The files of a project folder to back up, by their path in it: links to
// folders are not followed, the program's own files are no part of a copy.
QStringList FileDaSalvaguardare(const QString& cartella)
{
    QStringList file;
    QDirIterator it(cartella, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (!FileDelProgramma(it.fileName()))
            file << QDir(cartella).relativeFilePath(f);
    }
    file.sort();
    return file;
}

// A regular file at `nome` (a path of "/"-separated names) in the open
// folder `cartella`, opened without following a link at any step; -1 when
// a name is a link, missing or no folder, or the file is not a regular one.
int ApriNellaCopia(int cartella, const QString& nome)
{
    const QStringList parti = nome.split(QLatin1Char('/'));
    platform::Descrittore corrente(::dup(cartella));
    for (qsizetype i = 0; corrente.fd() >= 0 && i < parti.size(); ++i) {
        const QString& parte = parti[i];
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
            return -1;
        const bool ultima = i == parti.size() - 1;
        // O_NONBLOCK: a FIFO put there is opened without waiting, then refused.
        const int modo = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (ultima ? O_NONBLOCK : O_DIRECTORY);
        corrente = platform::Descrittore(
            ::openat(corrente.fd(), QFile::encodeName(parte).constData(), modo));
    }
    struct stat st {
    };
    if (corrente.fd() < 0 || ::fstat(corrente.fd(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return corrente.Rilascia();
}

// The digest and size of what the descriptor reads; empty on a failure.
QByteArray Sha256Da(int fd, qint64* byte)
{
    QFile f;
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !h.addData(&f))
        return {};
    *byte = f.pos();
    return h.result().toHex();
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

// The record of a backup in the open folder `backup`, empty unless it is
// whole and its digest holds; `impronta` gets that digest.
QJsonObject LeggiRegistro(int backup, QByteArray* impronta)
{
    const platform::Descrittore fd(ApriNellaCopia(backup, QLatin1String(NomeRegistro)));
    QFile f;
    struct stat st {
    };
    if (fd.fd() < 0 || ::fstat(fd.fd(), &st) != 0 || st.st_size > (1 << 24) ||
        !f.open(fd.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    const QByteArray testo = f.readAll();
    const qsizetype riga = testo.indexOf('\n');
    const QByteArray registro = testo.mid(riga + 1);
    if (riga != 64 ||
        QCryptographicHash::hash(registro, QCryptographicHash::Sha256).toHex() != testo.left(riga))
        return {};
    *impronta = testo.left(riga);
    return QJsonDocument::fromJson(registro).object();
}

bool NomeInterno(const QString& nome)
{
    return !nome.isEmpty() && !QDir::isAbsolutePath(nome) && QDir::cleanPath(nome) == nome &&
           nome != QLatin1String("..") && !nome.startsWith(QLatin1String("../"));
}

// Whether `backup` is a whole backup the program made of `lavoro`: its
// record names it, and every file the record lists is there as copied,
// inside it (no name leads out through a link). `impronta`: the digest of
// its record; `letto`: the record.
bool BackupDelLavoro(const QString& backup, const QString& lavoro, QByteArray* impronta,
                     QJsonObject* letto)
{
    const platform::Descrittore cartella(::open(QFile::encodeName(backup).constData(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (cartella.fd() < 0)
        return false;
    const QJsonObject registro = *letto = LeggiRegistro(cartella.fd(), impronta);
    const QJsonArray file = registro[QLatin1String("file")].toArray();
    if (registro[QLatin1String("copia di sicurezza")].toInt() != VersioneRegistro ||
        registro[QLatin1String("lavoro")].toString() != lavoro || file.isEmpty())
        return false;
    for (const QJsonValue& voce : file) {
        const QString nome = voce[QLatin1String("nome")].toString();
        if (!NomeInterno(nome))
            return false;
        const platform::Descrittore f(ApriNellaCopia(cartella.fd(), nome));
        qint64 byte = -1;
        if (f.fd() < 0 ||
            QString::fromLatin1(Sha256Da(f.fd(), &byte)) !=
                voce[QLatin1String("sha256")].toString() ||
            byte != voce[QLatin1String("byte")].toInteger(-1))
            return false;
    }
    return true;
}

QString FileSegno(const QString& origine)
{
    return QDir(origine).filePath(QLatin1String(NomeSegnoConversione));
}

// Whether the project's database in the open folder is the one the backup's
// record lists: the conversion changes it in one transaction, so a state
// put in the folder since has another.
bool DatabaseComeNelBackup(int cartella, const QJsonObject& registro)
{
    for (const QJsonValue& voce : registro[QLatin1String("file")].toArray()) {
        if (voce[QLatin1String("nome")].toString() != QLatin1String(NomeFileProgetto))
            continue;
        const platform::Descrittore f(ApriNellaCopia(cartella, QLatin1String(NomeFileProgetto)));
        qint64 byte = -1;
        return f.fd() >= 0 &&
               QString::fromLatin1(Sha256Da(f.fd(), &byte)) ==
                   voce[QLatin1String("sha256")].toString() &&
               byte == voce[QLatin1String("byte")].toInteger(-1);
    }
    return false;
}

// The backup the mark of an interrupted conversion names (the backup's
// path and the digest of its record), when it is one of the backup's names
// and still the whole backup the mark was written for.
QString BackupSegnato(const QString& origine, const QString& lavoro)
{
    const platform::Descrittore cartella(
        ::open(QFile::encodeName(origine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const platform::Descrittore fd(
        cartella.fd() < 0 ? -1 : ApriNellaCopia(cartella.fd(), NomeSegnoConversione));
    QFile f;
    if (fd.fd() < 0 || !f.open(fd.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    const QJsonObject segno = QJsonDocument::fromJson(f.read(65536)).object();
    const QString backup = segno[QLatin1String("copia")].toString();
    QByteArray impronta;
    QJsonObject registro;
    for (int n = 1; n <= NomiDaProvare; ++n)
        if (backup == NomeProvato(origine, n) &&
            BackupDelLavoro(backup, lavoro, &impronta, &registro) &&
            QString::fromLatin1(impronta) == segno[QLatin1String("registro")].toString() &&
            DatabaseComeNelBackup(cartella.fd(), registro))
            return backup;
    return {};
}

// The mark naming the backup about to be put in place, synced.
void ScriviSegno(const QString& origine, const QString& backup, const QString& appoggio)
{
    const platform::Descrittore cartella(::open(QFile::encodeName(appoggio).constData(),
                                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    QByteArray impronta;
    LeggiRegistro(cartella.fd(), &impronta);
    if (impronta.isEmpty())
        throw platform::Errore(platform::codici::FileNonTrovato,
                               QDir(appoggio).filePath(QLatin1String(NomeRegistro)));
    const QJsonObject segno{{"copia", backup}, {"registro", QString::fromLatin1(impronta)}};
    engine::ScritturaFile::ScriviIntero(FileSegno(origine), QJsonDocument(segno).toJson());
    engine::ScritturaFile::SincronizzaNomi(origine);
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
// what comes to stand there meanwhile stays. The mark naming it is written
// first: a kill after the rename leaves it this conversion's backup. Its
// path, empty on a failure.
QString NuovaCopia(const QString& cartella, const QString& lavoro, const QString& formato,
                   const QString& backup)
{
    try {
        const QString nuovo = CopiaInAppoggio(cartella, lavoro, formato);
        try {
            ScriviSegno(cartella, backup, nuovo);
        } catch (const platform::Errore&) {
            QDir(nuovo).removeRecursively();
            throw;
        }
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
    // Only the backup of a conversion started and not finished is kept;
    // any other state gets one of its own.
    if (const QString segnato = BackupSegnato(origine, lavoro); !segnato.isEmpty())
        return segnato;
    for (int n = 1; n <= NomiDaProvare; ++n) {
        const QString backup = NomeProvato(origine, n);
        const QFileInfo esistente(backup);
        if (!esistente.exists() && !esistente.isSymLink())
            return NuovaCopia(origine, lavoro, formato, backup);
    }
    return {};
}

void ConversioneConclusa(const QString& cartella)
{
    const QString segno = FileSegno(QFileInfo(cartella).absoluteFilePath());
    if (!QFileInfo(segno).exists() && !QFileInfo(segno).isSymLink())
        return;
    engine::ScritturaFile::Rimuovi(segno);
    engine::ScritturaFile::SincronizzaNomi(QFileInfo(segno).absolutePath());
}

void RimuoviCopieInterrotte(const QString& cartella)
{
    // A backup's copy is named after its target "<project>.10", whichever
    // project of the folder.
    platform::RimuoviProvvisoriAbbandonatiDi(
        QFileInfo(NomeCopiaDiSicurezza(cartella)).absolutePath(),
        [](const QString& bersaglio) { return bersaglio.endsWith(QLatin1String(".10")); });
}

} // namespace app
