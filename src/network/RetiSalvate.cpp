/*
 * Stores the five analysed network trees as rows of DatiAnalisiReti and rebuilds them from those
 * rows. Each segment is one row: ID, ID_Padre and QualeRete, the 35 property columns listed once
 * in Campi, and two "*" texts for its drawn-line ids and its bend counts. The writer and the
 * reader both walk Campi, so its order sets both the written columns and the read indices. Writing
 * goes parents first and numbers rows itself, so that a child carries its parent's row as
 * ID_Padre. Reading groups rows by (QualeRete, ID_Padre), rebuilds children in ID order with an
 * explicit stack, and reports damaged rows by ID while keeping what could be read.
 */
#include "network/RetiSalvate.h"

#include "db/Database.h"
#include "db/Errori.h"
#include "db/Recordset.h"
#include "network/PercorsoAlbero.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <functional>

namespace network
{

namespace
{

// One stored property of a segment: its field, how it is read from the
// segment and how a stored value goes back (a Null is never handed over).
struct Campo {
    const char* nome;
    std::function<QVariant(const TrattoRete&)> leggi;
    std::function<bool(TrattoRete&, const QVariant&)> scrivi; // false: not a number
};

// Any value that converts to a double is accepted and cast to T, which for the integer members
// cuts toward zero (3.7 gives 3). When the conversion fails, as for the text "abc", the
// destination keeps its earlier value and the false return marks the row damaged.
template <class T> bool Numero(const QVariant& v, T& destinazione)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        destinazione = T(d);
    return ok;
}

// A number as it is stored: whole numbers as int, a single-precision
// diameter as the decimal it was read from (16.1, not 16.1000003814697).
QVariant Valore(double v)
{
    return v;
}
QVariant Valore(float v)
{
    return QString::number(v).toDouble();
}
QVariant Valore(qint32 v)
{
    return v;
}
QVariant Valore(qint16 v)
{
    return int(v);
}

#define CAMPO_NUMERO(campo, membro)                                                                \
    Campo                                                                                          \
    {                                                                                              \
        campo, [](const TrattoRete& t) { return Valore(t.membro); },                               \
            [](TrattoRete& t, const QVariant& v) { return Numero(v, t.membro); }                   \
    }
// A yes/no flag is stored as 1 or 0. On reading, any nonzero number gives true, and a value that
// is no number leaves the flag false and marks the row damaged.
#define CAMPO_SINO(campo, membro)                                                                  \
    Campo                                                                                          \
    {                                                                                              \
        campo, [](const TrattoRete& t) { return QVariant(t.membro ? 1 : 0); },                     \
            [](TrattoRete& t, const QVariant& v) {                                                 \
                double d = 0;                                                                      \
                const bool ok = Numero(v, d);                                                      \
                t.membro = d != 0;                                                                 \
                return ok;                                                                         \
            }                                                                                      \
    }
// An empty text is stored as `vuoto` and read back exactly as stored, so a NomeTubo or DNTubo
// saved empty comes back as a single space. Reading a text never fails.
#define CAMPO_TESTO(campo, membro, vuoto)                                                          \
    Campo                                                                                          \
    {                                                                                              \
        campo,                                                                                     \
            [](const TrattoRete& t) {                                                              \
                return QVariant(t.membro.isEmpty() ? QStringLiteral(vuoto) : t.membro);            \
            },                                                                                     \
            [](TrattoRete& t, const QVariant& v) {                                                 \
                t.membro = v.toString();                                                           \
                return true;                                                                       \
            }                                                                                      \
    }

// Fields 4 to 38 of DatiAnalisiReti in the order they are written and read.
const std::vector<Campo>& Campi()
{
    // Built once, on first use. A field added here is written by ScritturaReti and read by
    // LetturaReti with no other change, and the reader skips a column that the table lacks.
    static const std::vector<Campo> campi = {
        CAMPO_NUMERO("ID_Tratto", ID_Tratto),
        CAMPO_NUMERO("ID_TrattoPADRE", ID_TrattoPadre),
        CAMPO_NUMERO("XStart", XStart),
        CAMPO_NUMERO("YStart", YStart),
        CAMPO_NUMERO("XStop", XStop),
        CAMPO_NUMERO("YStop", YStop),
        CAMPO_NUMERO("Lunghezza", Lunghezza),
        CAMPO_NUMERO("CorrezLungh", CorrezLunghezza),
        CAMPO_NUMERO("Curve", Curve),
        CAMPO_NUMERO("AltreCurve", AltreCurve),
        CAMPO_SINO("TrattoTerminale", TrattoTerminale),
        CAMPO_NUMERO("Tipologia", Tipologia),
        CAMPO_NUMERO("PortataAValle", PortataAValle),
        CAMPO_NUMERO("DPAValle", DPAValle),
        CAMPO_NUMERO("DPBilanciamento", DPBilanciamento),
        CAMPO_NUMERO("NodoIniziale", NodoIniziale),
        CAMPO_NUMERO("NodoFinale", NodoFinale),
        CAMPO_SINO("Bilanciato", Bilanciato),
        CAMPO_SINO("TuboImposto", TuboImposto),
        CAMPO_NUMERO("IDTuboScelto", IDTuboScelto),
        CAMPO_NUMERO("DPTubo", DPTubo),
        CAMPO_NUMERO("Velocita", Velocita),
        CAMPO_TESTO("NomeTubo", NomeTubo, " "),
        CAMPO_TESTO("DNTubo", DNTubo, " "),
        CAMPO_NUMERO("DITubo", DITubo),
        CAMPO_NUMERO("DETubo", DETubo),
        CAMPO_SINO("GiaAssegnato", GiaAssegnato),
        CAMPO_NUMERO("IDUnivoco", IDUnivoco),
        CAMPO_NUMERO("TipoDiTratto", TipoDiTratto),
        CAMPO_NUMERO("TipoNodoCollegato", TipoNodoCollegato),
        CAMPO_TESTO("IDGraficoNodoEstremo", IDGraficoNodoEstremo, ""),
        CAMPO_NUMERO("DPAbbinamento", DPAbbinamento),
        CAMPO_NUMERO("DPTerminale", DPTerminale),
        CAMPO_TESTO("NumeroEstremoCollegato", NumeroEstremoCollegato, ""),
        CAMPO_TESTO("NumeroEstremoCollegatoBAbb", NumeroEstremoCollegatoBAbb, ""),
    };
    return campi;
}

// The pieces of a "*" list; false when text follows the last "*" (it is
// kept as a last piece).
bool Pezzi(const QString& testo, QStringList& pezzi)
{
    // "A*B*" gives A, B and an empty last piece, which is dropped (true). "A*B" gives A and B
    // (false). An empty text gives one empty piece, which is dropped, so there are no pieces and
    // the result is true.
    pezzi = testo.split(QLatin1Char('*'));
    const bool completo = pezzi.constLast().isEmpty();
    if (completo)
        pezzi.removeLast();
    return completo;
}

// A row a segment, each through the database layer's kept statement. The
// table numbers the first row; the next ones take the numbers that follow,
// so that a child names its parent's row without asking for it.
class ScritturaReti
{
public:
    explicit ScritturaReti(db::Database& dbLavoro) : db_(dbLavoro)
    {
        QStringList nomi = {QStringLiteral("ID"), QStringLiteral("ID_Padre"),
                            QStringLiteral("QualeRete")};
        for (const Campo& c : Campi())
            nomi << QString::fromLatin1(c.nome);
        nomi << QStringLiteral("id_graficiLinee") << QStringLiteral("AngoliLinee");
        // The columns are ID, ID_Padre, QualeRete, the 35 fields and the two list texts, 40 in
        // all, so the statement holds 39 "?, " and a last "?".
        const QString segnaposti = QStringLiteral("?, ").repeated(nomi.size() - 1) + "?";
        sql_ = QStringLiteral("INSERT INTO DatiAnalisiReti (%1) VALUES (%2)")
                   .arg(nomi.join(QStringLiteral(", ")), segnaposti);
        valori_.reserve(nomi.size());
    }

