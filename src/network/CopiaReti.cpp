/*
 * Deep-copies analysed network trees without recursion. CopiaAlbero keeps a stack of pairs, each a
 * source list and the list that receives its copies. It copies each segment of a list without its
 * children and queues the children's lists for a later pass. CopiaReti does this for each tree
 * that is present.
 */
#include "network/CopiaReti.h"

#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <utility>
#include <vector>

namespace network
{

std::shared_ptr<TrattiDalNodo> CopiaAlbero(const TrattiDalNodo& albero)
{
    auto copia = std::make_shared<TrattiDalNodo>();
    // Each list with the list that receives its copies.
    std::vector<std::pair<const TrattiDalNodo*, TrattiDalNodo*>> daCopiare{{&albero, copia.get()}};
    while (!daCopiare.empty()) {
        const auto [da, a] = daCopiare.back();
        daCopiare.pop_back();
        for (const auto& t : *da) {
            // The address of the new segment's child list is queued before the move; appending
            // moves only the owning pointer, so that address stays valid.
            std::unique_ptr<TrattoRete> nuovo = t->CopiaSenzaFigli();
            if (t->TrattiAValle)
                daCopiare.emplace_back(t->TrattiAValle.get(), nuovo->TrattiAValle.get());
            a->Accoda(std::move(nuovo));
        }
    }
    return copia;
}

RetiAnalizzate CopiaReti(const RetiAnalizzate& reti)
{
    RetiAnalizzate copie;
    for (std::size_t i = 0; i < reti.size(); ++i)
        if (reti[i])
            copie[i] = CopiaAlbero(*reti[i]);
    return copie;
}

} // namespace network
