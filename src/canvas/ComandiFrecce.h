#pragma once

#include <QString>

namespace canvas
{

class Canvas;

// Two two-click commands of the drawing: the arrow (modes 37, 38), a shaft
// with an open head of 35 degrees and one metre on VESTIZIONE, all four
// lines under one entity id; and the distance measurement (modes 39, 40),
// shown in metres between the two clicked points.
class ComandiFrecce
{
public:
    explicit ComandiFrecce(Canvas& canvas);

    void mnInseriscifreccia_Click();
    void mnMisuraDistanza_Click();
    // The arrow from (x1, y1) to the tip (x2, y2); returns its entity id.
    QString DisegnaFreccia(double x1, double y1, double x2, double y2);

private:
    void PuntoIniziale(double x, double y, short modoSeguente, int prompt);
    void FineFreccia();
    void FineMisura(double x, double y);

    Canvas& c_;
};

// Direction of the segment from (x1, y1) to (x2, y2) in radians, 0 to 2 pi
// (0 for a point).
double DirezioneFreccia(double x1, double y1, double x2, double y2);

} // namespace canvas
