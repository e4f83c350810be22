/*
 * Writes to the recordset's base table and keeps the loaded rows in step with it. Edit and AddNew
 * open the buffer through InizioModifica. Update turns the written columns into one UPDATE by
 * rowid or one INSERT, reusing prepared statements kept in istruzioni_ under their text or under
 * the set of fields written, then copies the new values into dati_. An added row is appended at
 * the end, read back so that computed columns show, and made current. Delete removes the row from
 * the file and from the loaded data, leaving no current row; the observer hears of each change.
 */
#include "db/Recordset.h"

#include "db/CacheIstruzioni.h"
#include "db/Errori.h"
#include "db/RecordsetInterno.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <cmath>
#include <cstring>

namespace db
{

using interno::Errore;
using interno::kRowid;

// ---- writing ---------------------------------------------------------------

QSqlQuery Recordset::Prepara(const QString& sql)
{
    QSqlQuery q;
    if (!conn_->Cache().Query(sql, q))
        Solleva(q.lastError(), conn_->percorso + QStringLiteral(": ") + sql,
                ErroreSistema(conn_->sql));
    return q;
}

// Prepared statements are kept per recordset under their SQL text, so repeated Deletes prepare the
// statement only once.
QSqlQuery& Recordset::Istruzione(const QString& sql)
{
    const QByteArray chiave = sql.toUtf8();
    auto it = istruzioni_.find(chiave);
    if (it == istruzioni_.end())
        it = istruzioni_.insert(chiave, Prepara(sql));
    return it.value();
}

// Gives the AutoNumber the next insert should get: one past the larger of the table's
// sqlite_sequence entry and its highest rowid. With a sequence of 40 and a highest rowid of 37 it
// gives 41; an empty table with no sequence entry gives 1.
qlonglong Recordset::ProssimaChiave()
{
    const QString tabella = Identificatore(forma_.tabellaBase);
    dettaglio::CacheIstruzioni& cache = conn_->Cache();
    QSqlQuery q;
    bool letta = cache.Query(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence "
                                            "WHERE name = ? COLLATE NOCASE), 0),"
                                            " coalesce((SELECT max(rowid) FROM %1), 0))")
                                 .arg(tabella),
                             q);
    if (letta) {
        // The only placeholder is the table name matched against sqlite_sequence.
        q.bindValue(0, forma_.tabellaBase);
        letta = q.exec();
    }
    // A database without AUTOINCREMENT tables has no sqlite_sequence.
    if (!letta &&
        (!cache.Query(QStringLiteral("SELECT coalesce(max(rowid), 0) FROM %1").arg(tabella), q) ||
         !q.exec()))
        Solleva(q.lastError(), conn_->percorso, ErroreSistema(conn_->sql));
    q.next();
    const qlonglong chiave = q.value(0).toLongLong() + 1;
    q.finish();
    return chiave;
}

void Recordset::InizioModifica(ModoModifica modo)
{
    const int n = int(forma_.colonne.size());
    // The buffer is reallocated only when the column count changed; otherwise old values stay in
    // it but every modified flag is cleared, so only fields written from now on are saved.
    if (buffer_.size() != n) {
        buffer_ = QVector<QVariant>(n);
        modificati_ = QVector<bool>(n, false);
    } else {
        modificati_.fill(false);
    }
    modo_ = modo;
}

void Recordset::AddNew()
{
    if (!Aggiornabile())
        Errore(codici::SolaLettura, interno::TestoNonAggiornabile(origine_));
    AnnullaModificaInCorso();
    // The key is fetched before any field is written, so the caller can read it at once; with no
    // key column there is none.
    chiaveNuova_ = forma_.indiceChiave >= 0 ? QVariant(ProssimaChiave()) : QVariant();
    InizioModifica(ModoModifica::NuovoRecord);
}

void Recordset::Edit()
{
    if (!Aggiornabile())
        Errore(codici::SolaLettura, interno::TestoNonAggiornabile(origine_));
    AnnullaModificaInCorso();
    RichiediRigaCorrente();
    InizioModifica(ModoModifica::Modifica);
}

void Recordset::CancelUpdate()
{
    // Only the mode is dropped: the loaded row was never changed, and the modified flags are reset
    // by the next Edit or AddNew.
    modo_ = ModoModifica::Nessuna;
}

