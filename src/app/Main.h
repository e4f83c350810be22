#pragma once

#include <QStringList>

namespace app
{

class mMain;

// Start-up: the logo window for two seconds while the settings are read,
// then the main window. Returns the main window (owned by the caller).
mMain* Main(const QStringList& argomenti, int attesaLogo = 2000);

} // namespace app
