/*
 * Fills the per-language default texts for a new zone's strip row and returns the entry for the
 * current interface language.
 */
#include "app/NomiIniziali.h"

#include "app/Impostazioni.h"
#include "app/TipiAttacco.h"

namespace app
{

void RiempiNomiIniziali()
{
    // Ten entries indexed by language offset / 1000. Languages without their own text repeat the
    // English one.
    static const char* const orientamento[10] = {
        "Orizzontale - Attacco sinistro",    "Horizontal - left side connection",
        "Horizontal - Entrée gauche",        "Horizontal - left side connection",
        "Horizontal conexión izquierda",     "Horizontal - left side connection",
        "Horizontal - left side connection", "Horizontal - left side connection",
        "Horizontal - left side connection", "Horizontal - left side connection"};
    for (int i = 0; i < 10; ++i) {
        NomiOrientamentoIniziale[i] = QString::fromUtf8(orientamento[i]);
        // A new strip row is of connection type 0 (D - same side).
        NomiTipoAttaccoIniziale[i] = TestoTipoAttacco(0, i * 1000);
    }
}

namespace
{
int indiceLingua()
{
    // An invalid LINGUA falls back to index 0. For example, 2000 gives index 2.
    return LinguaValida(IMPOSTAZIONI.LINGUA) ? IMPOSTAZIONI.LINGUA / 1000 : 0;
}
} // namespace

QString OrientamentoIniziale()
{
    return NomiOrientamentoIniziale[indiceLingua()];
}
QString TipoAttaccoIniziale()
{
    return NomiTipoAttaccoIniziale[indiceLingua()];
}

} // namespace app
