#pragma once

namespace app
{

// Qt's own dialogs and texts (file and print dialogs) follow the interface
// language, in English where Qt has no translation for it. Called at
// start-up and at every change of the language.
void TraduciTestiQt();

} // namespace app
