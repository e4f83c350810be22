#pragma once

#include <QString>
#include <QVariant>

namespace reports
{

// Label of a strip model in the report tables: the name, "/", "ST/" or
// "SP/" for the execution type 0 or 1 (nothing for another value or
// null), then "D" for connection types 0 and 3 or "B" for 1, 2 and 4
// (nothing for another type). "M", standard, type 1 gives "M/ST/B".
QString FormattaNomeCalid(const QString& NomeCalid, qint16 TipoAR, const QVariant& TipoEsecuzione);

// Label of a door-unit model: the name, a blank, then "SX" for tube kind 1
// or "SP" for 2 (nothing for another kind).
QString FormattaNomeUSP(const QString& NomeCalid, qint16 TipoAlette);

} // namespace reports