    // Depth first, parents before children: the rows of the segments
    // above the one being written are kept in a list, not on the stack.
    void SalvaSottoRete(const TrattiDalNodo& lista, qint64 idPadre, int rete)
    {
        // The top entry is the row of the segment directly above the next one visited.
        std::vector<qint64> righeSopra;
        // The same test decides both the push and the pop, so the list stays balanced and its top
        // is always the current parent's row.
        const auto scende = [](const TrattoRete& t) {
            return !t.TrattoTerminale && t.TrattiAValle;
        };
        PercorriAlbero(
            lista,
            [&](TrattoRete& t, TrattoRete* sopra) {
                // A root has no segment above it and takes idPadre, which is -1 when called from
                // SalvaReti.
                const qint64 id = SalvaTratto(t, sopra ? righeSopra.back() : idPadre, rete);
                if (scende(t))
                    righeSopra.push_back(id);
                return scende(t);
            },
            [&](TrattoRete& t) {
                if (scende(t))
                    righeSopra.pop_back();
            });
    }

private:
    qint64 SalvaTratto(const TrattoRete& t, qint64 idPadre, int rete)
    {
        valori_.clear();
        // Only the first row leaves ID Null, so the table numbers it; that number is then read
        // once through last_insert_rowid. Each later row is given the next number directly: for
        // example, 41 from the table, then 42, 43.
        valori_ << (ultimo_ ? QVariant(ultimo_ + 1) : QVariant(QMetaType(QMetaType::LongLong)));
        valori_ << idPadre << rete;
        for (const Campo& c : Campi())
            valori_ << c.leggi(t);
        valori_ << ComponiIDGraficiLinee(t) << ComponiAngoliLinee(t);
        db_.Execute(sql_, valori_);
        ultimo_ = ultimo_ ? ultimo_ + 1
                          : db_.Valore(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        return ultimo_;
    }

    db::Database& db_;
    QString sql_;
    QVariantList valori_;
    qint64 ultimo_ = 0; // the last row written, 0 before the first
};

class LetturaReti
{
public:
    LetturaReti(db::Database& dbLavoro, QList<qint32>* danneggiate)
        : rs_(dbLavoro, QStringLiteral("SELECT * FROM DatiAnalisiReti ORDER BY ID")),
          danneggiate_(danneggiate)
    {
        // A negative index marks a column the table lacks; that field keeps the segment's default.
        for (const Campo& c : Campi())
            colonne_.push_back(rs_.IndiceCampo(QString::fromLatin1(c.nome)));
        const int id = rs_.IndiceCampo(QStringLiteral("ID"));
        const int padre = rs_.IndiceCampo(QStringLiteral("ID_Padre"));
        const int rete = rs_.IndiceCampo(QStringLiteral("QualeRete"));
        linee_ = rs_.IndiceCampo(QStringLiteral("id_graficiLinee"));
        angoli_ = rs_.IndiceCampo(QStringLiteral("AngoliLinee"));
        // Rows are listed under the key (QualeRete, ID_Padre) in ID order, with roots under -1. A
        // row with a Null parent or network is never loaded.
        for (int r = 0; r < rs_.RecordCount(); ++r) {
            const QVariant p = rs_.ValoreRiga(r, padre);
            const QVariant q = rs_.ValoreRiga(r, rete);
            if (p.isNull() || q.isNull())
                continue; // belongs to no tree
            figli_[{q.toInt(), p.toLongLong()}].push_back(r);
        }
        // Maps a row's position to its ID, for the child lookups and the damage report.
        idRiga_.resize(size_t(rs_.RecordCount()));
        for (int r = 0; r < rs_.RecordCount(); ++r)
            idRiga_[size_t(r)] = rs_.ValoreRiga(r, id).toLongLong();
    }

