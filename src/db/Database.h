#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db
{

// How a database file is opened.
enum class Apertura {
    LetturaScrittura, // the file must exist and be an SQLite database
    SolaLettura,      // as above, nothing can be written (the archive)
    Crea              // read-write; an empty database is made when the file is missing
};

namespace dettaglio
{
class CacheIstruzioni;

// One Qt SQL connection; shared by the Database and its recordsets so
// that the connection outlives every statement prepared on it.
struct Connessione {
    QString nome;
    QString percorso;
    bool solaLettura = false;
    int punti = 0; // savepoints open on it
    QSqlDatabase sql;
    // Who opened which file, so that an idle connection is only used again
    // for the same one.
    QString chiave;
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    bool identificata = false;
    qint64 processo = 0;
    const void* thread = nullptr;
    // True when no transaction is open on it.
    bool Autocommit();
    // The statements prepared on it, made at first use.
    CacheIstruzioni& Cache();
    ~Connessione();

private:
    std::unique_ptr<CacheIstruzioni> cache_;
};
} // namespace dettaglio

// A project, master or archive database: an SQLite file opened for the
// length of an operation. Every failure is thrown as platform::Errore with
// a number of db/Errori.h and a description naming the file.
//
//     db::Database dbLavoro(percorso);
//     dbLavoro.Execute("UPDATE DatiZone SET Zona = ? WHERE ID = ?", {numero, id});
class Database
{
public:
    explicit Database(const QString& percorso, Apertura modo = Apertura::LetturaScrittura);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Percorso() const { return conn_->percorso; }
    bool SolaLettura() const { return conn_->solaLettura; }
    // True once its path no longer names the file it opened (the file is
    // gone, or another one took its name).
    bool FileSostituito() const;
    // The connection is closed when this Database goes, instead of being
    // kept idle for the next one on the file.
    void ChiudiAllaFine() { chiudiAllaFine_ = true; }

    // Runs one statement with its values bound to the "?" placeholders in
    // order; returns the number of rows it changed.
    int Execute(const QString& sql, const QVariantList& valori = {});
    // First column of the first row of a query; a null QVariant when it
    // returns no row.
    QVariant Valore(const QString& sql, const QVariantList& valori = {});
    // A query run with its values bound, its rows to be read forward. Row
    // statements are prepared once per connection and kept: call finish()
    // on the query once its rows are read, so that it holds no lock on the
    // file, and read them before running the same text again.
    QSqlQuery Interroga(const QString& sql, const QVariantList& valori = {});

    bool EsisteTabella(const QString& tabella) const;
    // Field names of a table in their stored spelling; empty when there is
    // no such table.
    QStringList Campi(const QString& tabella) const;

    // While shared, every Database opened on the same file in this process
    // takes this connection, and their transactions are savepoints within
    // this one's transaction: the steps of a command that open the project
    // database on their own write into the one change that decides them.
    // Share it only while its transaction is open.
    void Condividi(bool condivisa);
    // True for a Database that took a shared connection.
    bool Unito() const { return unito_; }

    // Explicit transactions; prefer db::Transaction.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransazione() const { return transazione_; }

    // Access for the recordsets of this layer.
    QSqlDatabase& Sql() { return conn_->sql; }
    std::shared_ptr<dettaglio::Connessione> Connessione() const { return conn_; }

private:
    std::shared_ptr<dettaglio::Connessione> conn_;
    bool transazione_ = false;
    bool unito_ = false;
    bool condivisa_ = false;
    bool chiudiAllaFine_ = false;
    int punto_ = 0; // this one's savepoint when unito_
};

// All rows or none: rolls back on destruction unless Commit() ran.
//
//     db::Transaction tx(dbLavoro);
//     ... writes ...
//     tx.Commit();
class Transaction
{
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    void commit() { Commit(); }

private:
    Database& db_;
    bool chiusa_ = false;
};

// Puts a name into SQL text as an identifier: [Altezza CL] -> "Altezza CL".
QString Identificatore(const QString& nome);

} // namespace db
