#pragma once

#include <QString>

namespace app
{

class InterfacciaProgetto;

// Writes what a project window still holds in memory into its folder: the
// pending edits of its data controls and the changes of its graphic
// databases. Afterwards the folder's files are the whole project.
// Failures are raised to the caller.
void ScriviModificheProgetto(InterfacciaProgetto& progetto);

// Writes the graphic databases of a folder that are open in this process.
void SalvaDatabaseGraficiAperti(const QString& cartella);

} // namespace app
