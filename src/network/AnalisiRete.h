#pragma once

namespace network
{

class ReteProgetto;

// The Evaluate command of the calculation bar: asks first (default No),
// then evaluates the network.
void ValutaReteConDomanda(ReteProgetto& Rete);

// Turns the drawn pipes into the window's five trees and stores them: the
// rows of the previous evaluation and its drawn node numbers are replaced
// by this one's as one change (a failure leaves both as they were and is
// reported by the caller's error handler); the kept pipes are highlighted,
// the pipe page ends on the supply network, the drawing is redrawn once
// and each network's outcome is told in turn.
void AnalizzaRete(ReteProgetto& Rete);

} // namespace network
