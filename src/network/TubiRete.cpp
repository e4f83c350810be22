/*
 * Holds a project's drawn pipes in memory and indexes every piece end in a grid of square cells as
 * wide as the tolerance, so a point look-up checks only the 3×3 cells around it. Aggiungi groups
 * pieces by graphic id and marks the grid stale. Prepara sorts the pieces within each pipe and the
 * pipes by their earliest rowid, then rebuilds the id index and the grid. Prepara must run before
 * PezziAlPunto, which returns nothing until it has. Each candidate end from the grid is then
 * confirmed with Vicini.
 */
#include "network/TubiRete.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace network
{

// A tolerance of zero or less would make Cella divide by zero or mirror the cells, so 1e-9 is used
// instead.
TubiRete::TubiRete(double Tolleranza) : tolleranza_(Tolleranza > 0 ? Tolleranza : 1e-9) {}

void TubiRete::Aggiungi(PezzoTubo Pezzo)
{
    // A new id takes the next pipe slot; a repeated id appends the piece to its existing pipe.
    auto it = indice_.constFind(Pezzo.IDGrafico);
    int i = 0;
    if (it == indice_.constEnd()) {
        i = int(tubi_.size());
        indice_.insert(Pezzo.IDGrafico, i);
        tubi_.push_back({Pezzo.IDGrafico, {}});
    } else {
        i = *it;
    }
    tubi_[std::size_t(i)].Pezzi.push_back(std::move(Pezzo));
    // Any addition leaves the order and the grid out of date until Prepara runs again.
    preparato_ = false;
}

void TubiRete::Prepara()
{
    // Pipes in drawing order, pieces by their order within the pipe.
    for (TuboDisegnato& t : tubi_)
        std::sort(t.Pezzi.begin(), t.Pezzi.end(), [](const PezzoTubo& a, const PezzoTubo& b) {
            // Pieces with the same OrdineSegmento keep their rowid order.
            return std::tie(a.OrdineSegmento, a.Riga) < std::tie(b.OrdineSegmento, b.Riga);
        });
    // front() is valid because Aggiungi never creates a pipe without a piece.
    const auto primaRiga = [](const TuboDisegnato& t) {
        qint64 r = t.Pezzi.front().Riga;
        for (const PezzoTubo& p : t.Pezzi)
            r = std::min(r, p.Riga);
        return r;
    };
    std::stable_sort(tubi_.begin(), tubi_.end(),
                     [&](const TuboDisegnato& a, const TuboDisegnato& b) {
                         return primaRiga(a) < primaRiga(b);
                     });
    // Both maps store pipe and piece positions, which the sorts have just changed, so they are
    // rebuilt from scratch.
    indice_.clear();
    celle_.clear();
    for (int i = 0; i < int(tubi_.size()); ++i) {
        indice_.insert(tubi_[std::size_t(i)].IDGrafico, i);
        const auto& pezzi = tubi_[std::size_t(i)].Pezzi;
        for (int j = 0; j < int(pezzi.size()); ++j) {
            const PezzoTubo& p = pezzi[std::size_t(j)];
            Registra(p.VX1, p.VY1, {i, j});
            // A zero-length piece is registered only once.
            if (!(p.VX2 == p.VX1 && p.VY2 == p.VY1))
                Registra(p.VX2, p.VY2, {i, j});
        }
    }
    preparato_ = true;
}

int TubiRete::IndiceTubo(const QString& IDGrafico) const
{
    return indice_.value(IDGrafico.trimmed(), -1);
}

qint64 TubiRete::Cella(double Coordinata) const
{
    // floor keeps negative coordinates in their own cell. With tolerance 0.01, 1.234 gives cell
    // 123 and -0.005 gives -1, not 0.
    return qint64(std::floor(Coordinata / tolleranza_));
}

quint64 TubiRete::Chiave(qint64 Cx, qint64 Cy)
{
    // Different cells may share a key. The key only selects candidates, since PezziAlPunto checks
    // every end with Vicini.
    return (quint64(Cx) * 0x9E3779B97F4A7C15ull) ^ quint64(Cy);
}

void TubiRete::Registra(double X, double Y, const Estremo& E)
{
    celle_[Chiave(Cella(X), Cella(Y))].push_back(E);
}

bool TubiRete::Vicini(double X1, double Y1, double X2, double Y2) const
{
    // The tolerance itself still meets (a hair more for the rounding of
    // the differences).
    const double t = tolleranza_ * (1 + 1e-9);
    // A cell is as wide as the tolerance, so any end that passes this test lies in the point's
    // cell or a neighbouring one. This is why PezziAlPunto scans 3×3 cells.
    return std::abs(X1 - X2) <= t && std::abs(Y1 - Y2) <= t;
}

std::vector<TubiRete::PezzoAlPunto> TubiRete::PezziAlPunto(double X, double Y) const
{
    std::vector<PezzoAlPunto> trovati;
    if (!preparato_)
        return trovati;
    const qint64 cx = Cella(X);
    const qint64 cy = Cella(Y);
    // A piece with both ends near the point is met twice: kept once (a
    // set, so that the many pipes of a fan are not compared pairwise).
    std::unordered_set<quint64> visti;
    for (qint64 dx = -1; dx <= 1; ++dx) {
        for (qint64 dy = -1; dy <= 1; ++dy) {
            auto it = celle_.constFind(Chiave(cx + dx, cy + dy));
            if (it == celle_.constEnd())
                continue;
            for (const Estremo& e : *it) {
                // Packs the pipe and piece indices into one 64-bit value.
                const quint64 chiave = (quint64(quint32(e.Tubo)) << 32) | quint32(e.Pezzo);
                if (visti.count(chiave))
                    continue;
                const PezzoTubo& p = tubi_[std::size_t(e.Tubo)].Pezzi[std::size_t(e.Pezzo)];
                const bool inizio = Vicini(p.VX1, p.VY1, X, Y);
                if (!inizio && !Vicini(p.VX2, p.VY2, X, Y))
                    continue;
                visti.insert(chiave);
                trovati.push_back({e.Tubo, &p, inizio});
            }
        }
    }
    // Sorting by rowid gives drawing order, whatever order the cells were scanned in.
    std::sort(trovati.begin(), trovati.end(), [](const PezzoAlPunto& a, const PezzoAlPunto& b) {
        return a.Pezzo->Riga < b.Pezzo->Riga;
    });
    return trovati;
}

} // namespace network
