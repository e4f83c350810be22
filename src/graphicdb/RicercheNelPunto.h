#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

// What lies under a picked point: strips, plant room, door units,
// connection points, annotations. Each search opens the database it is
// given and releases it; an empty id means nothing was hit, and among
// several hits the first in key order (as a walk of the "E" section meets
// them) wins. Reach is 0.1 x unita drawing units (unita: drawing units
// per metre), strictly.
namespace graphicdb
{

// The strip reference (block CALIDORANA) whose rectangle, the reference's
// scale factors centred on its insertion point, contains the point
// (border included).
void TrovaStrisciaNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                           QString& id);

// The plant-room reference (block CENTRALE, square from -1 to 1 scaled and
// turned by its rotation) that contains the point.
void TrovaCentraleNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                           double unita, QString& id);

// The door-unit reference (block AEROTERMOSB) whose square of unita by
// unita around its insertion point contains the point; the unit found is
// left highlighted (an empty id highlights nothing).
void TrovaAeroSoffittoNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double x,
                               double y, QString& id, double unita);

// Deletes the annotation texts (layer id 5) whose insertion point lies
// strictly inside the window of the two corners.
void CancellaTestiFinestra(engine::DrawingEngine& dbc, const QString& nomeDB, double x1, double y1,
                           double x2, double y2);

// The connection reference of `blocco` ("ATTACCO") whose connection point
// lies within reach, or the plant room ("CENTRALE") the engine's point
// search finds at the point; the point moves onto the connection point.
// For ATTACCO the first connection within reach decides: a code of the
// other family (with or without "USP") finds nothing; another code of the
// same family sets `codiceErrato` and finds nothing.
QString TrovaAttaccoVicino(engine::DrawingEngine& dbc, const QString& nomeDB, double unita,
                           const QString& blocco, const QString& codice, double& x, double& y,
                           bool& codiceErrato);

// The annotation line, else polygon side, on VESTIZIONE within reach; the
// point moves onto it. Every polygon is examined with the point as the
// earlier ones left it, and a later hit replaces an earlier one.
void TrovaVestizioneNelPunto(engine::DrawingEngine& dbc, const QString& nomeDB, double& x,
                             double& y, double unita, QString& id, bool& poligono);

} // namespace graphicdb
