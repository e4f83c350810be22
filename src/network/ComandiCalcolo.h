#pragma once

namespace project
{
class mProgetto;
}

namespace network
{

class ReteProgetto;

// The calculation bar's commands after Evaluate, and the balancing window.

// What the designer typed in the pipe grid goes into its row before any
// command of the bar: the cell still being edited, then the row's bound
// fields. A value the row cannot store stops the command with its reason.
void ScriviModificaGriglia(project::mProgetto& p);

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
