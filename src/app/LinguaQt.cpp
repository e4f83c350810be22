/*
 * Installs Qt's own translations for the language code of the current LINGUA setting.
 */
#include "app/LinguaQt.h"

#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "platform/TraduzioniQt.h"

namespace app
{

void TraduciTestiQt()
{
    platform::InstallaTraduzioniQt(CodiceLingua(IMPOSTAZIONI.LINGUA));
}

} // namespace app
