/*
 * Per-thread queues of band indices behind one mutex. Aggiungi appends to a thread's queue. Prendi
 * takes from the front of the caller's own queue, and otherwise from the back of the longest
 * queue.
 */
#include "engine/TurniBande.h"

namespace engine
{

// A count of zero or less gives no queues, so every Prendi returns {0, -1}.
TurniBande::TurniBande(int fili) : code_(size_t(fili > 0 ? fili : 0)) {}

void TurniBande::Aggiungi(int filo, size_t banda)
{
    const std::lock_guard blocco(mutex_);
    if (filo >= 0 && size_t(filo) < code_.size())
        code_[size_t(filo)].push_back(banda);
}

std::pair<size_t, int> TurniBande::Prendi(int filo)
{
    const std::lock_guard blocco(mutex_);
    if (filo >= 0 && size_t(filo) < code_.size() && !code_[size_t(filo)].empty()) {
        const size_t banda = code_[size_t(filo)].front();
        code_[size_t(filo)].pop_front();
        return {banda, filo};
    }
    size_t altro = 0;
    for (size_t k = 1; k < code_.size(); ++k)
        if (code_[k].size() > code_[altro].size())
            altro = k;
    if (code_.empty() || code_[altro].empty())
        return {0, -1};
    const size_t banda = code_[altro].back();
    code_[altro].pop_back();
    return {banda, int(altro)};
}

} // namespace engine
