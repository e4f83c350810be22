/*
 * Opens SQLite files through Qt's QSQLITE driver and runs statements and transactions on them;
 * every failure is thrown through Solleva or SollevaCodice. The constructor gets its connection
 * from one of three places, in order: a connection another Database is sharing for the same file,
 * one handed back by ConnessioniInattive, or a new one. Queries run through the connection's kept
 * statements in Esegui. Row writes whose values bind the same either way go straight through
 * IstruzioneSqlite. A Database that joined a shared connection turns its transactions into
 * numbered savepoints inside the sharer's transaction.
 */
#include "db/Database.h"

#include "db/CacheIstruzioni.h"
#include "db/ConnessioniInattive.h"
#include "db/Errori.h"
#include "db/IstruzioneSqlite.h"
#include "platform/TestiMessaggi.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <sqlite3.h>

namespace db
{

namespace dettaglio
{
// The cache is made from the Qt connection on first use. Every later call returns the same one, so
// all kept statements live on this connection.
CacheIstruzioni& Connessione::Cache()
{
    if (!cache_)
        cache_ = std::make_unique<CacheIstruzioni>(sql);
    return *cache_;
}

bool Connessione::Autocommit()
{
    // This reads SQLite's own flag, so it also sees a transaction begun by plain SQL text.
    return sqlite3_get_autocommit(Cache().Handle()) != 0;
}

Connessione::~Connessione()
{
    // The kept statements must be finalized before the connection closes. Dropping the last
    // QSqlDatabase copy lets removeDatabase drop the name without a "still in use" warning.
    cache_.reset(); // its statements go before the connection
    sql.close();
    sql = QSqlDatabase();
    QSqlDatabase::removeDatabase(nome);
}
} // namespace dettaglio

namespace
{

// This is a process-wide map from file key to the connection a Database is sharing. The weak
// pointers do not keep a connection alive once its sharer is gone.
std::map<QString, std::weak_ptr<dettaglio::Connessione>>& Condivise()
{
    static std::map<QString, std::weak_ptr<dettaglio::Connessione>> condivise;
    return condivise;
}

// canonicalFilePath is empty for a file that does not exist yet. In that case the absolute path is
// the key, e.g. "p.db" run from "/w" gives "/w/p.db".
QString ChiaveFile(const QString& percorso)
{
    const QFileInfo info(percorso);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.absoluteFilePath() : canonico;
}

// Each Qt connection needs its own name. The counter returns its old value, so the first name is
// "cv-db-1".
QString NuovoNome()
{
    static QAtomicInteger<quint64> contatore;
    return QStringLiteral("cv-db-%1").arg(contatore.fetchAndAddRelaxed(1) + 1);
}

// A one-off query, not taken from the cache. It is prepared, bound by position and run, and any
// failure is thrown with "path: text".
QSqlQuery Prepara(QSqlDatabase& sql, const QString& testo, const QVariantList& valori,
                  const QString& percorso)
{
    QSqlQuery q(sql);
    if (!q.prepare(testo))
        Solleva(q.lastError(), percorso + QStringLiteral(": ") + testo, ErroreSistema(sql));
    for (int i = 0; i < valori.size(); ++i)
        q.bindValue(i, valori[i]);
    if (!q.exec())
        Solleva(q.lastError(), percorso + QStringLiteral(": ") + testo, ErroreSistema(sql));
    return q;
}

// The connection's query for the text, run with its values.
QSqlQuery Esegui(dettaglio::Connessione& c, const QString& testo, const QVariantList& valori)
{
    // The cache fills `q` with the kept query for this text. It returns false when the query
    // cannot be prepared, and the error is then on `q`.
    QSqlQuery q;
    if (!c.Cache().Query(testo, q))
        Solleva(q.lastError(), c.percorso + QStringLiteral(": ") + testo, ErroreSistema(c.sql));
    // A kept query still holds the values of its last use.
    const qsizetype segnaposto = std::max(q.boundValues().size(), valori.size());
    // Placeholders beyond `valori` are bound to null. For example, if the last use bound 3 values
    // and this one binds 2, the third becomes null.
    for (int i = 0; i < segnaposto; ++i)
        q.bindValue(i, i < valori.size() ? valori[i] : QVariant());
    if (!q.exec()) {
        // The error and system cause are read before finish() resets the statement, so the reset
        // cannot replace them.
        const QSqlError errore = q.lastError();
        const int sistema = ErroreSistema(c.sql);
        q.finish();
        Solleva(errore, c.percorso + QStringLiteral(": ") + testo, sistema);
    }
    return q;
}

// An INSERT, UPDATE or DELETE.
bool ScriveRighe(const QString& testo)
{
    // The test is a case-insensitive prefix after trimming, so "  insert into ..." counts. Text
    // that starts any other way returns false and takes the Qt path.
    static const QLatin1String righe[] = {QLatin1String("INSERT"), QLatin1String("UPDATE"),
                                          QLatin1String("DELETE")};
    const QStringView t = QStringView(testo).trimmed();
    for (const QLatin1String& r : righe)
        if (t.startsWith(r, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

Database::Database(const QString& percorso, Apertura modo)
{
    // A change open on the file takes in every Database opened on it.
    if (!Condivise().empty()) {
        // The emptiness check above skips the file-system lookup in ChiaveFile when nothing is
        // shared. If lock() fails, the sharer is gone and the search falls through.
        const auto it = Condivise().find(ChiaveFile(percorso));
        if (it != Condivise().end())
            if ((conn_ = it->second.lock())) {
                // Once joined, BeginTrans makes savepoints and the destructor leaves the
                // connection to its sharer.
                unito_ = true;
                return;
            }
    }
    conn_ = dettaglio::ConnessioniInattive::Prendi(percorso, modo == Apertura::SolaLettura);
    if (conn_)
        return;
    conn_ = std::make_shared<dettaglio::Connessione>();
    conn_->nome = NuovoNome();
    conn_->percorso = percorso;
    conn_->solaLettura = modo == Apertura::SolaLettura;

    const QFileInfo info(percorso);
    // Crea skips the existence check so that SQLite makes the file. A folder fails the check like
    // a missing file.
    if (modo != Apertura::Crea && (!info.exists() || !info.isFile()))
        throw platform::Errore(
            codici::FileNonTrovato,
            platform::TestoMessaggio(850, "Database file not found: %1").arg(percorso));

    conn_->sql = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn_->nome);
    conn_->sql.setDatabaseName(percorso);
    // The timeout is in milliseconds: a locked file is retried for up to 5 seconds before
    // SQLITE_BUSY.
    QString opzioni = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (conn_->solaLettura)
        opzioni += QStringLiteral(";QSQLITE_OPEN_READONLY");
    conn_->sql.setConnectOptions(opzioni);
    if (!conn_->sql.open())
        Solleva(conn_->sql.lastError(), percorso);

    // Reading the schema is what tells a database from any other file.
    Prepara(conn_->sql, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, percorso);
    // This records on the connection which file it opened, which FileSostituito later compares
    // against the path.
    dettaglio::ConnessioniInattive::Identifica(*conn_);
}

Database::~Database()
{
    // Sharing stops first, so no new Database joins a transaction that is ending.
    if (condivisa_)
        Condividi(false);
    if (transazione_) {
        try {
            // A destructor must not throw, so a failed rollback is dropped.
            Rollback();
        } catch (...) {
        }
    }
    // A joined connection stays its sharer's.
    if (!unito_ && !chiudiAllaFine_)
        dettaglio::ConnessioniInattive::Rendi(std::move(conn_));
}

bool Database::FileSostituito() const
{
    return !dettaglio::ConnessioniInattive::StessoFile(*conn_);
}

void Database::Condividi(bool condivisa)
{
    // Sharing a second time replaces the entry for the same file.
    const QString chiave = ChiaveFile(conn_->percorso);
    if (condivisa)
        Condivise()[chiave] = conn_;
    else
        Condivise().erase(chiave);
    condivisa_ = condivisa;
}

QSqlQuery Database::Interroga(const QString& sql, const QVariantList& valori)
{
    // The query is left open; the caller finishes it.
    return Esegui(*conn_, sql, valori);
}

int Database::Execute(const QString& sql, const QVariantList& valori)
{
    // Rows written through the kept SQLite statement itself: no Qt result
    // and no value converted twice.
    if (ScriveRighe(sql) && dettaglio::IstruzioneSqlite::LegaComeQt(valori)) {
        // The statement goes back to the cache when `q` is destroyed. The return value is SQLite's
        // count of changed rows.
        dettaglio::IstruzioneSqlite q(conn_->Cache());
        if (!q.Prepara(sql))
            q.SollevaErrore(conn_->percorso + QStringLiteral(": ") + sql);
        q.Lega(valori);
        return q.Esegui(conn_->percorso, sql);
    }
    QSqlQuery q = Esegui(*conn_, sql, valori);
    const int righe = q.numRowsAffected();
    q.finish(); // a kept statement holds no lock between uses
    return righe;
}

QVariant Database::Valore(const QString& sql, const QVariantList& valori)
{
    QSqlQuery q = Esegui(*conn_, sql, valori);
    // Only the first row is read; finish() then frees the kept statement.
    const QVariant valore = q.next() ? q.value(0) : QVariant();
    q.finish();
    return valore;
}

bool Database::EsisteTabella(const QString& tabella) const
{
    // A one-off query. Views count too, and the name is matched ignoring case.
    QSqlQuery q(conn_->sql);
    q.prepare(QStringLiteral(
        "SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"));
    q.addBindValue(tabella);
    if (!q.exec())
        Solleva(q.lastError(), conn_->percorso, ErroreSistema(conn_->sql));
    return q.next();
}

QStringList Database::Campi(const QString& tabella) const
{
    QStringList campi;
    QSqlQuery q(conn_->sql);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.addBindValue(tabella);
    if (!q.exec())
        Solleva(q.lastError(), conn_->percorso, ErroreSistema(conn_->sql));
    while (q.next())
        campi << q.value(0).toString();
    return campi;
}

void Database::BeginTrans()
{
    if (transazione_)
        throw platform::Errore(codici::ErroreSql,
                               QStringLiteral("Transazione già aperta (%1)").arg(conn_->percorso));
    if (unito_) {
        // The number comes from the shared counter. If the sharer is open, the first joiner gets
        // kv_1 and one nested inside it gets kv_2.
        punto_ = ++conn_->punti;
        Execute(QStringLiteral("SAVEPOINT kv_%1").arg(punto_));
        transazione_ = true;
        return;
    }
    if (!conn_->sql.transaction())
        Solleva(conn_->sql, conn_->sql.lastError(), conn_->percorso);
    transazione_ = true;
}

void Database::CommitTrans()
{
    if (!transazione_)
        return;
    if (unito_) {
        // RELEASE folds the savepoint's writes into the sharer's transaction; nothing is final
        // until the sharer commits.
        Execute(QStringLiteral("RELEASE kv_%1").arg(punto_));
        --conn_->punti;
        transazione_ = false;
        return;
    }
    if (!conn_->sql.commit())
        Solleva(conn_->sql, conn_->sql.lastError(), conn_->percorso);
    transazione_ = false;
}

void Database::Rollback()
{
    if (!transazione_)
        return;
    // The flag is cleared first, so a rollback that throws is not tried again by the destructor.
    transazione_ = false;
    if (unito_) {
        --conn_->punti;
        // ROLLBACK TO undoes the writes but leaves the savepoint open, so RELEASE must follow.
        Execute(QStringLiteral("ROLLBACK TO kv_%1").arg(punto_));
        Execute(QStringLiteral("RELEASE kv_%1").arg(punto_));
        return;
    }
    if (!conn_->sql.rollback())
        Solleva(conn_->sql, conn_->sql.lastError(), conn_->percorso);
}

Transaction::Transaction(Database& database) : db_(database)
{
    // BeginTrans throws when a transaction is already open, so no Transaction object is made.
    db_.BeginTrans();
}

Transaction::~Transaction()
{
    if (!chiusa_) {
        try {
            db_.Rollback();
        } catch (...) {
        }
    }
}

void Transaction::Commit()
{
    db_.CommitTrans();
    // The flag is set only after CommitTrans returns. If the commit throws, the destructor still
    // rolls back.
    chiusa_ = true;
}

QString Identificatore(const QString& nome)
{
    QString s = nome;
    // Embedded quotes are doubled: a"b becomes "a""b".
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace db
