/*
 * Implements each operation of OperazioniVista by passing its arguments unchanged to the
 * DrawingEngine member of the same name and returning that member's result where there is one. The
 * engine is held by reference and must outlive this object.
 */
#include "project/OperazioniVista.h"

#include "engine/DrawingEngine.h"

namespace project
{

void OperazioniVistaMotore::DbcModoVista(int modo)
{
    dbc_.DbcModoVista(modo);
}

void OperazioniVistaMotore::DbcRigenera()
{
    dbc_.DbcRigenera();
}

void OperazioniVistaMotore::DbcEvidenzia(const QString& id, int stato)
{
    dbc_.DbcEvidenzia(id, stato);
}

void OperazioniVistaMotore::DbcColoreRaster(int rosso, int verde, int blu)
{
    dbc_.DbcColoreRaster(rosso, verde, blu);
}

void OperazioniVistaMotore::DbcCreaRasterVuoto(int larghezza, int altezza)
{
    dbc_.DbcCreaRasterVuoto(larghezza, altezza);
}

void OperazioniVistaMotore::DbcCalibraRaster(double px1, double py1, double x1, double y1,
                                             double px2, double py2, double x2, double y2)
{
    dbc_.DbcCalibraRaster(px1, py1, x1, y1, px2, py2, x2, y2);
}

int OperazioniVistaMotore::DbcApriFileSfondo(const QString& file)
{
    // The engine's handle is returned as is; a negative value from the engine reaches the caller
    // unchanged.
    return dbc_.DbcApriFileSfondo(file);
}

int OperazioniVistaMotore::DbcLarghezzaRaster(int handle)
{
    return dbc_.DbcLarghezzaRaster(handle);
}

int OperazioniVistaMotore::DbcAltezzaRaster(int handle)
{
    return dbc_.DbcAltezzaRaster(handle);
}

// x and y are written by the engine; this layer adds nothing.
void OperazioniVistaMotore::DbcEstremoMin(int handle, double& x, double& y)
{
    dbc_.DbcEstremoMin(handle, x, y);
}

void OperazioniVistaMotore::DbcEstremoMax(int handle, double& x, double& y)
{
    dbc_.DbcEstremoMax(handle, x, y);
}

void OperazioniVistaMotore::DbcChiudiFileSfondo(int handle)
{
    dbc_.DbcChiudiFileSfondo(handle);
}

void OperazioniVistaMotore::DbcCaricaSfondoRaster(const QString& file)
{
    dbc_.DbcCaricaSfondoRaster(file);
}

void OperazioniVistaMotore::DbcAllegaRiferimento(const QString& blocco, const QString& file,
                                                 const QString& nome, QObject* oggetto)
{
    // oggetto is only passed on; this layer neither keeps nor deletes it.
    dbc_.DbcAllegaRiferimento(blocco, file, nome, oggetto);
}

} // namespace project
