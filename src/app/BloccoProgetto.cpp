#include "app/BloccoProgetto.h"

#include "app/TabellaStringhe.h"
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
    platform::MsgBox(CaricaTesto(789).arg(nome, chi), // already open in another copy of the program
                     platform::Pulsanti::OK, platform::Icona::Esclamazione);
    return false;
}

} // namespace app
