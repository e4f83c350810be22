#pragma once

#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace db
{
class Database;
}

namespace network
{

class TrattiDalNodo;
class TrattoRete;

constexpr int NumeroRetiSalvate = 5;
using RetiAnalizzate = std::array<std::shared_ptr<TrattiDalNodo>, NumeroRetiSalvate>;

// The "*" texts of a segment's two lists: its drawn-line ids (trimmed), and
// its bend histogram (the count of each angle 0 to 179).
QString ComponiIDGraficiLinee(const TrattoRete& t);
QString ComponiAngoliLinee(const TrattoRete& t);
// Reads them back into a new segment; false when the text was damaged (a
// piece that is no whole number from 0 up, text after the last "*"),
// what could be read is kept.
bool LeggiIDGraficiLinee(const QString& testo, TrattoRete& t);
bool LeggiAngoliLinee(const QString& testo, TrattoRete& t);

// Replaces the saved networks of DatiAnalisiReti by the five trees (tree
// index as QualeRete, each segment before its children, ID_Padre the row
// of the parent, -1 for a root), in the caller's transaction.
void SalvaReti(db::Database& dbLavoro, const RetiAnalizzate& reti);

// The five trees saved in DatiAnalisiReti, children in the order they were
// saved. A row's Null values read as the segment's defaults; `danneggiate`
// gets the ID of every row with a damaged value or list.
RetiAnalizzate CaricaReti(db::Database& dbLavoro, QList<qint32>* danneggiate = nullptr);

} // namespace network
