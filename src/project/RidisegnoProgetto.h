#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace project
{

struct StatoProgetto;

// The full redraw of a project's drawing, in this order: the background
// plan, the grid, the layers of the main graphic database by the display
// switches, then the strip graphic database. A graphic database marked
// unreadable (DbcSegnaIlleggibile) is left out. A plan that cannot be laid
// (missing, unreadable) is left out and the rest is drawn; the failure's
// text, in the user's language, goes to *erroreSfondo when asked for.
void RidisegnaTutto(engine::DrawingEngine& dbc, const StatoProgetto& stato,
                    QString* erroreSfondo = nullptr);

} // namespace project
