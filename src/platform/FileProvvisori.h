#pragma once

#include <QString>

namespace platform
{

// The program's temporary files and folders carry their writer in their
// name: ".NAME.<process id>-<machine>.<random>.tmp", beside what they
// become (or, for a working folder, in the folder they are made in). A
// writer killed before it could remove its file leaves it behind; the next
// writer into the same folder, the next opening of a project or the
// program's start removes it, once its writer no longer runs. The files of
// a writer still running, here or on another machine sharing the folder,
// are never touched.

// A name of this process's own beside `bersaglio` (an absolute path).
QString NomeProvvisorio(const QString& bersaglio);

// Removes from `cartella` the temporary files and folders (a folder whole,
// its subfolders too; a link in it is removed, never followed) whose writer
// ran on this machine and no longer runs; with `bersaglio`, only those made
// for a target of that name. Anything else is left alone; what cannot be
// removed stays. Returns how many were removed.
int RimuoviProvvisoriAbbandonati(const QString& cartella, const QString& bersaglio = QString());

// Whether the process with that id runs on this machine.
bool ProcessoAttivo(qint64 pid);

// The folder in shared memory for working copies kept off the disk
// (/dev/shm). Each test program sets one of its own, as it does the
// temporary folder; empty restores it.
QString CartellaMemoriaCondivisa();
void ImpostaCartellaMemoriaCondivisa(const QString& cartella);

// A working folder of this process's own in `cartella` (the system's
// temporary folder when empty), readable by the user alone, removed with
// what it holds when the object goes. Throws platform::Errore (a full disk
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
    // Keeps the folder past the object, for its caller to remove; the end of
    // this process leaves it to the cleaning of abandoned ones.
    QString Tieni();

private:
    QString percorso_;
};

} // namespace platform
