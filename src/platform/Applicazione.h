#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace platform
{

// The program's application object. An exception that an event handler,
// a slot or a dialog's handler lets out is stopped where Qt delivers the
// event (it never crosses Qt's code nor leaves a modal loop), shown, and
// the program goes on. Only the GUI thread's events are guarded.
class Applicazione : public QApplication
{
public:
    Applicazione(int& argc, char** argv);

    // How a stopped exception is shown (nullptr: a plain error box with its
    // description).
    using Gestore = std::function<void(const std::exception&)>;
    static void ImpostaGestore(Gestore gestore);
    // Shows an exception as a stopped one is shown (for handlers that stop
    // their own); never throws.
    static void Mostra(const std::exception& e) noexcept;

    bool notify(QObject* destinatario, QEvent* evento) override;
};

} // namespace platform
