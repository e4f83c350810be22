#pragma once

#include <QString>

namespace app
{

// The backup of a project folder before its conversion, beside it as
// "<folder>.10": the folder as it is, whole, or none. It is made in a
// private folder beside it (".<folder>.10.<writer>.tmp"), each file and
// folder synced, with a record written last that names the project, the
// format it was made from and every file with its digest; then it is put
// in place in one rename that replaces nothing. A whole backup of this
// project already there (made before an interrupted conversion) is the
// backup and is kept as it is. Anything else under that name is not the
// program's and is left as it is: the backup then goes under the first of
// "<folder>.10 (2)", "(3)" ... that is free or holds this project's whole
// backup. `formato`: the version the project database states (empty when
// none). Returns the backup's path, empty when none could be made.
QString CopiaDiSicurezza(const QString& cartella, const QString& formato);

// The backup's name when nothing else stands there.
QString NomeCopiaDiSicurezza(const QString& cartella);

// Removes the private copies a backup killed while it copied left beside
// the folder, once their writer no longer runs.
void RimuoviCopieInterrotte(const QString& cartella);

} // namespace app
