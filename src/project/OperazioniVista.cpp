#include "project/OperazioniVista.h"

#include "engine/DrawingEngine.h"

namespace project
{

void OperazioniVistaMotore::DbcModoVista(int) {}

void OperazioniVistaMotore::DbcRigenera()
{
    dbc_.DbcAggiorna();
}

void OperazioniVistaMotore::DbcEvidenzia(const QString&, int) {}

void OperazioniVistaMotore::DbcColoreRaster(int, int, int) {}

void OperazioniVistaMotore::DbcCreaRasterVuoto(int, int) {}

void OperazioniVistaMotore::DbcCalibraRaster(double, double, double, double, double, double, double,
                                             double)
{
}

int OperazioniVistaMotore::DbcApriFileSfondo(const QString&)
{
    return -1;
}

int OperazioniVistaMotore::DbcLarghezzaRaster(int)
{
    return 0;
}

int OperazioniVistaMotore::DbcAltezzaRaster(int)
{
    return 0;
}

void OperazioniVistaMotore::DbcEstremoMin(int, double& x, double& y)
{
    x = y = 0;
}

void OperazioniVistaMotore::DbcEstremoMax(int, double& x, double& y)
{
    x = y = 0;
}

void OperazioniVistaMotore::DbcChiudiFileSfondo(int) {}

void OperazioniVistaMotore::DbcCaricaSfondoRaster(const QString&) {}

void OperazioniVistaMotore::DbcAllegaRiferimento(const QString&, const QString&, const QString&,
                                                 QObject*)
{
}

} // namespace project
