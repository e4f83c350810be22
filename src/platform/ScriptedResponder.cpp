/*
 * Answers boxes in call order from queued codes and texts, and records each request. When the
 * queue is empty, it records the box as unexpected and returns the box's default answer.
 */
#include "platform/ScriptedResponder.h"

namespace platform
{
namespace
{

int rispostaPredefinita(const RichiestaMessaggio& r)
{
    // Indexed by the Pulsanti value, so the rows must follow that enum's order from 0 to 5. The
    // default is clamped as the desktop box does.
    static const QList<int> codici[] = {
        {rOK},      {rOK, rAnnulla},     {rInterrompi, rRiprova, rIgnora}, {rSi, rNo, rAnnulla},
        {rSi, rNo}, {rRiprova, rAnnulla}};
    const auto& elenco = codici[int(r.pulsanti)];
    const int i = qBound(1, r.pulsantePredefinito, int(elenco.size())) - 1;
    return elenco.at(i);
}

} // namespace

void ScriptedResponder::Azzera()
{
    risposte_.clear();
    input_.clear();
    messaggi_.clear();
    richiesteInput_.clear();
    inattesi_.clear();
    allaDomanda_ = nullptr;
    beep_ = 0;
}

int ScriptedResponder::Rispondi(const RichiestaMessaggio& richiesta)
{
    messaggi_.append(richiesta);
    if (allaDomanda_)
        allaDomanda_(richiesta);
    if (risposte_.isEmpty()) {
        inattesi_.append(QStringLiteral("[%1] %2").arg(richiesta.titolo, richiesta.testo));
        return rispostaPredefinita(richiesta);
    }
    const int risposta = risposte_.takeFirst();
    // Invio takes the default button's answer: on a SiNo box with default 2 it gives rNo.
    return risposta == Invio ? rispostaPredefinita(richiesta) : risposta;
}

bool ScriptedResponder::RispondiInput(const RichiestaInput& richiesta, QString& risposta)
{
    richiesteInput_.append(richiesta);
    if (input_.isEmpty()) {
        inattesi_.append(QStringLiteral("[input %1] %2").arg(richiesta.titolo, richiesta.prompt));
        // An unscripted input box acts as a cancel.
        return false;
    }
    const auto previsto = input_.takeFirst();
    risposta = previsto.testo;
    return !previsto.annulla;
}

} // namespace platform
