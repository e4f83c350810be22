#pragma once

#include <QString>
#include <QVector>

namespace graphicdb
{

// One vertex of the polygon lists read from a graphic database. A zone
// list holds four consecutive vertices per zone rectangle (first corner,
// first x with second y, second corner, second x with first y), so
// vertices 4k and 4k + 2 are opposite corners.
struct VerticePoligono {
    QString Chiave; // the polygon id, or its ordinal in a scan
    double X = 0;   // drawing units
    double Y = 0;
    QString IDPoligono; // the polygon's entity id (zone reader only)
};

using ListaVertici = QVector<VerticePoligono>;

} // namespace graphicdb
