#include "engine/InizioDxf.h"

#include <dxflib/dl_dxf.h>
#include <sstream>

namespace engine::dxf
{

void InizioLettura(DL_Dxf& dxf, DL_CreationInterface* lettore)
{
    // An empty stream clears the reader's group state; the comment a current
    // dxflib writes says that angles are in degrees, unless the file itself
    // names an older writer.
    std::stringstream vuoto;
    dxf.in(vuoto, lettore);
    std::stringstream versione("999\ndxflib 3.26.4.0\n");
    dxf.readDxfGroups(versione, lettore);
}

} // namespace engine::dxf
