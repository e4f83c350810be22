#pragma once

namespace project
{

// Installs the shell's factory of project windows: each new window is an
// mProgetto, and the main window shows the menus of the active one.
void InstallaFinestraProgetto();

} // namespace project
