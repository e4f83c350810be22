#pragma once

namespace network
{

class ReteProgetto;

// The calculation bar's commands after Evaluate, and the balancing window.

// Calculate (Mantieni false: the pipes chosen by hand go) and Recalculate
// (Mantieni true: kept on the supply, return and paired-strip networks).
// Refused, saying why, while the grid shows networks 2 to 4 or before an
// evaluation; Calculate asks first.
void CalcolaDaBarra(ReteProgetto& Rete, bool Mantieni);
// Modify DN: imposes a pipe of the archive on the segment of the pipe
// grid's current row.
void CambiaDiametroTratto(ReteProgetto& Rete);
// Pump data: the last calculation's pump flow and head, the water content.
void MostraDatiPompa(ReteProgetto& Rete);
// The balancing window over the last calculation's circuits.
void MostraBilanciamento(ReteProgetto& Rete);

} // namespace network
