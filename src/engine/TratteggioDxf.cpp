/*
 * Fills a hatch boundary with its pattern lines, as line segments. For each line family,
 * LineeMotivo turns the boundary so that the family runs along x and builds an IndiceLati of the
 * turned edges. It then walks the family's lines from the lowest y up: each line's crossings,
 * taken in pairs, give the spans inside the boundary, and Tratteggia cuts each span into dashes.
 * Cursore turns each dash back and appends it to the output path. One segment count covers every
 * family, and passing the limit ends the work with false.
 */
#include "engine/TratteggioDxf.h"

#include "engine/GeometriaDxf.h"
#include "engine/RiferimentoDxf.h"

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

// Appends segments made in the turned frame to the output path, mapped back by indietro, and
// counts them so that callers can stop at kSegmentiMassimi. It holds references, so it must not
// outlive out or the transform.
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
    // With no dashes, or a pattern of zero length, the whole span is one solid segment.
    if (t.empty() || !(lunghezza > 0)) {
        c.Segmento(s, e, y);
        return;
    }
    // A dot (dash 0) is drawn a thousandth of the pattern long so that it shows.
    const double punto = lunghezza * 1e-3;
    // Starts at the last pattern repeat at or before s, so the dashes keep the phase set by x0.
    // Example: x0 = 0, lunghezza 10, s = 23 gives pos = 20.
    double pos = x0 + std::floor((s - x0) / lunghezza) * lunghezza;
    // The outer loop ends at e. giri (repeats) and the segment count both cap a run-away loop.
    for (qint64 giri = 0; pos < e && giri < kSegmentiMassimi && c.segmenti < kSegmentiMassimi;
         ++giri)
        for (double d : t) {
            // A dot is drawn only inside [s, e]. A dash is clipped to the span and drawn only if
            // something is left. Example: pos 20, d 5, s 23, e 40 draws 23 to 25.
            if (d == 0 && pos >= s && pos <= e)
                c.Segmento(pos, pos + punto, y);
            else if (d > 0 && std::min(pos + d, e) > std::max(pos, s))
                c.Segmento(std::max(pos, s), std::min(pos + d, e), y);
            // Gaps (negative) advance the position too, by their absolute length.
            pos += std::abs(d);
        }
}

// The boundary's edges in the frame of one line family, by their lowest y:
// a line at y crosses only the edges whose span holds y.
class IndiceLati
{
public:
    // Maps each edge with avanti, wrapping from the last vertex to the first so that each polygon
    // closes. It records the y extent of all vertices and keeps the sloped edges, lower end first,
    // sorted by that lower y.
    IndiceLati(const QList<QPolygonF>& poligoni, const QTransform& avanti)
    {
        for (const QPolygonF& p : poligoni)
            for (qsizetype i = 0; i < p.size(); ++i) {
                const QPointF a = avanti.map(p[i]), z = avanti.map(p[(i + 1) % p.size()]);
                ymin_ = std::min({ymin_, a.y(), z.y()});
                ymax_ = std::max({ymax_, a.y(), z.y()});
                // Horizontal edges are left out: they have no single crossing x, and Incroci would
                // divide by zero on them.
                if (a.y() != z.y())
                    lati_.push_back(a.y() < z.y() ? Lato{a.y(), z.y(), a.x(), z.x()}
                                                  : Lato{z.y(), a.y(), z.x(), a.x()});
            }
        std::sort(lati_.begin(), lati_.end(),
                  [](const Lato& x, const Lato& y) { return x.y1 < y.y1; });
    }
    bool Vuoto() const { return lati_.empty(); }
    double YMin() const { return ymin_; }
    double YMax() const { return ymax_; }
    // The x where the edges cross y, sorted; y must not decrease from call to call.
    void Incroci(double y, std::vector<double>& xs)
    {
        // Edges whose lower y has been reached join the active list; since y does not decrease,
        // prossimo_ only moves forward.
        while (prossimo_ < lati_.size() && lati_[prossimo_].y1 <= y)
            attivi_.push_back(prossimo_++);
        xs.clear();
        for (size_t i = 0; i < attivi_.size();) {
            const Lato& l = lati_[attivi_[i]];
            // An edge ending at or below y is dropped for good (swapped with the last, so order is
            // lost). With the half-open span y1 <= y < y2, a vertex where one edge ends and the
            // next starts counts once, and a peak or trough counts twice or not at all, keeping
            // the count even.
            if (l.y2 <= y) {
                attivi_[i] = attivi_.back();
                attivi_.pop_back();
                continue;
            }
            if (l.y1 <= y)
                xs.push_back(l.x1 + (y - l.y1) * (l.x2 - l.x1) / (l.y2 - l.y1));
            ++i;
        }
        // Sorted so that consecutive pairs are the inside spans under the even-odd rule.
        std::sort(xs.begin(), xs.end());
    }

private:
    struct Lato {
        double y1, y2, x1, x2; // y1 < y2
    };
    std::vector<Lato> lati_;
    std::vector<size_t> attivi_;
    size_t prossimo_ = 0;
    // Start values that any real vertex replaces; with no vertices YMin stays above YMax.
    double ymin_ = 1e300, ymax_ = -1e300;
};

} // namespace

