/*
 * Indexes a display list's live shapes in a uniform grid over its box extent, so that searches
 * visit only the shapes near a point. CostruisciGriglia sizes the grid and packs the shape indexes
 * of every cell into one shared array. MettiInGriglia and TogliDaGriglia keep the grid current as
 * shapes come and go: a full cell's surplus goes to a side map, and far-reaching shapes go to a
 * separate list. CercaInPunto walks the shapes around a point and tests each one with Colpisce.
 */
#include "engine/ListaVisualizzazione.h"

#include <algorithm>
#include <cmath>

// The grid of cells over a display list and the searches through it.
namespace engine
{

namespace
{
// Distance from p to segment ab. The projection parameter t is clamped to the segment's ends, and
// a zero-length segment measures to a. For p=(1,1), a=(0,0), b=(2,0): t=0.5, the nearest point is
// (1,0) and the distance is 1.
double DistanzaSegmento(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}
} // namespace

void ListaVisualizzazione::CostruisciGriglia()
{
    inizio_.clear();
    conta_.clear();
    voci_.clear();
    oltre_.clear();
    grandi_.clear();
    sporgenza_ = 0;
    aggiunti_ = 0;
    const size_t vivi = primitive.size() - liberi_.size();
    if (vivi == 0) {
        nx_ = ny_ = 0;
        return;
    }
    // Aims at about four shapes a cell: 400 live shapes give sqrt(100)=10, a 10 by 10 grid. The
    // side stays between 1 and 512.
    const int lato = std::clamp(int(std::sqrt(double(vivi) / 4)), 1, 512);
    nx_ = ny_ = lato;
    grigliaOrigine_ = estensione.topLeft();
    cellaW_ = std::max(estensione.width() / nx_, 1e-9);
    cellaH_ = std::max(estensione.height() / ny_, 1e-9);
    const size_t celle = size_t(nx_) * size_t(ny_);
    // Each cell is made at its size: growing them would leave room unused.
    std::vector<int> quanti(celle, 0);
    size_t grandi = 0;
    // The first pass counts the cells that each packed shape covers, so every cell's range in
    // voci_ is exactly big enough and nothing spills into oltre_ during the build.
    for (int i = 0; i < int(primitive.size()); ++i) {
        int x1, y1, x2, y2;
        if (primitive[size_t(i)].morto)
            continue;
        if (Grande(i, x1, y1, x2, y2)) {
            ++grandi;
            continue;
        }
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                ++quanti[size_t(y) * size_t(nx_) + size_t(x)];
    }
    // Prefix sums: cell c owns voci_[inizio_[c], inizio_[c+1]), and conta_[c] says how much of
    // that range is filled.
    inizio_.resize(celle + 1);
    inizio_[0] = 0;
    for (size_t c = 0; c < celle; ++c)
        inizio_[c + 1] = inizio_[c] + quanti[c];
    conta_.assign(celle, 0);
    voci_.resize(size_t(inizio_[celle]));
    grandi_.reserve(grandi);
    for (int i = 0; i < int(primitive.size()); ++i)
        if (!primitive[size_t(i)].morto)
            MettiInGriglia(i);
}

namespace
{
constexpr int kCelleGrande = 64;    // a shape over more cells is kept apart
constexpr int kCelleSporgenza = 16; // and one painted this many cells beyond its box

double Sporgenza(const QRectF& box, const QRectF& ingombro)
{
    return std::max({box.left() - ingombro.left(), ingombro.right() - box.right(),
                     box.top() - ingombro.top(), ingombro.bottom() - box.bottom(), 0.0});
}
} // namespace

// A shape is kept apart when its box covers more than 64 cells (9 by 8 is 72) or when its painted
// extent overhangs the box by more than 16 times the larger cell side. x1..y2 receive the cell
// span either way.
bool ListaVisualizzazione::Grande(int i, int& x1, int& y1, int& x2, int& y2) const
{
    const Primitiva& p = primitive[size_t(i)];
    const QRectF box = Box(p);
    Cella(box.left(), box.top(), x1, y1);
    Cella(box.right(), box.bottom(), x2, y2);
    return (x2 - x1 + 1) * (y2 - y1 + 1) > kCelleGrande ||
           Sporgenza(box, IngombroDi(p)) > kCelleSporgenza * std::max(cellaW_, cellaH_);
}

void ListaVisualizzazione::MettiInGriglia(int i)
{
    int x1, y1, x2, y2;
    if (Grande(i, x1, y1, x2, y2)) {
        grandi_.push_back(i);
        return;
    }
    sporgenza_ = std::max(sporgenza_,
                          Sporgenza(Box(primitive[size_t(i)]), IngombroDi(primitive[size_t(i)])));
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const size_t c = size_t(y) * size_t(nx_) + size_t(x);
            // Fills the cell's packed range first; once that range is full, further indexes go to
            // the cell's list in oltre_.
            if (inizio_[c] + conta_[c] < inizio_[c + 1])
                voci_[size_t(inizio_[c] + conta_[c]++)] = i;
            else
                oltre_[int(c)].push_back(i);
        }
}

