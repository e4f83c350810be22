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
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

const QRegularExpression& Schema()
{
    static const QRegularExpression schema(
        QStringLiteral("^\\..+\\.([0-9]{1,10})-([0-9a-f]{8})\\.[0-9a-f]{8}\\.tmp$"));
    return schema;
}

bool Abbandonato(const QString& nome)
{
    const QRegularExpressionMatch m = Schema().match(nome);
    if (!m.hasMatch() || m.captured(2) != Macchina())
        return false;
    const qint64 pid = m.captured(1).toLongLong();
    return pid > 0 && pid != qint64(::getpid()) && !ProcessoAttivo(pid);
}

bool Rimuovi(const QFileInfo& voce)
{
    if (!voce.isDir() || voce.isSymLink())
        return QFile::remove(voce.absoluteFilePath());
    // A working folder: the files in it, then the folder.
    QDir cartella(voce.absoluteFilePath());
    for (const QFileInfo& f :
         cartella.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QFile::remove(f.absoluteFilePath());
    return QDir().rmdir(voce.absoluteFilePath());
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
    const QString nome =
        info.fileName().startsWith(QChar('.')) ? info.fileName().mid(1) : info.fileName();
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2-%3.%4.tmp")
            .arg(nome)
            .arg(qint64(::getpid()))
            .arg(Macchina())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0')));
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

int RimuoviProvvisoriAbbandonati(const QString& cartella)
{
    if (cartella.isEmpty())
        return 0;
    int rimossi = 0;
    const QFileInfoList voci = QDir(cartella).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& voce : voci)
        if (Abbandonato(voce.fileName()) && Rimuovi(voce))
            ++rimossi;
    return rimossi;
}

CartellaProvvisoria::CartellaProvvisoria(const QString& nome, const QString& cartella)
{
    const QString madre = cartella.isEmpty() ? QDir::tempPath() : cartella;
    RimuoviProvvisoriAbbandonati(madre);
    const QString percorso = NomeProvvisorio(QDir(madre).filePath(nome));
    if (::mkdir(QFile::encodeName(percorso).constData(), 0700) != 0)
        throw ErroreFile(QDir::toNativeSeparators(madre),
                         std::error_code(errno, std::generic_category()));
    percorso_ = percorso;
}

CartellaProvvisoria::~CartellaProvvisoria()
{
    if (!percorso_.isEmpty())
        Rimuovi(QFileInfo(percorso_));
}

QString CartellaProvvisoria::Tieni()
{
    return std::exchange(percorso_, QString());
}

QString CartellaProvvisoria::FilePath(const QString& nome) const
{
    return QDir(percorso_).filePath(nome);
}

} // namespace platform
