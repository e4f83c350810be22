// Plain SQLite reads and writes for the benchmarks' floors: statements
// prepared once by the caller, values read and bound as the program keeps
// them (QVariant), nothing else.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <sqlite3.h>

namespace righesqlite
{

// Every column of the row the statement finds for the key, read as the
// program keeps it; false when there is none.
inline bool LeggiRiga(sqlite3_stmt* q, const QVariant& chiave, QVariantList& valori)
{
    sqlite3_bind_int64(q, 1, chiave.toLongLong());
    valori.clear();
    const bool trovata = sqlite3_step(q) == SQLITE_ROW;
    if (trovata)
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            switch (sqlite3_column_type(q, c)) {
            case SQLITE_INTEGER:
                valori << sqlite3_column_int64(q, c);
                break;
            case SQLITE_FLOAT:
                valori << sqlite3_column_double(q, c);
                break;
            case SQLITE_TEXT:
                valori << QString(static_cast<const QChar*>(sqlite3_column_text16(q, c)),
                                  sqlite3_column_bytes16(q, c) / int(sizeof(QChar)));
                break;
            default:
                valori << QVariant();
            }
    sqlite3_reset(q);
    return trovata;
}

// Binds the value to the placeholder i (from 1) as its type asks.
inline void Lega(sqlite3_stmt* q, int i, const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        sqlite3_bind_null(q, i);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(q, i, v.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(q, i, v.toDouble());
        break;
    default: {
        const QString t = v.toString();
        sqlite3_bind_text16(q, i, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    }
    }
}

// The statement run once with its values, then reset.
inline void Esegui(sqlite3_stmt* q, const QVariantList& valori)
{
    for (int i = 0; i < valori.size(); ++i)
        Lega(q, i + 1, valori[i]);
    sqlite3_step(q);
    sqlite3_reset(q);
}

// The index of the column of that name in the statement's result; -1 when
// it has none.
inline int Colonna(sqlite3_stmt* q, const char* nome)
{
    for (int c = 0; c < sqlite3_column_count(q); ++c)
        if (qstricmp(sqlite3_column_name(q, c), nome) == 0)
            return c;
    return -1;
}

} // namespace righesqlite
