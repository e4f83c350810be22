#pragma once

#include <QString>

namespace canvas
{

class Canvas;

// Pillars: references to the block PILASTRO (0.5 m square) on the layer
// PILASTRO of the main graphic database, placed, deleted and moved through
// modal picks with the window's commands locked. A pick places, deletes
// or moves only when it ends accepted; Esc and the right button end the
// command.
class ComandiPilastri
{
public:
    explicit ComandiPilastri(Canvas& canvas) : c_(canvas) {}

    // Places a pillar at every accepted pick inside the outline.
    void mnDisegnaPilastri_Click();
    void mnCancellaPilastri_Click();
    void mnSpostaPilastro_Click();

    // The pillar whose drawn square, widened by the pick aperture, holds
    // the point (the nearest centre among several); empty when none.
    QString TrovaPilastro(double x, double y);

private:
    bool DentroLocale(double x, double y);
    Canvas& c_;
};

} // namespace canvas
