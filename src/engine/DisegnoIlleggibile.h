#pragma once

#include "platform/Errore.h"

namespace engine
{

// A graphic database that was found unreadable (damaged) and is kept as it
// is on disk: selecting it, or making it again over its file, is refused
// with a text that says which drawing and why. Not a fault of the command
// that met it: its handler tells the text and goes on.
class DisegnoIlleggibile : public platform::Errore
{
public:
    static constexpr int kFormatoNonValido = 321; // the graphic database's "format not valid"
    explicit DisegnoIlleggibile(const QString& testo) : platform::Errore(kFormatoNonValido, testo)
    {
    }
};

} // namespace engine
