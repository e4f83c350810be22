#pragma once

#include <QString>

namespace canvas
{

// True when the text is one plain number (sign, digits, a comma or point
// as decimal sign), as the dialogs of the canvas accept it.
bool ENumero(const QString& testo);

} // namespace canvas
