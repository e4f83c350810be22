/*
 * Searches the loaded rows for a match, moving the current row only when one is found. The
 * predicate forms step through the rows by pointing pos_ at each candidate, so the predicate reads
 * fields through the recordset as if that row were current. The field-and-value forms look up the
 * column once. They hand numeric searches to the value table's typed scan and otherwise compare
 * each stored value in a loop. Every form first calls AnnullaModificaInCorso, keeps the outcome in
 * noMatch_ and tells the observer only when the row really changes.
 */
#include "db/Recordset.h"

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

// ---- find ------------------------------------------------------------------

namespace
{
// Null or invalid never matches. Two texts compare without case; otherwise both sides are tried as
// numbers, so "10" equals 10.0; failing that, both are compared as text, so a Yes/No value true
// equals "TRUE".
bool Uguali(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return false;
    const bool testoA = a.typeId() == QMetaType::QString;
    const bool testoB = b.typeId() == QMetaType::QString;
    if (testoA && testoB)
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}
} // namespace

void Recordset::Trova(const Predicato& predicato, int inizio, int passo)
{
    AnnullaModificaInCorso();
    const int vecchia = pos_;
    const bool vecchioFlag = dopoEliminazione_;
    dopoEliminazione_ = false;
    // Each candidate row is made current before the predicate runs; if the predicate throws, the
    // old position and deletion flag come back before the exception passes on.
    for (int r = inizio; r >= 0 && r < rowids_.size(); r += passo) {
        pos_ = r;
        bool vero = false;
        try {
            vero = predicato(*this);
        } catch (...) {
            pos_ = vecchia;
            dopoEliminazione_ = vecchioFlag;
            throw;
        }
        if (vero) {
            noMatch_ = false;
            // A match on the row already current is not reported, unless it follows a Delete, when
            // there was no current row.
            if (osservatore_ && (r != vecchia || vecchioFlag))
                osservatore_->PosizioneCambiata();
            return;
        }
    }
    // No match: the position and deletion flag are put back as they were.
    pos_ = vecchia;
    dopoEliminazione_ = vecchioFlag;
    noMatch_ = true;
}

void Recordset::FindFirst(const Predicato& p)
{
    Trova(p, 0, 1);
}
void Recordset::FindLast(const Predicato& p)
{
    Trova(p, int(rowids_.size()) - 1, -1);
}
void Recordset::FindNext(const Predicato& p)
{
    // After a Delete pos_ already indexes the row that followed the deleted one, so the search
    // starts there rather than one further.
    Trova(p, dopoEliminazione_ ? pos_ : pos_ + 1, 1);
}
void Recordset::FindPrevious(const Predicato& p)
{
    Trova(p, pos_ - 1, -1);
}

// Field and value: a direct pass over the column, with the value prepared once.
void Recordset::TrovaValore(const QString& campo, const QVariant& valore, int inizio, int passo)
{
    const int colonna = IndiceCampo(campo);
    if (colonna < 0)
        Errore(codici::CampoNonTrovato, interno::TestoCampoNonTrovato(campo));
    AnnullaModificaInCorso();
    const bool booleano = forma_.colonne[colonna].booleano;
    bool numero = false;
    double x = 0;
    // The value is read as a number once: a text is trimmed first, so " 12 " searches for 12; an
    // unreadable text leaves numero false and the search goes by text.
    if (!valore.isNull() && valore.isValid()) {
        if (valore.typeId() == QMetaType::QString)
            x = valore.toString().trimmed().toDouble(&numero);
        else
            x = valore.toDouble(&numero);
    }
    // In a Yes/No field only truth counts: searching for 5 matches every true row.
    const bool cercaVero = x != 0.0;
    int trovata = -1;
    bool gestita = false;
    // TrovaNumero scans an integer or real column directly; gestita tells whether it did,
    // otherwise the loop below compares row by row.
    if (numero)
        trovata = dati_.TrovaNumero(colonna, x, booleano, inizio, passo, gestita);
    if (!gestita && !valore.isNull() && valore.isValid()) {
        for (int r = inizio; r >= 0 && r < rowids_.size(); r += passo) {
            const QVariant v = dati_.Valore(r, colonna);
            if (v.isNull())
                continue;
            bool uguale;
            const int tipo = v.typeId();
            // A numeric stored value is compared as a double; anything else goes through Uguali,
            // with a Yes/No value turned into a bool first.
            if (numero && (tipo == QMetaType::LongLong || tipo == QMetaType::Double ||
                           tipo == QMetaType::Int || tipo == QMetaType::Bool))
                uguale = booleano ? ((v.toDouble() != 0.0) == cercaVero) : v.toDouble() == x;
            else
                uguale = Uguali(booleano ? QVariant(v.toDouble() != 0.0) : v, valore);
            if (uguale) {
                trovata = r;
                break;
            }
        }
    }
    noMatch_ = trovata < 0;
    if (noMatch_)
        return;
    const bool cambiata = trovata != pos_ || dopoEliminazione_;
    pos_ = trovata;
    dopoEliminazione_ = false;
    if (cambiata && osservatore_)
        osservatore_->PosizioneCambiata();
}

void Recordset::FindFirst(const QString& c, const QVariant& v)
{
    TrovaValore(c, v, 0, 1);
}
void Recordset::FindNext(const QString& c, const QVariant& v)
{
    TrovaValore(c, v, dopoEliminazione_ ? pos_ : pos_ + 1, 1);
}
void Recordset::FindLast(const QString& c, const QVariant& v)
{
    TrovaValore(c, v, int(rowids_.size()) - 1, -1);
}
void Recordset::FindPrevious(const QString& c, const QVariant& v)
{
    TrovaValore(c, v, pos_ - 1, -1);
}

} // namespace db
