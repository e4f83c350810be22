/*
 * Passes the pressure drop of the link pipes of paired, D-series and B-series strips to the return
 * segment where the strip leaves for the return network. Each public function first needs its own
 * tree to be non-empty and the return tree (index 1) to be present. It indexes the return tree and
 * maps each connection id to the first DatiTubiCalcolo row ending there. It then sums the drops of
 * the link segments, found in its own tree by connection. Assegna hands each sum to
 * AssegnaDPAbbinamento for the row that ends at the return connection.
 */
#include "network/LegamiStrisce.h"

#include "db/Database.h"
#include "db/Recordset.h"
#include "network/Bilanciamento.h"
#include "network/TrattiDalNodo.h"
#include "network/TrattoRete.h"

#include <QHash>
#include <map>

namespace network
{

namespace
{

// One piece's four connection ids, untrimmed; Attacco takes a 1-based number, so Attacco(1) reads
// attacco[0].
struct Pezzo {
    QString attacco[4]; // as stored
    QString Attacco(int k) const { return attacco[k - 1]; }
};

// A strip line: its pieces in series order.
using Linea = std::vector<Pezzo>;

// The row number of the segment that ends at each connection (trimmed;
// the first row keeps an id).
QHash<QString, qint32> SegmentiPerEstremo(db::Database& dbLavoro)
{
    QHash<QString, qint32> mappa;
    db::Recordset rs(
        dbLavoro,
        QStringLiteral("SELECT ID_Tratto, IDEstremo FROM DatiTubiCalcolo ORDER BY rowid"));
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const QString id = rs.ValoreRiga(r, 1).toString().trimmed();
        if (!id.isEmpty() && !mappa.contains(id))
            mappa.insert(id, rs.ValoreRiga(r, 0).toInt());
    }
    return mappa;
}

// The pipe drop of the first top-level segment of a tree that starts at a
// connection, by the connection (trimmed).
QHash<QString, double> LegamiPerAttacco(const TrattiDalNodo& albero)
{
    QHash<QString, double> mappa;
    for (const auto& t : albero) {
        const QString id = t->IDGraficoNodoEstremo.trimmed();
        if (!id.isEmpty() && !mappa.contains(id))
            mappa.insert(id, t->DPTubo);
    }
    return mappa;
}

// The lines of series strips of one type, each with its pieces in series
// order (a line is a strip row and a line number together).
std::vector<Linea> Linee(db::Database& dbLavoro, int tipo)
{
    // The IN subquery returns every row of any strip row that has a row of this type, so pieces of
    // other types are read too; the loop below keeps only the (strip row, line) pairs that have
    // this type.
    db::Recordset rs(dbLavoro,
                     QStringLiteral("SELECT ID_Calidorane, NumeroStriscia, id_graficoAttacco1, "
                                    "id_graficoAttacco2, id_graficoAttacco3, id_graficoAttacco4 "
                                    "FROM LunghezzeStriscie WHERE ID_Calidorane IN (SELECT "
                                    "ID_Calidorane FROM LunghezzeStriscie WHERE Tipo = ?) "
                                    "ORDER BY ID_Calidorane, NumeroStriscia, Progr_DSerie, rowid"),
                     {tipo});
    // std::map keeps the lines sorted by (strip row, line number), so the result comes out in that
    // order.
    std::map<std::pair<qint32, qint32>, Linea> linee;
    db::Recordset tipi(dbLavoro,
                       QStringLiteral("SELECT DISTINCT ID_Calidorane, NumeroStriscia FROM "
                                      "LunghezzeStriscie WHERE Tipo = ?"),
                       {tipo});
    for (int r = 0; r < tipi.RecordCount(); ++r)
        linee[{tipi.ValoreRiga(r, 0).toInt(), tipi.ValoreRiga(r, 1).toInt()}];
    for (int r = 0; r < rs.RecordCount(); ++r) {
        const auto l = linee.find({rs.ValoreRiga(r, 0).toInt(), rs.ValoreRiga(r, 1).toInt()});
        if (l == linee.end())
            continue;
        Pezzo p;
        for (int k = 0; k < 4; ++k)
            p.attacco[k] = rs.ValoreRiga(r, 2 + k).toString();
        // Pieces arrive in the query's order, Progr_DSerie then rowid, which is the series order
        // of the line.
        l->second.push_back(p);
    }
    std::vector<Linea> risultato;
    for (auto& [chiave, linea] : linee)
        risultato.push_back(std::move(linea));
    return risultato;
}

// Connection codes asked once each.
class Codici
{
public:
    explicit Codici(const CodiceAttacco& codice) : codice_(codice) {}
    // An id that is empty after trimming gives an empty code without a lookup. Any other result is
    // cached trimmed, even when it is empty, so each id is looked up at most once per Codici.
    QString operator()(const QString& id)
    {
        const QString chiave = id.trimmed();
        if (chiave.isEmpty())
            return {};
        auto c = cache_.constFind(chiave);
        if (c == cache_.cend())
            c = cache_.insert(chiave, codice_(chiave).trimmed());
        return *c;
    }

private:
    // A reference only: the CodiceAttacco passed in must outlive this object.
    const CodiceAttacco& codice_;
    QHash<QString, QString> cache_;
};

void Assegna(const IndiceTratti& ritorno, const QHash<QString, qint32>& segmenti,
             const QString& attaccoRitorno, double dp)
{
    // A return connection that no DatiTubiCalcolo row ends at is skipped without notice.
    const auto s = segmenti.constFind(attaccoRitorno.trimmed());
    if (s != segmenti.cend())
        AssegnaDPAbbinamento(ritorno, *s, dp);
}

} // namespace

