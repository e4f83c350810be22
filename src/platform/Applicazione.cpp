/*
 * Guards the application by having notify wrap Qt's delivery of each GUI-thread event in a try
 * block. A caught std::exception goes to Mostra, which calls the handler set by ImpostaGestore or,
 * when none is set, shows a critical error box.
 */
#include "platform/Applicazione.h"

#include "platform/MessageService.h"

#include <QThread>

namespace platform
{

namespace
{
Applicazione::Gestore& GestoreImpostato()
{
    static Applicazione::Gestore g;
    return g;
}

} // namespace

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv) {}

void Applicazione::ImpostaGestore(Gestore gestore)
{
    GestoreImpostato() = std::move(gestore);
}

void Applicazione::Mostra(const std::exception& e) noexcept
{
    try {
        if (GestoreImpostato()) {
            GestoreImpostato()(e);
            return;
        }
        MsgBox(QString::fromLocal8Bit(e.what()), Pulsanti::OK, Icona::Critica);
    } catch (const std::exception&) {
        // the box itself failed: nothing more can be told
    }
}

bool Applicazione::notify(QObject* destinatario, QEvent* evento)
{
    // Events delivered on other threads go straight through, so their exceptions are not caught
    // here.
    if (QThread::currentThread() != thread())
        return QApplication::notify(destinatario, evento);
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception& e) {
        Mostra(e);
    }
    return false;
}

} // namespace platform
