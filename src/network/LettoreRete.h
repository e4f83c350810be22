#pragma once

#include "network/ValutazioneRete.h"

#include <QString>

namespace db
{
class Database;
}

namespace engine
{
class DrawingEngine;
}

namespace network
{

// Reads, once, what an evaluation needs of the project into memory: the
// pipe rows (DatiTubi), the strip pieces with their strip rows, the door
// units, the plant-room inserts of the main drawing and the connection
// inserts of the paired and series strips of the strip drawing. Ids are
// trimmed, a null id is empty. Leaves no graphic database selected.
DisegnoRete LeggiDisegnoRete(db::Database& DbLavoro, engine::DrawingEngine& Dbc,
                             const QString& NomeDBMain, const QString& NomeDBCalid, double Unita);

} // namespace network
