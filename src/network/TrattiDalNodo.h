#pragma once

namespace network
{

// The segments of a pipe network that leave one node. The network
// subsystem keeps one per network root of each project window; the
// network analysis fills them.
class TrattiDalNodo
{
public:
    TrattiDalNodo() = default;
    virtual ~TrattiDalNodo() = default;
};

} // namespace network
