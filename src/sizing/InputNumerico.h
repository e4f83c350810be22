#pragma once

// The typed-number checks are the application's; the sizing dialogs use
// them by their short names.
#include "app/InputNumerico.h"

namespace sizing
{
using app::ControllaNumeroDigitato;
using app::LeggiNumeroDigitato;
using app::LimitiNumero;
using app::NomeCampo;
} // namespace sizing
