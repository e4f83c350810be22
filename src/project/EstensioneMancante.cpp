/*
 * Builds the missing-extension error with number 600 and a message naming the member first, then
 * the subsystem.
 */
#include "project/EstensioneMancante.h"

namespace project
{

// Both names are also kept for Sottosistema and Membro.
EstensioneMancante::EstensioneMancante(const QString& sottosistema, const QString& membro)
    : platform::Errore(NumeroEstensioneMancante,
                       QStringLiteral("%1: not available, the subsystem \"%2\" is not installed")
                           .arg(membro, sottosistema)),
      sottosistema_(sottosistema), membro_(membro)
{
}

} // namespace project
