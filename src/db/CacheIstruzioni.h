#pragma once

#include "db/FormaRecordset.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QSqlQuery>
#include <QString>

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace db::dettaglio
{

// Fields of a table as the recordsets need them: lower-case name ->
// (stored name, declared type), and the INTEGER primary key when it is the
// only key field.
struct InfoTabella {
    QHash<QString, QPair<QString, QString>> campi;
    QString chiave;
};

// What a connection keeps between statements: each text is prepared once
// and reused, each table's fields read once. The recordsets drop everything
// when they find the schema changed. Statements are handed out reset and
// taken back reset, so none holds a lock on the file between uses.
class CacheIstruzioni
{
public:
    explicit CacheIstruzioni(QSqlDatabase& sql);
    ~CacheIstruzioni();
    CacheIstruzioni(const CacheIstruzioni&) = delete;
    CacheIstruzioni& operator=(const CacheIstruzioni&) = delete;

    sqlite3* Handle() const { return db_; }

    // Drops everything kept: the schema changed under it.
    void Svuota();

    // A prepared SELECT, lent until Rendi; nullptr when SQLite refuses the
    // text (with `ricordaRifiuto` the refusal is kept, so a form that is
    // only tried costs nothing the next time). A text already lent is
    // prepared anew and finalized when given back.
    sqlite3_stmt* Prendi(const QString& testo, bool ricordaRifiuto = false);
    void Rendi(sqlite3_stmt* stmt);

    // What a recordset learnt of its query text, kept for the next opening.
    const FormaRecordset* Forma(const QString& origine) const;
    void TieniForma(const QString& origine, FormaRecordset forma);

    // The fields of a table, read once.
    const InfoTabella& Tabella(const QString& nome);

    // A forward-only Qt query on the text, prepared once; false when Qt
    // refuses it (the query then holds the error). Only row statements (SELECT, INSERT,
    // UPDATE, DELETE) are kept: any other text is prepared for each call.
    bool Query(const QString& testo, QSqlQuery& q);
    static bool DaTenere(const QString& testo);

private:
    struct Voce {
        sqlite3_stmt* stmt = nullptr;
        bool prestata = false;
    };
    QSqlDatabase& sql_;
    sqlite3* db_ = nullptr;
    QHash<QString, Voce> select_;
    QSet<QString> rifiutati_;
    QHash<sqlite3_stmt*, QString> prestate_;
    QHash<QString, InfoTabella> tabelle_;
    QHash<QString, FormaRecordset> forme_;
    QHash<QString, QSqlQuery> query_;
};

} // namespace db::dettaglio
