#pragma once

#include <QMetaObject>
#include <QString>

namespace canvas
{

class Canvas;

// Annotations on the layer VESTIZIONE of the main graphic database: lines
// (modes 9, 10), polylines (11, 12: LINE records under one id, ended or
// cancelled from the polyline menu) and rectangles (7, 8: a polygon of
// style 7); the deletion and restyling of the annotation picked by an idle
// right click on the building-and-zones page.
class ComandiVestizione
{
public:
    explicit ComandiVestizione(Canvas& canvas);
    ~ComandiVestizione();

    void mnDisegnaLinea_Click();
    void mnDisegnaPolilinea_Click();
    void mnDisegnaRettangolo_Click();
    // The polyline menu's End input and Cancel while a polyline is drawn,
    // when no pipe subsystem (which owns that menu) is installed.
    void mnTerminaIns_Click();
    void mnAnnullaIns_Click();
    void mnEliminaVestizione_Click();
    void mnCambiaProprieta_Click();

private:
    void PrimoAngoloRettangolo(double x, double y);
    void SecondoAngoloRettangolo(double x, double y);
    void PrimoPunto(double x, double y, qint16 modoSeguente, int prompt);
    void FineLinea();
    void PuntoPolilinea();

    Canvas& c_;
    QMetaObject::Connection termina_, annulla_;
};

} // namespace canvas
