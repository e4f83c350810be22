#pragma once

#include "db/Database.h"
#include "db/FormaRecordset.h"
#include "db/TabellaValori.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace db
{

namespace dettaglio
{
class IstruzioneSqlite;
}

class Recordset;

// One field of a recordset's current row (or of the row being edited).
// Reads return the value as stored: a null QVariant for Null, a bool for a
// Yes/No field (any non-zero value is true). Writes need Edit or AddNew and
// take the field's type: for a numeric field a text is read as a number
// (point or comma; "" is Null, anything else raises the conversion error).
//
//     int zona = rs["Zona"].Intero();
//     rs["Descrizione"] = QString("Z-%1").arg(zona);
class Campo
{
public:
    Campo(Recordset* rs, int indice) : rs_(rs), indice_(indice) {}

    QVariant Valore() const;
    operator QVariant() const { return Valore(); }
    bool IsNull() const { return Valore().isNull(); }
    QString Nome() const;

    // Conversions. A Null read as a number or a flag raises the "invalid
    // use of Null" error, as a Null in arithmetic always has; Testo gives ""
    // for Null.
    QString Testo() const;
    int Intero() const;
    qlonglong Lungo() const;
    double Reale() const;
    bool Booleano() const;

    Campo& operator=(const QVariant& valore);
    Campo& operator=(const Campo& altro) { return *this = altro.Valore(); }
    Campo& operator=(const QString& valore) { return *this = QVariant(valore); }
    Campo& operator=(const char* valore) { return *this = QVariant(QString::fromUtf8(valore)); }
    Campo& operator=(int valore) { return *this = QVariant(valore); }
    Campo& operator=(qlonglong valore) { return *this = QVariant(valore); }
    Campo& operator=(double valore) { return *this = QVariant(valore); }
    Campo& operator=(bool valore) { return *this = QVariant(valore); }

private:
    Recordset* rs_;
    int indice_;
};

// Told of what happens to a recordset (the data control listens).
class OsservatoreRecordset
{
public:
    virtual ~OsservatoreRecordset() = default;
    virtual void PosizioneCambiata() {}
    virtual void RigaModificata(int /*riga*/) {}
    virtual void RigheCambiate() {}
};

// A recordset on a table name or on SELECT text (with "?" placeholders
// for `valori`). All rows are read when it opens, so RecordCount is the
// true count at once and no lock is held on the file afterwards.
//
// It can be written when the database is read-write and the rows come
// from one base table: the table itself, or of a SELECT the one table whose
// fields it lists with "T.*", else the first table after FROM (also through
// a JOIN; only that table's columns can be written).
// GROUP BY, DISTINCT and UNION make it read-only.
//
//     db::Recordset rs(dbLavoro, "SELECT * FROM DatiZone ORDER BY Zona");
//     for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) { rs.Edit(); rs["Zona"] = n++; rs.Update(); }
//
//     rs.AddNew();
//     qlonglong id = rs["ID"].Lungo();   // the AutoNumber is known at once
//     rs["Descrizione"] = "Z-1";
//     rs.Update();                       // the new row becomes the current one
//
//     rs.FindFirst("DNom", dn);          // bound to no SQL text: quotes are safe
//     if (!rs.NoMatch()) ...
//     rs.FindFirst([](const db::Recordset& r) { return r["Resa"].Reale() > 100; });
class Recordset
{
public:
    enum class ModoModifica { Nessuna, Modifica, NuovoRecord };

    Recordset(Database& database, const QString& origine, const QVariantList& valori = {});
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Re-runs the query and moves to the first row.
    void Requery();
    // Reads the current row again from the file, to see what another
    // connection wrote into it (writable recordsets only).
    void Rileggi();

    // Navigation. A new or requeried recordset stands on its first row;
    // with no rows both BOF_ and EOF_ are true. MoveFirst and MoveLast on an
    // empty recordset leave it so; MoveNext past EOF and MovePrevious before
    // BOF raise "no current record".
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool BOF_() const;
    bool EOF_() const;
    int RecordCount() const { return int(rowids_.size()); }
    // 0-based index of the current row, -1 when there is none.
    int AbsolutePosition() const;
    void SetAbsolutePosition(int riga);

    // Fields, by name without regard to case, or by index.
    int FieldCount() const { return int(forma_.colonne.size()); }
    QString FieldName(int indice) const { return forma_.colonne.at(indice).nome; }
    int IndiceCampo(const QString& nome) const; // -1 when missing
    bool HaCampo(const QString& nome) const { return IndiceCampo(nome) >= 0; }
    Campo operator[](const QString& nome);
    Campo operator[](const char* nome);
    Campo operator[](int indice);
    Campo Fields(const QString& nome) { return (*this)[nome]; }
    Campo operator[](const QString& nome) const;
    Campo operator[](const char* nome) const;

    // A Yes/No field (declared BOOLEAN): read as bool.
    bool CampoBooleano(int indice) const { return forma_.colonne.at(indice).booleano; }
    // Values of any row without moving (for grids).
    QVariant ValoreRiga(int riga, int colonna) const;

    // Writing.
    bool Aggiornabile() const { return !forma_.tabellaBase.isEmpty(); }
    bool CampoAggiornabile(int indice) const;
    // Whether the field can store the value as it is (a text in a numeric
    // field must read as a number); false for a field it does not have.
    bool Accetta(const QString& campo, const QVariant& valore) const;
    QString TabellaBase() const { return forma_.tabellaBase; }
    ModoModifica EditMode() const { return modo_; }
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    // Deletes the current row. There is no current row until the next move;
    // MoveNext then reaches the row that followed it.
    void Delete();

    // Finds a row whose field equals the value (texts without regard to
    // case, numbers by value; Null never matches) or for which the predicate
    // is true. On a match that row becomes current; otherwise NoMatch() is
    // true and the current row is unchanged.
    using Predicato = std::function<bool(const Recordset&)>;
    void FindFirst(const QString& campo, const QVariant& valore);
    void FindNext(const QString& campo, const QVariant& valore);
    void FindLast(const QString& campo, const QVariant& valore);
    void FindPrevious(const QString& campo, const QVariant& valore);
    void FindFirst(const Predicato& predicato);
    void FindNext(const Predicato& predicato);
    void FindLast(const Predicato& predicato);
    void FindPrevious(const Predicato& predicato);
    bool NoMatch() const { return noMatch_; }

    void ImpostaOsservatore(OsservatoreRecordset* osservatore) { osservatore_ = osservatore; }

private:
    friend class Campo;

    void AnnullaModificaInCorso();
    void SegnalaPosizione();

    using Affinita = dettaglio::Affinita;
    using Colonna = dettaglio::ColonnaRecordset;

    void Apri();
    dettaglio::FormaRecordset LeggiForma(dettaglio::IstruzioneSqlite& q);
    void Carica(QSqlQuery& q, int inizioColonne);
    QVariant Leggi(int indice) const;
    void Scrivi(int indice, const QVariant& valore);
    QVariant Adatta(int indice, const QVariant& valore) const;
    void RichiediRigaCorrente() const;
    void Trova(const Predicato& predicato, int inizio, int passo);
    void TrovaValore(const QString& campo, const QVariant& valore, int inizio, int passo);
    QSqlQuery Prepara(const QString& sql);
    QSqlQuery& Istruzione(const QString& sql);
    void InizioModifica(ModoModifica modo);
    void RileggiRiga(int riga, qlonglong rowid);
    qlonglong ProssimaChiave();
    void Notifica(int riga);

    std::shared_ptr<dettaglio::Connessione> conn_;
    QString origine_;
    QVariantList parametri_;
    dettaglio::FormaRecordset forma_;        // the query run and its columns
    mutable QHash<QString, int> nomiEsatti_; // names as callers spell them
    struct NomeVisto {
        const char* puntatore;
        QByteArray testo;
        int indice;
    };
    QVector<NomeVisto> nomiVisti_;
    dettaglio::TabellaValori dati_; // the rows
    QVector<qlonglong> rowids_;

    int pos_ = 0;
    bool dopoEliminazione_ = false;
    bool noMatch_ = false;

    ModoModifica modo_ = ModoModifica::Nessuna;
    QVector<QVariant> buffer_; // values written since Edit or AddNew
    QVector<bool> modificati_;
    QVariant chiaveNuova_; // the AutoNumber of the row being added

    QHash<QByteArray, QSqlQuery> istruzioni_;
    OsservatoreRecordset* osservatore_ = nullptr;
};

} // namespace db
