#pragma once

#include <QString>

namespace platform
{

// Qt's own texts (file and print dialogs, standard buttons, context menus of
// text boxes) in a language: qtbase_<codice>.qm from Qt's translations
// folder, or qt_<codice>.qm where there is no qtbase one (with the texts
// that older catalogue lacks, from the program's resources/qt/<codice>.tsv),
// replaces the one installed before. A language Qt does not translate, or
// an empty code, leaves Qt's texts in English.
// Returns true when a translation is in use.
bool InstallaTraduzioniQt(const QString& codice);
// The code whose translation is in use; empty for English.
QString LinguaTraduzioniQt();
// The folder of Qt's translations.
QString CartellaTraduzioniQt();

} // namespace platform
