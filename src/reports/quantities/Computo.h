#pragma once

namespace reports
{

struct ContestoRelazione;

// The bill of quantities: the strips (metres, pieces per length, prices),
// the door units (prices) and the pipes (per DN, valves, balancing
// valves), each section only when its builder finds something.
void ScriviComputo(ContestoRelazione& contesto);

} // namespace reports
