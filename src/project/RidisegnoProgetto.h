#pragma once

namespace engine
{
class DrawingEngine;
}

namespace project
{

struct StatoProgetto;

// The full redraw of a project's drawing, in this order: the background
// plan, the grid, the layers of the main graphic database by the display
// switches, then the strip graphic database.
void RidisegnaTutto(engine::DrawingEngine& dbc, const StatoProgetto& stato);

} // namespace project
