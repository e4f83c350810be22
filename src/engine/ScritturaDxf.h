#pragma once

#include <QString>

namespace engine
{

class DatabaseGrafico;

// Writes a graphic database as an ASCII DXF file of release 12 (AC1009),
// which CAD programs, dxflib and ezdxf read: its layers, line types, text
// styles, blocks and entities (lines, points, circles, arcs, texts, block
// references, polygons as closed polylines, polylines with their bulges,
// solids) with their layers, colours and line types; a dash of a line type
// is `trattino` drawing units long. Texts and names are in the 1252 code page
// (Latin-1 letters as bytes, other characters as \U+XXXX). The file is written beside its target
// and takes its name only once complete: a failure leaves nothing under that name and throws
// platform::Errore with the cause.
void ScriviDxf(const DatabaseGrafico& db, const QString& file, double trattino = 1);

} // namespace engine
