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

// Only a temporary of a target whose name (without a leading dot) `bersaglio` accepts.
bool Abbandonato(const QString& nome, const std::function<bool(const QString&)>& bersaglio)
{
    const QRegularExpressionMatch m = Schema().match(nome);
    if (!m.hasMatch() || m.captured(3) != Macchina())
        return false;
    if (!bersaglio(m.captured(1)))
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
// it is a file or a folder that nobody else holds: none when it is held, is
// of another kind, or cannot be told free.
Descrittore PrendiSeLibero(int madre, const char* nome)
{
    struct stat st {
    };
    if (::fstatat(madre, nome, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        return Descrittore();
    // A file for writing where it can be: a network file system takes an
    // exclusive lock only on such a file.
    const int modi = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Descrittore fd(S_ISREG(st.st_mode) ? ::openat(madre, nome, O_RDWR | modi) : -1);
    if (fd.fd() < 0)
        fd = Descrittore(::openat(madre, nome, O_RDONLY | modi));
    if (fd.fd() < 0 || ::flock(fd.fd(), LOCK_EX | LOCK_NB) != 0)
        return Descrittore();
    return fd;
}

// A file, or a working folder whole with its subfolders; `seLibera`: only
// when nobody holds it, held by this cleaning while it goes.
bool Rimuovi(const QFileInfo& voce, bool seLibera)
{
    const Descrittore madre(::open(QFile::encodeName(voce.absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (madre.fd() < 0)
        return false;
    const QByteArray nome = QFile::encodeName(voce.fileName());
    const Descrittore tenuta =
        seLibera ? PrendiSeLibero(madre.fd(), nome.constData()) : Descrittore();
    return (!seLibera || tenuta.fd() >= 0) && RimuoviDa(madre.fd(), nome.constData());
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
    const QString nome = SenzaPunto(bersaglio);
    return RimuoviProvvisoriAbbandonatiDi(
        cartella, [&](const QString& b) { return nome.isEmpty() || b == nome; });
}

int RimuoviProvvisoriAbbandonatiDi(const QString& cartella,
                                   const std::function<bool(const QString&)>& bersaglio)
{
    if (cartella.isEmpty())
        return 0;
    int rimossi = 0;
    const QFileInfoList voci = QDir(cartella).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& voce : voci)
        if (Abbandonato(voce.fileName(), bersaglio) && Rimuovi(voce, true))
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
    tenuta_ = Descrittore(::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (tenuta_.fd() >= 0)
        TrattieniProvvisorio(tenuta_.fd());
}

CartellaProvvisoria::~CartellaProvvisoria()
{
    if (!percorso_.isEmpty())
        Rimuovi(QFileInfo(percorso_), false);
}

QString CartellaProvvisoria::Tieni()
{
    tenuta_.Rilascia(); // held until the process ends
    return std::exchange(percorso_, QString());
}

QString CartellaProvvisoria::FilePath(const QString& nome) const
{
    return QDir(percorso_).filePath(nome);
}

} // namespace platform
