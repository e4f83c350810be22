/*
 * Holds one SQLite statement borrowed from a connection's CacheIstruzioni and drives it through
 * the C API. Prepara takes the statement for a text from the cache, and Lega binds values. Esegui
 * steps it to the end and returns the changed rows, while LeggiTutto copies every row into a
 * TabellaValori. Rendi or the destructor gives the statement back. Errors are read from the
 * connection handle and thrown through SollevaCodice. LegaComeQt tells callers whether Lega binds
 * a list exactly as Qt's driver would.
 */
#include "db/IstruzioneSqlite.h"

#include "db/CacheIstruzioni.h"
#include "db/Errori.h"
#include "db/TabellaValori.h"
#include "platform/TestiMessaggi.h"

#include <sqlite3.h>

namespace db::dettaglio
{

namespace
{
QString Testo16(const void* p)
{
    // SQLite returns a null pointer for a name it lacks, such as the table of a computed column;
    // that gives a null QString.
    return p ? QString::fromUtf16(static_cast<const char16_t*>(p)) : QString();
}
} // namespace

IstruzioneSqlite::IstruzioneSqlite(CacheIstruzioni& cache) : cache_(cache), db_(cache.Handle()) {}

IstruzioneSqlite::~IstruzioneSqlite()
{
    Rendi();
}

void IstruzioneSqlite::Rendi()
{
    // A statement is returned once; the null afterwards makes further calls do nothing.
    if (stmt_)
        cache_.Rendi(stmt_);
    stmt_ = nullptr;
}

bool IstruzioneSqlite::Prepara(const QString& sql, bool ricordaRifiuto)
{
    // Any statement still held is returned before the next one is taken. A false result leaves the
    // cause on the connection for SollevaErrore.
    Rendi();
    stmt_ = cache_.Prendi(sql, ricordaRifiuto);
    return stmt_ != nullptr;
}

void IstruzioneSqlite::SollevaErrore(const QString& contesto) const
{
    // The extended code, the message and the system cause all come from the connection, so call
    // this right after the failing call.
    SollevaCodice(sqlite3_extended_errcode(db_), Testo16(sqlite3_errmsg16(db_)), contesto,
                  ErroreSistema(db_));
}

void IstruzioneSqlite::Lega(const QVariantList& valori)
{
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori[i];
        // SQLite parameters count from 1.
        const int n = i + 1;
        int rc = SQLITE_OK;
        // Null and invalid QVariants both bind NULL.
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt_, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(stmt_, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt_, n, v.toLongLong());
                break;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                // Values above the qint64 range wrap, e.g. 2^64-1 is stored as -1.
                rc = sqlite3_bind_int64(stmt_, n, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because `b` and `s` are gone after
                // this block.
                rc = sqlite3_bind_blob(stmt_, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QString s = v.toString();
                // The length is in bytes: "abc" is 3 UTF-16 units, so 6 bytes.
                rc = sqlite3_bind_text16(stmt_, n, s.utf16(), int(s.size() * sizeof(QChar)),
                                         SQLITE_TRANSIENT);
                break;
            }
            }
        }
        // The error is thrown naming the parameter. Parameters bound before it stay bound.
        if (rc != SQLITE_OK)
            SollevaErrore(platform::TestoMessaggio(851, "parameter %1").arg(n));
    }
}

bool IstruzioneSqlite::LegaComeQt(const QVariantList& valori)
{
    // Null values pass, and an empty list returns true. Any type outside the five cases returns
    // false and sends the caller to the Qt path.
    for (const QVariant& v : valori) {
        if (v.isNull() || !v.isValid())
            continue;
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Double:
            break;
        // Qt binds a null text or byte array as NULL, Lega as empty.
        case QMetaType::QString:
            if (static_cast<const QString*>(v.constData())->isNull())
                return false;
            break;
        case QMetaType::QByteArray:
            if (static_cast<const QByteArray*>(v.constData())->isNull())
                return false;
            break;
        default:
            return false;
        }
    }
    return true;
}