    // The rows below idPadre depth first, each list in row order; the
    // lists being filled wait in a work list, not on the stack.
    void CaricaSottorete(TrattiDalNodo& lista, qint64 idPadre, int rete)
    {
        // One level of the tree being filled: the list it fills, the rows that go into it, and the
        // next of those rows to take.
        struct Livello {
            TrattiDalNodo* lista;
            const std::vector<int>* righe;
            std::size_t prossima;
        };
        std::vector<Livello> pila{{&lista, &Figli(rete, idPadre), 0}};
        while (!pila.empty()) {
            Livello& l = pila.back();
            if (l.prossima == l.righe->size()) {
                pila.pop_back();
                continue;
            }
            const int riga = (*l.righe)[l.prossima++];
            const qint64 id = idRiga_[size_t(riga)];
            // visti_ lives as long as this reader and one reader serves all five trees, so each
            // row is loaded at most once. A row whose ID already appeared above it is skipped,
            // which ends a parent chain that closes on itself.
            if (visti_.contains(id))
                continue; // a row cannot be its own ancestor
            visti_.insert(id);
            TrattoRete& t = l.lista->Add();
            CaricaTratto(t, riga);
            // A terminal segment gets no children, even when rows name it as their parent; those
            // rows stay unloaded.
            if (!t.TrattoTerminale)
                pila.push_back({&t.Figli(), &Figli(rete, id), 0});
        }
    }

private:
    const std::vector<int>& Figli(int rete, qint64 idPadre) const
    {
        // Shared empty list for a parent that no row names.
        static const std::vector<int> nessuna;
        const auto it = figli_.constFind({rete, idPadre});
        return it == figli_.constEnd() ? nessuna : *it;
    }

