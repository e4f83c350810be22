/*
 * Stores the recordset's rows column by column. Each column keeps a null flag per row in nulli
 * plus one typed vector of integers, reals or texts, chosen by its first non-null value; a value
 * of another type turns the whole column into QVariants. Every typed vector is kept as long as
 * nulli, so one row index works in both, and a Null row keeps a slot it does not read. Rows are
 * appended a column at a time, overwritten in place and erased from every column together, and
 * numeric searches scan the typed vector without building QVariants.
 */
#include "db/TabellaValori.h"

namespace db::dettaglio
{

using Tipo = TabellaValori::Colonna::Tipo;

// Drops every column and row and makes room for the given number of empty columns.
void TabellaValori::Reimposta(int colonne)
{
    colonne_.clear();
    colonne_.resize(std::size_t(colonne));
    righe_ = 0;
}

void TabellaValori::Aggiungi(int colonna, QVariant&& valore)
{
    colonne_[colonna].Aggiungi(std::move(valore));
}

void TabellaValori::Imposta(int riga, int colonna, const QVariant& valore)
{
    colonne_[colonna].Imposta(riga, valore);
}

void TabellaValori::EliminaRiga(int riga)
{
    for (Colonna& c : colonne_)
        c.Elimina(riga);
    --righe_;
}

int TabellaValori::TrovaNumero(int colonna, double x, bool booleano, int inizio, int passo,
                               bool& gestita) const
{
    const Colonna& c = colonne_[colonna];
    // Only integer, real and untyped columns are handled here; an untyped column has no non-null
    // value, so nothing can match and -1 comes back at once.
    gestita = c.tipo == Tipo::Intero || c.tipo == Tipo::Reale || c.tipo == Tipo::Nessuno;
    if (!gestita || c.tipo == Tipo::Nessuno)
        return -1;
    const bool vero = x != 0.0;
    for (int r = inizio; r >= 0 && r < righe_; r += passo) {
        if (c.nulli[r])
            continue;
        const double v = c.tipo == Tipo::Intero ? double(c.interi[r]) : c.reali[r];
        // In a Yes/No field only truth counts: a stored -1 matches a search for 1.
        if (booleano ? ((v != 0.0) == vero) : v == x)
            return r;
    }
    return -1;
}

Tipo TabellaValori::Colonna::TipoDi(const QVariant& v)
{
    // Only these three types have typed storage; any other, a plain int or a bool included, makes
    // the column a variant column.
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return Tipo::Intero;
    case QMetaType::Double:
        return Tipo::Reale;
    case QMetaType::QString:
        return Tipo::Testo;
    default:
        return Tipo::Variante;
    }
}

void TabellaValori::Colonna::Dimensiona(std::size_t righe)
{
    switch (tipo) {
    case Tipo::Intero:
        interi.resize(righe);
        break;
    case Tipo::Reale:
        reali.resize(righe);
        break;
    case Tipo::Testo:
        testi.resize(righe);
        break;
    case Tipo::Variante:
        varianti.resize(righe);
        break;
    case Tipo::Nessuno:
        break;
    }
}

void TabellaValori::Colonna::InVariante()
{
    if (tipo == Tipo::Variante)
        return;
    // Each non-null row is rebuilt as a QVariant of its old type; Null rows stay empty variants.
    std::vector<QVariant> v(nulli.size());
    for (std::size_t r = 0; r < nulli.size(); ++r)
        if (!nulli[r])
            v[r] = Valore(int(r));
    interi.clear();
    reali.clear();
    testi.clear();
    varianti = std::move(v);
    tipo = Tipo::Variante;
}

// A column takes the type of its first value and becomes a variant column
// when a value of another type comes.
void TabellaValori::Colonna::AccogliTipo(Tipo t)
{
    if (tipo == Tipo::Nessuno) {
        tipo = t;
        Dimensiona(nulli.size());
    } else if (t != tipo) {
        InVariante();
    }
}

