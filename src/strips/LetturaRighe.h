#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>

namespace db
{
class Database;
}

namespace strips
{

// Read-only queries of the strip commands: the values bound, the rows
// read forward once (no editable recordset is needed) through a statement
// the connection prepared once. The action must not run the same text. A
// failure raises the database layer's error.
bool LeggiRiga(db::Database& d, const QString& sql, const QVariantList& valori, QSqlRecord& riga);
void PerOgniRiga(db::Database& d, const QString& sql, const QVariantList& valori,
                 const std::function<void(const QSqlRecord&)>& azione);

} // namespace strips
