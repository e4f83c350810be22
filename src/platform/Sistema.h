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

// Makes the renames and removals done in a folder durable (a power cut
// after it finds them done). Returns 0 when done (a file system that cannot
// sync a folder has nothing to do), else the system's cause: the caller
// decides whether that stops it.
int SincronizzaCartella(const QString& cartella);

// A wait that keeps the event loop (painting, timers) alive.
void Attendi(int millisecondi);

// How a desktop hand-off program (xdg-open, xdg-email) ended.
enum class EsitoConsegna {
    Presa,     // it ended with code 0: the desktop took the request
    Rifiutata, // it ended with another code or a crash, or could not start
    InAttesa,  // it was still running when the wait ran out
};

// Starts a desktop hand-off program and waits for its end, with the event
// loop running (the windows stay alive), at most AttesaConsegna().
EsitoConsegna AvviaConsegna(const QString& programma, const QStringList& argomenti);
// The longest wait for a hand-off program: 60 s. Tests shorten it; 0 or
// less restores it.
int AttesaConsegna();
void ImpostaAttesaConsegna(int millisecondi);

// Opens a web address or a file with the desktop's handler. Returns false
// when no handler took it (for a web address also when the desktop's
// opener found no browser). An opener still running when the wait ends
// has taken it: on a plain desktop it runs the program it chose until
// that program ends.
bool ApriConApplicazione(const QUrl& indirizzo);
// Tests replace the desktop hand-off; nullptr restores it.
void ImpostaApertura(std::function<bool(const QUrl&)> apertura);

// Ends the program at once with the given exit code. Tests replace the
// ending with one of their own (which usually throws); nullptr restores it.
[[noreturn]] void TerminaProgramma(int codice);
void ImpostaTerminazione(std::function<void(int)> terminazione);

} // namespace platform
