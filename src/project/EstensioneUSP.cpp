/*
 * Gives the door air-curtain subsystem its name, while each of its three commands only passes its
 * own name to Manca.
 */
#include "project/EstensioneUSP.h"

namespace project
{

QString EstensioneUSP::Nome()
{
    return QStringLiteral("Door air-curtain units");
}

void EstensioneUSP::tlbFunzioniUSP_BtnClick(qint16, const QString&)
{
    Manca("tlbFunzioniUSP_BtnClick");
}

bool EstensioneUSP::CalcolaPortataDpUSP(qint32, double, double&, double&, double&, double&, double&)
{
    Manca("CalcolaPortataDpUSP");
}

void EstensioneUSP::RiposizionaTestiUSP()
{
    Manca("RiposizionaTestiUSP");
}

} // namespace project
