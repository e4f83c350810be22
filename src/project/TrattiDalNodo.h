#pragma once

namespace project
{

// The segments of a pipe network that leave one node. The project window
// holds one per network root; the network analysis fills them.
class TrattiDalNodo
{
public:
    TrattiDalNodo() = default;
    virtual ~TrattiDalNodo() = default;
};

} // namespace project
