#pragma once

#include "platform/Descrittore.h"

#include <QString>
#include <functional>

namespace platform
{

// The program's temporary files and folders carry their writer in their
// name: ".NAME.<process id>-<machine>.<random>.tmp", beside what they
// become (or, for a working folder, in the folder they are made in). A
// writer killed before it could remove its file leaves it behind; the next
// writer into the same folder, the next opening of a project or the
// program's start removes it, once its writer no longer runs. A writer
// holds what it uses (TrattieniProvvisorio) for as long as it uses it, and
// what is held is never touched, whatever pid namespace or machine (where
// the file system carries locks) holds it; the name's writer must be gone
// too, for the instant before the hold is taken.

// A name of this process's own beside `bersaglio` (an absolute path).
QString NomeProvvisorio(const QString& bersaglio);

// Holds the open temporary `fd` (a file, or a working folder opened
// read-only) for as long as the descriptor stays open: an advisory lock,
// which the system drops when the process ends. False when the file system
// carries no such locks.
bool TrattieniProvvisorio(int fd);

// Removes from `cartella` the temporary files and folders (a folder whole,
// its subfolders too; a link in it is removed, never followed) that nobody
// holds and whose writer ran on this machine and no longer runs; with
// `bersaglio`, only those made for a target of that name. Anything else is
// left alone, and so is what cannot be told free; what cannot be removed
// stays. Returns how many were removed.
int RimuoviProvvisoriAbbandonati(const QString& cartella, const QString& bersaglio = QString());
// The same for the temporaries of every target whose name (without a
// leading dot) `bersaglio` accepts.
int RimuoviProvvisoriAbbandonatiDi(const QString& cartella,
                                   const std::function<bool(const QString&)>& bersaglio);

// Whether the process with that id runs on this machine.
bool ProcessoAttivo(qint64 pid);

// The folder in shared memory for working copies kept off the disk
// (/dev/shm). Each test program sets one of its own, as it does the
// temporary folder; empty restores it.
QString CartellaMemoriaCondivisa();
void ImpostaCartellaMemoriaCondivisa(const QString& cartella);

// A working folder of this process's own in `cartella` (the system's
// temporary folder when empty), readable by the user alone, held while the
// object lives and removed with what it holds when it goes. Throws platform::Errore (a full disk
// is error 61) naming the folder when it cannot be made.
class CartellaProvvisoria
{
public:
    explicit CartellaProvvisoria(const QString& nome, const QString& cartella = QString());
    ~CartellaProvvisoria();
    CartellaProvvisoria(const CartellaProvvisoria&) = delete;
    CartellaProvvisoria& operator=(const CartellaProvvisoria&) = delete;

    const QString& Percorso() const { return percorso_; }
    QString FilePath(const QString& nome) const;
    // Keeps the folder past the object, for its caller to remove; it stays
    // held until this process ends, which leaves it to the cleaning of
    // abandoned ones.
    QString Tieni();

private:
    QString percorso_;
    Descrittore tenuta_; // the open folder, held
};

} // namespace platform
