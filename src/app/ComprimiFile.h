#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace app
{

class InterfacciaProgetto;

// Told how far the compression has got (0..1); returns false to cancel it.
using AvanzamentoCompressione = std::function<bool(double)>;

// Packs a folder, with all its files and subfolders, into a zip archive
// whose entries lie under `radice` ("<radice>/PrjCalidorane.dat", ...).
// Symbolic links and special files are left out. The archive takes its
// name only when complete, so a failed or cancelled run leaves nothing
// behind. Returns false on failure or cancel. Throws nothing.
bool ComprimiCartella(const QString& cartella, const QString& radice, const QString& archivio,
                      const AvanzamentoCompressione& avanzamento = {});

// Zips the project's folder as "<name>.zip", the name being the folder's
// (the window's caption), in a new private temporary folder named after
// this process (one a kill leaves goes at the next start). The project's
// pending edits are written first. Returns the archive's path, or "" when
// no archive was made (no message is shown). A progress dialog with a
// cancel button is shown over `genitore` while it runs (none when null).
// The archive's folder is the caller's to delete (EliminaArchivio).
QString ComprimiFile(InterfacciaProgetto& progetto, QWidget* genitore = nullptr);
// The same for a folder given directly.
QString ComprimiFile(const QString& cartella, QWidget* genitore = nullptr);

// Deletes an archive made by ComprimiFile together with its private
// temporary folder. Anything else is left alone.
void EliminaArchivio(const QString& archivio);

} // namespace app
