#pragma once

#include "platform/MessageService.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace platform
{

// Answers boxes from a script, for tests. Every box is recorded; a box
// that finds the script empty is recorded as unexpected and gets the
// answer of its default button, so the code under test never blocks.
class ScriptedResponder : public MessageResponder
{
public:
    // The answer of a box's default button, as Enter gives it.
    static constexpr int Invio = 0;
    // Queues the answer for the next box (a Risposta code, or Invio).
    void Prevedi(int risposta) { risposte_.append(risposta); }
    // Queues the text typed into the next input box (nullopt-like: cancel
    // with annulla = true).
    void PrevediInput(const QString& testo, bool annulla = false)
    {
        input_.append({testo, annulla});
    }

    // Runs f at each box before it is answered, while the box stands.
    void AllaDomanda(std::function<void(const RichiestaMessaggio&)> f)
    {
        allaDomanda_ = std::move(f);
    }

    const QList<RichiestaMessaggio>& Messaggi() const { return messaggi_; }
    const QList<RichiestaInput>& Input() const { return richiesteInput_; }
    const QStringList& Inattesi() const { return inattesi_; }
    int RisposteNonUsate() const { return int(risposte_.size() + input_.size()); }
    int NumeroBeep() const { return beep_; }
    void Azzera();

    int Rispondi(const RichiestaMessaggio& richiesta) override;
    bool RispondiInput(const RichiestaInput& richiesta, QString& risposta) override;
    void Beep() override { ++beep_; }

private:
    struct InputPrevisto {
        QString testo;
        bool annulla;
    };
    std::function<void(const RichiestaMessaggio&)> allaDomanda_;
    QList<int> risposte_;
    QList<InputPrevisto> input_;
    QList<RichiestaMessaggio> messaggi_;
    QList<RichiestaInput> richiesteInput_;
    QStringList inattesi_;
    int beep_ = 0;
};

} // namespace platform
