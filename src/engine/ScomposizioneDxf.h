#pragma once

#include "engine/TestoDxf.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <array>
#include <utility>
#include <vector>

// Shapes of a plan turned into what a graphic database holds.
namespace engine::dxf
{

// The lines of an MTEXT as the view lays them out: each line's text and
// the left end of its base line, in the text's own frame.
std::vector<std::pair<QPointF, QString>> RigheMText(Metrica& m, const QString& testo,
                                                    double altezza, double larghezza, int attacco,
                                                    double interlinea);

// An even-odd filled outline cut into trapezoids between the heights of
// its vertices: corners in the order of a DXF solid (bottom left, bottom
// right, top left, top right).
std::vector<std::array<QPointF, 4>> Trapezi(const QPainterPath& contorno);

} // namespace engine::dxf
