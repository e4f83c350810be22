#pragma once

#include <QString>

namespace engine
{

class DatabaseGrafico;

// Entities an imported drawing may hold at most; a larger one is refused.
inline constexpr qint64 kEntitaMassimeImportate = 2'000'000;

// Puts the model space of an ASCII DXF drawing into the database in place
// of its content, as the DXF writer writes it again: layers with their
// colours, text styles, blocks with their contents, and lines, points,
// circles, arcs, texts (one per MTEXT line), block references (a dimension
// as its block; one without a block that holds anything, and a tolerance
// frame, as a block of the lines and texts the view draws for it), closed
// polylines of model space as polygons (their arcs kept as bulges), other
// polylines, and ellipses and splines as polylines through points of the
// curves the view draws (within a few ten-thousandths of each curve's size),
// solids, and hatches as their boundary with their pattern's lines or their
// fill as solids. External
// references are not followed (their blocks stay empty). Throws
// platform::Errore when the file cannot be read or is too large; the
// database is then left as it was.
void ImportaDxf(DatabaseGrafico& db, const QString& file);

} // namespace engine
