/*
 * Keeps a display list in step with rewritten records. Togli marks a record's shapes dead and
 * leaves, in each one's layer order, a negative place that still names the record. Rimpiazza moves
 * the record's newly appended shapes into its old slots when they fit. Colloca then puts them in
 * the grid and, through MettiInOrdine, back into those places. TogliPostiLiberi drops the places
 * no shape took, and Compatta moves records down so that dead slots at the end can be cut off.
 */
#include "engine/ListaVisualizzazione.h"

#include <algorithm>

// How a display list follows the writes of its database: the shapes of a
// record read again take the record's slots and places, and the slots and
// places no reading takes go, so that the list holds the drawing's shapes.
namespace engine
{

// A dead shape's layer place becomes -1-i, so its slot, and through the slot its record, can still
// be read. The slot itself stays in primitive.
void ListaVisualizzazione::Togli(uint32_t record, std::vector<int>& toccati)
{
    const auto [primo, conta] = PezziDi(record);
    for (int i = primo; i < primo + conta; ++i) {
        Primitiva& p = primitive[size_t(i)];
        if (p.morto)
            continue;
        TogliDaGriglia(i);
        Segna(IngombroDi(p));
        p.morto = true;
        Posto& po = posto[size_t(i)];
        if (po.strato >= 0) {
            Strato& s = strati[size_t(po.strato)];
            s.pezzi[size_t(po.indice)] = -1 - i;
            toccati.push_back(s.layer);
            ++postiLiberi_;
        }
        po = Posto{};
    }
}

// The record's new shapes were appended from inizio. If they fit, they move into the old range and
// the tail is cut: old slots 10..12 with 2 new shapes put them at 10 and 11 and free slot 12.
// Otherwise the new shapes stay at the end and all of the old slots are freed.
void ListaVisualizzazione::Rimpiazza(uint32_t record, int inizio)
{
    const auto [primo, conta] = PezziDi(record);
    const int nuovi = int(primitive.size()) - inizio;
    int dove = inizio;
    if (nuovi <= conta) {
        std::move(primitive.begin() + inizio, primitive.end(), primitive.begin() + primo);
        primitive.resize(size_t(inizio));
        dove = primo;
    }
    for (int i = primo; i < primo + conta; ++i)
        if (i >= dove + nuovi || i < dove)
            liberi_.insert(i);
    Colloca(record, dove, nuovi);
}

void ListaVisualizzazione::Colloca(uint32_t record, int primo, int conta)
{
    if (record >= perRecord.size())
        perRecord.resize(size_t(record) + 1, {0, 0});
    perRecord[record] = conta > 0 ? std::pair<int, int>{primo, conta} : std::pair<int, int>{0, 0};
    if (conta == 0)
        return;
    posto.resize(primitive.size());
    PreparaBox(primo, conta);
    aggiunti_ += size_t(conta);
    for (int j = primo; j < primo + conta; ++j) {
        const Primitiva& p = primitive[size_t(j)];
        // Both extents only grow here: estensione follows boxes, and tutto_ follows painted
        // extents.
        estensione = Unito(estensione, Box(p));
        tutto_ = Unito(tutto_, IngombroDi(p));
        MettiInGriglia(j);
        Segna(IngombroDi(p));
        MettiInOrdine(j);
    }
}

void ListaVisualizzazione::MettiInOrdine(int j)
{
    const Primitiva& p = primitive[size_t(j)];
    const uint32_t record = p.record;
    // A free place keeps the record of its dead shape.
    const auto registrato = [&](int k) { return primitive[size_t(k < 0 ? -1 - k : k)].record; };
    // Its layer's places of the record, taken in order; then a new place.
    auto s = std::lower_bound(strati.begin(), strati.end(), p.layer,
                              [](const Strato& a, int layer) { return a.layer < layer; });
    if (s == strati.end() || s->layer != p.layer) {
        s = strati.insert(s, Strato{p.layer, {}});
        // A new layer raises the index of every later layer by one, so the posto of those layers'
        // shapes is raised with it.
        for (auto t = s + 1; t != strati.end(); ++t)
            for (int k : t->pezzi)
                if (k >= 0)
                    ++posto[size_t(k)].strato;
    }
    auto& v = s->pezzi;
    const auto dal =
        std::partition_point(v.begin(), v.end(), [&](int k) { return registrato(k) < record; });
    auto al = dal;
    // Skips the record's live places. A free place of the same record right after them is then
    // reused, so a reread shape keeps its drawing position. Example: with places for records [3,
    // 5, free of 5, 7], the new shape of record 5 takes index 2.
    while (al != v.end() && *al >= 0 && registrato(*al) == record)
        ++al;
    if (al != v.end() && registrato(*al) == record) {
        *al = j;
        --postiLiberi_;
    } else {
        al = v.insert(al, j);
        for (auto k = al + 1; k != v.end(); ++k)
            if (*k >= 0)
                ++posto[size_t(*k)].indice;
    }
    posto[size_t(j)] = {int(s - strati.begin()), int(al - v.begin())};
}

void ListaVisualizzazione::TogliPostiLiberi(std::vector<int>& toccati)
{
    if (postiLiberi_ == 0)
        return;
    std::sort(toccati.begin(), toccati.end());
    toccati.erase(std::unique(toccati.begin(), toccati.end()), toccati.end());
    for (int layer : toccati) {
        const auto s = std::lower_bound(strati.begin(), strati.end(), layer,
                                        [](const Strato& a, int l) { return a.layer < l; });
        if (s == strati.end() || s->layer != layer)
            continue;
        auto& v = s->pezzi;
        size_t n = 0;
        for (size_t k = 0; k < v.size(); ++k) {
            const int i = v[k];
            if (i < 0)
                continue;
            v[n] = i;
            posto[size_t(i)].indice = int(n++);
        }
        postiLiberi_ -= int(v.size() - n);
        v.resize(n);
    }
}

// Repeats until no slot is free or no move applies. Each round cuts dead slots at the end, then
// moves the record ending at the last slot into a hole below it. Failing that, it slides a record
// down onto free slots near the end, or lets another record near the end make room.
void ListaVisualizzazione::Compatta()
{
    for (;;) {
        while (!primitive.empty() && primitive.back().morto) {
            liberi_.erase(int(primitive.size()) - 1);
            primitive.pop_back();
        }
        if (liberi_.empty())
            break;
        // The last record into free slots that hold it.
        const int fine = int(primitive.size());
        const uint32_t ultimo = primitive.back().record;
        const auto [primo, conta] = PezziDi(ultimo);
        if (conta == 0 || primo + conta != fine)
            break;
        if (const int dove = Buco(conta, primo); dove >= 0) {
            SpostaRecord(ultimo, dove);
            continue;
        }
        // Else free slots near the end go up: the record just above the last
        // of them slides down onto them.
        const int alto = *liberi_.rbegin();
        if (fine - alto <= kScorrimento) {
            int dove = alto;
            while (liberi_.contains(dove - 1))
                --dove;
            // The tail was trimmed, so alto lies below the last live slot and alto+1 is live.
            // Example: with slots 5 and 6 free, the record at 7..9 moves to 5..7 and slots 8 and 9
            // become free; repeated, the free slots reach the end and are cut.
            SpostaRecord(primitive[size_t(alto + 1)].record, dove);
            continue;
        }
        // Or a record near the end makes room there, in free slots below it.
        if (!LiberaVersoFine())
            break;
    }
    posto.resize(primitive.size());
}

bool ListaVisualizzazione::LiberaVersoFine()
{
    const int fine = int(primitive.size());
    for (int i = fine - 1; i >= 0 && i >= fine - kScorrimento;) {
        const uint32_t record = primitive[size_t(i)].record;
        const auto [primo, conta] = PezziDi(record);
        if (conta == 0 || primo + conta != i + 1)
            return false;
        if (const int dove = Buco(conta, primo); dove >= 0) {
            SpostaRecord(record, dove);
            return true;
        }
        i = primo - 1;
    }
    return false;
}

// First fit in the sorted free slots. Only slots i with i + conta no greater than prima are
// considered, and the result is the start of the first run of conta consecutive slots, or -1. Free
// slots {2,3,4,8} with conta 3 give 2.
int ListaVisualizzazione::Buco(int conta, int prima) const
{
    int inizio = -1, lunghezza = 0;
    for (int i : liberi_) {
        if (i + conta > prima)
            break;
        lunghezza = inizio >= 0 && i == inizio + lunghezza ? lunghezza + 1 : 1;
        if (lunghezza == 1)
            inizio = i;
        if (lunghezza == conta)
            return inizio;
    }
    return -1;
}

void ListaVisualizzazione::SpostaRecord(uint32_t record, int dove)
{
    const auto [primo, conta] = PezziDi(record);
    // With dove below primo, copying in ascending order reads each slot before it is overwritten.
    for (int k = 0; k < conta; ++k) {
        Sposta(primo + k, dove + k);
        liberi_.erase(dove + k);
    }
    for (int i = std::max(primo, dove + conta); i < primo + conta; ++i)
        liberi_.insert(i);
    perRecord[record] = {dove, conta};
}

void ListaVisualizzazione::Sposta(int da, int a)
{
    // The grid still holds the index da, so the shape leaves the grid before the copy. The old
    // slot is then marked dead and its posto passes to a.
    TogliDaGriglia(da);
    primitive[size_t(a)] = primitive[size_t(da)];
    primitive[size_t(da)].morto = true;
    Posto& po = posto[size_t(da)];
    if (po.strato >= 0)
        strati[size_t(po.strato)].pezzi[size_t(po.indice)] = a;
    posto[size_t(a)] = po;
    po = Posto{};
    MettiInGriglia(a);
}

} // namespace engine
