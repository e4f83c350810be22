#include "app/NomiIniziali.h"

#include "app/Impostazioni.h"

namespace app
{

void RiempiNomiIniziali()
{
    static const char* const orientamento[10] = {
        "Orizzontale - Attacco sinistro",    "Horizontal - left side connection",
        "Horizontal - Entrée gauche",        "Horizontal - left side connection",
        "Horizontal conexión izquierda",     "Horizontal - left side connection",
        "Horizontal - left side connection", "Horizontal - left side connection",
        "Horizontal - left side connection", "Horizontal - left side connection"};
    static const char* const attacco[10] = {
        "Tipo D - stesso lato", "D - same side", "D - même côté",  "D - Einseitig",
        "D - mismo lado",       "D - éénzijdig", "D - samma sida", "D - samme side",
        "D - same side",        "D - same side"};
    for (int i = 0; i < 10; ++i) {
        NomiOrientamentoIniziale[i] = QString::fromUtf8(orientamento[i]);
        NomiTipoAttaccoIniziale[i] = QString::fromUtf8(attacco[i]);
    }
}

namespace
{
int indiceLingua()
{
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
