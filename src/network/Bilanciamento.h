#pragma once

#include "network/PerditeDiCarico.h"

#include <QHash>

namespace network
{

class TrattiDalNodo;
class TrattoRete;

// The segments of one tree by ID_Tratto, so that handing values to a
// segment is one look-up, not a depth-first search per row. The first
// segment met depth first keeps a number, as the searches would find it.
class IndiceTratti
{
public:
    explicit IndiceTratti(const TrattiDalNodo& albero);
    // Any segment with the number; nullptr when none.
    TrattoRete* Tratto(qint32 ID_Tratto) const { return tutti_.value(ID_Tratto); }
    // A terminal segment with the number (inner segments are passed over).
    TrattoRete* Terminale(qint32 ID_Tratto) const { return terminali_.value(ID_Tratto); }

private:
    QHash<qint32, TrattoRete*> tutti_;
    QHash<qint32, TrattoRete*> terminali_;
};

// The terminal segment of the index numbered ID_Tratto takes its terminal's
// pressure drop and flow: DPAValle = DPAbbinamento + dp. False when the
// tree has no such terminal.
bool AggiornaDpEPortata(const IndiceTratti& indice, qint32 ID_Tratto, double dp, double q);
// The same with the pressure drop of its link pipes: DPAValle =
// DPTerminale + dp.
bool AssegnaDPAbbinamento(const IndiceTratti& indice, qint32 ID_Tratto, double dp);

// Whether the drop below a terminal segment counts in the drop from the
// plant room: not for a paired-strip pipe (kind 4), nor for the return
// terminal of a strip whose supply terminal already carries its drop
// (connection type 0 or 1). A door unit counts on both sides.
bool ContaDPAValle(const TrattoRete& t);

// A non-terminal segment's flow: the sum of its children's.
void CalcolaWTotale(TrattoRete& t);
// The drop from the segment's near end to its terminals; a non-terminal
// segment stores the mean of its children's as DPAValle (0 without
// children).
double CalcolaDPValle(TrattoRete& t);
// Adds x to the balancing drop of every terminal at or below t.
void AssegnaDPBilanciamento(TrattoRete& t, double x);

// The segment a sizing failed on, and why.
struct FallimentoDimensionamento {
    const TrattoRete* tratto = nullptr;
    EsitoPerdite esito = EsitoPerdite::Calcolato;
};

// Gives the segment its pipe, velocity and pipe pressure drop (the
// imposed pipe, or the smallest one of the catalogue for the design linear
// drop j). False, with the reason in *fallimento, when it gets none.
bool CalcolaPerditeDiCarico(TrattoRete& t, const CatalogoTubi& catalogo, double j,
                            FallimentoDimensionamento* fallimento = nullptr);
// Sizes every item of the list, children before parents (a parent's flow
// is summed once its subtree is complete), then balances the items at
// their node: the difference from the highest drop is added at the
// terminals. Afterwards the DPAValle of every segment counts all the
// balancing below it. Stops at the first segment that gets no pipe and
// returns false, naming it in *fallimento.
bool Bilanciati(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                FallimentoDimensionamento* fallimento = nullptr);
// Sizes the items of a list of link pipes (their children are not
// visited); the failures go to *fallimenti.
void CalcolaCollegamenti(TrattiDalNodo& lista, const CatalogoTubi& catalogo, double j,
                         std::vector<FallimentoDimensionamento>* fallimenti = nullptr);

} // namespace network
