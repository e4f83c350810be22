#pragma once

#include "platform/Errore.h"

#include <QString>

namespace project
{

// Number of the failure below; it has no standard text, so the error box
// shows the description, which names the member and its subsystem.
constexpr int NumeroEstensioneMancante = 600;

// Raised by a member of the project window whose body belongs to a design
// subsystem that is not installed, or that does not provide that member
// yet. A plausible value in its place would mislead the caller.
class EstensioneMancante : public platform::Errore
{
public:
    EstensioneMancante(const QString& sottosistema, const QString& membro);
    QString Sottosistema() const { return sottosistema_; }
    QString Membro() const { return membro_; }

private:
    QString sottosistema_, membro_;
};

} // namespace project
