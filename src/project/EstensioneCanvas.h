#pragma once

#include "project/Estensione.h"

namespace project
{

// Canvas interaction and drawing commands (src/canvas/): the interaction
// modes driven by the drawing's mouse events, the drawing commands of the
// Building, Zone, Drawing and Modify menus and of the outline, annotation
// and sub-zone popups (Comando), panning, the sub-zone definition and the
// background-file check. The canvas dispatches the clicks of the modes
// that later subsystems own to their interfaces on the window.
class EstensioneCanvas : public Estensione
{
public:
    static QString Nome();
    QString NomeSottosistema() const override { return Nome(); }

    // The drawing's mouse events, in drawing units; Button 1 left, 2 right.
    virtual void DBC_MouseDown(int Button, int Shift, double X, double Y);
    virtual void DBC_MouseUp(int Button, int Shift, double X, double Y);
    virtual void DBC_MouseMove(int Button, int Shift, double X, double Y);

    // Starts panning (menu and main toolbar).
    virtual void mnPan_Click();
    // Ends the command in progress as its cancel would (the page is changed).
    virtual void InterrompiComando();
    // Starts the sub-zone definition of a zone on the drawing.
    virtual bool DefinisciSottozone(qint32 IDZona, qint32 IDCalid, const QString& IDGraficoZona,
                                    qint16 Orientamento);
    // Makes sure the background plan exists, letting the user locate it
    // (Vettoriale: a vector plan); an empty NomeFile afterwards means the
    // user gave up.
    virtual bool ScegliFileSfondo(QString& NomeFile, bool Vettoriale);
};

} // namespace project
