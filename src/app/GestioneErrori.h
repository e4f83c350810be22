#pragma once

#include <QString>
#include <functional>

namespace app
{

// Answers of the error box.
enum RispostaErrore { Interrompi = 3, Riprova = 4, Ignora = 5 };

// The common error box: fixed Italian texts, title "Errore n°<numero>",
// Abort/Retry/Ignore with Retry as the default. Returns the answer.
// The description is shown only for numbers that have no standard text.
int MostraErrore(int numero, const QString& etichetta = QString(),
                 const QString& descrizione = QString());
// The text of the box, as shown.
QString TestoMostraErrore(int numero, const QString& etichetta, const QString& descrizione = {});
// The standard run-time text for an error number.
QString TestoErroreStandard(int numero, const QString& descrizione = {});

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

// Runs one step and skips it silently when it fails.
bool IgnoraErrori(const std::function<void()>& passo);

} // namespace app
