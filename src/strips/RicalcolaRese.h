#pragma once

#include <QtGlobal>

namespace db
{
class Database;
}

namespace sizing
{
class ArchivioFinestra;
}

namespace strips
{

// Recomputes the output and pressure drop of every drawn strip of the
// strip row IDCalid from its own length, stores them (whole numbers) on
// the strips' rows, and stores the row's totals: output (the strips'
// outputs plus the row's length-independent term once), line length and
// pressure drop per line. D series (tipo 3): the line is the chain of the
// zone's sub-zones; B series (4): the whole series is one line. With
// ChangeTipoCalc the row's sizing variant becomes 3. Nothing is written
// when the zone, the row or its drawn strips are missing, or when a D
// series has no sub-zones. Returns true when it wrote. The caller owns
// the transaction. The model is read from the window's kept archive, or
// (null) from the archive opened for the call; a model the archive lacks
// raises the no-current-record error.
bool RicalcolaReseCalid(db::Database& dbLavoro, sizing::ArchivioFinestra* archivio, qint32 IDCalid,
                        qint32 IDZona, int tipo, bool ChangeTipoCalc);

} // namespace strips
