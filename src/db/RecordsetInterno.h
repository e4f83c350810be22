#pragma once

// Shared by the files of the recordset only.

#include "platform/Errore.h"

#include <QString>

namespace db::interno
{

// The hidden column that carries each row's SQLite rowid.
inline const QString kRowid = QStringLiteral("__cv_rowid");

[[noreturn]] inline void Errore(int numero, const QString& testo)
{
    throw platform::Errore(numero, testo);
}

} // namespace db::interno
