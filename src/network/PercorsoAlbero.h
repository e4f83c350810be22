#pragma once

#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace network
{

// Walks a tree depth first with a work list of its own instead of
// recursing: a chain of pipes in series is as deep as it is long. For each
// segment, in order, Entra(t) (or Entra(t, padre), padre nullptr for an
// item of the list walked) comes before its children and says whether to
// go down into them; Esci(t) comes after them, or at once when they are
// not visited. Neither may add or remove segments of the lists walked.
template <class Entra, class Esci>
void PercorriAlbero(const TrattiDalNodo& Lista, Entra&& entra, Esci&& esci)
{
    struct Livello {
        TrattiDalNodo::Contenitore::const_iterator prossimo, fine;
        TrattoRete* padre;
    };
    std::vector<Livello> pila{{Lista.begin(), Lista.end(), nullptr}};
    while (!pila.empty()) {
        Livello& livello = pila.back();
        if (livello.prossimo == livello.fine) {
            TrattoRete* padre = livello.padre;
            pila.pop_back();
            if (padre)
                esci(*padre);
            continue;
        }
        TrattoRete& t = **livello.prossimo++;
        bool scendi;
        if constexpr (std::is_invocable_v<Entra&, TrattoRete&, TrattoRete*>)
            scendi = entra(t, livello.padre);
        else
            scendi = entra(t);
        if (scendi && t.TrattiAValle)
            pila.push_back({t.TrattiAValle->begin(), t.TrattiAValle->end(), &t});
        else
            esci(t);
    }
}

template <class Entra> void PercorriAlbero(const TrattiDalNodo& Lista, Entra&& entra)
{
    PercorriAlbero(Lista, std::forward<Entra>(entra), [](TrattoRete&) {});
}

} // namespace network
