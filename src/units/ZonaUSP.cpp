/*
 * Finds the zone polygon of a graphic database that holds a point. The vertices come as one flat
 * list and are grouped into polygons by runs of consecutive vertices with the same trimmed polygon
 * id. Each finished run is tested with a side check and then an even-odd ray cast, and the first
 * polygon holding the point is returned.
 */
#include "units/ZonaUSP.h"

#include "graphicdb/modLGestioneDatabaseGrafico.h"

#include <QPointF>
#include <QVector>
#include <algorithm>

namespace units
{

namespace
{

// Checks that the point is on segment ab: a zero cross product means it lies on the line, and the
// bounding box keeps it between a and b. For example, with a=(0,0) and b=(2,0), the point (1,0)
// gives croce 0 and lies on the side.
bool SulLato(const QPointF& a, const QPointF& b, double x, double y)
{
    const double croce = (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
    return croce == 0 && x >= std::min(a.x(), b.x()) && x <= std::max(a.x(), b.x()) &&
           y >= std::min(a.y(), b.y()) && y <= std::max(a.y(), b.y());
}

// Strictly inside the polygon: on no side, and crossed an odd number of
// times by a ray towards +x.
bool DentroPoligono(const QVector<QPointF>& v, double x, double y)
{
    if (v.size() < 3)
        return false;
    bool dentro = false;
    for (qsizetype i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        if (SulLato(v[j], v[i], x, y))
            return false;
        // Counts a crossing only when the edge spans y, taking one end as above and one not, and
        // the crossing x lies right of the point.
        if ((v[i].y() > y) != (v[j].y() > y) &&
            x < (v[j].x() - v[i].x()) * (y - v[i].y()) / (v[j].y() - v[i].y()) + v[i].x())
            dentro = !dentro;
    }
    return dentro;
}

} // namespace

QString ZonaDelPuntoUSP(engine::DrawingEngine& dbc, const QString& nomeDB, double x, double y)
{
    const graphicdb::ListaVertici vertici = graphicdb::LeggiVerticiPoligoni(dbc, nomeDB);
    QVector<QPointF> poligono;
    QString id;
    // Tests the run gathered so far and then empties it; a run with an empty id is never tested.
    auto chiudi = [&] {
        const bool dentro = !id.isEmpty() && DentroPoligono(poligono, x, y);
        poligono.clear();
        return dentro;
    };
    for (const graphicdb::VerticePoligono& v : vertici) {
        const QString questo = v.IDPoligono.trimmed();
        if (questo != id) {
            if (chiudi())
                return id;
            id = questo;
        }
        if (!questo.isEmpty())
            poligono << QPointF(v.X, v.Y);
    }
    return chiudi() ? id : QString();
}

} // namespace units