void AssegnaDPAbbinate(db::Database& dbLavoro, const RetiAnalizzate& reti)
{
    if (!reti[2] || reti[2]->Count() == 0 || !reti[1])
        return;
    const IndiceTratti ritorno(*reti[1]);
    const QHash<QString, qint32> segmenti = SegmentiPerEstremo(dbLavoro);
    db::Recordset strisce(dbLavoro, QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2 "
                                                   "FROM LunghezzeStriscie ORDER BY rowid"));
    // Both connections of each piece are keyed, each pointing at the other, and the first row for
    // an id wins. The stored partner is untrimmed, and Assegna trims it.
    QHash<QString, QString> altroAttacco; // the other connection of a piece
    for (int r = 0; r < strisce.RecordCount(); ++r) {
        const QString a1 = strisce.ValoreRiga(r, 0).toString();
        const QString a2 = strisce.ValoreRiga(r, 1).toString();
        if (!a1.trimmed().isEmpty() && !altroAttacco.contains(a1.trimmed()))
            altroAttacco.insert(a1.trimmed(), a2);
        if (!a2.trimmed().isEmpty() && !altroAttacco.contains(a2.trimmed()))
            altroAttacco.insert(a2.trimmed(), a1);
    }
    // Example: for a piece with A1 'X' and A2 'Y', a tree-2 segment that ends at 'X' with DPTubo
    // 120 puts 120 on the row that ends at 'Y'.
    for (const auto& s : *reti[2]) {
        const auto altro = altroAttacco.constFind(s->IDGraficoNodoEstremo.trimmed());
        if (altro != altroAttacco.cend())
            Assegna(ritorno, segmenti, *altro, s->DPTubo);
    }
}

void AssegnaDPDSerie(db::Database& dbLavoro, const RetiAnalizzate& reti,
                     const CodiceAttacco& codice)
{
    if (!reti[3] || reti[3]->Count() == 0 || !reti[1])
        return;
    const IndiceTratti ritorno(*reti[1]);
    const QHash<QString, qint32> segmenti = SegmentiPerEstremo(dbLavoro);
    const QHash<QString, double> legami = LegamiPerAttacco(*reti[3]);
    Codici codici(codice);
    for (const Linea& linea : Linee(dbLavoro, 3)) {
        // A line of one piece has no link pipe between pieces.
        if (linea.size() < 2)
            continue;
        const Pezzo& primo = linea.front();
        // Connection 1 is the return when its code is R; otherwise connection 2 is used without
        // checking its code.
        const QString attaccoRitorno =
            codici(primo.Attacco(1)) == QLatin1String("R") ? primo.Attacco(1) : primo.Attacco(2);
        double somma = 0;
        // Connections 3 and 4 of every piece but the last are added, and an id without a tree-3
        // segment adds 0. Example: three pieces with links of 50 at both connections of the first
        // two give 4 x 50 = 200.
        for (int k = 3; k <= 4; ++k)
            for (size_t m = 0; m + 1 < linea.size(); ++m)
                somma += legami.value(linea[m].Attacco(k).trimmed(), 0);
        Assegna(ritorno, segmenti, attaccoRitorno, somma);
    }
}

void AssegnaDPBSerie(db::Database& dbLavoro, const RetiAnalizzate& reti,
                     const CodiceAttacco& codice)
{
    if (!reti[4] || reti[4]->Count() == 0 || !reti[1])
        return;
    const IndiceTratti ritorno(*reti[1]);
    const QHash<QString, qint32> segmenti = SegmentiPerEstremo(dbLavoro);
    const QHash<QString, double> legami = LegamiPerAttacco(*reti[4]);
    Codici codici(codice);
    // Taken by value, because it may be reversed below.
    for (Linea linea : Linee(dbLavoro, 4)) {
        if (linea.empty())
            continue;
        // Walked from the piece without the return connection.
        const QString c1 = codici(linea.front().Attacco(1));
        // The line is turned when its front piece has R on connection 1, or has BSE on 1 and R on
        // 2, so the return piece ends up last.
        if (c1 == QLatin1String("R") ||
            (c1 == QLatin1String("BSE") && codici(linea.front().Attacco(2)) == QLatin1String("R")))
            std::reverse(linea.begin(), linea.end());
        // The size is checked only after reversing; a single piece has no link to sum.
        if (linea.size() < 2)
            continue;
        // k is the front piece's BSE connection: 1, or else 2 when connection 1 has a non-empty
        // code. A line with neither is skipped.
        int k = -1;
        const QString primo = codici(linea.front().Attacco(1));
        if (primo == QLatin1String("BSE"))
            k = 1;
        else if (!primo.isEmpty() && codici(linea.front().Attacco(2)) == QLatin1String("BSE"))
            k = 2;
        if (k < 0)
            continue;
        double somma = 0;
        // From the second piece on, the link at connection k is added and k swaps between 1 and 2.
        // Example: k 1 and three pieces add piece 2's connection 1 and piece 3's connection 2. The
        // sum then goes to piece 3's connection 1.
        for (size_t m = 1; m < linea.size(); ++m) {
            somma += legami.value(linea[m].Attacco(k).trimmed(), 0);
            k = 3 - k;
        }
        Assegna(ritorno, segmenti, linea.back().Attacco(k), somma);
    }
}

} // namespace network
