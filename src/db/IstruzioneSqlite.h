#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

struct sqlite3;
struct sqlite3_stmt;

namespace db::dettaglio
{

class CacheIstruzioni;
class TabellaValori;

// A SELECT run on the SQLite handle of a Qt connection (the driver's
// documented low-level handle), so that reading many rows makes no
// QVariant per value. Used only to load recordsets.
class IstruzioneSqlite
{
public:
    // The statement is borrowed from the connection's cache and given
    // back, reset, at destruction.
    explicit IstruzioneSqlite(CacheIstruzioni& cache);
    ~IstruzioneSqlite();
    IstruzioneSqlite(const IstruzioneSqlite&) = delete;
    IstruzioneSqlite& operator=(const IstruzioneSqlite&) = delete;

    // False when SQLite refuses the text; SollevaErrore then reports why.
    bool Prepara(const QString& sql, bool ricordaRifiuto = false);
    [[noreturn]] void SollevaErrore(const QString& contesto) const;
    // Binds the values to the "?" placeholders in order.
    void Lega(const QVariantList& valori);
    // True when Lega binds every value as Qt's driver would (null, a
    // number, a text, bytes); dates and null texts are left to the driver.
    static bool LegaComeQt(const QVariantList& valori);
    // Runs a statement that changes rows to its end; the number of rows it
    // changed. Throws platform::Errore on failure, naming the database file
    // and the statement (the text is made only then).
    int Esegui(const QString& percorso, const QString& sql);

    int Colonne() const;
    // How many times SQLite prepared the statement again because the
    // schema changed.
    int Ripreparazioni() const;
    QString Nome(int colonna) const;
    QString Tabella(int colonna) const;    // table the column comes from, "" for expressions
    QString Origine(int colonna) const;    // its field there (the name before any alias)
    QString Dichiarato(int colonna) const; // declared type, "" for expressions

    // Reads every row: with `conRowid` the first column into `rowids`, the
    // others into `dati`. Throws platform::Errore on failure.
    void LeggiTutto(bool conRowid, QVector<qlonglong>& rowids, TabellaValori& dati);

private:
    void Rendi();

    CacheIstruzioni& cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace db::dettaglio
