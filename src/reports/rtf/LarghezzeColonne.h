#pragma once

#include <QString>
#include <QVector>

namespace reports
{

// The width in twips that a word takes in Arial bold at the size given,
// with room for the wider sans fonts that stand in for Arial where it is
// missing. Accented letters count as their base letter.
int LarghezzaParola(const QString& parola, int punti);
// The widest of the words of a text (a word ends at a blank or after a
// hyphen, where a line may break), in twips as above.
int ParolaPiuLarga(const QString& testo, int punti);

// Column widths in percent of the usable width such that each column is at
// least as wide as its minimum (twips, its cell padding included): what a
// column lacks is taken from the columns that have the most to spare. The
// sum is always kept, a table being as wide as the report gives it. False
// when some column still lacks room.
bool LarghezzeAdattate(QVector<qint16>& larghezze, const QVector<int>& minime);

} // namespace reports
