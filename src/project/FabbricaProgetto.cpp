/*
 * Installs the edit-decision hook, then a factory that calls ScambioMenu::Assicura on the main
 * window before creating each new mProgetto.
 */
#include "project/FabbricaProgetto.h"

#include "app/InterfacciaProgetto.h"
#include "app/mMain.h"
#include "project/ModificaProgetto.h"
#include "project/ScambioMenu.h"
#include "project/mProgetto.h"

namespace project
{

void InstallaFinestraProgetto()
{
    ModificaProgetto::InstallaDecisione();
    app::ImpostaFabbricaProgetto([]() -> app::InterfacciaProgetto* {
        ScambioMenu::Assicura(app::FinestraPrincipale());
        return new mProgetto();
    });
}

} // namespace project
