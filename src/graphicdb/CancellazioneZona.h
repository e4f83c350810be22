#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace graphicdb
{

// Deletes the zone under the point: the first zone rectangle of `nomeDB`
// (the main graphic database) whose box strictly contains it. In one
// transaction on the project database `fileLavoro`: its rows in DatiZone,
// DatiCalidorane, LunghezzeStriscie, DatiSottozone, ZoneCalcSemplificato
// and DatiUSP, and every pipe (DatiTubi, DatiTubiCalcolo) that ends at a
// connection of its strips or door units. Only once the rows are stored:
// the zone polygon, those pipes' lines, and the door units' entities in
// the strip database `nomeDBCalid`. The zone's own layer of the strip
// database, renumbering, the network results and the data controls are
// the caller's. `idZona` receives the polygon's id; it is left unchanged
// when no zone contains the point. A database failure changes nothing.
void CancellaZona(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBCalid,
                  const QString& fileLavoro, double x, double y, QString& idZona);

} // namespace graphicdb
