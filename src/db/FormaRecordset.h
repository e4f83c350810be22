#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db::dettaglio
{

enum class Affinita { Intero, Reale, Testo, Numerica, Nessuna };

struct ColonnaRecordset {
    QString nome;
    QString campoBase; // field of the base table; empty when not writable
    int base = -1;     // index of campoBase in campiBase
    Affinita affinita = Affinita::Nessuna;
    bool booleano = false;
};

// What a recordset learns of its query when it opens: the text it runs and
// its columns. The same for every opening of the same text on a connection
// while the schema stays, so the connection keeps it.
struct FormaRecordset {
    QString sqlEseguito;
    bool conRowid = false;
    QString tabellaBase;
    QString campoChiave; // the base table's AutoNumber field, if any
    int indiceChiave = -1;
    QVector<ColonnaRecordset> colonne;
    QHash<QString, int> indici; // lower-case name -> first column with it
    QStringList campiBase;      // the base table's fields the columns show
};

} // namespace db::dettaglio
