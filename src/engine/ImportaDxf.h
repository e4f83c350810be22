#pragma once

#include <QString>

namespace engine
{

class DatabaseGrafico;

// Entities an imported drawing may hold at most; a larger one is refused.
inline constexpr qint64 kEntitaMassimeImportate = 2'000'000;

// Puts the model space of an ASCII DXF drawing into the database in place
// of its content: layers with their colours, text styles, blocks with their
// contents, and lines, points, circles, texts, block references and closed
// polylines (as polygons); arcs, ellipses, splines and open polylines become
// lines under one entity id. External references are not followed (their
// blocks stay empty); hatches and dimensions are left out. Throws
// platform::Errore when the file cannot be read or is too large; the
// database is then left as it was.
void ImportaDxf(DatabaseGrafico& db, const QString& file);

} // namespace engine