    void CaricaTratto(TrattoRete& t, int riga)
    {
        // Every field that has a column is tried even after a failure, so the readable values are
        // kept.
        bool integra = true;
        for (size_t i = 0; i < Campi().size(); ++i) {
            if (colonne_[i] < 0)
                continue;
            const QVariant v = rs_.ValoreRiga(riga, colonne_[i]);
            if (!v.isNull() && !Campi()[i].scrivi(t, v))
                integra = false;
        }
        // A Null text reads as an empty one: no pieces and no damage.
        if (linee_ >= 0 && !LeggiIDGraficiLinee(rs_.ValoreRiga(riga, linee_).toString(), t))
            integra = false;
        if (angoli_ >= 0 && !LeggiAngoliLinee(rs_.ValoreRiga(riga, angoli_).toString(), t))
            integra = false;
        // The row ID is reported narrowed to qint32.
        if (!integra && danneggiate_)
            danneggiate_->append(qint32(idRiga_[size_t(riga)]));
    }

    db::Recordset rs_;
    QList<qint32>* danneggiate_;
    std::vector<int> colonne_;
    int linee_ = -1, angoli_ = -1;
    QHash<std::pair<int, qint64>, std::vector<int>> figli_;
    std::vector<qint64> idRiga_;
    // IDs already loaded, across all trees.
    QSet<qint64> visti_;
};

} // namespace

QString ComponiIDGraficiLinee(const TrattoRete& t)
{
    QString testo;
    for (int i = t.PrimoIDGrafico(); i <= t.UltimoIDGrafico(); ++i)
        testo += t.GetIDGrafico(i).trimmed() + QLatin1Char('*');
    return testo;
}

QString ComponiAngoliLinee(const TrattoRete& t)
{
    // Mostly single digits: written straight into the text, no number
    // text made for each angle.
    QString testo;
    // Room for one digit and one "*" per angle, plus slack for the longer counts.
    testo.reserve(2 * TrattoRete::NumeroAngoli + 16);
    // Counts 0, 2 and 12 give "0*2*12*".
    for (qint16 a = t.PrimoNumAngolo(); a <= t.UltimoNumAngolo(); ++a) {
        const qint16 n = t.GetNumAngoli(a);
        if (n >= 0 && n <= 9)
            testo += QLatin1Char(char('0' + n));
        else
            testo += QString::number(n);
        testo += QLatin1Char('*');
    }
    return testo;
}

bool LeggiIDGraficiLinee(const QString& testo, TrattoRete& t)
{
    QStringList pezzi;
    const bool integro = Pezzi(testo, pezzi);
    // The unterminated last piece is added too.
    for (const QString& id : pezzi)
        t.AddIDGrafico(id);
    return integro;
}

bool LeggiAngoliLinee(const QString& testo, TrattoRete& t)
{
    QStringList pezzi;
    bool integro = Pezzi(testo, pezzi);
    // Piece k goes to angle k. Pieces past NumeroAngoli are dropped without marking damage. A bad
    // piece such as "x", "-1" or "40000" leaves its angle unset and marks damage, and the pieces
    // after it are still read.
    for (int k = 0; k < pezzi.size() && k < TrattoRete::NumeroAngoli; ++k) {
        bool ok = false;
        const int n = pezzi[k].toInt(&ok);
        if (!ok || n < 0 || n > 32767) {
            integro = false;
            continue;
        }
        t.AddAngolo(qint16(k), qint16(n));
    }
    return integro;
}

void SalvaReti(db::Database& dbLavoro, const RetiAnalizzate& reti)
{
    // Every earlier row goes, so a null tree ends up saved as no rows.
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiAnalisiReti"));
    // One writer serves all five trees, so the row numbering continues from one tree to the next.
    ScritturaReti scrittura(dbLavoro);
    for (int i = 0; i < NumeroRetiSalvate; ++i)
        if (reti[size_t(i)])
            scrittura.SalvaSottoRete(*reti[size_t(i)], -1, i);
}

RetiAnalizzate CaricaReti(db::Database& dbLavoro, QList<qint32>* danneggiate)
{
    LetturaReti lettura(dbLavoro, danneggiate);
    RetiAnalizzate reti;
    for (int i = 0; i < NumeroRetiSalvate; ++i) {
        // Each tree gets a list, left empty when no row belongs to it.
        reti[size_t(i)] = std::make_shared<TrattiDalNodo>();
        lettura.CaricaSottorete(*reti[size_t(i)], -1, i);
    }
    return reti;
}

} // namespace network
