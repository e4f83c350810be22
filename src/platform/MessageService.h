#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace platform
{

// Message-box kinds and answers with the codes the program has always used.
enum class Pulsanti {
    OK = 0,
    OKAnnulla = 1,
    InterrompiRiprovaIgnora = 2,
    SiNoAnnulla = 3,
    SiNo = 4,
    RiprovaAnnulla = 5
};
enum class Icona { Nessuna = 0, Critica = 16, Domanda = 32, Esclamazione = 48, Informazione = 64 };
enum Risposta {
    rOK = 1,
    rAnnulla = 2,
    rInterrompi = 3,
    rRiprova = 4,
    rIgnora = 5,
    rSi = 6,
    rNo = 7
};

struct RichiestaMessaggio {
    QString testo;
    QString titolo;
    Pulsanti pulsanti = Pulsanti::OK;
    Icona icona = Icona::Nessuna;
    int pulsantePredefinito = 1; // 1-based, as the buttons are listed
};

struct RichiestaInput {
    QString prompt;
    QString titolo;
    QString predefinito;
};

// Answers every box of the program. The desktop one shows real dialogs;
// tests install a scripted one.
class MessageResponder
{
public:
    virtual ~MessageResponder() = default;
    virtual int Rispondi(const RichiestaMessaggio& richiesta) = 0;
    // Returns false when the user cancelled.
    virtual bool RispondiInput(const RichiestaInput& richiesta, QString& risposta) = 0;
    virtual void Beep() {}
};

// The title shown by a box that has none of its own.
void ImpostaTitoloApplicazione(const QString& titolo);
QString TitoloApplicazione();

// The captions of the buttons by answer code (Risposta), read at each box;
// an empty caption or no function keeps the desktop's own.
void ImpostaTestiPulsanti(std::function<QString(int)> testi);
QString TestoPulsante(int risposta);

// Installs a responder (nullptr = the desktop one); returns the previous one.
std::shared_ptr<MessageResponder> ImpostaResponder(std::shared_ptr<MessageResponder> responder);

// Shows a message box and returns the answer code (Risposta).
int MsgBox(const QString& testo, Pulsanti pulsanti = Pulsanti::OK, Icona icona = Icona::Nessuna,
           const QString& titolo = QString(), int pulsantePredefinito = 1);

// Asks for a line of text; returns "" when the user cancels.
QString InputBox(const QString& prompt, const QString& titolo = QString(),
                 const QString& predefinito = QString());

void Beep();

} // namespace platform
