#pragma once

namespace reports
{

struct ContestoRelazione;

// The technical report: general data, zone detail and, when the network
// is calculated, the pressure drops, each section under its own header.
void ScriviRelazioneTecnica(ContestoRelazione& contesto);

} // namespace reports
