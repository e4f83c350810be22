/*
 * Fallback bodies of the printing interface; each raises EstensioneMancante, so a label formatter
 * never returns an unformatted name.
 */
#include "project/EstensioneStampe.h"

namespace project
{

QString EstensioneStampe::Nome()
{
    return QStringLiteral("Printing, reports and drawing export");
}

void EstensioneStampe::StampaRelazioni()
{
    Manca("StampaRelazioni");
}

QString EstensioneStampe::FormattaNomeCalid(const QString&, qint16)
{
    Manca("FormattaNomeCalid");
}

QString EstensioneStampe::FormattaNomeUSP(const QString&, qint16)
{
    Manca("FormattaNomeUSP");
}

} // namespace project
