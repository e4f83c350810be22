/*
 * Reads the strip rows and their drawn pieces once, and walks them as countable pieces for the
 * bill. Ordinary strips and the D series are handled separately. Also provides the StampaComputo
 * staging helpers: a transactional rewrite, total rows keyed in Dato3, and a text form for numbers
 * that NumeroComputo reads back.
 */
#include "reports/quantities/DatiComputo.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "reports/ScrittoriRelazione.h"

#include <QLocale>
#include <algorithm>
#include <tuple>

namespace reports
{
namespace
{

void PezziOrdinari(const DatiComputo& d, const std::function<void(const PezziStriscia&)>& aggiungi)
{
    const RigheRelazione& s = d.strisce;
    for (int i = 0; i < s.Conteggio(); ++i) {
        const QVariant tipo = s.Valore(i, "TipoAndataRitorno");
        const QString modello = s.Valore(i, "ModelloBreve").toString();
        // Type 3 is left to PezziSerieD. Rows with no type or no short model name count nothing.
        if (tipo.isNull() || tipo.toInt() == 3 || modello.isEmpty())
            continue;
        // p is reused for each piece, and only numero and lunghezza change between calls.
        PezziStriscia p{modello, tipo.toInt(), DescrizioneTipoAttacco(tipo),
                        s.Valore(i, "Modello").toString()};
        const QVector<int> pezzi = d.pezziPerStriscia.value(s.Valore(i, "ID").toLongLong());
        for (const int k : pezzi) {
            const QVariant l = d.pezzi.Valore(k, "Lunghezza");
            // Each drawn piece with a length counts as one piece of that length.
            if (l.isNull())
                continue;
            p.numero = 1;
            p.lunghezza = l.toDouble();
            aggiungi(p);
        }
        const QVariant linee = s.Valore(i, "NLinee"), lunghezza = s.Valore(i, "LunghezzaLinee");
        // Line count and line length are used only when the strip has no drawn pieces. A strip
        // whose drawn pieces all lack a length therefore adds nothing.
        if (!pezzi.isEmpty() || linee.isNull() || lunghezza.isNull())
            continue;
        // The line count is rounded through CInt; for example, 3.0 lines of 2.5 m give one entry
        // of 3 pieces, 2.5 m each.
        p.numero = app::CInt(linee.toDouble());
        p.lunghezza = lunghezza.toDouble();
        aggiungi(p);
    }
}

void PezziSerieD(const DatiComputo& d, const std::function<void(const PezziStriscia&)>& aggiungi)
{
    const RigheRelazione& s = d.strisce;
    QVector<int> righe;
    for (int i = 0; i < s.Conteggio(); ++i)
        if (!s.Valore(i, "TipoAndataRitorno").isNull() &&
            s.Valore(i, "TipoAndataRitorno").toInt() == 3 &&
            !s.Valore(i, "ModelloBreve").toString().isEmpty())
            righe << i;
    for (const int i : righe) {
        // One group per series position, length and piece type.
        using Chiave = std::tuple<int, double, int>;
        // Groups are found by linear search and counted. stable_sort then orders them by position,
        // then length, then piece type.
        std::vector<std::pair<Chiave, int>> gruppi;
        for (const int k : d.pezziPerStriscia.value(s.Valore(i, "ID").toLongLong())) {
            const Chiave c{d.pezzi.Valore(k, "Progr_DSerie").toInt(),
                           d.pezzi.Valore(k, "Lunghezza").toDouble(),
                           d.pezzi.Valore(k, "Tipo").toInt()};
            auto it = std::find_if(gruppi.begin(), gruppi.end(),
                                   [&](const auto& g) { return g.first == c; });
            if (it == gruppi.end())
                gruppi.push_back({c, 1});
            else
                ++it->second;
        }
        std::stable_sort(gruppi.begin(), gruppi.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t g = 0; g < gruppi.size(); ++g) {
            // For example, pieces (1, 2.5, 1), (1, 2.5, 1) and (2, 3.0, 2) give two entries. The
            // first has 2 pieces with type 3 and its attachment text. The last has 1 piece with
            // type 0 and text 410.
            const bool ultimo = g + 1 == gruppi.size();
            const auto& [posizione, lunghezza, tipoPezzo] = gruppi[g].first;
            PezziStriscia p{s.Valore(i, "ModelloBreve").toString(),
                            ultimo ? 0 : 3,
                            ultimo ? app::CaricaTesto(410) : DescrizioneTipoAttacco(tipoPezzo),
                            s.Valore(i, "Modello").toString(),
                            gruppi[g].second,
                            lunghezza};
            aggiungi(p);
        }
    }
}

} // namespace

DatiComputo::DatiComputo(db::Database& dbLavoro)
    : strisce(dbLavoro, QStringLiteral("SELECT * FROM DatiCalidorane ORDER BY ModelloBreve "
                                       "COLLATE NOCASE, ModelloBreve, TipoAndataRitorno, ID")),
      pezzi(dbLavoro,
            QStringLiteral("SELECT * FROM LunghezzeStriscie ORDER BY ID_Calidorane, Lunghezza, ID"))
{
    // Maps each strip ID to the row indices in pezzi that DatiComputo reads through
    // pezziPerStriscia.
    pezziPerStriscia = pezzi.PerChiave("ID_Calidorane");
}

void RaccogliPezzi(const DatiComputo& dati,
                   const std::function<void(const PezziStriscia&)>& aggiungi)
{
    PezziOrdinari(dati, aggiungi);
    PezziSerieD(dati, aggiungi);
}

void PreparaComputo(db::Database& dbScrittura, const std::vector<RigaComputo>& righe)
{
    db::Transaction tx(dbScrittura);
    // With an empty list the table is just emptied, as CalcolaPrezziUSP does when it finds no
    // units.
    dbScrittura.Execute(QStringLiteral("DELETE FROM StampaComputo"));
    for (const RigaComputo& r : righe)
        dbScrittura.Execute(
            QStringLiteral("INSERT INTO StampaComputo (Tipo, Numero, Lunghezza, "
                           "Dato1, Dato2, Dato3, Dato4) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {r[0], r[1], r[2], r[3], r[4], r[5], r[6]});
    tx.Commit();
}

RigaComputo RigaTotaleComputo(const char* chiave, const QString& etichetta, double somma)
{
    // Tipo, Numero, Lunghezza and Dato4 stay Null, and the Null Tipo marks the row as a total.
    RigaComputo r;
    r[3] = etichetta;
    r[4] = TestoComputo(somma);
    r[5] = QString::fromLatin1(chiave);
    return r;
}

RigaComputo RigaTotaleNetto(const QString& etichetta, double somma)
{
    return RigaTotaleComputo(chiaveTotaleNetto, etichetta, somma);
}

QString TipoVoce(const QVariant& testo)
{
    return testo.isNull() ? QStringLiteral("") : testo.toString();
}

QString TestoComputo(double valore)
{
    return app::TestoNumerico(valore);
}

QVariant NumeroComputo(const QVariant& testo)
{
    // Null, empty or unparsable text gives Null, which FormattaPrezzo turns into empty text.
    // Parsing uses the C locale, so only a point is accepted as decimal sign.
    if (testo.isNull() || testo.toString().isEmpty())
        return {};
    bool ok = false;
    const double v = QLocale::c().toDouble(testo.toString(), &ok);
    return ok ? QVariant(v) : QVariant();
}

} // namespace reports
