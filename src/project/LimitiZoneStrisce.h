#pragma once

#include "app/InputNumerico.h"

// The values the designer may type for a zone and its strips, the same in
// their dialogs and in the project window's grids.
namespace project::limiti
{

// A zone's floor area in m².
inline constexpr app::LimitiNumero superficie{0, 1e6};
// The height the strips hang at in m: never 0.
inline constexpr app::LimitiNumero altezzaStrisce{0, 100, false};
// The room temperature in °C.
inline constexpr app::LimitiNumero temperatura{-50, 100};
// A heat requirement in W.
inline constexpr app::LimitiNumero fabbisogno{0, 1e9};
// The lines of a strip and their length in m (never 0).
inline constexpr app::LimitiNumero numeroLinee{0, 1000};
inline constexpr app::LimitiNumero lunghezzaLinee{0, 1000, false};

} // namespace project::limiti
