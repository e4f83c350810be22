#pragma once

#include "network/Bilanciamento.h"
#include "network/LegamiStrisce.h"
#include "network/ValoriTerminali.h"
#include "project/EstensioneRete.h"

#include <optional>

namespace project
{
class mProgetto;
}

namespace network
{

// What one calculation of the five networks found, before it is written.
struct RisultatoCalcolo {
    bool andataBilanciata = false;
    bool ritornoBilanciato = false;
    FallimentoDimensionamento fallimentoAndata, fallimentoRitorno;
    std::vector<FallimentoDimensionamento> legamiNonDimensionati;
    std::vector<ValoreTerminale> terminali;
    // The pump values; none for a side that did not balance.
    std::optional<double> portataPompa, prevalenzaAndata, prevalenzaRitorno;
};

// The user's length, length correction and further bends typed in the pipe
// grid go to the segments of the supply, return and paired-strip trees.
void RiportaCorrezioniUtente(db::Database& dbLavoro, const RetiAnalizzate& reti);

// Calculates the trees in memory, their previous results cleared: terminal
// flows and drops, the user's corrections, the link pipes sized and their
// drops handed to the return terminals, then supply and return sized and
// balanced. A tree that cannot be sized keeps no half-balanced values: its
// results are cleared again (pipes imposed by hand stay).
RisultatoCalcolo CalcolaReti(db::Database& dbLavoro, const RetiAnalizzate& reti,
                             const CatalogoTubi& catalogo, double dpLineare,
                             const CodiceAttacco& codice);

// Writes a calculation in one transaction: the terminal rows, every
// segment's results, the pump values of DatiGenerali (Null for a side
// that did not balance) and the five trees as the saved networks; given
// the connection codes, the balancing table too when both sides balanced
// (emptied when one did not). A failure writes nothing.
void ScriviCalcolo(db::Database& dbLavoro, const RetiAnalizzate& reti,
                   const RisultatoCalcolo& risultato, const CodiceAttacco& codice = {});

// The drawn pipes that the trees hold, and the connections their segments
// end at (ids of two drawings: kept apart).
project::RaggiuntiDallaCentrale TubiNelleReti(const RetiAnalizzate& reti);

// Every drawn strip has its first two connections at a pipe, and every
// strip and door-unit connection at which pipes end is reached by one of
// them from the analysed trees (a door unit's connections always);
// otherwise those strips and units are shown highlighted, the cut-off ones
// named, and the user decides whether to go on (messages 360, 831, 361).
bool ControllaCollegamentiCalidorane(project::mProgetto& p, db::Database& dbLavoro,
                                     const RetiAnalizzate& reti);
// The same on a connection of its own, before anything is touched.
bool ControllaCollegamenti(project::mProgetto& p, const RetiAnalizzate& reti);

// The Calculate and Recalculate commands' calculation, after the trees'
// previous results were cleared: checks the connections, then as below.
// False when the user stopped at the check.
bool CalcolaRete(project::mProgetto& p, const RetiAnalizzate& reti);
// Calculates, writes, reports a network that could not be balanced
// (messages 267, 268 with the segment and the reason) and shows the supply
// network; the connections were checked before. True once the results are
// written; false when they were not (no pipe catalogue, or the write failed
// and was told): the trees may hold what was not written.
bool CalcolaReteControllata(project::mProgetto& p, const RetiAnalizzate& reti);

} // namespace network
