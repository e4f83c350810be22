#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <vector>

namespace reports
{

class cRTF;

// One column of a report table: its width in percent of the usable width,
// its heading and the text of each data row (rows counted from 0).
struct ColonnaTabella {
    qint16 larghezza = 0;
    QString intestazione; // a null text leaves the heading cell empty
    std::function<QString(int riga)> testo;
    int allineamento = 2; // of the data cells (0 left, 1 right, 2 centre)
    bool grassetto = false;
};

// A report table: the columns, the number of data rows, and the look of
// its cells. With a heading, row 1 holds the headings in bold and row k+1
// the k-th data row; without one, row k holds the k-th data row. The table
// ends with its last data row.
struct TabellaRtf {
    std::vector<ColonnaTabella> colonne;
    int righe = 0;
    bool intestazione = true;
    int dimensioneIntestazione = 8;
    int dimensioneDati = 8;
    bool bordi = true;
    // Space before and after the paragraph of every cell (writer units;
    // a negative value writes none).
    qint16 spazioPrima = 40;
    qint16 spazioDopo = 40;
};

// Writes the table through the writer's CreateTable and its cell event;
// a column is widened where a heading word would not fit, the others giving
// the room (the sum of the widths kept), or the headings get smaller.
void ScriviTabella(cRTF& rtf, const TabellaRtf& tabella);

} // namespace reports
