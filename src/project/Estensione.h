#pragma once

#include <QString>

namespace project
{

// Base of the interfaces through which the design subsystems plug into the
// project window (see RegistroEstensioni.h for how one is installed).
//
// A member an implementation does not override raises EstensioneMancante
// naming itself and the subsystem, exactly as when nothing is installed;
// so a subsystem can land its members one at a time.
class Estensione
{
public:
    virtual ~Estensione() = default;

    // The subsystem's name, for the failure of a member it lacks.
    virtual QString NomeSottosistema() const = 0;

    // A menu or popup item of the window that belongs to this subsystem,
    // by the item's name ("mnDisegnaLocale", "mnCancellaTubo", ...).
    virtual void Comando(const QString& voce);

protected:
    [[noreturn]] void Manca(const char* membro) const;
};

} // namespace project