void Recordset::Update()
{
    if (modo_ == ModoModifica::Nessuna)
        Errore(codici::UpdateSenzaEdit, interno::TestoSenzaModifica());
    const int n = int(forma_.colonne.size());
    const bool nuovo = modo_ == ModoModifica::NuovoRecord;

    // Each base field once; of two columns of the same field the last wins.
    QVarLengthArray<int, 32> basi;   // base field ids, in order of first write
    QVarLengthArray<int, 32> valore; // the column whose value each one takes
    // Several columns can show one base field. With columns 0 and 1 both on base field 2 and
    // column 2 on field 5, all written, basi becomes [2, 5] and valore [1, 2]. On a new row the
    // key column joins even when unwritten, taking chiaveNuova_.
    for (int i = 0; i < n; ++i) {
        const bool chiave = nuovo && i == forma_.indiceChiave && !modificati_[i];
        if (!modificati_[i] && !chiave)
            continue;
        const int b = forma_.colonne[i].base;
        int k = 0;
        while (k < basi.size() && basi[k] != b)
            ++k;
        if (k == basi.size()) {
            basi.append(b);
            valore.append(i);
        } else {
            valore[k] = i;
        }
    }
    const auto valoreDi = [&](int k) -> QVariant {
        const int i = valore[k];
        return modificati_[i] ? buffer_[i] : chiaveNuova_;
    };

    if (!nuovo) {
        // With no field written no statement runs; the edit still ends and the observer is still
        // told of the row.
        if (!basi.isEmpty()) {
            // The cache key is 'U' followed by the raw bytes of the field ids, so each distinct
            // set of written fields, in its order, gets its own prepared UPDATE.
            QByteArray chiave(1, 'U');
            chiave.append(reinterpret_cast<const char*>(basi.constData()),
                          qsizetype(basi.size() * sizeof(int)));
            auto it = istruzioni_.find(chiave);
            if (it == istruzioni_.end()) {
                QString sql = QStringLiteral("UPDATE ") + Identificatore(forma_.tabellaBase) +
                              QStringLiteral(" SET ");
                for (int k = 0; k < basi.size(); ++k)
                    sql += (k ? QStringLiteral(", ") : QString()) +
                           Identificatore(forma_.campiBase[basi[k]]) + QStringLiteral(" = ?");
                sql += QStringLiteral(" WHERE rowid = ?");
                it = istruzioni_.insert(chiave, Prepara(sql));
            }
            QSqlQuery& q = it.value();
            for (int k = 0; k < basi.size(); ++k)
                q.bindValue(k, valoreDi(k));
            // The rowid is the last placeholder, after one per written field.
            q.bindValue(int(basi.size()), rowids_[pos_]);
            if (!q.exec())
                Solleva(q.lastError(), conn_->percorso + QStringLiteral(": ") + forma_.tabellaBase,
                        ErroreSistema(conn_->sql));
            if (q.numRowsAffected() == 0) // deleted meanwhile through another connection
                Errore(codici::RecordEliminato,
                       interno::TestoEliminato() + QStringLiteral(" (%1)").arg(forma_.tabellaBase));
            // Every column of a written field shows the new value.
            for (int j = 0; j < n; ++j) {
                // Columns with base -1 map to no base field and keep their loaded value.
                const int b = forma_.colonne[j].base;
                if (b < 0)
                    continue;
                for (int k = 0; k < basi.size(); ++k)
                    if (basi[k] == b)
                        dati_.Imposta(pos_, j, valoreDi(k));
            }
        }
        modo_ = ModoModifica::Nessuna;
        Notifica(pos_);
        return;
    }

    // A new row: insert, then read it back as the query shows it.
    QByteArray chiave(1, 'I');
    chiave.append(reinterpret_cast<const char*>(basi.constData()),
                  qsizetype(basi.size() * sizeof(int)));
    auto it = istruzioni_.find(chiave);
    if (it == istruzioni_.end()) {
        QString sql = QStringLiteral("INSERT INTO ") + Identificatore(forma_.tabellaBase);
        // With no field written and no key column, the row takes every default.
        if (basi.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList nomi, segnaposto;
            for (int b : basi) {
                nomi << Identificatore(forma_.campiBase[b]);
                segnaposto << QStringLiteral("?");
            }
            sql += QStringLiteral(" (") + nomi.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") + segnaposto.join(QStringLiteral(", ")) +
                   QStringLiteral(")");
        }
        it = istruzioni_.insert(chiave, Prepara(sql));
    }
    QSqlQuery& q = it.value();
    for (int k = 0; k < basi.size(); ++k)
        q.bindValue(k, valoreDi(k));
    if (!q.exec())
        Solleva(q.lastError(), conn_->percorso + QStringLiteral(": ") + forma_.tabellaBase,
                ErroreSistema(conn_->sql));
    // The rowid SQLite gave the insert identifies the row for the read-back and for later writes.
    const qlonglong rowid = q.lastInsertId().toLongLong();
    const int riga = int(rowids_.size());
    rowids_.append(rowid);
    // The row is first filled from the buffer, the key or Null, so it has values even if neither
    // read-back below finds it.
    for (int i = 0; i < n; ++i)
        dati_.Aggiungi(i, modificati_[i] ? QVariant(buffer_[i])
                                         : (i == forma_.indiceChiave ? chiaveNuova_ : QVariant()));
    dati_.FineRiga();
    modo_ = ModoModifica::Nessuna;
    // The mode is cleared before the read-back, and the new row, always at the end whatever the
    // query's order, becomes current.
    RileggiRiga(riga, rowid);
    pos_ = riga;
    dopoEliminazione_ = false;
    if (osservatore_) {
        osservatore_->RigheCambiate();
        osservatore_->PosizioneCambiata();
    }
}

