/*
 * Plane tests and snaps on doubles, most made on coordinates first rounded to two decimals, so
 * equality between sides is tested on the rounded values. Zone rectangles arrive as four vertices
 * per zone, with opposite corners at indices 0 and 2. The building outline is a vertex list whose
 * last side closes back to the first. PuntoInternoLocale is the one public routine that uses the
 * engine: it builds temporary entities in the scratch database and asks the engine's region
 * search. The others are pure functions that move a snapped point in place through its references.
 */
#include "graphicdb/Geometria.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/DatabaseAppoggio.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "platform/Errore.h"

#include <algorithm>
#include <cmath>

namespace graphicdb
{

namespace
{

// Pi as four times atan(1).
const double PiGreco = 4 * std::atan(1.0);

double R2(double v)
{
    return ArrotondaDecimali(v, 2);
}

// Strictly between a and b, in either order.
bool TraEsclusi(double v, double a, double b)
{
    return std::min(a, b) < v && v < std::max(a, b);
}

bool InBanda(double v, double centro, double tol)
{
    // Open band: a value exactly tol from the centre is outside.
    return centro - tol < v && v < centro + tol;
}

// Complete zone rectangles in the array (four vertices each).
int NumeroZone(const ListaVertici& zone)
{
    // Integer division drops a trailing partial rectangle: 10 vertices give 2 zones.
    return int(zone.size()) / 4;
}

// Shoelace sum, twice the signed area, with the sign following the winding: the square
// (0,0),(1,0),(1,1),(0,1) gives 0 + 1 + 1 + 0 = 2.
double AreaDoppia(const ListaVertici& v)
{
    double a = 0;
    for (int i = 0; i < v.size(); ++i) {
        const VerticePoligono& p = v[i];
        const VerticePoligono& q = v[(i + 1) % v.size()];
        a += p.X * q.Y - q.X * p.Y;
    }
    return a;
}

// Removes the temporary polygon, its vertex records under "P" and the point, then refreshes; used
// on both the normal and the exception path.
void CancellaTemporanei(engine::DrawingEngine& dbc, const QString& idPoligono,
                        const QString& idPunto)
{
    if (CercaEntitaEsatta(dbc, idPoligono))
        dbc.DbcCancellaRecord();
    CancellaRecordId(dbc, QStringLiteral("P"), idPoligono);
    if (CercaEntitaEsatta(dbc, idPunto))
        dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
}

} // namespace

double ArrotondaDecimali(double v, int decimali)
{
    // Numerically when the digit that decides is clearly not a half; the
    // text form otherwise, so that 2.675 (stored a hair below) still goes
    // up as its decimal digits say.
    static const double potenze[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    // Table lookup for 0 to 6 decimals, pow otherwise; a negative count rounds to tens: decimali
    // -1 turns 26 into 2.6, rounded 3, giving 30.
    const double scala =
        decimali >= 0 && decimali <= 6 ? potenze[decimali] : std::pow(10.0, decimali);
    const double s = std::abs(v) * scala;
    // Scaled values of 1e11 and above always take the text path.
    if (s < 1e11) {
        const double frazione = s - std::floor(s);
        // Example: 1.234 to 2 decimals gives s 123.4, fraction 0.4, well away from a half, so 123
        // / 100 = 1.23. Adding 0.0 turns a negative zero into 0.
        if (std::abs(frazione - 0.5) > 1e-3)
            return std::copysign(std::round(s), v) / scala + 0.0;
    }
    return app::ValoreNumerico(app::Formatta(v, decimali));
}

short PuntoInternoLocale(engine::DrawingEngine& dbc, const QString& nomeDB,
                         const QString& nomeDBApp, double x, double y, short modo)
{
    const ListaVertici profilo = LeggiPoligoniLayer(dbc, nomeDB);
    // A flat or missing outline has no inside.
    if (profilo.size() < 3 || AreaDoppia(profilo) == 0)
        return 0;
    // One selection of the scratch database for the temporaries, the
    // search and their removal: it is written once, on release.
    ApriDatabase(dbc, nomeDBApp);
    QString idPunto, idPoligono;
    short dentro = 0;
    try {
        // Each ID is read right after its add, while the new entity is the current record.
        dbc.DbcAggiungiPunto(QString(), x, y);
        idPunto = CampoTesto(dbc, "ID");
        dbc.DbcIniziaPoligono(QString(), 7, QString());
        idPoligono = CampoTesto(dbc, "ID");
        for (const VerticePoligono& v : profilo)
            dbc.DbcAggiungiVertice(v.X, v.Y);
        // The outline polygon becomes the search region; the point is inside when its own entity
        // is among those the search returns for `modo`.
        dbc.DbcImpostaRegione(idPoligono);
        for (dbc.DbcCercaInRegione(modo, 0); dbc.DbcTrovato();
             dbc.DbcCercaInRegione(modo, dbc.DbcPosizione())) {
            if (CampoTesto(dbc, "ID") == idPunto) {
                dentro = 1;
                break;
            }
        }
    } catch (...) {
        // Temporaries are removed and the database released before the error goes on.
        CancellaTemporanei(dbc, idPoligono, idPunto);
        RilasciaDatabase(dbc);
        throw;
    }
    CancellaTemporanei(dbc, idPoligono, idPunto);
    RilasciaDatabase(dbc);
    // Renewal comes after the release because it opens the database itself; its result is not
    // needed here.
    RinnovaDatabaseAppoggio(dbc, nomeDBApp);
    return dentro;
}

short PuntoSuVertice(double& x, double& y, const ListaVertici& vertici, double tol)
{
    // The first vertex in list order wins, even when a later one is closer.
    for (const VerticePoligono& v : vertici) {
        if (InBanda(x, v.X, tol) && InBanda(y, v.Y, tol)) {
            x = v.X;
            y = v.Y;
            return 1;
        }
    }
    return 0;
}

short PuntoSuSegmento(double& x, double& y, double& x1, double& y1, double& x2, double& y2,
                      double tol, short aggancia)
{
    // Rounding happens before any test, so the caller's segment ends change even when 0 is
    // returned.
    x1 = R2(x1);
    x2 = R2(x2);
    x = R2(x);
    y = R2(y);
    y1 = R2(y1);
    y2 = R2(y2);
    // Example: side (5,0)-(5,10), tol 0.2, point (5.1, 4): inside the band and strictly between
    // the ends, so 1 and x becomes 5. A zero-length side fails both branches.
    if (x1 == x2 && InBanda(x, x1, tol) && TraEsclusi(y, y1, y2)) {
        if (aggancia != 0)
            x = x1;
        return 1;
    }
    if (y1 == y2 && InBanda(y, y1, tol) && TraEsclusi(x, x1, x2)) {
        if (aggancia != 0)
            y = y1;
        return 1;
    }
    return 0;
}

short PuntoSuPoligono(double& x, double& y, ListaVertici& zone, double tol)
{
    for (int z = 0; z < NumeroZone(zone); ++z) {
        // Pointer into the array, so the rounding done by PuntoSuSegmento lands in the caller's
        // zones.
        VerticePoligono* v = zone.data() + 4 * z;
        short su = 0;
        // All four sides, in this order; each sees the point as the one
        // before left it.
        for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}, {0, 3}})
            su |= PuntoSuSegmento(x, y, v[a].X, v[a].Y, v[b].X, v[b].Y, tol, 1);
        if (su)
            return 1;
    }
    return 0;
}

