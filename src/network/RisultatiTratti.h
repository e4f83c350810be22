#pragma once

#include <QString>
#include <QVariant>

namespace db
{
class Database;
}

namespace network
{

class TrattiDalNodo;
class TrattoRete;

// A computed value as the results store it: to `decimali` decimals, a
// half rounded away from zero (as the "0", "0.0", "0.00" formats show it).
double Arrotonda(double valore, int decimali);

// The results of one segment as written into its DatiTubiCalcolo row.
struct RisultatoTratto {
    double portata;                         // nearest tenth
    double velocita;                        // nearest hundredth
    double dpBil, dpTubo, dpCalid, dpValle; // whole daPa
    QString dnTubo, nomeTubo;
    float diTubo, deTubo;
    bool tuboImposto;
};
RisultatoTratto Risultato(const TrattoRete& t);

// Writes the results of every segment of the tree into the existing
// DatiTubiCalcolo rows, by ID_Tratto, with one prepared statement: the
// caller holds the transaction. A segment numbered 0, or whose row is
// missing, writes nothing; its children are still written.
void Salvadati(db::Database& dbLavoro, const TrattiDalNodo& albero);

} // namespace network