// For each family, finds the range of indices k whose lines y = b.y + k·o.y lie within the
// boundary's y extent and checks their count. It then walks them in increasing y, because Incroci
// needs y that does not decrease. On false, out keeps the segments already added.
bool LineeMotivo(const QPainterPath& contorno, const std::vector<LineaMotivo>& linee,
                 QPainterPath& out, const std::atomic<bool>* annulla)
{
    const QList<QPolygonF> poligoni = Poligoni(contorno);
    qint64 totale = 0;
    for (const LineaMotivo& l : linee) {
        // Turned so that the family's lines run along x.
        QTransform avanti;
        avanti.rotate(-l.angolo);
        const QTransform indietro = avanti.inverted();
        const QPointF b = avanti.map(l.base), o = avanti.map(l.offset);
        // With no offset across the lines, every line would lie on the same y, so the family is
        // skipped.
        if (!(std::abs(o.y()) > 1e-9))
            continue;
        IndiceLati lati(poligoni, avanti);
        if (lati.Vuoto())
            continue;
        // Example: b.y 0, o.y 2, YMin 1, YMax 9 gives k1 = 1 and k2 = 4, so the lines are at y 2,
        // 4, 6 and 8. With a negative o.y the two bounds swap, hence the min and max.
        const double k1 = std::ceil((lati.YMin() - b.y()) / o.y()),
                     k2 = std::floor((lati.YMax() - b.y()) / o.y());
        const double kmin = std::min(k1, k2), kmax = std::max(k1, k2);
        // Non-finite bounds, or more lines than the segment limit, return false so that the caller
        // draws a fill.
        if (!std::isfinite(kmin) || !std::isfinite(kmax) || kmax - kmin > kSegmentiMassimi)
            return false;
        double lunghezza = 0;
        for (double d : l.trattini)
            lunghezza += std::abs(d);
        Cursore c{out, indietro, 0};
        std::vector<double> xs;
        // From the lowest line up, as the index wants.
        const double passo = o.y() > 0 ? 1 : -1;
        const double primo = o.y() > 0 ? kmin : kmax;
        for (double n = 0; n <= kmax - kmin; ++n) {
            // The cancel flag goes to Controlla once every 256 lines.
            if (int(n) % 256 == 0)
                Controlla(annulla);
            const double k = primo + passo * n;
            const double y = b.y() + k * o.y();
            lati.Incroci(y, xs);
            // Crossings pair up as xs[0] to xs[1], xs[2] to xs[3]; an odd last crossing is
            // ignored. Line k's dash phase is b.x + k·o.x, so the lines stagger.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                Tratteggia(c, l.trattini, lunghezza, b.x() + k * o.x(), xs[i], xs[i + 1], y);
            // The limit is checked after every line, against this family plus the families before
            // it.
            if (c.segmenti + totale > kSegmentiMassimi)
                return false;
        }
        totale += c.segmenti;
    }
    return true;
}

} // namespace engine::dxf
