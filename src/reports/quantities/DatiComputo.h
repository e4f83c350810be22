#pragma once

#include "reports/RigheRelazione.h"

#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace reports
{

// The strip rows and drawn pieces the bill of quantities counts, read once.
struct DatiComputo {
    explicit DatiComputo(db::Database& dbLavoro);

    RigheRelazione strisce; // by short model name, connection type, key
    RigheRelazione pezzi;   // by strip row, length, key
    QHash<qlonglong, QVector<int>> pezziPerStriscia;
};

// Pieces of one model and connection type to count.
struct PezziStriscia {
    QString modello;     // short model name
    int tipo = 0;        // connection type; 0 also for the last piece of a D series
    QString testoTipo;   // the connection type's text
    QString nomeModello; // the model's display name (the archive's name)
    int numero = 0;
    double lunghezza = 0; // m
};

// Walks the pieces the project needs, as the bill counts them: first the
// strip rows of every type but the D series, by model, piece by piece when
// drawn, else their lines; then the D series by position, the last
// position as a same-side strip. Rows without model, type or (undrawn)
// line count or length add nothing.
void RaccogliPezzi(const DatiComputo& dati,
                   const std::function<void(const PezziStriscia&)>& aggiungi);

// One row of the staging table StampaComputo: Tipo, Numero, Lunghezza,
// Dato1 .. Dato4. Numbers kept in the text columns are written with a
// point and 15 significant digits.
using RigaComputo = std::array<QVariant, 7>;
// Empties StampaComputo and writes the rows, in one transaction.
void PreparaComputo(db::Database& dbScrittura, const std::vector<RigaComputo>& righe);
// The Tipo of an item row: never Null (a Null Tipo marks a total row).
QString TipoVoce(const QVariant& testo);
// A number as the staging table keeps it in a text column, and back.
QString TestoComputo(double valore);
QVariant NumeroComputo(const QVariant& testo);

// Keys (Dato3) of the total rows: net total, gross total and discount;
// total rows have no Tipo.
inline constexpr const char* chiaveTotaleNetto = "625";
inline constexpr const char* chiaveTotaleLordo = "623";
inline constexpr const char* chiaveTotaleSconto = "627";
// A total row: its key, its label (Dato1) and the amount (Dato2).
RigaComputo RigaTotaleComputo(const char* chiave, const QString& etichetta, double somma);
// The net-total row.
RigaComputo RigaTotaleNetto(const QString& etichetta, double somma);

} // namespace reports
