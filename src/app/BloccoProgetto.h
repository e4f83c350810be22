#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace app
{

// The lock file of a project folder: one writer per project. A project
// window holds it while the project is open, and the commands that replace
// a project's files hold it while they do.
inline constexpr const char* NomeFileBlocco = ".PrjCalidorane.lock";

// How long (ms) a writer may take to name itself in the lock it made: a
// lock older than that whose owner cannot be read is taken over.
inline constexpr qint64 TempoScritturaBlocco = 10000;

// Takes the lock of a project folder into `blocco`. Returns false, after
// telling the user which project is in use, when another copy of the
// program holds it; a lock left by a process that no longer runs is taken
// over, and so is one whose owner cannot be read once it is older than
// TempoScritturaBlocco. A folder where no lock can be made (missing, read-only) gives true
// and no lock: the commands report their own failure there.
bool BloccaProgetto(const QString& cartella, std::unique_ptr<QLockFile>& blocco);

// The same without a word: the lock, held when isLocked() says so.
std::unique_ptr<QLockFile> PrendiBlocco(const QString& cartella);

} // namespace app
