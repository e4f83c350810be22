#pragma once

#include <QLockFile>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace app
{

class InterfacciaProgetto;
class mGestioneProgetti;

// The least normal size of a project window (restored from maximised).
inline constexpr QSize DimensioniMinimeProgetto{720, 480};

// The files of a project folder: the project database and the four
// graphic databases (".dbf" + ".ndx"), and their journals.
QStringList FileDelProgetto();
// Those a folder holds.
QStringList FileDelProgettoIn(const QString& cartella);

// Opens a project folder in an additional project window, after the
// version check. A folder that is open already is activated instead (two
// windows writing one database lose data); one that another copy of the
// program has open is refused with a message. The folder's lock is taken
// (or handed in as `blocco`) and held by the window; an interrupted save-as
// into the folder is completed or undone first. Returns the window, or
// nullptr when nothing was opened. Failures are raised to the caller.
InterfacciaProgetto* ApriLavoro(const QString& cartella,
                                std::unique_ptr<QLockFile> blocco = nullptr);

// Opens a project that a command has just put in its folder (ApriLavoro).
// The project is made whatever the opening meets: a failure is told in one
// box titled with its error number, message `testo` (the project made in
// %1, not opened) and the cause; the number is left in `detto`. Returns
// the window, or nullptr.
InterfacciaProgetto* ApriProgettoFatto(const QString& cartella, std::unique_ptr<QLockFile> blocco,
                                       int testo, int* detto = nullptr);

// A folder that does not exist and a folder that holds no project each get
// their own message and give false (a damaged project is the version
// check's).
bool ControllaCartellaLavoro(const QString& cartella);
// Everything an open checks without asking: the folder, then the database
// (damaged, read-only, unknown version). Run before the open projects are
// closed.
bool PuoAprireLavoro(const QString& cartella);
// Removes from a folder what killed writers left in it: their temporary
// files, a save-as's private copy the folder's record names, and beside it
// the private copies of backups killed conversions left, of whichever
// project of its parent folder. `blocco`: the folder's lock, when the
// caller holds it; otherwise it is taken for the moment, and a folder
// another copy of the program holds is left alone.
void TogliAbbandonati(const QString& cartella, const QLockFile* blocco = nullptr);

// File > Open: the project-manager dialog, then the chosen folder opens
// alone (the other projects are closed first).
void ApriLavoro2();

// File > New: the project-manager dialog, then a new project from the
// master database opens alone.
void NuovoLavoro2();

// Removes the project's own files from a folder (but those named in
// `tranne`); other files, hidden files and subfolders stay. Failures are
// raised to the caller.
void CancellaTutto(const QString& cartella, const QStringList& tranne = {});

// True when a project folder of that name can be made under the parent: one
// path component whose path, and the working names the program makes beside
// and inside it, fit the file system's limits.
bool NomeProgettoValido(const QString& genitore, const QString& nome);
// True when the folder is a direct subfolder of the parent.
bool CartellaNelGenitore(const QString& cartella, const QString& genitore);

// Shows the project-manager dialog modally; returns ChiusoConOK. Tests
// replace the showing with one of their own (nullptr restores it).
bool MostraGestioneProgetti(mGestioneProgetti& dialogo);
void ImpostaEsecuzioneGestione(std::function<void(mGestioneProgetti&)> esecuzione);

} // namespace app
