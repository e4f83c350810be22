/*
 * Fallback bodies of the pipe-network interface: every member, including those returning a root, a
 * set or a flag, raises EstensioneMancante through Manca. So no caller receives an empty network
 * or a false result from an absent subsystem.
 */
#include "project/EstensioneRete.h"

namespace project
{

QString EstensioneRete::Nome()
{
    return QStringLiteral("Pipe-network analysis, sizing and balancing");
}

void EstensioneRete::tlbCalcoli_BtnClick(qint16, const QString&)
{
    Manca("tlbCalcoli_BtnClick");
}

void EstensioneRete::btnDPBilComplessivi_Click()
{
    Manca("btnDPBilComplessivi_Click");
}

// Throws instead of handing out a null root for any Pos.
std::shared_ptr<network::TrattiDalNodo> EstensioneRete::TrattiRete(int)
{
    Manca("TrattiRete");
}

void EstensioneRete::SalvaAnalisiReti()
{
    Manca("SalvaAnalisiReti");
}

void EstensioneRete::CaricaAnalisiReti()
{
    Manca("CaricaAnalisiReti");
}

void EstensioneRete::RilasciaReti()
{
    Manca("RilasciaReti");
}

void EstensioneRete::AzzeraCalcoloTubi()
{
    Manca("AzzeraCalcoloTubi");
}

bool EstensioneRete::CancellaTrattoDiTubo(const QString&, const QString&)
{
    Manca("CancellaTrattoDiTubo");
}

void EstensioneRete::CancellaNumerazione(qint16)
{
    Manca("CancellaNumerazione");
}

// Throws rather than returning an empty set, which would read as no pipes reaching the plant room.
RaggiuntiDallaCentrale EstensioneRete::Raggiunti()
{
    Manca("Raggiunti");
}

void EstensioneRete::RicalcolaAngoliTubo(const QString&, qint32)
{
    Manca("RicalcolaAngoliTubo");
}

double EstensioneRete::CalcolaContH2O()
{
    Manca("CalcolaContH2O");
}

bool EstensioneRete::ControllaPortataPerTubo(double, bool, bool&)
{
    Manca("ControllaPortataPerTubo");
}

} // namespace project
