#include "app/BloccoProgetto.h"

#include "app/modGenerale.h"
#include "platform/MessageService.h"

#include <QDir>
#include <QFileInfo>

namespace app
{

bool BloccaProgetto(const QString& cartella, std::unique_ptr<QLockFile>& blocco)
{
    auto file = std::make_unique<QLockFile>(QDir(cartella).filePath(NomeFileBlocco));
    // A project stays open for days: only a dead owner makes a lock stale.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        blocco = std::move(file);
        return true;
    }
    if (file->error() != QLockFile::LockFailedError)
        return true;
    qint64 pid = 0;
    QString host, programma;
    file->getLockInfo(&pid, &host, &programma);
    const QString nome = QFileInfo(QDir::cleanPath(cartella)).fileName();
    const QString chi = QStringLiteral("%1 (%2, %3)").arg(programma, host).arg(pid);
    platform::MsgBox(
        TestoProprio(QStringLiteral("Il progetto «%1» è già aperto in un'altra copia del "
                                    "programma: %2.\nChiuderlo là prima di aprirlo qui.")
                         .arg(nome, chi),
                     QStringLiteral("The project «%1» is already open in another copy of the "
                                    "program: %2.\nClose it there before opening it here.")
                         .arg(nome, chi)),
        platform::Pulsanti::OK, platform::Icona::Esclamazione);
    return false;
}

} // namespace app
