/*
 * Maps the drawing window onto the view's pixels: one uniform scale fits the window, centred, with
 * y flipped; the inverse of that map gives the region actually visible.
 */
#include "engine/StatoVista.h"

#include <algorithm>

namespace engine
{

QTransform StatoVista::Trasformazione(const QSize& d) const
{
    const double w = std::max(d.width(), 1), h = std::max(d.height(), 1);
    const double fw = std::max(finestra.width(), 1e-9), fh = std::max(finestra.height(), 1e-9);
    // The smaller ratio wins: an 800x600 view and a 100x100 window give s = min(8, 6) = 6.
    const double s = std::min(w / fw, h / fh);
    const QPointF c = finestra.center();
    QTransform t;
    t.translate(w / 2, h / 2);
    t.scale(s, -s);
    t.translate(-c.x(), -c.y());
    return t;
}

QRectF StatoVista::FinestraEffettiva(const QSize& d) const
{
    const QSize dim(std::max(d.width(), 1), std::max(d.height(), 1));
    return Trasformazione(dim).inverted().mapRect(QRectF(QPointF(0, 0), QSizeF(dim)));
}

} // namespace engine
