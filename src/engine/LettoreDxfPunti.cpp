#include "engine/LettoreDxf.h"

#include <cmath>

// Points, drawn in the style the file's header gives them.

namespace engine::dxf
{

double Lettore::DimensionePunti() const
{
    if (dimensionePunti_ > 0)
        return dimensionePunti_;
    // Relative to the view: to the height of the extents the file gives.
    const double altezza = estremoMax_.y() - estremoMin_.y();
    const double percento = dimensionePunti_ < 0 ? -dimensionePunti_ : 5;
    return altezza > 0 && altezza < 1e12 ? altezza * percento / 100 : 0;
}

void Lettore::addPoint(const DL_PointData& d)
{
    // $PDMODE: 0 a dot, 1 nothing, 2 a plus, 3 a cross, 4 a tick up; 32 adds
    // a circle, 64 a square, of $PDSIZE.
    const int figura = stilePunti_ & 7;
    const double s = DimensionePunti();
    Forma f = Nuova(Forma::Punto);
    f.a = QPointF(d.x, d.y);
    if ((figura == 0 && !(stilePunti_ & 96)) || !(s > 0)) {
        if (figura != 1 || (stilePunti_ & 96))
            Metti(std::move(f));
        return;
    }
    const QPointF c = f.a;
    const double h = s / 2;
    auto linea = [&](QPointF a, QPointF b) {
        Forma l = f;
        l.tipo = Forma::Linea;
        l.a = c + a;
        l.b = c + b;
        Metti(std::move(l));
    };
    if (figura == 0)
        Metti(Forma(f));
    else if (figura == 2 || figura == 3) {
        const double k = figura == 3 ? std::sqrt(0.5) : 1;
        linea(QPointF(-h, figura == 3 ? -h : 0) * k, QPointF(h, figura == 3 ? h : 0) * k);
        linea(QPointF(figura == 3 ? -h : 0, figura == 3 ? h : -h) * k,
              QPointF(figura == 3 ? h : 0, figura == 3 ? -h : h) * k);
    } else if (figura == 4)
        linea(QPointF(0, 0), QPointF(0, h));
    if (stilePunti_ & 32) {
        Forma cerchio = f;
        cerchio.tipo = Forma::Cerchio;
        cerchio.r = h;
        Metti(std::move(cerchio));
    }
    if (stilePunti_ & 64) {
        linea(QPointF(-h, -h), QPointF(h, -h));
        linea(QPointF(h, -h), QPointF(h, h));
        linea(QPointF(h, h), QPointF(-h, h));
        linea(QPointF(-h, h), QPointF(-h, -h));
    }
}

} // namespace engine::dxf
