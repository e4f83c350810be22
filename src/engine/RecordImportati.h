#pragma once

#include <QString>
#include <vector>

namespace engine
{

class DatabaseGrafico;

// A record an import has read, its ids still local to the reading.
struct RecordImportato {
    char sezione = 'E';
    int id = 0; // entity or block number (E, B, N, P), layer number (L), style number (S)
    QString descr;
    int layer = 0;
    QString campi[5]; // VX1, VY1, VX2, VY2, RAD
    QString testo;
    int colore = 256;
};

// Puts the records read in place of the database's content, with the
// database's own ids; `entita`, `blocchi` and `stili` are the numbers the
// reading gave out.
void ScriviImportati(DatabaseGrafico& db, const std::vector<RecordImportato>& record, int entita,
                     int blocchi, int stili);

} // namespace engine
