/*
 * Routes every message box and input box through one replaceable responder, held in a
 * function-local static that starts as the desktop one. MsgBox and InputBox build a request, fill
 * in the application title when the caller gave none, and pass it to the current responder.
 * ImpostaResponder swaps that responder and returns the old one, so a test can put it back. The
 * desktop responder maps the program's button sets, icons and answer codes to Qt's standard
 * buttons and back, and asks TestoPulsante for each caption.
 */
#include "platform/MessageService.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform
{
namespace
{

QString& titoloApplicazione()
{
    static QString titolo;
    return titolo;
}

std::function<QString(int)>& testiPulsanti()
{
    static std::function<QString(int)> f;
    return f;
}

// Each list gives the order the buttons are added, which is also the order pulsantePredefinito
// counts: on SiNoAnnulla a default of 3 picks Cancel.
QList<QMessageBox::StandardButton> pulsantiDi(Pulsanti p)
{
    using B = QMessageBox;
    switch (p) {
    case Pulsanti::OK:
        return {B::Ok};
    case Pulsanti::OKAnnulla:
        return {B::Ok, B::Cancel};
    case Pulsanti::InterrompiRiprovaIgnora:
        return {B::Abort, B::Retry, B::Ignore};
    case Pulsanti::SiNoAnnulla:
        return {B::Yes, B::No, B::Cancel};
    case Pulsanti::SiNo:
        return {B::Yes, B::No};
    case Pulsanti::RiprovaAnnulla:
        return {B::Retry, B::Cancel};
    }
    // Reached only for a Pulsanti value cast from a number that names no enumerator; the box then
    // shows a lone OK.
    return {B::Ok};
}

int codiceDi(QMessageBox::StandardButton b)
{
    switch (b) {
    case QMessageBox::Ok:
        return rOK;
    case QMessageBox::Cancel:
        return rAnnulla;
    case QMessageBox::Abort:
        return rInterrompi;
    case QMessageBox::Retry:
        return rRiprova;
    case QMessageBox::Ignore:
        return rIgnora;
    case QMessageBox::Yes:
        return rSi;
    case QMessageBox::No:
        return rNo;
    // Any other button, NoButton included when no button was clicked, counts as cancel.
    default:
        return rAnnulla;
    }
}

QMessageBox::Icon iconaDi(Icona i)
{
    switch (i) {
    case Icona::Critica:
        return QMessageBox::Critical;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Esclamazione:
        return QMessageBox::Warning;
    case Icona::Informazione:
        return QMessageBox::Information;
    case Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

class DesktopResponder : public MessageResponder
{
public:
    int Rispondi(const RichiestaMessaggio& r) override
    {
        QMessageBox box(iconaDi(r.icona), r.titolo, r.testo, QMessageBox::NoButton,
                        QApplication::activeWindow());
        const auto pulsanti = pulsantiDi(r.pulsanti);
        for (auto b : pulsanti) {
            QPushButton* pulsante = box.addButton(b);
            // An empty caption keeps Qt's own text for the standard button.
            if (const QString t = TestoPulsante(codiceDi(b)); !t.isEmpty())
                pulsante->setText(t);
        }
        // The 1-based default is clamped into the list, so 0 picks the first button and 5 on a
        // RiprovaAnnulla box picks Cancel.
        const int predefinito = qBound(1, r.pulsantePredefinito, int(pulsanti.size())) - 1;
        box.setDefaultButton(pulsanti.at(predefinito));
        box.exec();
        return codiceDi(box.standardButton(box.clickedButton()));
    }
    bool RispondiInput(const RichiestaInput& r, QString& risposta) override
    {
        bool ok = false;
        risposta = QInputDialog::getText(QApplication::activeWindow(), r.titolo, r.prompt,
                                         QLineEdit::Normal, r.predefinito, &ok);
        return ok;
    }
    void Beep() override { QApplication::beep(); }
};

std::shared_ptr<MessageResponder>& responderCorrente()
{
    static std::shared_ptr<MessageResponder> responder = std::make_shared<DesktopResponder>();
    return responder;
}

} // namespace

void ImpostaTitoloApplicazione(const QString& titolo)
{
    titoloApplicazione() = titolo;
}
QString TitoloApplicazione()
{
    return titoloApplicazione();
}

void ImpostaTestiPulsanti(std::function<QString(int)> testi)
{
    testiPulsanti() = std::move(testi);
}

QString TestoPulsante(int risposta)
{
    return testiPulsanti() ? testiPulsanti()(risposta) : QString();
}

std::shared_ptr<MessageResponder> ImpostaResponder(std::shared_ptr<MessageResponder> responder)
{
    auto precedente = responderCorrente();
    // A null argument installs a fresh desktop responder, so the slot is never empty and callers
    // need no check.
    responderCorrente() = responder ? responder : std::make_shared<DesktopResponder>();
    return precedente;
}

int MsgBox(const QString& testo, Pulsanti pulsanti, Icona icona, const QString& titolo,
           int pulsantePredefinito)
{
    RichiestaMessaggio r{testo, titolo.isEmpty() ? TitoloApplicazione() : titolo, pulsanti, icona,
                         pulsantePredefinito};
    // The local copy keeps the responder alive for the whole box, even if a callback installs
    // another while the box is open.
    auto responder = responderCorrente();
    return responder->Rispondi(r);
}

QString InputBox(const QString& prompt, const QString& titolo, const QString& predefinito)
{
    RichiestaInput r{prompt, titolo.isEmpty() ? TitoloApplicazione() : titolo, predefinito};
    QString risposta;
    auto responder = responderCorrente();
    // A cancelled box gives an empty string, the same result as confirming an empty field.
    return responder->RispondiInput(r, risposta) ? risposta : QString();
}

void Beep()
{
    responderCorrente()->Beep();
}

} // namespace platform
