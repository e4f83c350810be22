#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace units
{

// The entity id of the first zone polygon of the main graphic database
// `nomeDB` that holds (x, y) strictly inside; empty when none does. The
// test follows the polygon's sides, so a point on a side or a corner is
// outside.
QString ZonaDelPuntoUSP(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y);

} // namespace units
