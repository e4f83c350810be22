/*
 * Keeps one installable project-window factory in a static; making a window gives nullptr until
 * one is installed.
 */
#include "app/InterfacciaProgetto.h"

namespace app
{
namespace
{
FabbricaProgetto& fabbrica()
{
    static FabbricaProgetto f;
    return f;
}
} // namespace

void ImpostaFabbricaProgetto(FabbricaProgetto f)
{
    fabbrica() = std::move(f);
}

InterfacciaProgetto* CreaFinestraProgetto()
{
    return fabbrica() ? fabbrica()() : nullptr;
}

} // namespace app
