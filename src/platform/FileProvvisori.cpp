#include "platform/FileProvvisori.h"

#include "platform/Errore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform
{

namespace
{

// This machine in eight hex digits: a folder shared over the network holds
// the files of writers elsewhere, whose processes cannot be looked at here.
const QString& Macchina()
{
    static const QString macchina = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8));
    return macchina;
}

// A hidden name without its one dot, as a temporary's name holds it.
QString SenzaPunto(const QString& nome)
{
    return nome.startsWith(QChar('.')) ? nome.mid(1) : nome;
}

const QRegularExpression& Schema()
{
    static const QRegularExpression schema(
        QStringLiteral("^\\.(.+)\\.([0-9]{1,10})-([0-9a-f]{8})\\.[0-9a-f]{8}\\.tmp$"));
    return schema;
}

// `bersaglio`, when given: only a temporary of what would have that name.
bool Abbandonato(const QString& nome, const QString& bersaglio)
{
    const QRegularExpressionMatch m = Schema().match(nome);
    if (!m.hasMatch() || m.captured(3) != Macchina())
        return false;
    if (!bersaglio.isEmpty() && m.captured(1) != SenzaPunto(bersaglio))
        return false;
    const qint64 pid = m.captured(2).toLongLong();
    return pid > 0 && pid != qint64(::getpid()) && !ProcessoAttivo(pid);
}

// Removes `nome` from the open folder `madre`, a folder with all it holds;
// a link is removed itself, never followed, whatever it points to.
bool RimuoviDa(int madre, const char* nome)
{
    struct stat st {
    };
    if (::fstatat(madre, nome, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(madre, nome, 0) == 0 || errno == ENOENT;
    // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
    const int fd = ::openat(madre, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* cartella = ::fdopendir(fd);
    if (!cartella) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> voci;
    while (const dirent* voce = ::readdir(cartella))
        if (std::strcmp(voce->d_name, ".") != 0 && std::strcmp(voce->d_name, "..") != 0)
            voci.emplace_back(voce->d_name);
    bool tutte = true;
    for (const std::string& voce : voci)
        tutte = RimuoviDa(::dirfd(cartella), voce.c_str()) && tutte;
    ::closedir(cartella);
    return tutte && ::unlinkat(madre, nome, AT_REMOVEDIR) == 0;
}

// Opens the temporary `nome` of the open folder `madre` and holds it, when
// it is a file or a folder that nobody else holds: the descriptor, -1 when
// it is held, is of another kind, or cannot be told free.
int PrendiSeLibero(int madre, const char* nome)
{
    struct stat st {
    };
    if (::fstatat(madre, nome, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return -1;
    // A file for writing where it can be: a network file system takes an
    // exclusive lock only on such a file.
    const int modi = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = S_ISREG(st.st_mode) ? ::openat(madre, nome, O_RDWR | modi) : -1;
    if (fd < 0)
        fd = ::openat(madre, nome, O_RDONLY | modi);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A file, or a working folder whole with its subfolders, unless somebody
// holds it; held by this cleaning while it goes.
bool RimuoviSeLibero(const QFileInfo& voce)
{
    const int madre = ::open(QFile::encodeName(voce.absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (madre < 0)
        return false;
    const QByteArray nome = QFile::encodeName(voce.fileName());
    const int tenuta = PrendiSeLibero(madre, nome.constData());
    const bool rimossa = tenuta >= 0 && RimuoviDa(madre, nome.constData());
    if (tenuta >= 0)
        ::close(tenuta);
    ::close(madre);
    return rimossa;
}

// A working folder of this process's own, whole.
bool Rimuovi(const QString& cartella)
{
    const QFileInfo voce(cartella);
    const int madre = ::open(QFile::encodeName(voce.absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (madre < 0)
        return false;
    const bool rimossa = RimuoviDa(madre, QFile::encodeName(voce.fileName()).constData());
    ::close(madre);
    return rimossa;
}

QString& memoriaCondivisa()
{
    static QString cartella;
    return cartella;
}

} // namespace

QString NomeProvvisorio(const QString& bersaglio)
{
    const QFileInfo info(bersaglio);
    // Hidden, and a hidden target's name keeps its one dot.
    const QString nome = SenzaPunto(info.fileName());
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3.%4.tmp")
            .arg(nome)
            .arg(qint64(::getpid()))
            .arg(Macchina())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
}

bool TrattieniProvvisorio(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool ProcessoAttivo(qint64 pid)
{
    if (pid <= 0 || pid > qint64(INT32_MAX))
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString CartellaMemoriaCondivisa()
{
    return memoriaCondivisa().isEmpty() ? QStringLiteral("/dev/shm") : memoriaCondivisa();
}

void ImpostaCartellaMemoriaCondivisa(const QString& cartella)
{
    memoriaCondivisa() = cartella;
}

int RimuoviProvvisoriAbbandonati(const QString& cartella, const QString& bersaglio)
{
    if (cartella.isEmpty())
        return 0;
    int rimossi = 0;
    const QFileInfoList voci = QDir(cartella).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& voce : voci)
        if (Abbandonato(voce.fileName(), bersaglio) && RimuoviSeLibero(voce))
            ++rimossi;
    return rimossi;
}

CartellaProvvisoria::CartellaProvvisoria(const QString& nome, const QString& cartella)
{
    const QString madre = cartella.isEmpty() ? QDir::tempPath() : cartella;
    RimuoviProvvisoriAbbandonati(madre);
    const QString percorso = NomeProvvisorio(QDir(madre).filePath(nome));
    const QByteArray p = QFile::encodeName(percorso);
    if (::mkdir(p.constData(), 0700) != 0)
        throw ErroreFile(QDir::toNativeSeparators(madre),
                         std::error_code(errno, std::generic_category()));
    percorso_ = percorso;
    tenuta_ = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (tenuta_ >= 0)
        TrattieniProvvisorio(tenuta_);
}

CartellaProvvisoria::~CartellaProvvisoria()
{
    if (!percorso_.isEmpty())
        Rimuovi(percorso_);
    if (tenuta_ >= 0)
        ::close(tenuta_);
}

QString CartellaProvvisoria::Tieni()
{
    tenuta_ = -1; // held until the process ends
    return std::exchange(percorso_, QString());
}

QString CartellaProvvisoria::FilePath(const QString& nome) const
{
    return QDir(percorso_).filePath(nome);
}

} // namespace platform
