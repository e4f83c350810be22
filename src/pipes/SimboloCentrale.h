#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace pipes
{

// The plant room: the one reference of block CENTRALE in the main graphic
// database, its insertion point (the centre), its scale factors, its turn
// in degrees, and the block's connection point (its POINT, in block units).
struct SimboloCentrale {
    QString id;
    double x = 0, y = 0, sx = 0, sy = 0, rad = 0;
    double px = 0, py = 0;

    // The connection point: the block point scaled, turned counter-clockwise
    // by rad about the insertion point (exact for quarter turns).
    void PuntoAttacco(double& cx, double& cy) const;
    // The same with other scales, turn or insertion point.
    static void PuntoAttacco(double x, double y, double sx, double sy, double rad, double px,
                             double py, double& cx, double& cy);
};

// Reads the plant room `id` (empty: the first reference of the block, in
// record order) of the selected-by-name database, with the block point
// ((0, 0) when the block has none). False when there is none; the
// database is released.
bool LeggiCentrale(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id,
                   SimboloCentrale& c);

} // namespace pipes