short PuntoSuPerimetro(double& x, double& y, const ListaVertici& profilo, double tol)
{
    // Sides run from i to i+1 plus the closing side from n back to 0; an empty outline skips the
    // loop and gives 0. The band is taken from the start vertex alone.
    const int n = int(profilo.size()) - 1;
    for (int i = 0; i <= n; ++i) {
        const VerticePoligono& a = profilo[i];
        const VerticePoligono& b = profilo[i < n ? i + 1 : 0];
        if (InBanda(x, a.X, tol) && TraEsclusi(y, a.Y, b.Y)) {
            x = a.X;
            return 1;
        }
        if (InBanda(y, a.Y, tol) && TraEsclusi(x, a.X, b.X)) {
            y = a.Y;
            return 1;
        }
    }
    return 0;
}

short IngombriSiSovrappongono(double px, double py, double x1, double y1, double x2, double y2)
{
    return TraEsclusi(px, x1, x2) && TraEsclusi(py, y1, y2) ? 1 : 0;
}

short SegmentoAttraversaRettangolo(double sx1, double sy1, double sx2, double sy2, double rx1,
                                   double ry1, double rx2, double ry2)
{
    sx1 = R2(sx1), sx2 = R2(sx2), rx1 = R2(rx1), rx2 = R2(rx2);
    sy1 = R2(sy1), sy2 = R2(sy2), ry1 = R2(ry1), ry2 = R2(ry2);
    const double minSX = std::min(sx1, sx2), maxSX = std::max(sx1, sx2);
    const double minSY = std::min(sy1, sy2), maxSY = std::max(sy1, sy2);
    const double minX = std::min(rx1, rx2), maxX = std::max(rx1, rx2);
    const double minY = std::min(ry1, ry2), maxY = std::max(ry1, ry2);
    // The rectangle as a closed walk of corners, so side k runs from corner k to k+1.
    const double px[5] = {minX, maxX, maxX, minX, minX};
    const double py[5] = {minY, minY, maxY, maxY, minY};
    for (int k = 0; k < 4; ++k) {
        // A vertical segment is checked only against the rectangle's horizontal sides, any other
        // one against its vertical sides. Example: x=5 from y 0 to 10 against (0,2)-(10,8): bottom
        // side 0 to 10 holds 5 strictly, and 0 < 2 < 10, so 1.
        if (minSX == maxSX) {
            if (px[k] != px[k + 1] && TraEsclusi(minSX, px[k], px[k + 1]) && minSY < py[k] &&
                py[k] < maxSY)
                return 1;
        } else if (py[k] != py[k + 1] && TraEsclusi(minSY, py[k], py[k + 1]) && minSX < px[k] &&
                   px[k] < maxSX) {
            return 1;
        }
    }
    return 0;
}

