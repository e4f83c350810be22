/*
 * Writes the prompt to the main window when there is one and always keeps it in a static. Testo
 * reads the static back only when no main window exists.
 */
#include "canvas/Prompt.h"

#include "app/TabellaStringhe.h"
#include "app/mMain.h"

namespace canvas
{

namespace
{
QString& Ultimo()
{
    static QString testo;
    return testo;
}
} // namespace

int Prompt::AttesaRifiuto = 500;

void Prompt::Scrivi(int messaggio)
{
    ScriviTesto(app::CaricaTesto(messaggio));
}

void Prompt::ScriviTesto(const QString& testo)
{
    Ultimo() = testo;
    if (app::mMain* m = app::FinestraPrincipale())
        m->ScriviPrompt(testo);
}

QString Prompt::Testo()
{
    if (app::mMain* m = app::FinestraPrincipale())
        return m->Prompt();
    return Ultimo();
}

} // namespace canvas
