/*
 * Keeps, per SQLite connection, the prepared raw statements, table field lists, recordset forms
 * and prepared Qt queries. Each is held in a hash capped at kMassimo entries and cleared whole
 * when it reaches the cap. Prendi lends a raw statement and records it by pointer in prestate_.
 * Rendi uses that record to reset the statement and mark it free, or to finalize it when it is no
 * longer the kept one. Svuota drops everything kept, but statements still lent stay in prestate_
 * until they come back or the cache is destroyed.
 */
#include "db/CacheIstruzioni.h"

#include "db/Errori.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <sqlite3.h>

namespace db::dettaglio
{

namespace
{
// Enough for the texts of a window's commands; texts made with values in
// them (which they should not be) cannot grow it past this.
constexpr int kMassimo = 512;

sqlite3_stmt* Prepara(sqlite3* db, const QString& testo)
{
    sqlite3_stmt* stmt = nullptr;
    // The length is in bytes, two per UTF-16 unit. On failure, whatever was left in stmt is
    // finalized, and sqlite3_finalize on null does nothing.
    if (sqlite3_prepare16_v3(db, testo.utf16(), int(testo.size() * sizeof(QChar)),
                             SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}
} // namespace

CacheIstruzioni::CacheIstruzioni(QSqlDatabase& sql) : sql_(sql)
{
    // The QSQLITE driver hands out its raw handle in a QVariant whose type name is "sqlite3*". Any
    // other driver leaves db_ null and the constructor throws.
    const QVariant h = sql.driver() ? sql.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        db_ = *static_cast<sqlite3* const*>(h.constData());
    if (!db_)
        throw platform::Errore(
            codici::ErroreSql,
            QStringLiteral("Connessione SQLite non disponibile (%1)").arg(sql.databaseName()));
}

CacheIstruzioni::~CacheIstruzioni()
{
    Svuota();
    // After Svuota, only statements still lent remain, and they are finalized through prestate_.
    for (auto it = prestate_.cbegin(); it != prestate_.cend(); ++it)
        sqlite3_finalize(it.key());
}

void CacheIstruzioni::Svuota()
{
    for (auto it = select_.cbegin(); it != select_.cend(); ++it)
        if (!it->prestata)
            sqlite3_finalize(it->stmt);
    select_.clear(); // a statement still lent is finalized when it comes back
    rifiutati_.clear();
    tabelle_.clear();
    forme_.clear();
    query_.clear();
}

sqlite3_stmt* CacheIstruzioni::Prendi(const QString& testo, bool ricordaRifiuto)
{
    // A text remembered as refused returns null without trying SQLite again.
    if (rifiutati_.contains(testo))
        return nullptr;
    auto it = select_.find(testo);
    if (it != select_.end() && !it->prestata) {
        it->prestata = true;
        prestate_.insert(it->stmt, testo);
        return it->stmt;
    }
    // Reached when the text is not kept, or when its kept statement is already lent. A second
    // borrower gets a fresh statement.
    sqlite3_stmt* stmt = Prepara(db_, testo);
    if (!stmt) {
        if (ricordaRifiuto && rifiutati_.size() < kMassimo)
            rifiutati_.insert(testo);
        return nullptr;
    }
    // Only a text not yet kept stores its new statement. A duplicate for a lent text stays only in
    // prestate_, and Rendi finalizes it because it->stmt differs.
    if (it == select_.end()) {
        if (select_.size() >= kMassimo)
            Svuota();
        select_.insert(testo, Voce{stmt, true});
    }
    prestate_.insert(stmt, testo);
    return stmt;
}

void CacheIstruzioni::Rendi(sqlite3_stmt* stmt)
{
    const auto p = prestate_.constFind(stmt);
    // A pointer this cache never lent is finalized.
    if (p == prestate_.cend()) {
        sqlite3_finalize(stmt);
        return;
    }
    const QString testo = p.value();
    prestate_.erase(p);
    auto it = select_.find(testo);
    // The entry is gone after a Svuota, or the statement was a duplicate: either way the statement
    // has no place to go back to.
    if (it == select_.end() || it->stmt != stmt) {
        sqlite3_finalize(stmt);
        return;
    }
    // Reset and cleared bindings let the next borrower start clean and leave no read open on the
    // file.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    it->prestata = false;
}

const FormaRecordset* CacheIstruzioni::Forma(const QString& origine) const
{
    const auto it = forme_.constFind(origine);
    return it == forme_.cend() ? nullptr : &it.value();
}

void CacheIstruzioni::TieniForma(const QString& origine, FormaRecordset forma)
{
    if (forme_.size() >= kMassimo)
        forme_.clear();
    forme_.insert(origine, std::move(forma));
}

const InfoTabella& CacheIstruzioni::Tabella(const QString& nome)
{
    // Names are matched without case, so "Punti" and "punti" share one entry.
    const QString chiaveTabella = nome.toLower();
    auto it = tabelle_.find(chiaveTabella);
    if (it != tabelle_.end())
        return it.value();
    if (tabelle_.size() >= kMassimo)
        tabelle_.clear();
    InfoTabella info;
    QSqlQuery q(sql_);
    q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    q.addBindValue(nome);
    int chiavi = 0;
    if (q.exec()) {
        while (q.next()) {
            const QString campo = q.value(0).toString();
            const QString tipo = q.value(1).toString();
            info.campi.insert(campo.toLower(), {campo, tipo});
            if (q.value(2).toInt() > 0) {
                ++chiavi;
                if (tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                    info.chiave = campo;
            }
        }
    }
    // The key is kept only when there is exactly one primary key field and it is INTEGER. A key on
    // (a, b) counts 2, and the key is cleared.
    if (chiavi != 1)
        info.chiave.clear();
    return tabelle_.insert(chiaveTabella, info).value();
}

bool CacheIstruzioni::DaTenere(const QString& testo)
{
    static const QLatin1String righe[] = {QLatin1String("SELECT"), QLatin1String("INSERT"),
                                          QLatin1String("UPDATE"), QLatin1String("DELETE")};
    // A case-insensitive prefix test on the trimmed text, so "  select …" is kept but a WITH query
    // is not.
    const QString t = testo.trimmed();
    for (const QLatin1String& r : righe)
        if (t.startsWith(r, Qt::CaseInsensitive))
            return true;
    return false;
}

bool CacheIstruzioni::Query(const QString& testo, QSqlQuery& q)
{
    if (DaTenere(testo)) {
        const auto it = query_.constFind(testo);
        if (it != query_.cend()) {
            // The caller's query shares the kept one's prepared statement:
            // a copied query still shares it in Qt 6, which deprecates that.
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            q = it.value();
            QT_WARNING_POP
            return true;
        }
    }
    // A text not kept, or seen for the first time, gets a new query.
    q = QSqlQuery(sql_);
    // Rows are read forward once: the driver then keeps no copy of them.
    q.setForwardOnly(true);
    // A failed prepare is not kept, and q holds the error for the caller.
    if (!q.prepare(testo))
        return false;
    if (DaTenere(testo)) {
        if (query_.size() >= kMassimo)
            query_.clear();
        query_.insert(testo, q);
    }
    return true;
}

} // namespace db::dettaglio