short PoligoniSiIntersecano(double x1, double y1, double x2, double y2, const ListaVertici& zone)
{
    // A flat rectangle is no zone.
    const double nx1 = R2(x1), nx2 = R2(x2), ny1 = R2(y1), ny2 = R2(y2);
    if (nx1 == nx2 || ny1 == ny2)
        return 0;
    // One to three vertices hold no complete zone, so the rectangle is free.
    if (zone.size() - 1 < 3)
        return 1;
    const int n = NumeroZone(zone);
    for (int z = 0; z < n; ++z) {
        const VerticePoligono& a = zone[4 * z];
        const VerticePoligono& c = zone[4 * z + 2];
        // First test: the new rectangle's first corner lying strictly inside a zone.
        if (IngombriSiSovrappongono(x1, y1, a.X, a.Y, c.X, c.Y))
            return 0;
    }
    // Then any zone vertex lying strictly inside the new rectangle.
    for (const VerticePoligono& v : zone)
        if (IngombriSiSovrappongono(v.X, v.Y, x1, y1, x2, y2))
            return 0;
    for (int z = 0; z < n; ++z) {
        const VerticePoligono& a = zone[4 * z];
        const VerticePoligono& c = zone[4 * z + 2];
        short attraversa = 0;
        // Then each side of the new rectangle against the zone's sides.
        attraversa |= SegmentoAttraversaRettangolo(x1, y1, x2, y1, a.X, a.Y, c.X, c.Y);
        attraversa |= SegmentoAttraversaRettangolo(x2, y1, x2, y2, a.X, a.Y, c.X, c.Y);
        attraversa |= SegmentoAttraversaRettangolo(x2, y2, x1, y2, a.X, a.Y, c.X, c.Y);
        attraversa |= SegmentoAttraversaRettangolo(x1, y2, x1, y1, a.X, a.Y, c.X, c.Y);
        if (attraversa)
            return 0;
        // The tests above miss a rectangle equal to the zone or covering
        // half of it along shared lines: open interiors that meet overlap.
        const double zx1 = R2(a.X), zx2 = R2(c.X), zy1 = R2(a.Y), zy2 = R2(c.Y);
        // Example: new (0,0)-(10,10) equal to zone (0,0)-(10,10) passes all tests above, but 0 <
        // 10 on both axes, so 0.
        if (std::max(std::min(nx1, nx2), std::min(zx1, zx2)) <
                std::min(std::max(nx1, nx2), std::max(zx1, zx2)) &&
            std::max(std::min(ny1, ny2), std::min(zy1, zy2)) <
                std::min(std::max(ny1, ny2), std::max(zy1, zy2)))
            return 0;
    }
    return 1;
}

short SegmentoObliquo(double x1, double y1, double x2, double y2)
{
    return x1 != x2 && y1 != y2 ? 1 : 0;
}

double Massimo(double a, double b)
{
    // Equal values return b, here and in the three overloads below.
    return a > b ? a : b;
}

double Minimo(double a, double b)
{
    return a < b ? a : b;
}

