#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace engine
{
class DisegnoIlleggibile;
}

namespace app
{

// Answers of the error box.
enum RispostaErrore { Interrompi = 3, Riprova = 4, Ignora = 5 };

// The common error box: its texts in the interface language (the run-time
// library's standard text for the number from the string table), title "Errore n°<numero>",
// Abort/Retry/Ignore with Retry as the default. Returns the answer.
// A number with a standard text shows the description as its cause; one
// without shows the description in its place.
int MostraErrore(int numero, const QString& etichetta = QString(),
                 const QString& descrizione = QString());
// The text and the title of the box, as shown.
QString TestoMostraErrore(int numero, const QString& etichetta, const QString& descrizione = {});
QString TitoloMostraErrore(int numero);
// A failure's cause in one line, for a message of its own: "Error no. 61:
// Disk full" for a number with a standard text, else the description.
QString TestoCausa(int numero, const QString& descrizione);
// A failure's cause on the lines below a message of its own: its number and
// standard text, then its description naming the file (a full disk: "Error
// no. 61: Disk full", then "Cannot write ...: the disk is full").
QString MotivoErrore(const std::exception& e);
// The standard run-time text for an error number, in the interface language.
QString TestoErroreStandard(int numero, const QString& descrizione = {});
bool HaTestoStandard(int numero);

// The captions of the message-box buttons in the interface language, with
// their mnemonics (installed once at start-up; read at each box). The same
// call gives the folders below the string table their messages' words.
QString TestoPulsanteLingua(int risposta);
void InstallaTestiPulsanti();

// "Chiusura del programma", then the program ends at once (nothing saved).
[[noreturn]] void ChiudiProgramma();

// What Abort does in ConGestioneErrori.
enum ModoInterrompi { AbortChiudeProgramma, AbortPassaAlChiamante };

// Runs one step with the standard handling of a failure (a platform::Errore
// or any std::exception): the error box with the label; Retry runs the
// step again, Ignore returns false so the caller goes on with its next
// step, Abort ends the program (or rethrows, for AbortPassaAlChiamante).
// Returns true when the step succeeded.
bool ConGestioneErrori(const QString& etichetta, const std::function<void()>& passo,
                       ModoInterrompi modo = AbortChiudeProgramma);

// A command refused because a drawing it needs cannot be read: its text,
// OK only (repeating it cannot help). ConGestioneErrori and the event
// handlers show it so.
void RifiutaDisegnoIlleggibile(const engine::DisegnoIlleggibile& e);

// An exception that an event handler or a dialog's handler lets out is
// shown with the error box's texts (a refused typed value as such) and the
// program goes on (installed at start-up).
void InstallaGestioneEccezioni();

// Runs one step and skips it silently when it fails.
bool IgnoraErrori(const std::function<void()>& passo);

} // namespace app
