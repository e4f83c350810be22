#pragma once

#include <QString>

namespace canvas
{
class Canvas;
}
namespace project
{
class mProgetto;
}

namespace strips
{

// Moving and stretching a drawn strip on the canvas. The strip context
// menu's Move and Modify length start them on the strip of the last idle
// right click, whose row the window's dbDatiLunghezze stands on. Move:
// mode 13, a copy of the strip in the scratch database follows the
// pointer across the strip's length and the click moves the strip there.
// Modify length: mode 14 until a click hits an end of the strip, then 15
// to 18 (left, right, top, bottom end): the copy stretches in whole
// metres and the click stretches the strip. The feedback and the click
// use the same point (snapped for the move, as reported for the stretch),
// so the strip ends where its copy showed it. Right click and Esc drop
// the copy and leave the strip as it was.
class ModificaStrisce
{
public:
    explicit ModificaStrisce(project::mProgetto& p) : p_(p) {}

    // The context menu's commands.
    void mnSpostaCalidorana_Click();
    void mnModificaCalidorana_Click();

    // The edits of the strip of the current row at the clicked point; true
    // when the drawing changed. The hit test sets the mode (15 to 18) on a
    // hit and keeps the point as the stretch's reference.
    bool SpostaCalidorana(double X, double Y);
    void ControllaPuntoSuCalidorana(double X, double Y);
    bool RidimensionaCalidorana(double X, double Y);

    // The steps of the modes.
    void MuoviCopiaCalidorana(double X, double Y);
    void ClicEstremo(double X, double Y);
    void IniziaRidimensionaCalidorana();
    void RidimensionaCopiaCalidorana(double X, double Y);
    // The copy goes; with `conferma` the edit follows. True when the
    // drawing is to be redrawn.
    bool TerminaSpostaCalidorana(double X, double Y, bool conferma);
    bool TerminaRidimensionaCalidorana(double X, double Y, bool conferma);

    const QString& IDCopiaCalidorana() const { return idCopia_; }

private:
    canvas::Canvas* Canvas() const;
    void RegistraModi();
    // The copy of the strip `idStriscia` in the scratch database, shown.
    bool InserisciCopia(const QString& idStriscia);
    // Hides the copy, rewrites fields of it through `scrivi` and shows it
    // again; nothing when it is gone.
    template <class Scrivi> void AggiornaCopia(Scrivi scrivi);
    // Takes the copy off the screen and out of the scratch database; false
    // when it was not there.
    bool TogliCopia();
    // The click that ends a drag: the copy goes, the edit runs, the
    // drawing is redrawn when it changed, and the mode ends whatever
    // happened.
    void ClicFinale(double X, double Y, bool stiramento);

    project::mProgetto& p_;
    QString idCopia_;
    int orientamento_ = 0;
    double centroIniziale_ = 0, lunghezzaIniziale_ = 0;
};

} // namespace strips
