#include "app/BloccoProgetto.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "platform/MessageService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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

} // namespace

std::unique_ptr<QLockFile> PrendiBlocco(const QString& cartella)
{
    const QString percorso = QDir(cartella).filePath(NomeFileBlocco);
    auto file = std::make_unique<QLockFile>(percorso);
    // A project stays open for days: only a dead owner makes a lock stale.
    file->setStaleLockTime(0);
    if (!file->tryLock(0) && file->error() == QLockFile::LockFailedError) {
        togliSenzaProprietario(*file, percorso);
        file->tryLock(0);
    }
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
    if (!file->getLockInfo(&pid, &host, &programma)) {
        // Its owner is still naming itself in it.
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
