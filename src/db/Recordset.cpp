/*
 * Loads a table or SELECT into memory and lets callers move through it and edit it. `Apri`
 * prepares the source, reusing a column shape cached per source text on the connection, and reads
 * every row into `dati_` and `rowids_`. `LeggiForma` finds a base table with regular expressions
 * and puts its rowid first. It then marks which columns are fields of that table, with their
 * affinity and boolean flag. `Campo` is a (recordset, index) handle: reads go through `Leggi`,
 * writes through `Scrivi`, which needs an edit mode and buffers converted values in
 * `buffer_`/`modificati_`. Every move drops a pending edit first and then notifies the observer.
 */
#include "db/Recordset.h"

#include "db/CacheIstruzioni.h"
#include "db/Errori.h"
#include "db/IstruzioneSqlite.h"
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

namespace
{

bool SembraNomeTabella(const QString& origine)
{
    // Matches one bare word, or one bracketed or double-quoted name, with only spaces around it;
    // `Stanze WHERE x` does not match.
    static const QRegularExpression nome(QStringLiteral(R"(^\s*(\[[^\]]+\]|"[^"]+"|[\w]+)\s*$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return nome.match(origine).hasMatch();
}

QString SenzaParentesi(QString nome)
{
    nome = nome.trimmed();
    // One pair of `[]` or `""` is removed from the trimmed name. The size check keeps a lone `[`
    // or `"` as it is.
    if (nome.size() >= 2 && ((nome.startsWith('[') && nome.endsWith(']')) ||
                             (nome.startsWith('"') && nome.endsWith('"'))))
        nome = nome.mid(1, nome.size() - 2);
    return nome;
}

// The base table of a SELECT and the name that qualifies its rowid there.
bool TabellaDiBase(const QString& sql, QString& tabella, QString& qualificatore)
{
    // Grouped, distinct or combined results have no single base row per result row, so such
    // queries get no base table and are not editable.
    static const QRegularExpression nonAggiornabile(
        QStringLiteral(R"(\b(GROUP\s+BY|DISTINCT|UNION|INTERSECT|EXCEPT)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Captures the first source after FROM and an optional alias. A keyword caught as alias, as in
    // `FROM T WHERE`, is turned into no alias by `aliasDi`.
    static const QRegularExpression from(
        QStringLiteral(R"(\bFROM\s+(\[[^\]]+\]|"[^"]+"|\w+)(?:\s+(?:AS\s+)?(\w+))?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    static const QStringList paroleChiave = {
        QStringLiteral("INNER"),  QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
        QStringLiteral("CROSS"),  QStringLiteral("JOIN"),  QStringLiteral("WHERE"),
        QStringLiteral("ORDER"),  QStringLiteral("GROUP"), QStringLiteral("ON"),
        QStringLiteral("LIMIT"),  QStringLiteral("OUTER"), QStringLiteral("NATURAL"),
        QStringLiteral("HAVING"), QStringLiteral("UNION")};
    if (!select.match(sql).hasMatch() || nonAggiornabile.match(sql).hasMatch())
        return false;
    const auto m = from.match(sql);
    if (!m.hasMatch())
        return false;
    const auto aliasDi = [&](const QString& alias) {
        return paroleChiave.contains(alias.toUpper()) ? QString() : alias;
    };
    tabella = SenzaParentesi(m.captured(1));
    QString alias = aliasDi(m.captured(2));

    // A join whose field list shows every field of one table ("T.*") edits
    // that table, wherever it stands in the FROM clause.
    static const QRegularExpression tutti(QStringLiteral(R"((\[[^\]]+\]|"[^"]+"|\w+)\s*\.\s*\*)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression sorgente(
        QStringLiteral(R"(\b(?:FROM|JOIN)\s+(\[[^\]]+\]|"[^"]+"|\w+)(?:\s+(?:AS\s+)?(\w+))?)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList qualificatori;
    // Only the text before the first FROM is searched for `X.*`, and each qualifier is kept once,
    // ignoring case.
    for (auto it = tutti.globalMatch(sql.left(m.capturedStart())); it.hasNext();) {
        const QString q = SenzaParentesi(it.next().captured(1));
        if (!qualificatori.contains(q, Qt::CaseInsensitive))
            qualificatori << q;
    }
    // With exactly one `X.*`, X is matched against every FROM/JOIN source, either by alias or by
    // table name when unaliased. For example, `SELECT r.*, p.Nome FROM Piani p JOIN Stanze r ON …`
    // picks Stanze with alias r. With none or several qualifiers, the first FROM table stays.
    if (qualificatori.size() == 1) {
        const QString& q = qualificatori.first();
        for (auto it = sorgente.globalMatch(sql); it.hasNext();) {
            const auto s = it.next();
            const QString t = SenzaParentesi(s.captured(1));
            const QString a = aliasDi(s.captured(2));
            if (a.compare(q, Qt::CaseInsensitive) == 0 ||
                (a.isEmpty() && t.compare(q, Qt::CaseInsensitive) == 0)) {
                tabella = t;
                alias = a;
                break;
            }
        }
    }
    // Once a table is aliased only the alias can qualify it, so the rowid uses the alias when
    // there is one.
    qualificatore = alias.isEmpty() ? Identificatore(tabella) : alias;
    return true;
}

} // namespace

// ---- Campo -----------------------------------------------------------------

QVariant Campo::Valore() const
{
    // Goes through `Leggi`, so during an edit the pending buffered value is returned.
    return rs_->Leggi(indice_);
}
QString Campo::Nome() const
{
    return rs_->FieldName(indice_);
}

QString Campo::Testo() const
{
    const QVariant v = Valore();
    // Null reads as a null `QString`.
    return v.isNull() ? QString() : v.toString();
}

namespace
{
// Every numeric or boolean read of a null field raises "Invalid use of Null".
QVariant NonNullo(const Campo& c)
{
    QVariant v = c.Valore();
    if (v.isNull())
        Errore(
            platform::codici::UsoNonValidoDiNull,
            interno::TestoSulCampo(platform::TestoMessaggio(875, "Invalid use of Null"), c.Nome()));
    return v;
}
double Numero(const Campo& c)
{
    const QVariant v = NonNullo(c);
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok) {
        QString t = v.toString().trimmed();
        // A decimal comma is accepted: `"3,5"` reads as 3.5. A text that still fails raises "Type
        // mismatch".
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        d = t.toDouble(&ok);
    }
    if (!ok)
        Errore(platform::codici::TipoNonCorrispondente,
               interno::TestoSulCampo(platform::TestoMessaggio(470, "Type mismatch"), c.Nome()));
    return d;
}
} // namespace

int Campo::Intero() const
{
    const double d = Numero(*this);
    const double r = std::nearbyint(d); // half to even, as integer conversion always did
    // The check is on the rounded value: 2147483647.4 gives 2147483647 and passes, while
    // 2147483647.5 rounds to 2147483648 and raises Overflow. Also, 2.5 gives 2 and 3.5 gives 4.
    if (r < -2147483648.0 || r > 2147483647.0)
        Errore(platform::codici::Overflow,
               interno::TestoSulCampo(platform::TestoMessaggio(465, "Overflow"), Nome()));
    return int(r);
}

qlonglong Campo::Lungo() const
{
    const QVariant v = NonNullo(*this);
    // Values already stored as integers return exactly; a trip through double would lose digits
    // above 2^53.
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return v.toLongLong();
    return qlonglong(std::nearbyint(Numero(*this)));
}

double Campo::Reale() const
{
    return Numero(*this);
}

bool Campo::Booleano() const
{
    const QVariant v = NonNullo(*this);
    // A stored bool is returned as is; otherwise any non-zero number is true, so `"0"` is false
    // and `"2"` is true.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return Numero(*this) != 0.0;
}

Campo& Campo::operator=(const QVariant& valore)
{
    // Assignment only fills the edit buffer; nothing reaches the database here.
    rs_->Scrivi(indice_, valore);
    return *this;
}

// ---- Recordset -------------------------------------------------------------

Recordset::Recordset(Database& database, const QString& origine, const QVariantList& valori)
    : conn_(database.Connessione()), origine_(origine), parametri_(valori)
{
    // Opening happens in the constructor, so a preparing or reading failure leaves the constructor
    // by exception.
    Apri();
}

Recordset::~Recordset() = default;

void Recordset::Apri()
{
    // These caches depend on the column layout, which may differ after reopening.
    nomiEsatti_.clear();
    nomiVisti_.clear();
    buffer_.clear();
    modificati_.clear();
    istruzioni_.clear();

    dettaglio::CacheIstruzioni& cache = conn_->Cache();
    dettaglio::IstruzioneSqlite q(cache);
    // At most two passes: the first one, and one retry after the cache is emptied.
    for (int volta = 0;; ++volta) {
        const dettaglio::FormaRecordset* nota = cache.Forma(origine_);
        // A cached shape is used only if its SQL still prepares. Otherwise the shape is worked out
        // again and cached under the source text.
        if (nota && q.Prepara(nota->sqlEseguito)) {
            forma_ = *nota;
        } else {
            forma_ = LeggiForma(q);
            cache.TieniForma(origine_, forma_);
        }
        // Parameters are bound again on every pass.
        q.Lega(parametri_);

        dati_.Reimposta(int(forma_.colonne.size()));
        rowids_.clear();
        const int preparata = q.Ripreparazioni();
        try {
            q.LeggiTutto(forma_.conRowid, rowids_, dati_);
        } catch (const platform::Errore& e) {
            // Rethrown with the same number, its text extended by the database path and the
            // source.
            throw platform::Errore(e.Numero(), e.Descrizione() + QStringLiteral(" (") +
                                                   conn_->percorso + QStringLiteral(": ") +
                                                   origine_ + QStringLiteral(")"));
        }
        // Prepared again while reading: the schema changed (here or through
        // another connection), so the columns known before may be wrong.
        if (q.Ripreparazioni() == preparata || volta > 0)
            break;
        // Emptying the cache makes the second pass work the shape out again from the current
        // schema.
        cache.Svuota();
    }

    // `BOF_` and `EOF_` compare `pos_` with the size of `rowids_`, so with no rowids position 0 is
    // both.
    pos_ = 0;
    dopoEliminazione_ = false;
    noMatch_ = false;
    modo_ = ModoModifica::Nessuna;
}

// Prepares the query (with the base table's rowid in front when it can be
// written) and works out its columns.
dettaglio::FormaRecordset Recordset::LeggiForma(dettaglio::IstruzioneSqlite& q)
{
    dettaglio::FormaRecordset f;
    QString base, qualificatore, testo;
    // A single bare name that does not start with SELECT is a table. For example, `Stanze` becomes
    // `SELECT * FROM ` followed by `Identificatore("Stanze")`.
    const bool tabella =
        SembraNomeTabella(origine_) &&
        !origine_.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (tabella) {
        base = SenzaParentesi(origine_);
        qualificatore = Identificatore(base);
        testo = QStringLiteral("SELECT * FROM ") + Identificatore(base);
    } else {
        testo = origine_;
        if (!TabellaDiBase(origine_, base, qualificatore))
            base.clear();
    }

    // The rowid is added only when the connection can write and a base table was found.
    if (!conn_->solaLettura && !base.isEmpty()) {
        static const QRegularExpression select(QStringLiteral(R"(^\s*SELECT\s)"),
                                               QRegularExpression::CaseInsensitiveOption);
        QString conRowid = testo;
        const auto m = select.match(conRowid);
        // Rewrites the leading `SELECT ` so the rowid becomes column 0. For example, `SELECT *
        // FROM Stanze s` becomes `SELECT s.rowid AS <kRowid>, * FROM Stanze s`.
        conRowid.replace(m.capturedStart(), m.capturedLength(),
                         QStringLiteral("SELECT %1.rowid AS %2, ").arg(qualificatore, kRowid));
        if (q.Prepara(conRowid, true)) {
            f.conRowid = true;
            f.sqlEseguito = conRowid;
        }
    }
    // If the rewritten text was refused, or no rowid was wanted, the source text itself is
    // prepared. A refusal there raises an error naming the path and the source.
    if (!f.conRowid) {
        f.sqlEseguito = testo;
        if (!q.Prepara(testo))
            q.SollevaErrore(conn_->percorso + QStringLiteral(": ") + origine_);
    }

    // Columns: names, and which of them belong to the base table.
    static const dettaglio::InfoTabella nessuna;
    // Base-table details are used only with a rowid; otherwise an empty static `InfoTabella`
    // leaves every column read-only.
    const dettaglio::InfoTabella& info = f.conRowid ? conn_->Cache().Tabella(base) : nessuna;
    const auto& campiBase = info.campi; // lower name -> (name, declared type)
    const QString& chiave = info.chiave;
    // The rowid column is skipped, so column 0 of the shape is the first column of the user's
    // query.
    const int inizio = f.conRowid ? 1 : 0;
    for (int i = inizio; i < q.Colonne(); ++i) {
        Colonna c;
        c.nome = q.Nome(i);
        const QString chiaveNome = c.nome.toLower();
        QString dichiarato;
        const QString origine = q.Origine(i).toLower(); // the field under any alias
        // A column is a base field only when SQLite reports it comes from the base table and its
        // origin name (before any alias) is a field there. Expressions and joined-table columns
        // stay read-only.
        if (f.conRowid && q.Tabella(i).compare(base, Qt::CaseInsensitive) == 0 &&
            campiBase.contains(origine)) {
            const auto& campo = *campiBase.constFind(origine);
            c.campoBase = campo.first;
            // A base field shown twice shares one entry in `campiBase`.
            c.base = int(f.campiBase.indexOf(c.campoBase));
            if (c.base < 0) {
                c.base = int(f.campiBase.size());
                f.campiBase << c.campoBase;
            }
            dichiarato = campo.second.toUpper();
        }
        if (!dichiarato.isEmpty()) {
            // Affinity is tested in this order: INT, then CHAR/CLOB/TEXT, then BLOB, then
            // REAL/FLOA/DOUB, otherwise numeric. For example, `BOOLEAN` ends as `Numerica` with
            // `booleano` set.
            if (dichiarato.contains(QLatin1String("INT")))
                c.affinita = Affinita::Intero;
            else if (dichiarato.contains(QLatin1String("CHAR")) ||
                     dichiarato.contains(QLatin1String("CLOB")) ||
                     dichiarato.contains(QLatin1String("TEXT")))
                c.affinita = Affinita::Testo;
            else if (dichiarato.contains(QLatin1String("BLOB")))
                c.affinita = Affinita::Nessuna;
            else if (dichiarato.contains(QLatin1String("REAL")) ||
                     dichiarato.contains(QLatin1String("FLOA")) ||
                     dichiarato.contains(QLatin1String("DOUB")))
                c.affinita = Affinita::Reale;
            else
                c.affinita = Affinita::Numerica;
            c.booleano = dichiarato.startsWith(QLatin1String("BOOL"));
        } else {
            // For columns outside the base table only the boolean flag is set, from the type
            // SQLite reports; the affinity stays at the `Colonna` default.
            c.booleano = q.Dichiarato(i).startsWith(QLatin1String("BOOL"), Qt::CaseInsensitive);
        }
        // With duplicate names the first column wins in name lookups.
        if (!f.indici.contains(chiaveNome))
            f.indici.insert(chiaveNome, int(f.colonne.size()));
        f.colonne.append(c);
    }
    bool qualcheBase = false;
    for (const Colonna& c : f.colonne)
        qualcheBase = qualcheBase || !c.campoBase.isEmpty();
    // A base table is recorded only if at least one column maps to it. The key index is set only
    // when the table's key field is among the columns.
    if (f.conRowid && qualcheBase) {
        f.tabellaBase = base;
        if (!chiave.isEmpty()) {
            f.campoChiave = chiave;
            for (int i = 0; i < f.colonne.size(); ++i)
                if (f.colonne[i].campoBase == chiave) {
                    f.indiceChiave = i;
                    break;
                }
        }
    }

    return f;
}

void Recordset::Requery()
{
    // A pending edit is dropped before reloading. The observer hears of both rows and position,
    // since `Apri` returns to position 0.
    AnnullaModificaInCorso();
    Apri();
    if (osservatore_) {
        osservatore_->RigheCambiate();
        osservatore_->PosizioneCambiata();
    }
}

// ---- navigation ------------------------------------------------------------

bool Recordset::BOF_() const
{
    // `MovePrevious` from row 0 sets `pos_` to -1, which counts as BOF.
    return rowids_.isEmpty() || pos_ < 0;
}
bool Recordset::EOF_() const
{
    return rowids_.isEmpty() || pos_ >= rowids_.size();
}

int Recordset::AbsolutePosition() const
{
    // Also -1 right after a delete, while the deleted row is still current.
    if (BOF_() || EOF_() || dopoEliminazione_)
        return -1;
    return pos_;
}

void Recordset::SetAbsolutePosition(int riga)
{
    if (riga < 0 || riga >= rowids_.size())
        Errore(codici::NessunRecordCorrente, interno::TestoNessunRecord());
    AnnullaModificaInCorso();
    // The observer is told only when the row really changes or the after-delete state ends.
    const bool cambiata = riga != pos_ || dopoEliminazione_;
    pos_ = riga;
    dopoEliminazione_ = false;
    if (cambiata && osservatore_)
        osservatore_->PosizioneCambiata();
}

void Recordset::MoveFirst()
{
    AnnullaModificaInCorso();
    pos_ = 0;
    dopoEliminazione_ = false;
    SegnalaPosizione();
}

void Recordset::MoveLast()
{
    AnnullaModificaInCorso();
    // With no rows, `pos_` 0 is EOF.
    pos_ = rowids_.isEmpty() ? 0 : int(rowids_.size()) - 1;
    dopoEliminazione_ = false;
    SegnalaPosizione();
}

void Recordset::MoveNext()
{
    AnnullaModificaInCorso();
    // After a delete, MoveNext does not advance `pos_`; it only clears the deleted state.
    if (dopoEliminazione_) {
        dopoEliminazione_ = false;
    } else {
        // Moving on from the last row is allowed and reaches EOF (`pos_` equal to the row count);
        // moving on from EOF raises an error.
        if (EOF_())
            Errore(codici::NessunRecordCorrente, interno::TestoNessunRecord());
        ++pos_;
    }
    SegnalaPosizione();
}

void Recordset::MovePrevious()
{
    AnnullaModificaInCorso();
    // From row 0 the move reaches BOF (-1); from BOF it raises an error.
    if (BOF_())
        Errore(codici::NessunRecordCorrente, interno::TestoNessunRecord());
    dopoEliminazione_ = false;
    --pos_;
    SegnalaPosizione();
}

void Recordset::RichiediRigaCorrente() const
{
    // A deleted current row is reported before "no current record".
    if (dopoEliminazione_)
        Errore(codici::RecordEliminato, interno::TestoEliminato());
    if (BOF_() || EOF_())
        Errore(codici::NessunRecordCorrente, interno::TestoNessunRecord());
}

// ---- fields ----------------------------------------------------------------

int Recordset::IndiceCampo(const QString& nome) const
{
    // Tries the exact spelling first, then the lower-case index. Hits are remembered under the
    // exact spelling, up to 256 entries; misses are never stored.
    const auto esatto = nomiEsatti_.constFind(nome);
    if (esatto != nomiEsatti_.constEnd())
        return esatto.value();
    const int i = forma_.indici.value(nome.toLower(), -1);
    if (i >= 0 && nomiEsatti_.size() < 256)
        nomiEsatti_.insert(nome, i);
    return i;
}

Campo Recordset::operator[](const QString& nome)
{
    const int i = IndiceCampo(nome);
    if (i < 0)
        Errore(codici::CampoNonTrovato, interno::TestoCampoNonTrovato(nome));
    return Campo(this, i);
}

Campo Recordset::operator[](const char* nome)
{
    // Names are usually literals: remember where each was seen, and check
    // its text each time, so a reused buffer never finds the wrong field.
    for (const NomeVisto& v : nomiVisti_)
        if (v.puntatore == nome && std::strcmp(v.testo.constData(), nome) == 0)
            return Campo(this, v.indice);
    const int i = IndiceCampo(QString::fromUtf8(nome));
    if (i < 0)
        Errore(codici::CampoNonTrovato, interno::TestoCampoNonTrovato(QString::fromUtf8(nome)));
    // Up to 64 pointers are remembered. An unknown name has already thrown before this point, so
    // misses are never stored.
    if (nomiVisti_.size() < 64)
        nomiVisti_.append({nome, QByteArray(nome), i});
    return Campo(this, i);
}

Campo Recordset::operator[](const QString& nome) const
{
    // Lookups only change the name caches, so the const forms reuse the non-const ones.
    return const_cast<Recordset*>(this)->operator[](nome);
}

Campo Recordset::operator[](const char* nome) const
{
    return const_cast<Recordset*>(this)->operator[](nome);
}

Campo Recordset::operator[](int indice)
{
    if (indice < 0 || indice >= forma_.colonne.size())
        Errore(codici::CampoNonTrovato, interno::TestoCampoNonTrovato(QString::number(indice)));
    return Campo(this, indice);
}

bool Recordset::CampoAggiornabile(int indice) const
{
    // Writable only when the recordset can be updated and the column maps to a base-table field.
    return Aggiornabile() && indice >= 0 && indice < forma_.colonne.size() &&
           !forma_.colonne[indice].campoBase.isEmpty();
}

QVariant Recordset::ValoreRiga(int riga, int colonna) const
{
    QVariant v = dati_.Valore(riga, colonna);
    // Boolean columns store numbers; any non-zero value, such as 2 or -1, reads as true.
    if (forma_.colonne[colonna].booleano && !v.isNull())
        return QVariant(v.toDouble() != 0.0);
    return v;
}

QVariant Recordset::Leggi(int indice) const
{
    // In an edit mode, changed fields come from the buffer. Unchanged ones come from the stored
    // row when editing; otherwise they read null, except the key column, which reads
    // `chiaveNuova_`. No current-row check is made in this branch.
    if (modo_ != ModoModifica::Nessuna) {
        QVariant v;
        if (modificati_[indice])
            v = buffer_[indice];
        else if (modo_ == ModoModifica::Modifica)
            v = dati_.Valore(pos_, indice);
        else if (indice == forma_.indiceChiave)
            v = chiaveNuova_;
        if (forma_.colonne[indice].booleano && !v.isNull())
            return QVariant(v.toDouble() != 0.0);
        return v;
    }
    RichiediRigaCorrente();
    return ValoreRiga(pos_, indice);
}

// The value as the column stores it: numbers for numeric columns (a text
// must read as a number, with point or comma), texts for text columns.
QVariant Recordset::Adatta(int indice, const QVariant& valore) const
{
    const Colonna& c = forma_.colonne[indice];
    // Null and invalid values both become null.
    if (valore.isNull() || !valore.isValid())
        return QVariant();
    const int tipo = valore.typeId();
    const bool testo = tipo == QMetaType::QString || tipo == QMetaType::QByteArray;
    switch (c.affinita) {
    case Affinita::Testo:
        return testo ? valore : QVariant(valore.toString());
    case Affinita::Intero:
    case Affinita::Reale:
    case Affinita::Numerica: {
        // A bool is stored as 1 or 0 in numeric columns.
        if (tipo == QMetaType::Bool)
            return QVariant(qlonglong(valore.toBool() ? 1 : 0));
        double d = 0;
        bool ok = true;
        if (testo) {
            QString t = valore.toString().trimmed();
            // In number columns a blank text becomes null rather than 0.
            if (t.isEmpty())
                return QVariant();
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            d = t.toDouble(&ok);
        } else {
            d = valore.toDouble(&ok);
        }
        // A text such as `"abc"` raises "Data type conversion error" with the column name.
        if (!ok)
            Errore(codici::ConversioneDato,
                   interno::TestoSulCampo(
                       platform::TestoMessaggio(841, "Data type conversion error"), c.nome));
        // Boolean columns store 1 or 0 from any number, so `"2"` becomes 1.
        if (c.booleano)
            return QVariant(qlonglong(d != 0.0 ? 1 : 0));
        if (c.affinita == Affinita::Reale)
            return QVariant(d);
        if (c.affinita == Affinita::Intero)
            d = std::nearbyint(d); // a whole-number field: half to even
        // Whole values within about the `qlonglong` range are stored as integers. For example,
        // `"12.0"` becomes 12 in a numeric column, 12.5 stays real there, and 12.5 becomes 12 in
        // an integer column.
        if (std::trunc(d) == d && std::fabs(d) < 9.2e18)
            return QVariant(qlonglong(d));
        return QVariant(d);
    }
    case Affinita::Nessuna:
        break;
    }
    // BLOB-affinity columns keep the value unchanged.
    return valore;
}

bool Recordset::Accetta(const QString& campo, const QVariant& valore) const
{
    // Checks that a value would convert without writing it; an unknown field gives false.
    const int indice = IndiceCampo(campo);
    if (indice < 0)
        return false;
    try {
        Adatta(indice, valore);
    } catch (const platform::Errore&) {
        return false;
    }
    return true;
}

void Recordset::Scrivi(int indice, const QVariant& valore)
{
    // Writes need an edit mode and an updatable field. If `Adatta` throws, the buffer and its
    // changed mark stay as they were.
    if (modo_ == ModoModifica::Nessuna)
        Errore(codici::UpdateSenzaEdit,
               interno::TestoSulCampo(interno::TestoSenzaModifica(), forma_.colonne[indice].nome));
    if (!CampoAggiornabile(indice))
        Errore(codici::CampoNonAggiornabile,
               platform::TestoMessaggio(843, "The field cannot be updated: %1")
                   .arg(forma_.colonne[indice].nome));
    buffer_[indice] = Adatta(indice, valore);
    modificati_[indice] = true;
}

// A move drops an edit that was not updated.
void Recordset::AnnullaModificaInCorso()
{
    // Every move calls this first, so an edit that was not updated is lost rather than written.
    if (modo_ != ModoModifica::Nessuna)
        CancelUpdate();
}

void Recordset::SegnalaPosizione()
{
    if (osservatore_)
        osservatore_->PosizioneCambiata();
}

} // namespace db
