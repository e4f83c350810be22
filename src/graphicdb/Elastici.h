#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

// Rubber bands and the cursor cross: LINE and TEXT records of the scratch
// database under fixed keys ("a" to "d" on LINEA, "z" and "w" on CROCE, a
// caller's key for a text), shown only through the engine's XOR draw. A
// move erases the old image, rewrites the record and draws it again; the
// view is never regenerated. The fixed point (currX, currY) is the
// window's last accepted point, read when a record is created. Each
// procedure leaves no database selected.
namespace graphicdb
{

// Line "a" from (currX, currY) to (x, y). With `ortho` the point is first
// turned to the nearest 45-degree direction and written back into x, y.
void ElasticoLinea(engine::DrawingEngine& dbc, const QString& nomeDB, double currX, double currY,
                   double& x, double& y, bool ortho);

// Text under `chiave` at (x, y), centred, 0.6 x altezza high; an existing
// one keeps its height and rotation and takes the new place and text.
void ElasticoTesto(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& chiave,
                   double x, double y, double altezza, const QString& testo, double rotazione);

// Line under `chiave` from (x1, y1) to (x2, y2).
void ElasticoSegmento(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& chiave,
                      double x1, double y1, double x2, double y2);

// The cursor cross: line "z" from (sinistra, y) over `lunghezzaH`, line "w"
// from (x, basso) over `lunghezzaV`.
void DisegnaCroce(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y,
                  double sinistra, double basso, double lunghezzaH, double lunghezzaV);

// Deletes the cross lines, first erasing their images when `cancella` is
// set, then refreshes the view.
void CancellaCroce(engine::DrawingEngine& dbc, const QString& nomeDB, bool cancella);

// The rectangle "a" to "d" with corners (currX, currY) and (x, y), always
// in the scratch database `nomeDBApp`.
void ElasticoRettangolo(engine::DrawingEngine& dbc, const QString& nomeDBApp, double currX,
                        double currY, double x, double y);

} // namespace graphicdb
