#pragma once

#include <QPainterPath>
#include <QPointF>
#include <atomic>
#include <vector>

namespace engine::dxf
{

// One line family of a hatch pattern, as the file gives it (already scaled
// and rotated): lines through base + k * offset at the angle, dashed.
struct LineaMotivo {
    double angolo = 0; // degrees
    QPointF base;
    QPointF offset;
    std::vector<double> trattini; // > 0 dash, < 0 gap, 0 dot
};

// The pattern's lines clipped to the boundary (even-odd), as one path of
// segments. False when the pattern is too dense to draw line by line.
// Looks at `annulla` every few lines (throws dxf::Annullamento).
bool LineeMotivo(const QPainterPath& contorno, const std::vector<LineaMotivo>& linee,
                 QPainterPath& out, const std::atomic<bool>* annulla = nullptr);

} // namespace engine::dxf
