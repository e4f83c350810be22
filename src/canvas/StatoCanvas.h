#pragma once

#include <QString>

namespace canvas
{

// The canvas fields of one project window that the window itself does not
// hold: the command in progress, panning, and the objects found by the
// last idle right click.
struct StatoCanvas {
    // Start point of the command in progress (first corner of the outline,
    // of a line, of a measurement...).
    double XPuntoIniziale = 0, YPuntoIniziale = 0;
    // Points taken by the outline, polyline and pipe-run commands.
    int NumeroPunti = 0;
    // Entity id shared by the sides of the chain being drawn.
    QString IDEntitaCorrente;

    // Pan: press point (as reported) and what pan mode lies over.
    double XInizioPan = 0, YInizioPan = 0;
    qint16 ModoPrimaDelPan = 0;
    QString PromptPrimaDelPan;

    // Found by the last idle right click, by page.
    QString IDCalidoranaSelezionata;
    QString IDTuboSelezionato;
    QString IDCentraleSelezionata;
    QString IDVestizioneSelezionata;
    bool VestizionePoligono = false;
};

} // namespace canvas
