#pragma once

#include "network/AngoliCurve.h"

#include <QString>

namespace db
{
class Database;
}

namespace network
{

class TrattiDalNodo;
class TrattoRete;

// The pieces of one drawn pipe (its DatiTubi rows) in order along it.
std::vector<PezzoRetto> PezziTubo(db::Database& dbLavoro, const QString& idGrafico);

// The segment's bend histogram and Curve from the pieces of one drawn pipe
// (the follower, as it makes the segment).
void CalcolaAngoli(TrattoRete& t, const std::vector<PezzoRetto>& pezzi);

// The same from the pieces as the follower walks them.
struct PezzoTubo;
void CalcolaAngoliPezzi(TrattoRete& t, const std::vector<const PezzoTubo*>& pezzi);

// The segment numbered ID_Tratto in the trees gets its bends again from
// every drawn pipe it covers (after one of them moved). False when no
// segment has the number.
bool RicalcolaAngoliTratto(db::Database& dbLavoro, const TrattiDalNodo& albero, qint32 ID_Tratto);

} // namespace network