namespace
{

double ComeNumero(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

} // namespace

QVariant Massimo(const QVariant& a, const QVariant& b)
{
    return ComeNumero(a) > ComeNumero(b) ? a : b;
}

QVariant Minimo(const QVariant& a, const QVariant& b)
{
    return ComeNumero(a) < ComeNumero(b) ? a : b;
}

void AgganciaGriglia(double& x, double& y, double origineX, double origineY, double passoX,
                     double passoY, double unita)
{
    const double sx = passoX * unita;
    const double sy = passoY * unita;
    if (sx == 0 || sy == 0)
        throw platform::Errore(platform::codici::DivisionePerZero,
                               app::CaricaTesto(820)); // the grid and snap steps
    // The lattice index in doubles: any distance from the origin fits.
    auto nodo = [](double v, double origine, double s) {
        // nearbyint uses the current rounding mode, half to even by default; the next line sends a
        // point exactly half a step above onto the higher node. Step 10, origin 0: x 15 gives
        // nearbyint(1.5)=2, node 20, kept; x 25 gives nearbyint(2.5)=2, node 20, 25 - 20 = 5 >= 5,
        // so 30.
        const double g = s * std::nearbyint((v - origine) / s) + origine;
        return v - g >= s / 2 ? g + s : g;
    };
    const double gx = nodo(x, origineX, sx);
    const double gy = nodo(y, origineY, sy);
    x = gx;
    y = gy;
}

double Distanza(double x1, double y1, double x2, double y2)
{
    return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

bool PiedeSulSegmento(double x1, double y1, double x2, double y2, double x, double y, double r,
                      double& px, double& py)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return false;
    // Farther than r from the segment's box: no foot can be near enough.
    if (x < Minimo(x1, x2) - r || x > Massimo(x1, x2) + r || y < Minimo(y1, y2) - r ||
        y > Massimo(y1, y2) + r)
        return false;
    // Foot of the perpendicular on the infinite line dy·X - dx·Y = c. Example: segment
    // (0,0)-(10,0), point (3,4): c 0, e 30, q 100, foot (3, 0), distance 4, picked only when r is
    // above 4.
    const double c = dy * x1 - dx * y1;
    const double e = dx * x + dy * y;
    const double q = dx * dx + dy * dy;
    const double fx = (dx * e + dy * c) / q;
    const double fy = (dy * e - dx * c) / q;
    auto sullAsse = [r](double v, double a, double b) {
        const double lo = Minimo(a, b), hi = Massimo(a, b);
        // Where the segment has extent the foot must lie between the ends inclusive; where it has
        // none, within r of that value.
        return hi != lo ? lo <= v && v <= hi : std::abs(v - lo) <= r;
    };
    if (!sullAsse(fx, x1, x2) || !sullAsse(fy, y1, y2) || !(Distanza(x, y, fx, fy) < r))
        return false;
    px = fx;
    py = fy;
    return true;
}

double AngoloInRadianti(double dx, double dy)
{
    if (dx == 0)
        return dy < 0 ? -PiGreco / 2 : PiGreco / 2;
    return std::atan(dy / dx);
}

double AngoloInGradi(double dx, double dy)
{
    double r;
    // Each quadrant calls the base with non-negative arguments, giving 0 to pi/2, then shifts:
    // (-1, 1) gives pi - pi/4, 135; (1, -1) gives 2pi - pi/4, 315; (0, 0) gives 90.
    if (dx >= 0 && dy >= 0)
        r = AngoloInRadianti(dx, dy);
    else if (dx <= 0 && dy >= 0)
        r = PiGreco - AngoloInRadianti(-dx, dy);
    else if (dx <= 0 && dy <= 0)
        r = PiGreco + AngoloInRadianti(-dx, -dy);
    else
        r = 2 * PiGreco - AngoloInRadianti(dx, -dy);
    return r * 180 / PiGreco;
}

double ArrotondaA45Gradi(double angolo)
{
    double a = 0;
    // Returns the first multiple whose upper half-way mark exceeds the angle: 100 stops at 90
    // (112.5 > 100); exactly 22.5 goes to 45. Past 315 the loop ends with 0.
    for (int i = 0; i < 8; ++i) {
        if (a + 45.0 / 2 > angolo)
            return a;
        a += 45;
    }
    return 0;
}

void Aggancia45Gradi(double x1, double y1, double& x2, double& y2)
{
    // With zero length the point stays where it is.
    const double d = Distanza(x1, y1, x2, y2);
    const double a = ArrotondaA45Gradi(AngoloInGradi(x2 - x1, y2 - y1));
    x2 = x1 + d * std::cos(a * PiGreco / 180);
    y2 = y1 + d * std::sin(a * PiGreco / 180);
}

} // namespace graphicdb