void TabellaValori::Colonna::Aggiungi(QVariant&& v)
{
    if (v.isNull() || !v.isValid()) {
        nulli.push_back(1);
        Dimensiona(nulli.size());
        return;
    }
    AccogliTipo(TipoDi(v));
    nulli.push_back(0);
    switch (tipo) {
    case Tipo::Intero:
        interi.push_back(v.toLongLong());
        break;
    case Tipo::Reale:
        reali.push_back(v.toDouble());
        break;
    case Tipo::Testo:
        // The variant holds a QString here, since a value of another type would have made the
        // column variant above, so the text is moved out instead of copied.
        testi.push_back(std::move(*static_cast<QString*>(v.data())));
        break;
    case Tipo::Variante:
        varianti.push_back(std::move(v));
        break;
    case Tipo::Nessuno:
        break;
    }
}

void TabellaValori::Colonna::AggiungiNullo()
{
    nulli.push_back(1);
    Dimensiona(nulli.size());
}

void TabellaValori::Colonna::AggiungiIntero(qint64 v)
{
    // A path that needs no QVariant; a column already of another type falls back to Aggiungi,
    // which makes it variant.
    if (tipo != Tipo::Intero && tipo != Tipo::Nessuno)
        return Aggiungi(QVariant(qlonglong(v)));
    if (tipo == Tipo::Nessuno) {
        tipo = Tipo::Intero;
        // Earlier Null rows get slots, so indices stay aligned.
        interi.resize(nulli.size());
    }
    nulli.push_back(0);
    interi.push_back(v);
}

void TabellaValori::Colonna::AggiungiReale(double v)
{
    if (tipo != Tipo::Reale && tipo != Tipo::Nessuno)
        return Aggiungi(QVariant(v));
    if (tipo == Tipo::Nessuno) {
        tipo = Tipo::Reale;
        reali.resize(nulli.size());
    }
    nulli.push_back(0);
    reali.push_back(v);
}

void TabellaValori::Colonna::AggiungiTesto(QString&& v)
{
    if (tipo != Tipo::Testo && tipo != Tipo::Nessuno)
        return Aggiungi(QVariant(std::move(v)));
    if (tipo == Tipo::Nessuno) {
        tipo = Tipo::Testo;
        testi.resize(nulli.size());
    }
    nulli.push_back(0);
    testi.push_back(std::move(v));
}

QVariant TabellaValori::Colonna::Valore(int riga) const
{
    if (nulli[riga])
        return QVariant();
    switch (tipo) {
    case Tipo::Intero:
        return QVariant(qlonglong(interi[riga]));
    case Tipo::Reale:
        return QVariant(reali[riga]);
    case Tipo::Testo:
        return QVariant(testi[riga]);
    case Tipo::Variante:
        return varianti[riga];
    case Tipo::Nessuno:
        break;
    }
    return QVariant();
}

void TabellaValori::Colonna::Imposta(int riga, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        // Only the flag changes; the old value stays in its slot, unread.
        nulli[riga] = 1;
        return;
    }
    // A value of a new type can turn the column variant before the write.
    AccogliTipo(TipoDi(v));
    nulli[riga] = 0;
    switch (tipo) {
    case Tipo::Intero:
        interi[riga] = v.toLongLong();
        break;
    case Tipo::Reale:
        reali[riga] = v.toDouble();
        break;
    case Tipo::Testo:
        testi[riga] = v.toString();
        break;
    case Tipo::Variante:
        varianti[riga] = v;
        break;
    case Tipo::Nessuno:
        break;
    }
}

void TabellaValori::Colonna::Elimina(int riga)
{
    nulli.erase(nulli.begin() + riga);
    switch (tipo) {
    case Tipo::Intero:
        interi.erase(interi.begin() + riga);
        break;
    case Tipo::Reale:
        reali.erase(reali.begin() + riga);
        break;
    case Tipo::Testo:
        testi.erase(testi.begin() + riga);
        break;
    case Tipo::Variante:
        varianti.erase(varianti.begin() + riga);
        break;
    case Tipo::Nessuno:
        break;
    }
}

} // namespace db::dettaglio
