#pragma once

#include "graphicdb/VerticePoligono.h"

#include <QString>

namespace engine
{
class DrawingEngine;
}

// Entity primitives over the graphic databases of a project. Each takes the
// project window's drawing component and the name of the graphic database
// to work on (project folder and base name); an engine failure passes to
// the caller. Layer ids of the main database: 1 LOCALE, 4 ZONA.
namespace graphicdb
{

// Deletes the entity whose id is given (exact key, blanks around it
// ignored) and refreshes the view; the database stays selected. Returns
// true when the entity was found; an absent id deletes nothing.
bool CancellaEntita(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id);

// As CancellaEntita for a temporary record, erasing its XOR image first.
bool CancellaEntitaElastica(engine::DrawingEngine& dbc, const QString& nomeDB,
                            const QString& chiave);

// The vertices of the outline polygon (the first polygon on layer 1);
// empty when there is none. Chiave holds the polygon id as read.
ListaVertici LeggiPoligoniLayer(engine::DrawingEngine& dbc, const QString& nomeDB);

// The vertices of every zone polygon (layer 4), four slots per polygon in
// record order; Chiave is the polygon's ordinal ("1", "2", ...), IDPoligono
// its entity id. With no zone the list holds one empty element.
ListaVertici LeggiVerticiPoligoni(engine::DrawingEngine& dbc, const QString& nomeDB);

// The vertices of one polygon into `vertici` from index 1 upwards, each
// with Chiave = idPoligono; the ID field must equal idPoligono exactly.
// The list is not grown: vertices beyond its size are not stored.
void LeggiVerticiPoligono(engine::DrawingEngine& dbc, const QString& nomeDB,
                          const QString& idPoligono, ListaVertici& vertici);

// Closes the outline being drawn (the points in drawing order) into a
// polygon on LOCALE, squaring the last point to the first one; deletes the
// rubber line "a" of the scratch database. The database stays selected.
void ChiudiLocale(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBApp,
                  const ListaVertici& punti);

// Deletes every entity of the scratch database and the block PILASTRO with
// its contents; a scratch database grown past its size is then made anew.
void SvuotaDisegnoAppoggio(engine::DrawingEngine& dbc, const QString& nomeDBApp);

// Annotation rectangle on VESTIZIONE from the first corner (the window's
// Curr_X_Click, Curr_Y_Click) to (x2, y2); deletes the rubber rectangle.
void DisegnaRettangoloVestizione(engine::DrawingEngine& dbc, const QString& nomeDB,
                                 const QString& nomeDBApp, double currX, double currY, double x2,
                                 double y2);

// Zone rectangle on ZONA, as DisegnaRettangoloVestizione; returns the
// polygon's entity id as the engine gave it.
QString DisegnaZona(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& nomeDBApp,
                    double currX, double currY, double x2, double y2);

// The grid lines on layer GRIGLIA: from the first node (drawing units) over
// the drawing area, with the steps in metres times `unita`. Nothing is
// drawn unless both steps and `unita` are positive; at most 10,000 lines a
// direction.
void DisegnaGriglia(engine::DrawingEngine& dbc, const QString& nomeDBGrid, double primoNodoX,
                    double primoNodoY, double startX, double startY, double larghezza,
                    double altezza, double passoH, double passoV, double unita);

} // namespace graphicdb
