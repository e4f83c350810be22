#pragma once

#include "graphicdb/VerticePoligono.h"

#include <QString>
#include <QVariant>

namespace engine
{
class DrawingEngine;
}

// Plane geometry of the graphic database layer: snaps of a picked point
// onto vertices, sides, zone rectangles and the building outline, the zone
// overlap test, the grid and 45-degree snaps, distances and angles. All
// coordinates are drawing units; the yes/no tests return 1 or 0.
namespace graphicdb
{

// v rounded to `decimali` decimals as formatting with "0.00..." (a half
// rounded away from zero on the decimal digits) and reading back would.
double ArrotondaDecimali(double v, int decimali);

// 1 when the point lies inside the building outline (the first polygon on
// LOCALE of `nomeDB`), asked of the engine through temporary entities in
// the scratch database `nomeDBApp`, which are removed again (a scratch
// database grown past its size is then made anew).
short PuntoInternoLocale(engine::DrawingEngine& dbc, const QString& nomeDB,
                         const QString& nomeDBApp, double x, double y, short modo);

// 1 and the point moved onto the first vertex closer than tol on both axes.
short PuntoSuVertice(double& x, double& y, const ListaVertici& vertici, double tol);
// 1 when the point lies on the horizontal or vertical segment within tol
// (ends excluded); the point is moved onto its line when `aggancia` is not
// 0. x1, x2, x, y, y1, y2 are rounded to two decimals in place.
short PuntoSuSegmento(double& x, double& y, double& x1, double& y1, double& x2, double& y2,
                      double tol, short aggancia);
// 1 when the point lies on a side of a zone rectangle (four vertices per
// zone); the point is moved onto it. The array's coordinates are rounded
// to two decimals in place.
short PuntoSuPoligono(double& x, double& y, ListaVertici& zone, double tol);
// 1 when the point lies in the band of an outline side (moved onto it).
short PuntoSuPerimetro(double& x, double& y, const ListaVertici& profilo, double tol);

// 1 when (px, py) lies strictly inside the box of the two corners.
short IngombriSiSovrappongono(double px, double py, double x1, double y1, double x2, double y2);
// 1 when the axis-parallel segment crosses a side of the rectangle;
// touching, running along and passing through a corner do not count.
short SegmentoAttraversaRettangolo(double sx1, double sy1, double sx2, double sy2, double rx1,
                                   double ry1, double rx2, double ry2);
// 1 when the new rectangle (opposite corners) is free of every zone of the
// array, 0 when it overlaps one. Rectangles that only share a border are
// free; one whose interior meets a zone's interior is not (also when it
// equals the zone or covers half of it).
short PoligoniSiIntersecano(double x1, double y1, double x2, double y2, const ListaVertici& zone);
// 1 when the two points differ in x and in y.
short SegmentoObliquo(double x1, double y1, double x2, double y2);

// a when a > b (a < b), otherwise b. An empty value compares as 0 and is
// returned as it is when chosen.
double Massimo(double a, double b);
double Minimo(double a, double b);
QVariant Massimo(const QVariant& a, const QVariant& b);
QVariant Minimo(const QVariant& a, const QVariant& b);

// Moves the point to the nearest node of the lattice origin + k x step x
// unit on each axis, an exact half step going to the higher node. Any
// distance from the origin works; a zero step or unit raises the division
// error with nothing moved.
void AgganciaGriglia(double& x, double& y, double origineX, double origineY, double passoX,
                     double passoY, double unita);

double Distanza(double x1, double y1, double x2, double y2);
// The pick of a line within reach r: true when the foot (px, py) of the
// perpendicular from (x, y) lies on the segment (within r across an axis
// on which the segment has no extent) and less than r from the point. A
// zero-length segment is never picked.
bool PiedeSulSegmento(double x1, double y1, double x2, double y2, double x, double y, double r,
                      double& px, double& py);
// atan(dy / dx); +-pi/2 when dx is 0 (+pi/2 for 0, 0).
double AngoloInRadianti(double dx, double dy);
// The direction of (dx, dy) in degrees, 0 up to but excluding 360.
double AngoloInGradi(double dx, double dy);
// The angle rounded to a multiple of 45 degrees; 337.5 and above give 0.
double ArrotondaA45Gradi(double angolo);
// Turns (x2, y2) about (x1, y1) to the nearest multiple of 45 degrees,
// keeping the length.
void Aggancia45Gradi(double x1, double y1, double& x2, double& y2);

} // namespace graphicdb
