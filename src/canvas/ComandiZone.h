#pragma once

#include <QString>

namespace canvas
{

class Canvas;

// Zones: axis-parallel rectangles on ZONA drawn with two clicks (modes 5
// and 6) and registered by the window, each with its colour and its own
// layer in the strip graphic database; the deletion of the zone under a
// picked point with everything that hangs on it; show and hide.
class ComandiZone
{
public:
    explicit ComandiZone(Canvas& canvas) : c_(canvas) {}

    void mnCreaZona_Click();
    // Mode 5: the first corner, snapped onto the outline and the zones.
    void PrimoVertice(double x, double y);
    // Mode 6: the opposite corner; a flat rectangle or one over another
    // zone is refused and the mode stays.
    void VerticeOpposto(double x, double y);
    // Deletes the zone under a picked point after a question; a point in
    // no zone changes nothing.
    void mnCancellaZona_Click();
    void mnNascondiZone_Click();

    // The zone rectangle that strictly contains the point; empty when none.
    QString ZonaNelPunto(double x, double y);

private:
    void CancellaLayerZona(const QString& idGrafico);
    void AggiornaPerNumeroZone();
    Canvas& c_;
};

} // namespace canvas
