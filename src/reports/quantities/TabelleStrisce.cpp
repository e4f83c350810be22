/*
 * Builds and prints the strip sections of the bill of quantities: metres per model and connection
 * type, piece quantities per model, type and length, and priced strip lines closed by a net total
 * row. Each Calcola function walks the strips and pieces held in k.dati, groups them by a text key
 * in a Righe collection that keeps first-met order, and stages the rows through PreparaComputo on
 * k.dbScrittura. Each Stampa function then reads the staged item rows back through RigheComputo
 * and writes titles and a table only when there is at least one, so it must run right after its
 * own builder.
 */
#include "app/Impostazioni.h"
#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "reports/ContestoRelazione.h"
#include "reports/ScrittoriRelazione.h"
#include "reports/quantities/SezioniComputo.h"
#include "reports/rtf/TabellaRtf.h"
#include "reports/rtf/cRTF.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace reports
{
namespace
{

QString T(int n)
{
    return app::CaricaTesto(n);
}

// Lines of a bill table, kept in the order first met, found by key.
template <class Riga> struct Righe {
    // Rows in first-met order, with indice mapping a key to the row's position in elenco. A
    // pointer from Trova or a reference from Aggiungi holds only until the next Aggiungi, which
    // may move the vector's storage.
    std::vector<Riga> elenco;
    QHash<QString, size_t> indice;

    Riga* Trova(const QString& chiave)
    {
        const auto it = indice.constFind(chiave);
        return it == indice.constEnd() ? nullptr : &elenco[*it];
    }
    Riga& Aggiungi(const QString& chiave, Riga riga)
    {
        // Aggiungi does not look for the key, so callers call Trova first; a repeated key would
        // point the index at the newer row.
        indice.insert(chiave, elenco.size());
        elenco.push_back(std::move(riga));
        return elenco.back();
    }
};

QString Chiave(const PezziStriscia& p, double lunghezza)
{
    // The parts are split by NUL characters so that no two different parts run into the same key.
    // The length is written with 17 significant digits, enough to tell any two different doubles
    // apart. For example, model "M", type 1 and 2.5 m give "M", NUL, "1", NUL, "2.5".
    return p.modello + QChar(0) + QString::number(p.tipo) + QChar(0) +
           QString::number(lunghezza, 'g', 17);
}

// Heading, then the staged item rows as a table; nothing without rows.
void TabellaComputo(ContestoComputo& k, const RigheRelazione& r,
                    std::vector<ColonnaTabella> colonne)
{
    TabellaRtf t{std::move(colonne), r.Conteggio()};
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    ScriviTabella(rtf, t);
    rtf.Section(1);
    // The first close matches the group opened above. The second closes the one the calling Stampa
    // function opened before its titles, so the spacing set there ends with the table.
    rtf.Section(1);
}

void Titolo(cRTF& rtf, int messaggio, int dimensione)
{
    ScriviTitolo(rtf, T(messaggio), dimensione);
}

std::function<QString(int)> Testo(const RigheRelazione& r, const char* campo)
{
    // The lambda keeps a reference to r, so the rows must outlive the table written with it.
    return [&r, campo](int i) { return TestoValore(r.Valore(i, campo)); };
}

} // namespace

bool CalcolaMetriPerModello(ContestoComputo& k)
{
    const RigheRelazione& s = k.dati.strisce;
    // Without strips an empty set is staged and the section reports nothing.
    if (s.Conteggio() < 1) {
        PreparaComputo(k.dbScrittura, {});
        return false;
    }
    // One total per model and connection type, in the rows' order.
    struct Totale {
        QVariant modello, tipo;
        double metri = 0;
    };
    Righe<Totale> totali;
    for (int i = 0; i < s.Conteggio(); ++i) {
        const QString modello = s.Valore(i, "ModelloBreve").toString();
        const QVariant tipo = s.Valore(i, "TipoAndataRitorno");
        // A strip without a model or a connection type counts in no total.
        if (modello.isEmpty() || tipo.isNull())
            continue;
        const QString chiave = modello + QChar(0) + QString::number(tipo.toInt());
        Totale* t = totali.Trova(chiave);
        if (!t)
            t = &totali.Aggiungi(chiave, {modello, tipo});
        // The drawn length is the sum of the Lunghezza of the strip's pieces.
        double disegnata = 0;
        for (const int p : k.dati.pezziPerStriscia.value(s.Valore(i, "ID").toLongLong()))
            disegnata += k.dati.pezzi.Valore(p, "Lunghezza").toDouble();
        t->metri += disegnata;
        const QVariant linee = s.Valore(i, "NLinee"), lunghezza = s.Valore(i, "LunghezzaLinee");
        // Only a strip with no drawn length falls back on its declared lines, and only when both
        // values are there: 3 lines of 12.5 m add 37.5 m.
        if (std::abs(disegnata) < 1e-9 && !linee.isNull() && !lunghezza.isNull())
            t->metri += linee.toDouble() * lunghezza.toDouble();
    }
    std::vector<RigaComputo> righe;
    // One staged row per total: the name from NomeCalid, the metres as length, and the connection
    // type's text in the field the table reads as Dato1.
    for (const Totale& t : totali.elenco)
        righe.push_back({k.c.NomeCalid(t.modello, t.tipo),
                         {},
                         t.metri,
                         DescrizioneTipoAttacco(t.tipo),
                         {},
                         {},
                         {}});
    PreparaComputo(k.dbScrittura, righe);
    // This returns true whenever there are strips, even when every one was skipped and no row was
    // staged; the table then prints nothing.
    return true;
}

void StampaTabellaMetri(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    // With no staged rows, not even the titles are written.
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(1, 140);
    Titolo(rtf, 413, 12);
    rtf.SetSpace(1, 60);
    Titolo(rtf, 414, 11);
    rtf.SetSpace(1, 60);
    TabellaComputo(
        k, r,
        {{30, T(588), Testo(r, "Tipo")},
         {50, T(589), Testo(r, "Dato1")},
         {20, T(594), [&](int i) { return TestoFormato(r.Valore(i, "Lunghezza"), 0); }}});
}

bool CalcolaQuantitaPerLunghezza(ContestoComputo& k)
{
    struct Voce {
        PezziStriscia p;
    };
    Righe<Voce> voci;
    RaccogliPezzi(k.dati, [&](const PezziStriscia& p) {
        const QString chiave = Chiave(p, p.lunghezza);
        // Pieces of the same model, type and exact length add their numbers: 4 and 3 pieces of one
        // key make one row of 7.
        if (Voce* v = voci.Trova(chiave))
            v->p.numero += p.numero;
        else
            voci.Aggiungi(chiave, {p});
    });
    std::vector<RigaComputo> righe;
    for (const Voce& v : voci.elenco)
        righe.push_back({k.c.NomeCalid(v.p.modello, v.p.tipo),
                         v.p.numero,
                         v.p.lunghezza,
                         v.p.testoTipo,
                         {},
                         {},
                         {}});
    PreparaComputo(k.dbScrittura, righe);
    // True only when at least one row was staged.
    return !righe.empty();
}

void StampaTabellaQuantita(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(0, 140);
    rtf.SetSpace(1, 60);
    Titolo(rtf, 412, 11);
    rtf.SetSpace(1, 60);
    TabellaComputo(
        k, r,
        {{30, T(588), Testo(r, "Tipo")},
         {40, T(589), Testo(r, "Dato1")},
         {15, T(592), [&](int i) { return TestoFormato(r.Valore(i, "Numero"), 0); }},
         {15, T(590), [&](int i) { return TestoFormato(r.Valore(i, "Lunghezza"), 0); }}});
}

bool CalcolaPrezziStrisce(ContestoComputo& k)
{
    db::Database archivio(app::IMPOSTAZIONI.ARCHIVIOTH, db::Apertura::SolaLettura);
    // Sets the currency symbol and price pattern used by the table and the total rows.
    k.LeggiValuta(archivio);
    const QString lingua = QString::number(app::IMPOSTAZIONI.LINGUA);
    // The archive's model names of the report's language, without regard to case.
    QHash<QString, qlonglong> modelli;
    // The language number names the column of ComboModelli that is read as the model name. It goes
    // into the SQL through db::Identificatore.
    const RigheRelazione combo(archivio,
                               QStringLiteral("SELECT ID, %1 AS Nome FROM ComboModelli ORDER BY ID")
                                   .arg(db::Identificatore(lingua)));
    // Walked backwards because QHash::insert replaces. For names that differ only in case, this
    // leaves the first row in ID order.
    for (int i = combo.Conteggio() - 1; i >= 0; --i)
        modelli.insert(combo.Valore(i, "Nome").toString().toLower(),
                       combo.Valore(i, "ID").toLongLong());
    // A Null supply temperature takes the list above 100 C.
    const QVariant tMandata = k.c.Generale("TMandata");
    // A supply temperature of 80 or 100 picks PrezziTempMinore100; 100.5 picks
    // PrezziTempMaggiore100.
    const QString tabella = !tMandata.isNull() && tMandata.toDouble() <= 100
                                ? QStringLiteral("PrezziTempMinore100")
                                : QStringLiteral("PrezziTempMaggiore100");
    const RigheRelazione prezzi(
        archivio, QStringLiteral("SELECT * FROM %1 WHERE Lingua = ? ORDER BY rowid").arg(tabella),
        {app::IMPOSTAZIONI.LINGUA});
    QHash<qlonglong, int> rigaPrezzo;
    // Backwards again, so for a model with several price rows in the language the first by rowid
    // wins.
    for (int i = prezzi.Conteggio() - 1; i >= 0; --i)
        rigaPrezzo.insert(prezzi.Valore(i, "Modello").toLongLong(), i);

    struct Linea {
        PezziStriscia p;
        QVariant netto = 0.0; // Null when the archive's price is empty
    };
    Righe<Linea> linee;
    RaccogliPezzi(k.dati, [&](const PezziStriscia& p) {
        // Whole metres, halves up.
        const double lunghezza = app::ValoreNumerico(app::Formatta(p.lunghezza, 0));
        // The key uses the rounded length, so 7.2 m and 6.8 m pieces of one model and type both
        // become a 7 m line.
        const QString chiave = Chiave(p, lunghezza);
        if (Linea* l = linee.Trova(chiave)) {
            // A merged line keeps the price found for its first piece.
            l->p.numero += p.numero;
            return;
        }
        Linea l{p};
        l.p.lunghezza = lunghezza;
        // A name missing from ComboModelli, or a model with no price row, leaves netto at 0.0. The
        // line then prints as a zero amount, not as empty.
        const auto m = modelli.constFind(p.nomeModello.toLower());
        const auto r = m == modelli.constEnd() ? rigaPrezzo.constEnd() : rigaPrezzo.constFind(*m);
        if (r != rigaPrezzo.constEnd()) {
            // The list has one column per whole metre from m2 to m50, and shorter or longer lines
            // take the nearest end: 1 m reads m2, 7 m reads m7, 63 m reads m50.
            const int colonna = int(std::max(2.0, std::min(50.0, lunghezza)));
            const QByteArray campo = "m" + QByteArray::number(colonna);
            const QVariant listino = prezzi.Valore(*r, campo.constData());
            // The list price is discounted by fattore: a list price of 40 with discounts of 10, 5
            // and 0 per cent gives 40 × 0.855 = 34.2.
            l.netto = listino.isNull() ? QVariant() : QVariant(listino.toDouble() * k.fattore);
        }
        linee.Aggiungi(chiave, l);
    });
    // With nothing to price, an empty set is staged, with no total row.
    if (linee.elenco.empty()) {
        PreparaComputo(k.dbScrittura, {});
        return false;
    }
    std::vector<RigaComputo> righe;
    double somma = 0;
    for (const Linea& l : linee.elenco) {
        QVariant netto, totale;
        if (!l.netto.isNull()) {
            // The line total is pieces × net price per metre × metres, for example 4 × 34.2 × 7 =
            // 957.6. Lines without a price add nothing to the sum.
            const double t = l.p.numero * l.netto.toDouble() * l.p.lunghezza;
            somma += t;
            netto = TestoComputo(l.netto.toDouble());
            totale = TestoComputo(t);
        }
        // Net price, line total and type text go in the fields the table reads as Dato1, Dato2 and
        // Dato3.
        righe.push_back({k.c.NomeCalid(l.p.modello, l.p.tipo),
                         l.p.numero,
                         l.p.lunghezza,
                         netto,
                         totale,
                         l.p.testoTipo,
                         {}});
    }
    // The total row is staged after the items. RigheComputo leaves it out of the table, and
    // RigaTotale reads it for the total lines.
    righe.push_back(RigaTotaleNetto(k.EtichettaTotale(), somma));
    PreparaComputo(k.dbScrittura, righe);
    return true;
}

void StampaTabellaPrezziStrisce(ContestoComputo& k)
{
    const RigheRelazione r = RigheComputo(k);
    if (r.Conteggio() < 1)
        return;
    cRTF& rtf = k.c.rtf;
    rtf.Section(0);
    rtf.SetSpace(0, 140);
    rtf.SetSpace(1, 60);
    Titolo(rtf, 409, 11);
    rtf.SetSpace(0, 30);
    rtf.SetSpace(1, 60);
    // Each price column reads its staged field, turns it back into a number with NumeroComputo,
    // and formats it with the currency pattern. r and k are held by reference for the table's
    // lifetime.
    const auto prezzo = [&](const char* campo) {
        return [&r, &k, campo](int i) { return k.Prezzo(NumeroComputo(r.Valore(i, campo))); };
    };
    TabellaComputo(k, r,
                   {{25, T(588), Testo(r, "Tipo")},
                    {20, T(589), Testo(r, "Dato3")},
                    {15, T(590), [&](int i) { return TestoFormato(r.Valore(i, "Lunghezza"), 1); }},
                    {15, T(591) + k.simbolo + QStringLiteral("/m]"), prezzo("Dato1")},
                    {10, T(592), [&](int i) { return TestoFormato(r.Valore(i, "Numero"), 0); }},
                    {15, T(593) + k.simbolo + QLatin1Char(']'), prezzo("Dato2")}});
}

} // namespace reports
