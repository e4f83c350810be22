#pragma once

#include <QString>

namespace app
{

// Default texts written into the strip row of a new zone, one per language
// (index LINGUA / 1000). Filled by the main window's load.
inline QString NomiOrientamentoIniziale[10];
inline QString NomiTipoAttaccoIniziale[10];

void RiempiNomiIniziali();
// The entries for the current language.
QString OrientamentoIniziale();
QString TipoAttaccoIniziale();

} // namespace app
