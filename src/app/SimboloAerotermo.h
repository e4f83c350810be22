#pragma once

#include <array>

namespace app
{

// The door air-curtain unit's symbol (block AEROTERMOSB), in metres around
// its insertion point, as a plan shows it at angle 0: the unit's casing
// behind the wall, where its two connections come in (y below -0.5), the
// wall broken by the door opening in front of it, and the air curtain
// blown across the opening. Its square of 1 m round the insertion point is
// where a pick finds it.
struct LineaSimbolo {
    double x1, y1, x2, y2;
};

// Casing and wall, on the block's frame layer.
inline constexpr std::array<LineaSimbolo, 12> SimboloAerotermoTelaio{{
    // casing
    {-0.5, -0.5, 0.5, -0.5},
    {0.5, -0.5, 0.5, -0.2},
    {0.5, -0.2, -0.5, -0.2},
    {-0.5, -0.2, -0.5, -0.5},
    // outlet
    {-0.45, -0.25, 0.45, -0.25},
    // wall on both sides of the door, with its jambs
    {-1.1, -0.1, -0.5, -0.1},
    {-1.1, 0.1, -0.5, 0.1},
    {-0.5, -0.1, -0.5, 0.1},
    {0.5, -0.1, 1.1, -0.1},
    {0.5, 0.1, 1.1, 0.1},
    {0.5, -0.1, 0.5, 0.1},
    // threshold
    {-0.5, 0.0, 0.5, 0.0},
}};

// The air curtain across the opening, on LINEEAEROTERMI: three streams
// with their arrow heads.
inline constexpr std::array<LineaSimbolo, 9> SimboloAerotermoAria{{
    {-0.3, -0.15, -0.3, 0.45},
    {-0.36, 0.37, -0.3, 0.45},
    {-0.24, 0.37, -0.3, 0.45},
    {0.0, -0.15, 0.0, 0.45},
    {-0.06, 0.37, 0.0, 0.45},
    {0.06, 0.37, 0.0, 0.45},
    {0.3, -0.15, 0.3, 0.45},
    {0.24, 0.37, 0.3, 0.45},
    {0.36, 0.37, 0.3, 0.45},
}};

} // namespace app
