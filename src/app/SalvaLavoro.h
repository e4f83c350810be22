#pragma once

#include <QString>
#include <functional>

namespace app
{

class InterfacciaProgetto;

// Save (false) and save-as to a file (true) of the active project.
// The project window edits its database in place, so Save writes what the
// window still holds in memory (pending edits, graphic databases) and
// clears the modified flag; it never deletes or rebinds the open database.
// Save-as to a file writes a copy of the project database to the chosen
// file (replacing it only when the copy is complete); the window goes on
// working on its own project. Failures go to the error box labelled
// "Salvataggio lavoro".
void SalvaLavoro(bool conNome);

// The file chosen in the save dialog ("" = cancelled). Tests replace the
// dialog (nullptr restores it); the argument is the pre-filled file.
using SceltaFileSalvataggio = std::function<QString(const QString& iniziale)>;
void ImpostaSceltaFileSalvataggio(SceltaFileSalvataggio scelta);

// Makes a new empty temporary file ("mvf..." in the temporary folder, or in
// LAVORI when that fails) and puts its path into `percorso`. Returns false
// (leaving `percorso` as it was) when no file could be made.
bool CreaFileTemporaneo(QString& percorso);

// Save-as to a project folder (the project window's "Salva con nome"):
// the project-manager dialog in save-as mode, then CopiaFileLavoro.
// Returns the window of the copy, or nullptr.
InterfacciaProgetto* SalvaConNomeCartella(InterfacciaProgetto& progetto);

// Copies the project into a new folder and opens the copy in place of the
// project. The project database and the eight graphic files are copied
// into a private folder beside the target first; only then is the project
// window closed and the copy swapped into the target (ScambioProgetto: a
// project already there is set aside and removed once the copy is in,
// other files stay, an interrupted swap is mended at the next opening). A
// folder of another open project, or one another copy of the program has
// open, is refused, and so is a name the file system cannot hold. When
// anything fails the user is told, the copy's files are removed, a project
// that was in the target gets its files back, and the source project stays
// open and unchanged. Returns the window of the copy, or nullptr.
InterfacciaProgetto* CopiaFileLavoro(InterfacciaProgetto& progetto, const QString& nuovaCartella);

} // namespace app
