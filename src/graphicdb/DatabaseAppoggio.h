#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

// The scratch database of a project window: temporary records of rubber
// bands, drag copies and outline checks. It holds nothing that lasts, and a
// deleted record keeps its place, so it is made anew when a window opens and
// whenever its file passes a size with no entity left in it.
namespace graphicdb
{

// Makes the scratch database (replacing one under the name): layers "0",
// LINEA, CROCE, LINEEAEROTERMI and the blocks CENTRALE, CALIDORANA,
// AEROTERMOSB; then releases it. Layer "0" comes first, so that block
// contents and drag copies put on it have a layer of their own.
void CreaDatabaseAppoggio(engine::DrawingEngine& dbc, const QString& nome, int tipoLinea);

// Beyond this many bytes of its ".dbf" file the scratch database is made anew.
inline constexpr qint64 DimensioneMassimaAppoggio = 1 << 20;

// Makes the scratch database anew, with the line type of its layer "0", when
// its file is larger than `massimo` bytes and no entity is left in it; true
// when it was. The database is released.
bool RinnovaDatabaseAppoggio(engine::DrawingEngine& dbc, const QString& nome,
                             qint64 massimo = DimensioneMassimaAppoggio);

} // namespace graphicdb
