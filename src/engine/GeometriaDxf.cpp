/*
 * Turns the geometry of plan entities into QPainterPath outlines made of lines and cubic Béziers.
 * Circular and elliptic arcs, and polyline segments with a bulge, all go through Spazza, which
 * splits a sweep into pieces of at most a quarter turn. B-splines are evaluated with de Boor's
 * algorithm and sampled into cubic pieces; when they are degenerate, they fall back to a curve
 * through their points. Poligoni flattens a path into polygons, scaling each curved subpath up
 * before flattening so the result does not depend on the drawing unit.
 */
#include "engine/GeometriaDxf.h"

#include <QByteArray>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::dxf
{

namespace
{

constexpr double kPi = std::numbers::pi;
// Parameter steps per knot span when a spline is turned into Béziers.
constexpr int kPassiSpan = 8;
constexpr int kSegmentiSplineMassimi = 4096;
// Qt flattens a curve to within about half a unit of it: a subpath is
// scaled to at least this many units across before it is flattened.
constexpr double kUnitaPerLato = 512;

// An elliptic arc from parameter t for a signed sweep.
void Spazza(QPainterPath& path, const QPointF& c, double a, double b, double rot, double t,
            double sweep, bool collega)
{
    // Non-finite input appends nothing to the path.
    if (!std::isfinite(t) || !std::isfinite(sweep) || !std::isfinite(a) || !std::isfinite(b))
        return;
    const double cr = std::cos(rot), sr = std::sin(rot);
    auto mappa = [&](double x, double y) {
        return QPointF(c.x() + x * cr - y * sr, c.y() + x * sr + y * cr);
    };
    auto punto = [&](double u) { return mappa(a * std::cos(u), b * std::sin(u)); };
    // The derivative of the ellipse at u, rotated, times the Bézier handle factor k.
    auto tangente = [&](double u, double k) {
        return QPointF((-a * std::sin(u)) * k * cr - (b * std::cos(u)) * k * sr,
                       (-a * std::sin(u)) * k * sr + (b * std::cos(u)) * k * cr);
    };
    const QPointF inizio = punto(t);
    // A start point that is already the current position adds no zero-length line.
    if (path.elementCount() == 0 || !collega)
        path.moveTo(inizio);
    else if (path.currentPosition() != inizio)
        path.lineTo(inizio);
    // One cubic for each quarter turn or part of one, from 1 to 8; a sweep of 3π/2 gives 3. The
    // 1e-9 stops a sweep of exactly π/2 from rounding up to 2.
    const int n = std::clamp(int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)), 1, 8);
    const double dt = sweep / n;
    // The handle length for a Bézier that follows an arc of angle dt; a quarter turn gives about
    // 0.5523 of the semi-axis.
    const double k = 4.0 / 3.0 * std::tan(dt / 4);
    for (int i = 0; i < n; ++i) {
        const double u0 = t + dt * i, u1 = u0 + dt;
        const QPointF p0 = punto(u0), p3 = punto(u1);
        path.cubicTo(p0 + tangente(u0, k), p3 - tangente(u1, k), p3);
    }
}

// Point of a rational B-spline at u (de Boor on homogeneous coordinates).
QPointF DeBoor(int p, const std::vector<double>& U, const std::vector<QPointF>& P,
               const std::vector<double>& W, double u)
{
    const int n = int(P.size());
    int k = p;
    // Finds the span with U[k] <= u < U[k+1], stopping at the last control point so that u at the
    // end of the domain still has a span.
    while (k < n - 1 && u >= U[size_t(k) + 1])
        ++k;
    // Sixteen slots hold degree 15, the highest that Spline passes.
    double x[16], y[16], w[16];
    for (int j = 0; j <= p; ++j) {
        const size_t i = size_t(k - p + j);
        const double wi = W.empty() ? 1.0 : W[i];
        x[j] = P[i].x() * wi;
        y[j] = P[i].y() * wi;
        w[j] = wi;
    }
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const size_t i = size_t(k - p + j);
            const double den = U[i + size_t(p) - size_t(r) + 1] - U[i];
            // Repeated knots give a zero denominator, and the weight 0 keeps the division from
            // happening.
            const double al = den > 0 ? (u - U[i]) / den : 0;
            x[j] = (1 - al) * x[j - 1] + al * x[j];
            y[j] = (1 - al) * y[j - 1] + al * y[j];
            w[j] = (1 - al) * w[j - 1] + al * w[j];
        }
    // A zero weight leaves the point in homogeneous coordinates rather than dividing by zero.
    return w[p] != 0 ? QPointF(x[p] / w[p], y[p] / w[p]) : QPointF(x[p], y[p]);
}

} // namespace

