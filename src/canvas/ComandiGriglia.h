#pragma once

#include <QString>

namespace canvas
{

class Canvas;

// The grid, snap and ortho switches (their labels on the drawing pages,
// stored in DatiGenerali at every change; the grid one also redraws) and
// the grid-and-snap steps command with its node pick on the drawing.
class ComandiGriglia
{
public:
    explicit ComandiGriglia(Canvas& canvas);

    // A click on a switch label, by the label's name.
    void EtichettaCliccata(const QString& nome);
    void AggiornaStatoGriglia();
    void AggiornaStatoOrtho();
    void AggiornaStatoSnap();
    void mnImpostaGriglia_Click();

private:
    Canvas& c_;
    // The node the grid was last built through, while a picked node waits
    // for the dialog's OK (which then rebuilds the grid through it).
    bool nodoScelto_ = false;
    double nodoX_ = 0, nodoY_ = 0;
};

} // namespace canvas
