#pragma once

#include <QSet>
#include <QString>

namespace db
{
class Database;
}
namespace engine
{
class DrawingEngine;
}

namespace pipes
{

// A connection (ATTACCO reference) of the strip graphic database: where a
// pipe attaches and its trimmed code.
struct Attacco {
    bool trovato = false;
    double x = 0, y = 0;
    QString codice;
};

// The connection `id` of the graphic database `nomeDB` (exact id; the
// database is released afterwards).
Attacco LeggiAttacco(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id);

// The trimmed ids of the strip-database nodes (connections) that a pipe
// row starts or ends at.
QSet<QString> AttacchiOccupati(db::Database& dbLavoro);

// A connection as the designer knows it: the strip (or door unit) by its
// number on the drawing and the pipe it takes, e.g. "strip 3 (Return)".
QString NomeAttacco(const QString& numero, const QString& codice, bool usp = false);

} // namespace pipes