void ArcoEllittico(QPainterPath& path, const QPointF& centro, double a, double b, double rotazione,
                   double t1, double t2, bool collega)
{
    if (!std::isfinite(t1) || !std::isfinite(t2))
        return;
    t1 = std::fmod(t1, 2 * kPi);
    t2 = std::fmod(t2, 2 * kPi);
    // fmod keeps the sign, so the sweep is raised by full turns until it is positive. From 350° to
    // 10° gives 20° rather than −340°, and equal angles give a full ellipse.
    double sweep = t2 - t1;
    while (sweep <= 1e-12)
        sweep += 2 * kPi;
    Spazza(path, centro, a, b, rotazione, t1, sweep, collega);
}

QPainterPath Arco(const QPointF& centro, double raggio, double gradi1, double gradi2)
{
    QPainterPath path;
    ArcoEllittico(path, centro, raggio, raggio, 0, gradi1 * kPi / 180, gradi2 * kPi / 180, false);
    return path;
}

QPainterPath Polilinea(const std::vector<Vertice>& v, bool chiusa)
{
    QPainterPath path;
    if (v.empty())
        return path;
    path.moveTo(v.front().p);
    // A closed polyline adds the side from the last vertex back to the first.
    const size_t lati = chiusa ? v.size() : v.size() - 1;
    for (size_t i = 0; i < lati; ++i) {
        const QPointF p1 = v[i].p, p2 = v[(i + 1) % v.size()].p;
        const double b = v[i].bulge;
        // A near-zero or non-finite bulge, or two equal points, gives a straight side.
        if (std::abs(b) < 1e-9 || !std::isfinite(b) || p1 == p2) {
            path.lineTo(p2);
            continue;
        }
        const QPointF d = p2 - p1;
        // The centre lies on the bisector of the chord, at (1 − b²)/(4b) chord lengths from its
        // midpoint. For b = 1, a semicircle, the offset is 0 and the centre is the midpoint.
        const QPointF centro = (p1 + p2) / 2 + QPointF(-d.y(), d.x()) * ((1 - b * b) / (4 * b));
        const double r = std::hypot(p1.x() - centro.x(), p1.y() - centro.y());
        const double a1 = std::atan2(p1.y() - centro.y(), p1.x() - centro.x());
        // The sweep is the included angle 4·atan(b), signed, so a negative bulge runs clockwise; b
        // = 1 gives π.
        Spazza(path, centro, r, r, 0, a1, 4 * std::atan(b), true);
    }
    if (chiusa)
        path.closeSubpath();
    return path;
}

QPainterPath Spline(int grado, const std::vector<double>& nodi, const std::vector<QPointF>& punti,
                    const std::vector<double>& pesi, bool chiusa)
{
    QPainterPath path;
    const int n = int(punti.size());
    // The degree is clamped to the 16-slot arrays of DeBoor.
    const int p = std::clamp(grado, 1, 15);
    if (n < 2)
        return path;
    // With no more control points than the degree, no span exists, so the curve goes through the
    // points instead.
    if (n <= p)
        return SplinePerPunti(punti, chiusa);
    std::vector<double> U = nodi;
    // Knots of the wrong count or out of order are replaced by a clamped uniform vector. For 4
    // points of degree 2 this is 0,0,0,1,2,2,2.
    if (U.size() != size_t(n + p + 1) || !std::is_sorted(U.begin(), U.end())) {
        U.assign(size_t(n + p + 1), 0);
        for (int i = 0; i < n + p + 1; ++i)
            U[size_t(i)] = std::clamp(i - p, 0, n - p);
    }
    // The weights are used only when there is one for each point; otherwise every weight counts as
    // 1.
    const std::vector<double> W = pesi.size() == punti.size() ? pesi : std::vector<double>();
    const double inizio = U[size_t(p)], fine = U[size_t(n)];
    // A domain of zero length, with every knot equal, cannot be sampled.
    if (!(fine > inizio))
        return SplinePerPunti(punti, chiusa);
    auto valuta = [&](double u) { return DeBoor(p, U, punti, W, std::clamp(u, inizio, fine)); };
    path.moveTo(valuta(inizio));
    int segmenti = 0;
    // Each span of nonzero length becomes kPassiSpan pieces. The cap is checked only at the start
    // of a span, so a span already begun is finished.
    for (int k = p; k < n && segmenti < kSegmentiSplineMassimi; ++k) {
        const double a = U[size_t(k)], b = U[size_t(k) + 1];
        if (!(b > a))
            continue;
        const double dt = (b - a) / kPassiSpan;
        // The step for finite differences stays inside the span, so a tangent never reads across a
        // knot.
        const double h = dt * 1e-3;
        for (int s = 0; s < kPassiSpan; ++s, ++segmenti) {
            const double u0 = a + dt * s, u1 = u0 + dt;
            const QPointF p0 = valuta(u0), p3 = valuta(u1);
            if (p == 1) {
                path.lineTo(p3);
                continue;
            }
            // Tangents by differences inside the span, scaled to the step.
            const QPointF d0 = (valuta(u0 + h) - p0) / h;
            const QPointF d1 = (p3 - valuta(u1 - h)) / h;
            // A cubic Hermite piece written as a Bézier: the handles are the end derivatives times
            // a third of the step.
            path.cubicTo(p0 + d0 * (dt / 3), p3 - d1 * (dt / 3), p3);
        }
    }
    if (chiusa)
        path.closeSubpath();
    return path;
}

