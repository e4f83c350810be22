/*
 * Builds the tables that Per reads: which areas hold the whole list, the areas in top order, and
 * their tops and bottoms in that order.
 */
#include "engine/AreeToccate.h"

namespace engine
{

AreeToccate::AreeToccate(const std::vector<QRectF>& aree, const QRectF& lista) : aree_(aree)
{
    bool tutta = false;
    for (const QRectF& a : aree) {
        tutta_.push_back(Contiene(a, lista));
        tutta = tutta || tutta_.back();
    }
    for (size_t k = 0; k < aree.size(); ++k)
        ordine_.push_back(k);
    std::sort(ordine_.begin(), ordine_.end(),
              [&](size_t a, size_t b) { return aree[a].top() < aree[b].top(); });
    bande_ = !tutta && !aree.empty();
    for (size_t k : ordine_) {
        // Bottoms that never decrease in top order keep bassi_ sorted for Per's lower_bound; bands
        // 0–10 then 5–8 turn the search off.
        bande_ = bande_ && aree[k].left() == aree[0].left() && aree[k].right() == aree[0].right() &&
                 (bassi_.empty() || aree[k].bottom() >= bassi_.back());
        alti_.push_back(aree[k].top());
        bassi_.push_back(aree[k].bottom());
    }
}

} // namespace engine
