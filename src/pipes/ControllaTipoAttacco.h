#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace pipes
{

// The connection code ("A", "R", "AR", "DSA", "DSR", "BSE", "ABB", "USPA",
// "USPR", ...) held, trimmed, in TEXT of the connection entity IDGrafico of
// the strip graphic database of the project folder nomeDirLavoro (ending
// with its separator). Empty when there is no such entity or the look-up
// fails; nothing is reported and nothing changes. Releases the database.
QString ControllaTipoAttacco(engine::DrawingEngine& dbc, const QString& nomeDirLavoro,
                             const QString& IDGrafico);

} // namespace pipes
