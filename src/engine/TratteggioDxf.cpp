#include "engine/TratteggioDxf.h"

#include <QLineF>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace engine::dxf
{

namespace
{

// More segments than this in one hatch are drawn as a fill.
constexpr qint64 kSegmentiMassimi = 200'000;

struct Cursore {
    QPainterPath& out;
    const QTransform& indietro;
    qint64 segmenti = 0;
    void Segmento(double x1, double x2, double y)
    {
        out.moveTo(indietro.map(QPointF(x1, y)));
        out.lineTo(indietro.map(QPointF(x2, y)));
        ++segmenti;
    }
};

// The dashes of one line over [s, e]; the pattern starts at x0.
void Tratteggia(Cursore& c, const std::vector<double>& t, double lunghezza, double x0, double s,
                double e, double y)
{
    if (t.empty() || !(lunghezza > 0)) {
        c.Segmento(s, e, y);
        return;
    }
    const double punto = lunghezza * 1e-3;
    double pos = x0 + std::floor((s - x0) / lunghezza) * lunghezza;
    for (qint64 giri = 0; pos < e && giri < kSegmentiMassimi && c.segmenti < kSegmentiMassimi;
         ++giri)
        for (double d : t) {
            if (d == 0 && pos >= s && pos <= e)
                c.Segmento(pos, pos + punto, y);
            else if (d > 0 && std::min(pos + d, e) > std::max(pos, s))
                c.Segmento(std::max(pos, s), std::min(pos + d, e), y);
            pos += std::abs(d);
        }
}

} // namespace

bool LineeMotivo(const QPainterPath& contorno, const std::vector<LineaMotivo>& linee,
                 QPainterPath& out)
{
    const QList<QPolygonF> poligoni = contorno.toSubpathPolygons();
    qint64 totale = 0;
    for (const LineaMotivo& l : linee) {
        // Turned so that the family's lines run along x.
        QTransform avanti;
        avanti.rotate(-l.angolo);
        const QTransform indietro = avanti.inverted();
        const QPointF b = avanti.map(l.base), o = avanti.map(l.offset);
        if (!(std::abs(o.y()) > 1e-9))
            continue;
        std::vector<QLineF> lati;
        double ymin = 1e300, ymax = -1e300;
        for (const QPolygonF& p : poligoni)
            for (qsizetype i = 0; i < p.size(); ++i) {
                const QPointF a = avanti.map(p[i]), z = avanti.map(p[(i + 1) % p.size()]);
                lati.emplace_back(a, z);
                ymin = std::min({ymin, a.y(), z.y()});
                ymax = std::max({ymax, a.y(), z.y()});
            }
        if (lati.empty())
            continue;
        const double k1 = std::ceil((ymin - b.y()) / o.y()),
                     k2 = std::floor((ymax - b.y()) / o.y());
        const double kmin = std::min(k1, k2), kmax = std::max(k1, k2);
        if (!std::isfinite(kmin) || !std::isfinite(kmax) || kmax - kmin > kSegmentiMassimi)
            return false;
        double lunghezza = 0;
        for (double d : l.trattini)
            lunghezza += std::abs(d);
        Cursore c{out, indietro, 0};
        std::vector<double> xs;
        for (double k = kmin; k <= kmax; ++k) {
            const double y = b.y() + k * o.y();
            xs.clear();
            for (const QLineF& s : lati) {
                const double y1 = s.y1(), y2 = s.y2();
                if ((y1 <= y && y < y2) || (y2 <= y && y < y1))
                    xs.push_back(s.x1() + (y - y1) * (s.x2() - s.x1()) / (y2 - y1));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                Tratteggia(c, l.trattini, lunghezza, b.x() + k * o.x(), xs[i], xs[i + 1], y);
            if (c.segmenti + totale > kSegmentiMassimi)
                return false;
        }
        totale += c.segmenti;
    }
    return true;
}

} // namespace engine::dxf