// Reads a row again from the database after it was inserted: through the
// recordset's own query when the row belongs to it, else from the base table.
void Recordset::RileggiRiga(int riga, qlonglong rowid)
{
    const int n = int(forma_.colonne.size());
    dettaglio::CacheIstruzioni& cache = conn_->Cache();
    QSqlQuery q;
    // The recordset's query is wrapped and filtered on its hidden rowid column; its own parameters
    // are bound first and the rowid last.
    if (cache.Query(QStringLiteral("SELECT * FROM (") + forma_.sqlEseguito +
                        QStringLiteral(") WHERE ") + kRowid + QStringLiteral(" = ?"),
                    q)) {
        int p = 0;
        for (; p < parametri_.size(); ++p)
            q.bindValue(p, parametri_[p]);
        q.bindValue(p, rowid);
        const bool trovata = q.exec() && q.next();
        if (trovata)
            for (int c = 0; c < n; ++c)
                dati_.Imposta(riga, c, q.value(c + 1));
        q.finish();
        if (trovata)
            return;
    }
    // The row may not satisfy the query's WHERE; it is then read from the base table by field
    // name, and columns with no base field keep the values already stored.
    QSqlQuery b;
    if (!cache.Query(QStringLiteral("SELECT * FROM ") + Identificatore(forma_.tabellaBase) +
                         QStringLiteral(" WHERE rowid = ?"),
                     b))
        return;
    b.bindValue(0, rowid);
    const bool trovata = b.exec() && b.next();
    const QSqlRecord r = b.record();
    b.finish();
    if (!trovata)
        return;
    for (int c = 0; c < n; ++c) {
        if (forma_.colonne[c].campoBase.isEmpty())
            continue;
        const int i = r.indexOf(forma_.colonne[c].campoBase);
        if (i >= 0)
            dati_.Imposta(riga, c, r.value(i));
    }
}

void Recordset::Rileggi()
{
    // Does nothing without a rowid column, during an edit, or with no current row.
    if (!forma_.conRowid || modo_ != ModoModifica::Nessuna || AbsolutePosition() < 0)
        return;
    RileggiRiga(pos_, rowids_[pos_]);
    Notifica(pos_);
}

void Recordset::Delete()
{
    if (!Aggiornabile())
        Errore(codici::SolaLettura, interno::TestoNonAggiornabile(origine_));
    AnnullaModificaInCorso();
    RichiediRigaCorrente();
    QSqlQuery& q = Istruzione(QStringLiteral("DELETE FROM ") + Identificatore(forma_.tabellaBase) +
                              QStringLiteral(" WHERE rowid = ?"));
    q.bindValue(0, rowids_[pos_]);
    if (!q.exec())
        Solleva(q.lastError(), conn_->percorso + QStringLiteral(": ") + forma_.tabellaBase,
                ErroreSistema(conn_->sql));
    // pos_ is left as it is, so it now indexes the row that followed; after deleting the last row
    // it equals RecordCount.
    dati_.EliminaRiga(pos_);
    rowids_.remove(pos_);
    dopoEliminazione_ = true;
    if (osservatore_) {
        osservatore_->RigheCambiate();
        osservatore_->PosizioneCambiata();
    }
}

void Recordset::Notifica(int riga)
{
    if (osservatore_)
        osservatore_->RigaModificata(riga);
}

} // namespace db
