#pragma once

class DL_Dxf;
class DL_CreationInterface;

namespace engine::dxf
{

// Sets a dxflib reader to the state every reading starts from. dxflib leaves
// the version of the library that wrote the file unset until the file names
// it, and reads the angle of an MTEXT as radians while that version looks
// old: whatever the memory held would then turn texts by chance.
void InizioLettura(DL_Dxf& dxf, DL_CreationInterface* lettore);

} // namespace engine::dxf
