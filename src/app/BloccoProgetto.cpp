#include "app/BloccoProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/Descrittore.h"
#include "platform/FileProvvisori.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app
{
namespace
{

enum : int {
    kAperto = 789, // "The project «%1» is already open in another copy of the program: %2..."
    kProprietario = 1371, // "%1 on the computer %2, process %3"
    kInApertura = 1372    // "The project «%1» is being opened by another copy of the program..."
};

// A lock whose owner cannot be read (empty, or not a lock's text): stale
// once older than the moment its writer needs to name itself in it.
bool senzaProprietarioDaTempo(const QString& percorso)
{
    qint64 pid = 0;
    QString host, programma;
    if (QLockFile(percorso).getLockInfo(&pid, &host, &programma))
        return false;
    const QFileInfo info(percorso);
    if (!info.exists())
        return false;
    const qint64 eta = info.lastModified().msecsTo(QDateTime::currentDateTime());
    return qAbs(eta) > TempoScritturaBlocco;
}

// Removes such a lock, as Qt removes one of a dead owner: under a second
// lock, so that two programs never both remove it, and only when nobody
// holds it open (a writer still filling it keeps its file locked).
void togliSenzaProprietario(QLockFile& file, const QString& percorso)
{
    if (!senzaProprietarioDaTempo(percorso))
        return;
    QLockFile rimozione(percorso + QStringLiteral(".rmlock"));
    if (rimozione.tryLock(0) && senzaProprietarioDaTempo(percorso))
        file.removeStaleLockFile();
}

// The helper Qt's lock makes beside a stale lock while it removes it
// (".rmlock"), and the one it makes to remove a stale helper in turn.
QStringList aiutiDelBlocco(const QString& percorso)
{
    const QString aiuto = percorso + QStringLiteral(".rmlock");
    return {aiuto + QStringLiteral(".rmlock"), aiuto};
}

// The lock file at `percorso` opened and held (flock) by this process, once
// nobody holds it: its writer holds it from its first moment to its last.
// -1 when it is not there, not a regular file, or held.
int tieniSeLasciato(const QString& percorso, struct stat* st)
{
    const QByteArray nome = QFile::encodeName(percorso);
    platform::Descrittore fd(
        ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat qui {
    };
    if (fd.fd() < 0 || ::fstat(fd.fd(), st) != 0 || !S_ISREG(st->st_mode) ||
        ::flock(fd.fd(), LOCK_EX | LOCK_NB) != 0)
        return -1;
    // Still the file at that name: whoever removes a lock holds it first, so
    // the name stays this file's while it is held here.
    if (::lstat(nome.constData(), &qui) != 0 || qui.st_ino != st->st_ino ||
        qui.st_dev != st->st_dev)
        return -1;
    return fd.Rilascia();
}

// Whether a lock's owner is a process of this machine that no longer runs:
// alone no proof, a lock nobody holds is asked too.
bool mortoQui(qint64 pid, const QString& host)
{
    return host == QSysInfo::machineHostName() && !platform::ProcessoAttivo(pid);
}

// Whether the lock at `percorso` names such an owner; `leggibile`: whether
// it names one.
bool proprietarioMorto(const QString& percorso, bool* leggibile)
{
    qint64 pid = 0;
    QString host, programma;
    *leggibile = QLockFile(percorso).getLockInfo(&pid, &host, &programma);
    return *leggibile && mortoQui(pid, host);
}

enum class Lasciato {
    Morto,       // its owner is named and no longer runs
    MortoOVuoto, // the same, or it names nobody and is older than its writing takes
    Qualsiasi    // held by nobody (the lock it serves is this process's)
};

// Removes a lock or helper a killed process left: held by nobody and, by
// `regola`, dead. Whether it was removed.
bool togliLasciato(const QString& percorso, Lasciato regola)
{
    struct stat st {
    };
    const platform::Descrittore fd(tieniSeLasciato(percorso, &st));
    if (fd.fd() < 0)
        return false;
    // Held here, the name stays this file's while it is read.
    bool leggibile = false;
    const bool morto = proprietarioMorto(percorso, &leggibile);
    const qint64 eta =
        QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).msecsTo(QDateTime::currentDateTime());
    const bool lasciato =
        regola == Lasciato::Qualsiasi || morto ||
        (regola == Lasciato::MortoOVuoto && !leggibile && qAbs(eta) > TempoScritturaBlocco);
    return lasciato && ::unlink(QFile::encodeName(percorso).constData()) == 0;
}

// A dead owner's lock that Qt's takeover left because a helper a kill left a
// moment ago stands in its way: the helper, held by nobody, is held here
// instead while the lock goes, then goes too.
bool togliMortoSottoAiuto(const QString& percorso)
{
    const QString aiuto = aiutiDelBlocco(percorso).last();
    struct stat st {
    };
    const platform::Descrittore fd(tieniSeLasciato(aiuto, &st));
    if (fd.fd() < 0)
        return false;
    const bool tolto = togliLasciato(percorso, Lasciato::Morto);
    ::unlink(QFile::encodeName(aiuto).constData());
    return tolto;
}

} // namespace

std::unique_ptr<QLockFile> PrendiBlocco(const QString& cartella)
{
    const QString percorso = QDir(cartella).filePath(NomeFileBlocco);
    auto file = std::make_unique<QLockFile>(percorso);
    // A project stays open for days: only a dead owner makes a lock stale.
    file->setStaleLockTime(0);
    // The helpers of a takeover a kill cut short, once their writer is gone.
    for (const QString& aiuto : aiutiDelBlocco(percorso))
        togliLasciato(aiuto, Lasciato::MortoOVuoto);
    if (!file->tryLock(0) && file->error() == QLockFile::LockFailedError) {
        if (!togliMortoSottoAiuto(percorso))
            togliSenzaProprietario(*file, percorso);
        file->tryLock(0);
    }
    // With the lock this process's, no takeover needs a helper nobody holds.
    if (file->isLocked())
        for (const QString& aiuto : aiutiDelBlocco(percorso))
            togliLasciato(aiuto, Lasciato::Qualsiasi);
    return file;
}

bool BloccaProgetto(const QString& cartella, std::unique_ptr<QLockFile>& blocco)
{
    auto file = PrendiBlocco(cartella);
    const bool preso = file->isLocked();
    if (preso) {
        blocco = std::move(file);
        return true;
    }
    if (file->error() != QLockFile::LockFailedError)
        return true;
    const QString nome = QFileInfo(QDir::cleanPath(cartella)).fileName();
    qint64 pid = 0;
    QString host, programma;
    const bool letto = file->getLockInfo(&pid, &host, &programma);
    // A lock nobody holds whose owner no longer runs names no holder.
    struct stat st {
    };
    const bool morto = letto && mortoQui(pid, host) &&
                       platform::Descrittore(tieniSeLasciato(file->fileName(), &st)).fd() >= 0;
    if (!letto || morto) {
        // Its owner is still naming itself in it, or a dead owner's lock is
        // being taken over by another copy of the program.
        platform::MsgBox(CaricaTesto(kInApertura).arg(nome), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
        return false;
    }
    if (programma.isEmpty())
        programma = QCoreApplication::applicationName();
    if (host.isEmpty())
        host = QStringLiteral("?");
    const QString chi = CaricaTesto(kProprietario).arg(programma, host, QString::number(pid));
    platform::MsgBox(CaricaTesto(kAperto).arg(nome, chi), platform::Pulsanti::OK,
                     platform::Icona::Esclamazione);
    return false;
}

} // namespace app
