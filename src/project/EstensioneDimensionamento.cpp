/*
 * Fallback bodies of the zone and strip dialog interface; each raises EstensioneMancante rather
 * than returning a made-up total.
 */
#include "project/EstensioneDimensionamento.h"

namespace project
{

QString EstensioneDimensionamento::Nome()
{
    return QStringLiteral("Zone loads and strip sizing");
}

double EstensioneDimensionamento::MostraDatiZona(qint32, double)
{
    Manca("MostraDatiZona");
}

void EstensioneDimensionamento::MostraDatiCalidorane(qint32, bool, bool)
{
    Manca("MostraDatiCalidorane");
}

} // namespace project