QPainterPath SplinePerPunti(const std::vector<QPointF>& v, bool chiusa)
{
    QPainterPath path;
    const int n = int(v.size());
    if (n < 2)
        return path;
    // Closed curves wrap around the indices; open ones repeat their end points, so the ends get
    // one-sided tangents.
    auto at = [&](int i) {
        if (chiusa)
            return v[size_t((i % n + n) % n)];
        return v[size_t(std::clamp(i, 0, n - 1))];
    };
    path.moveTo(v.front());
    const int lati = chiusa ? n : n - 1;
    for (int i = 0; i < lati; ++i) {
        const QPointF p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Catmull–Rom pieces as Béziers, with handles a sixth of the neighbours' difference, so
        // the curve passes through every point.
        path.cubicTo(p1 + (p2 - p0) / 6, p2 - (p3 - p1) / 6, p2);
    }
    if (chiusa)
        path.closeSubpath();
    return path;
}

QList<QPolygonF> Poligoni(const QPainterPath& path)
{
    bool curve = false;
    for (int i = 0; i < path.elementCount() && !curve; ++i)
        curve = path.elementAt(i).isCurveTo();
    // A path with no curves flattens to exactly its own vertices.
    if (!curve)
        return path.toSubpathPolygons();
    QList<QPolygonF> poligoni;
    QPainterPath tratto;
    bool curvo = false;
    auto chiudi = [&] {
        int esponente = 0;
        const QRectF r = tratto.controlPointRect();
        const double lato = std::max(r.width(), r.height());
        if (curvo && lato > 0 && std::isfinite(lato))
            esponente = std::clamp(int(std::ceil(std::log2(kUnitaPerLato / lato))), 0, 64);
        // By a power of two, so that the points come back exactly.
        const double k = std::ldexp(1.0, esponente);
        for (QPolygonF p : tratto.toSubpathPolygons(QTransform::fromScale(k, k))) {
            for (QPointF& q : p)
                q = QPointF(std::ldexp(q.x(), -esponente), std::ldexp(q.y(), -esponente));
            poligoni.push_back(std::move(p));
        }
        tratto.clear();
        curvo = false;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!tratto.isEmpty())
                chiudi();
            tratto.moveTo(e);
        } else if (e.isLineTo()) {
            tratto.lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            tratto.cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            curvo = true;
            // Skips the two data elements already used.
            i += 2;
        }
    }
    if (!tratto.isEmpty())
        chiudi();
    return poligoni;
}

bool EstrusioneRovesciata(const double* d)
{
    // Only an extrusion within 1/64 of (0, 0, −1) in x and y counts, and a null pointer gives
    // false.
    return d && d[2] < 0 && std::abs(d[0]) < 1.0 / 64 && std::abs(d[1]) < 1.0 / 64;
}

QPainterPath Specchiato(const QPainterPath& p, bool specchio)
{
    return specchio ? QTransform(-1, 0, 0, 1, 0, 0).map(p) : p;
}

double Numero(const std::string& s)
{
    bool ok = false;
    const double v = QByteArray::fromStdString(s).trimmed().toDouble(&ok);
    // Surrounding blanks are ignored; text that is not a number, or a value that is infinite or
    // NaN, gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace engine::dxf
