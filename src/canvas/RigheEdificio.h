#pragma once

#include <functional>

namespace project
{
class mProgetto;
}

namespace canvas
{

// Deletes every row that hangs on the building (zones, strips, sub-zones,
// pipes, door units, network results) and clears the drawing flags, in one
// transaction: all of them go or none. The drawing is the caller's.
void CancellaRigheEdificio(project::mProgetto& p);

// Runs `rifai`, which makes the main and strip drawings anew, and raises
// when either is still the one from before: the set-up skips a step that
// fails, and emptied rows beside the old drawings would be a building
// without its rows.
void RifaiDisegni(project::mProgetto& p, const std::function<void()>& rifai);

// The window after its building went: the data read again, the pages of
// zone data, strip data and door units shut, the menus updated.
void DopoEdificioCancellato(project::mProgetto& p);

} // namespace canvas
