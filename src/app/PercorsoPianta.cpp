/*
 * Converts a background plan's path between the form stored relative to the project folder and an
 * absolute path.
 */
#include "app/PercorsoPianta.h"

#include <QDir>
#include <QFileInfo>

namespace app
{

QString PercorsoDaSalvare(const QString& file, const QString& cartellaProgetto)
{
    if (file.isEmpty() || cartellaProgetto.isEmpty())
        return file;
    // For example, folder /p and file /p/piante/a.dwg give piante/a.dwg. A file outside the folder
    // gets a path starting with ../.
    return QDir(cartellaProgetto).relativeFilePath(QFileInfo(file).absoluteFilePath());
}

QString PercorsoAssoluto(const QString& salvato, const QString& cartellaProgetto)
{
    if (salvato.isEmpty() || QDir::isAbsolutePath(salvato) || cartellaProgetto.isEmpty())
        return salvato;
    // cleanPath folds away the ./ and ../ parts of the joined path.
    return QDir::cleanPath(QDir(cartellaProgetto).absoluteFilePath(salvato));
}

} // namespace app
