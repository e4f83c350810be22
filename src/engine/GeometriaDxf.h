#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <string>
#include <vector>

namespace engine::dxf
{

// Appends an elliptic arc to the path as cubic Béziers: centre, semi-axes,
// rotation of the major axis (radians), start and end parameter (radians),
// counter-clockwise from t1 to t2. The path moves to the start when empty
// or when `collega` is false, else it is joined with a line.
void ArcoEllittico(QPainterPath& path, const QPointF& centro, double a, double b, double rotazione,
                   double t1, double t2, bool collega = true);

// A circular arc, angles in degrees counter-clockwise.
QPainterPath Arco(const QPointF& centro, double raggio, double gradi1, double gradi2);

// A vertex of a polyline with the bulge of the segment that leaves it.
struct Vertice {
    QPointF p;
    double bulge = 0;
};
// The outline of a polyline; a bulge is the tangent of a quarter of the
// segment's included angle, positive counter-clockwise.
QPainterPath Polilinea(const std::vector<Vertice>& vertici, bool chiusa);

// A B-spline (rational when the weights are not all 1) as cubic segments.
// Knots may be empty: a clamped uniform vector is assumed.
QPainterPath Spline(int grado, const std::vector<double>& nodi, const std::vector<QPointF>& punti,
                    const std::vector<double>& pesi, bool chiusa);
// A curve through the fit points of a spline that has no control points.
QPainterPath SplinePerPunti(const std::vector<QPointF>& punti, bool chiusa);

// The subpaths of a path as polygons through points of its curves, each
// within a few ten-thousandths of its own size of the curve whatever the
// drawing unit, and never coarser than QPainterPath::toSubpathPolygons().
QList<QPolygonF> Poligoni(const QPainterPath& path);

// Angles and positions are given in the entity's own coordinate system:
// an extrusion pointing down (0, 0, -1) mirrors x.
bool EstrusioneRovesciata(const double* direzione);
// The path with x mirrored when `specchio`.
QPainterPath Specchiato(const QPainterPath& p, bool specchio);

// A group's value as a number; 0 when it is none or not finite.
double Numero(const std::string& s);

} // namespace engine::dxf
