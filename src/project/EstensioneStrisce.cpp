/*
 * Fallback bodies of the strip layout and editing interface; each raises EstensioneMancante
 * through Manca, naming the member.
 */
#include "project/EstensioneStrisce.h"

namespace project
{

QString EstensioneStrisce::Nome()
{
    return QStringLiteral("Strip layout and strip editing");
}

void EstensioneStrisce::RicalcolaRese(bool)
{
    Manca("RicalcolaRese");
}

bool EstensioneStrisce::ConfermaCancellazione(qint32)
{
    Manca("ConfermaCancellazione");
}

void EstensioneStrisce::CancellaStrisceDisegnate(qint32)
{
    Manca("CancellaStrisceDisegnate");
}

// RispostaIngresso is left untouched, since the throw comes before any write.
void EstensioneStrisce::DisegnaStrisce(qint32, double, bool&, const QString&, qint16)
{
    Manca("DisegnaStrisce");
}

// Throws rather than reporting the drawing as unchanged.
bool EstensioneStrisce::SpostaCalidorana(double, double)
{
    Manca("SpostaCalidorana");
}

void EstensioneStrisce::ControllaPuntoSuCalidorana(double, double)
{
    Manca("ControllaPuntoSuCalidorana");
}

bool EstensioneStrisce::RidimensionaCalidorana(double, double)
{
    Manca("RidimensionaCalidorana");
}

void EstensioneStrisce::SpostaUSP(double, double)
{
    Manca("SpostaUSP");
}

} // namespace project
