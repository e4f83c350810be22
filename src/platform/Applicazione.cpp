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

void Mostra(const std::exception& e)
{
    if (GestoreImpostato()) {
        GestoreImpostato()(e);
        return;
    }
    MsgBox(QString::fromLocal8Bit(e.what()), Pulsanti::OK, Icona::Critica);
}
} // namespace

Applicazione::Applicazione(int& argc, char** argv) : QApplication(argc, argv) {}

void Applicazione::ImpostaGestore(Gestore gestore)
{
    GestoreImpostato() = std::move(gestore);
}

bool Applicazione::notify(QObject* destinatario, QEvent* evento)
{
    if (QThread::currentThread() != thread())
        return QApplication::notify(destinatario, evento);
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception& e) {
        try {
            Mostra(e);
        } catch (const std::exception&) {
            // the box itself failed: nothing more can be told
        }
    }
    return false;
}

} // namespace platform
