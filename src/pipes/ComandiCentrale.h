#pragma once

#include "pipes/SimboloCentrale.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace pipes
{

// The plant room on the pipe page: placing it (or moving the one there
// is), and the commands of its context menu: rotate, move and resize (a
// drag copy in the scratch database, finished by the click of mode 32 or
// 31), delete. The end of an attached pipe follows its connection point;
// should that fail, the plant room is put back as it was.
class ComandiCentrale
{
public:
    explicit ComandiCentrale(project::mProgetto& p) : p_(p) {}

    // The pipe bar's first button: a point pick, then a new plant room
    // there or the existing one moved there.
    void PosizionaCentrale();

    // The context menu's items, on the plant room of the last idle right
    // click (`selezionata`, empty: nothing happens).
    void mnRuotaCentrale_Click(const QString& selezionata);
    void mnSpostaCentrale_Click(const QString& selezionata);
    void mnScalaCentrale_Click(const QString& selezionata);
    // Asks first when a pipe is attached; the pipe then goes with it.
    void mnCancellaCentrale_Click(const QString& selezionata);

    // Modes 31 (resize, point as reported) and 32 (move, snapped point):
    // the drag copy follows the pointer; the click changes the plant room
    // and ends the mode; the right click drops the copy.
    void ScalaCopiaCentrale(double X, double Y);
    void MuoviCopiaCentrale(double X, double Y);
    void TerminaScalaCentrale(double X, double Y);
    void TerminaSpostaCentrale(double X, double Y);
    void CancellaCopiaCentrale();

    // The new scale factors of a resize to (X, Y) about the insertion point
    // (x0, y0) of a plant room turned by rad.
    static void ScalaDalPunto(double x0, double y0, double rad, double X, double Y, double& sx,
                              double& sy);

    const QString& IDCopiaCentrale() const { return idCopia_; }

private:
    // Writes the plant room's new insertion point, scales and turn, and
    // drags the attached pipe end along.
    void Cambia(const SimboloCentrale& vecchio, const SimboloCentrale& nuovo);
    void PreparaCopia(const QString& selezionata, qint16 modo, int prompt);
    // Reads the drag copy; false (nothing) when it is gone.
    bool LeggiCopia(double& rad);
    // The drag copy resized (scala) or moved to the point.
    void AggiornaCopia(double X, double Y, bool scala);
    // The click that ends mode 31 (scala) or 32.
    void ConcludiCopia(double X, double Y, bool scala);
    void Concludi();

    project::mProgetto& p_;
    QString idCopia_;
    QString idSelezionata_;
};

} // namespace pipes