// Recomputes the same cells that MettiInGriglia used, so the box must not have changed since.
// Removal swaps in the last entry, so order within a cell is not kept, and an index that is not
// found is ignored.
void ListaVisualizzazione::TogliDaGriglia(int i)
{
    auto togli = [i](std::vector<int>& v) {
        const auto it = std::find(v.begin(), v.end(), i);
        if (it != v.end()) {
            *it = v.back();
            v.pop_back();
        }
    };
    int x1, y1, x2, y2;
    if (Grande(i, x1, y1, x2, y2)) {
        togli(grandi_);
        return;
    }
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) {
            const size_t c = size_t(y) * size_t(nx_) + size_t(x);
            const auto inizio = voci_.begin() + inizio_[c];
            const auto fine = inizio + conta_[c];
            if (const auto it = std::find(inizio, fine, i); it != fine) {
                *it = *(fine - 1);
                --conta_[c];
            } else if (const auto o = oltre_.find(int(c)); o != oltre_.end()) {
                togli(o->second);
                if (o->second.empty())
                    oltre_.erase(o);
            }
        }
}

// Circles count as filled discs. Polygons are tested on their closed outline, where the last
// vertex joins the first. Texts, paths and images are tested on their box widened by tol.
bool ListaVisualizzazione::Colpisce(const Primitiva& p, const QPointF& q, double tol) const
{
    switch (p.tipo) {
    case Primitiva::Linea:
        return DistanzaSegmento(q, p.a, p.b) <= tol;
    case Primitiva::Punto:
        return std::hypot(q.x() - p.a.x(), q.y() - p.a.y()) <= tol;
    case Primitiva::Cerchio:
        return std::hypot(q.x() - p.a.x(), q.y() - p.a.y()) <= p.r + tol;
    case Primitiva::Testo:
        return Box(p).adjusted(-tol, -tol, tol, tol).contains(q);
    case Primitiva::Poligono:
        for (int i = 0; i < p.vertici; ++i) {
            const QPointF& a = vertici[size_t(p.primoVertice + i)];
            const QPointF& b = vertici[size_t(p.primoVertice + (i + 1) % p.vertici)];
            if (DistanzaSegmento(q, a, b) <= tol)
                return true;
        }
        return false;
    case Primitiva::Percorso:
    case Primitiva::Immagine:
        return Box(p).adjusted(-tol, -tol, tol, tol).contains(q);
    }
    return false;
}

// Returns the smallest record number above dopo among the shapes hit, or 0 when nothing is hit.
// Passing the last result back as dopo steps through overlapping entities in record order.
uint32_t ListaVisualizzazione::CercaInPunto(const QPointF& punto, double tolleranza,
                                            uint32_t dopo) const
{
    uint32_t migliore = 0;
    const QRectF zona(punto.x() - tolleranza, punto.y() - tolleranza, 2 * tolleranza,
                      2 * tolleranza);
    InRettangolo(zona, [&](int i) {
        const Primitiva& p = primitive[size_t(i)];
        if (p.record <= dopo || (migliore && p.record >= migliore))
            return;
        if (Colpisce(p, punto, tolleranza)) {
            migliore = p.record;
        } else if (p.daBlocco) {
            // A block reference is hit anywhere inside its outline box.
            if (Box(p).adjusted(-tolleranza, -tolleranza, tolleranza, tolleranza).contains(punto))
                migliore = p.record;
        }
    });
    return migliore;
}

} // namespace engine
