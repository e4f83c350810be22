#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

namespace platform
{

// The folder of the running program, with a trailing "/". Tests may set it.
QString CartellaProgramma();
void ImpostaCartellaProgramma(const QString& cartella);

// The folder of the per-user settings ($XDG_CONFIG_HOME, default ~/.config).
QString CartellaConfigurazione();

// The program's folder among the user's data ($XDG_DATA_HOME, default
// ~/.local/share, then the program's name), with a trailing "/": what the
// program makes on its own and cannot keep beside itself.
QString CartellaDatiUtente();

// The user's documents folder (the desktop's own, under the home), with a
// trailing "/". The program's default projects folder lies in it.
QString CartellaDocumenti();

// A wait that keeps the event loop (painting, timers) alive.
void Attendi(int millisecondi);

// Starts a desktop hand-off program (xdg-open, xdg-email) and waits for it
// a moment with the event loop running. Returns its exit code when it ended
// within the wait, 0 when it is still running (it took the request), -1
// when it could not be started.
int AvviaConsegna(const QString& programma, const QStringList& argomenti, int attesaMs = 4000);

// Opens a web address or a file with the desktop's handler. Returns false
// when no handler took it (for a web address also when the desktop's
// opener found no browser).
bool ApriConApplicazione(const QUrl& indirizzo);
// Tests replace the desktop hand-off; nullptr restores it.
void ImpostaApertura(std::function<bool(const QUrl&)> apertura);

// Ends the program at once with the given exit code. Tests replace the
// ending with one of their own (which usually throws); nullptr restores it.
[[noreturn]] void TerminaProgramma(int codice);
void ImpostaTerminazione(std::function<void(int)> terminazione);

} // namespace platform
