#pragma once

namespace db
{
class Database;
}

namespace project
{

class mProgetto;

// Deletes the network calculation's results (the rows of DatiTubiCalcolo,
// the drawn lines of its segments in DatiIDGraficiTubi, DatiAnalisiReti and
// StampaDPBilanciamento, and the pump figures of DatiGenerali, left empty)
// in the caller's open transaction of `dbLavoro`, so that
// they go, or stay, with the change of the pipes committed there.
void SvuotaRisultatiRete(db::Database& dbLavoro);

// The same, and the node numbers the calculation drew (the network
// subsystem's, when it is installed), in the caller's open change: a
// command that changes the pipe topology calls it inside its
// ModificaProgetto, then AzzeraCalcoloRete after it.
void SvuotaCalcoloRete(mProgetto& p, db::Database& dbLavoro);

// Invalidates the network calculation after a change of the pipe topology
// (a pipe stored, split, cut or deleted, a terminal moved or deleted): the
// network subsystem's own reset when it provides one (its trees, segment
// numbers and result tables), otherwise the result tables are emptied and
// the pipe grid refreshed. Opens the project database itself, so it runs
// after the change has committed; a caller that holds a transaction over
// the change empties the tables in it with SvuotaRisultatiRete as well.
void AzzeraCalcoloRete(mProgetto& p);

} // namespace project
