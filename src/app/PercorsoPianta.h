#pragma once

#include <QString>

namespace app
{

// A background plan's path is kept in DatiGenerali relative to the project
// folder, so that a project moved or copied with its plans finds them again.

// The form of a plan's path kept in DatiGenerali: relative to the project
// folder (an empty file or folder: the file as it is).
QString PercorsoDaSalvare(const QString& file, const QString& cartellaProgetto);
// The plan's path from its stored form: a relative one taken from the
// project folder, an absolute one as it is.
QString PercorsoAssoluto(const QString& salvato, const QString& cartellaProgetto);

} // namespace app