int IstruzioneSqlite::Esegui(const QString& percorso, const QString& sql)
{
    int rc = SQLITE_ROW;
    // Any rows a statement yields are stepped past until it finishes.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt_);
    if (rc != SQLITE_DONE) {
        // These are read before sqlite3_reset, which could change the connection's error.
        const int codice = sqlite3_extended_errcode(db_);
        const int sistema = ErroreSistema(db_);
        const QString testo = Testo16(sqlite3_errmsg16(db_));
        sqlite3_reset(stmt_);
        SollevaCodice(codice, testo, percorso + QStringLiteral(": ") + sql, sistema);
    }
    // This counts rows changed by the last finished INSERT, UPDATE or DELETE on the connection.
    // The reset leaves the statement ready to be used again.
    const int righe = sqlite3_changes(db_);
    sqlite3_reset(stmt_);
    return righe;
}

int IstruzioneSqlite::Ripreparazioni() const
{
    // This counts how often SQLite re-prepared the statement, for example after a schema change.
    // Passing 0 leaves the counter as it is.
    return sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
}

int IstruzioneSqlite::Colonne() const
{
    return sqlite3_column_count(stmt_);
}

QString IstruzioneSqlite::Nome(int colonna) const
{
    return Testo16(sqlite3_column_name16(stmt_, colonna));
}

QString IstruzioneSqlite::Tabella(int colonna) const
{
    return Testo16(sqlite3_column_table_name16(stmt_, colonna));
}

QString IstruzioneSqlite::Origine(int colonna) const
{
    return Testo16(sqlite3_column_origin_name16(stmt_, colonna));
}

QString IstruzioneSqlite::Dichiarato(int colonna) const
{
    return Testo16(sqlite3_column_decltype16(stmt_, colonna));
}

void IstruzioneSqlite::LeggiTutto(bool conRowid, QVector<qlonglong>& rowids, TabellaValori& dati)
{
    const int n = Colonne();
    // With a rowid, result column 0 holds it and column 1 becomes data column 0. Without one, each
    // row's rowid is recorded as 0.
    const int inizio = conRowid ? 1 : 0;
    for (;;) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            const int codice = sqlite3_extended_errcode(db_);
            const int sistema = ErroreSistema(db_);
            const QString testo = Testo16(sqlite3_errmsg16(db_));
            sqlite3_reset(stmt_);
            SollevaCodice(codice, testo, QString(), sistema);
        }
        rowids.append(conRowid ? sqlite3_column_int64(stmt_, 0) : 0);
        for (int c = inizio; c < n; ++c) {
            const int colonna = c - inizio;
            // Each value is stored by its own storage class in that row, not by the column's
            // declared type.
            switch (sqlite3_column_type(stmt_, c)) {
            case SQLITE_INTEGER:
                dati.AggiungiIntero(colonna, sqlite3_column_int64(stmt_, c));
                break;
            case SQLITE_FLOAT:
                dati.AggiungiReale(colonna, sqlite3_column_double(stmt_, c));
                break;
            case SQLITE_TEXT: {
                // The pointer is taken before the byte count, as SQLite needs for UTF-16 text.
                // Dividing by 2 keeps embedded NULs, e.g. 8 bytes give 4 characters.
                const auto* p = static_cast<const QChar*>(sqlite3_column_text16(stmt_, c));
                const int byte = sqlite3_column_bytes16(stmt_, c);
                dati.AggiungiTesto(colonna, QString(p, byte / int(sizeof(QChar))));
                break;
            }
            case SQLITE_BLOB: {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, c));
                const int byte = sqlite3_column_bytes(stmt_, c);
                dati.Aggiungi(colonna, QVariant(QByteArray(p, byte)));
                break;
            }
            default:
                dati.AggiungiNullo(colonna);
                break;
            }
        }
        dati.FineRiga();
    }
    // The reset releases the statement's read lock once every row is copied.
    sqlite3_reset(stmt_);
}

} // namespace db::dettaglio
