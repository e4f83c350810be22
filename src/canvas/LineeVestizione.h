#pragma once

#include <QString>

namespace project
{
class mProgetto;
}

namespace canvas
{

// Reads and deletes the rubber line "a" of the scratch database; false
// when there is none (no pointer move since the last click).
bool PrendiElastico(project::mProgetto& p, double& x1, double& y1, double& x2, double& y2);

// Adds a LINE on VESTIZIONE of the main graphic database under `id` (empty:
// a new entity), shows it and returns the entity's id.
QString AggiungiLineaVestizione(project::mProgetto& p, const QString& id, double x1, double y1,
                                double x2, double y2);

} // namespace canvas
