#pragma once

#include "app/InputNumerico.h"

#include <QString>

namespace project
{
class mProgetto;
}

namespace canvas
{

// True when the text is one plain number (sign, digits, a comma or point
// as decimal sign), as the dialogs of the canvas accept it.
bool ENumero(const QString& testo);

// The drawing area's larger side in metres: the largest text height and
// the largest grid or snap step.
double LatoMaggioreArea(const project::mProgetto& p);

// A text height typed in metres: from 0.01 m up to `massimo`. False (the
// designer told which box, caption chiaveCampo, and the range) otherwise.
bool ControllaAltezzaTesto(const QString& testo, int chiaveCampo, double massimo, double& valore);

} // namespace canvas
