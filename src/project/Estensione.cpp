/*
 * Default bodies of the extension base; each raises EstensioneMancante instead of returning.
 */
#include "project/Estensione.h"

#include "project/EstensioneMancante.h"

namespace project
{

void Estensione::Comando(const QString& voce)
{
    // The item name stands in as the member.
    throw EstensioneMancante(NomeSottosistema(), voce);
}

void Estensione::Manca(const char* membro) const
{
    throw EstensioneMancante(NomeSottosistema(), QString::fromLatin1(membro));
}

} // namespace project
