#pragma once

#include "network/RetiSalvate.h"

namespace network
{

// A tree of its own with the same segments, values and order; walked with
// a work list, so that a chain of any length is copied.
std::shared_ptr<TrattiDalNodo> CopiaAlbero(const TrattiDalNodo& albero);
// The five trees copied; an absent tree stays absent.
RetiAnalizzate CopiaReti(const RetiAnalizzate& reti);

} // namespace network
