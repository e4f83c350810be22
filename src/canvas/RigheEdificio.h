#pragma once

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

} // namespace canvas
