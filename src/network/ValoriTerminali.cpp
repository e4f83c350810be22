/*
 * Gives the terminal rows of DatiTubiCalcolo the flow and pressure drop of the strip or door unit
 * at their end. Terminali reads the strips, the summed drop of each series line and the door units
 * into hashes once. AssegnaTerminaliReti then walks the terminal rows, looks up each value and
 * pushes it into the matching segment of the tree chosen for that network kind through
 * AggiornaDpEPortata. Rows whose segment took the values are flagged nellAlbero. ScriviTerminali,
 * which only writes what AssegnaTerminaliReti returned, skips the flagged rows and updates the
 * rest with one prepared statement.
 */
#include "network/ValoriTerminali.h"

#include "db/Database.h"
#include "db/Errori.h"
#include "network/Bilanciamento.h"
#include "network/TrattiDalNodo.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace network
{

namespace
{

struct Striscia {
    double dp = 0, portata = 0;
    int tipo = 0;
    qint32 idCalid = 0, numero = 0;
};
struct Unita {
    double dp = 0, portata = 0;
};

double Reale(const QVariant& v)
{
    // A NULL column counts as 0.
    return v.isNull() ? 0 : v.toDouble();
}

// The strips and door units by connection id (trimmed; the first row in
// stored order keeps an id), and the drop of each series line.
class Terminali
{
public:
    explicit Terminali(db::Database& dbLavoro)
    {
        // Read forward by column position.
        QSqlQuery s = dbLavoro.Interroga(
            QStringLiteral("SELECT L.id_graficoAttacco1, L.id_graficoAttacco2, "
                           "L.id_graficoAttacco3, L.id_graficoAttacco4, L.DPStriscia, "
                           "L.NumeroStriscia, C.ID, C.PortataLinea, C.TipoAndataRitorno FROM "
                           "DatiCalidorane C INNER JOIN LunghezzeStriscie L ON C.ID = "
                           "L.ID_Calidorane ORDER BY L.rowid"));
        while (s.next()) {
            // Column positions follow the SELECT: 4 DPStriscia, 7 PortataLinea, 8
            // TipoAndataRitorno, 6 C.ID, 5 NumeroStriscia. The same values go to each of the row's
            // up to four connection ids.
            const Striscia st{Reale(s.value(4)), Reale(s.value(7)), s.value(8).toInt(),
                              s.value(6).toInt(), s.value(5).toInt()};
            for (int a = 0; a < 4; ++a) {
                const QString id = s.value(a).toString().trimmed();
                // When an id repeats, the first row in rowid order keeps it and later rows do not
                // override it.
                if (!id.isEmpty() && !strisce_.contains(id))
                    strisce_.insert(id, st);
            }
        }
        s.finish();
        // Sums the piece drops per strip row and line number, giving the drop of a whole series
        // line.
        QSqlQuery serie = dbLavoro.Interroga(
            QStringLiteral("SELECT ID_Calidorane, NumeroStriscia, Sum(DPStriscia) FROM "
                           "LunghezzeStriscie GROUP BY ID_Calidorane, NumeroStriscia"));
        while (serie.next())
            serie_.insert({serie.value(0).toInt(), serie.value(1).toInt()}, Reale(serie.value(2)));
        serie.finish();
        QSqlQuery u = dbLavoro.Interroga(
            QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, PortataUSP FROM "
                           "DatiUSP ORDER BY rowid"));
        while (u.next())
            for (int a = 0; a < 2; ++a) {
                const QString id = u.value(a).toString().trimmed();
                if (!id.isEmpty() && !unita_.contains(id))
                    unita_.insert(id, {Reale(u.value(2)), Reale(u.value(3))});
            }
        u.finish();
    }

    // The drop and flow of the strip at connection id for a row of network
    // kind `rete`.
    ValoreTerminale DaStriscia(const QString& id, int rete) const
    {
        const auto s = strisce_.constFind(id.trimmed());
        // An unknown id gives a default value: flow 0, drop 0.
        if (s == strisce_.cend())
            return {};
        ValoreTerminale v;
        v.portata = s->portata;
        // For types 3 and 4, only a supply row (rete 2) takes the whole line's drop, and every
        // other kind gets 0. For example, pieces of 10 and 15 daPa give the supply row 25. Other
        // types take their own piece's drop.
        if (s->tipo == 3 || s->tipo == 4)
            v.dp = rete == 2 ? serie_.value({s->idCalid, s->numero}) : 0;
        else
            v.dp = s->dp;
        return v;
    }
    ValoreTerminale DaUnita(const QString& id) const
    {
        const auto u = unita_.constFind(id.trimmed());
        if (u == unita_.cend())
            return {};
        ValoreTerminale v;
        v.portata = u->portata;
        v.dp = u->dp;
        return v;
    }

private:
    QHash<QString, Striscia> strisce_;
    QHash<std::pair<qint32, qint32>, double> serie_;
    QHash<QString, Unita> unita_;
};

// The tree a terminal row of network kind `rete` belongs to.
int AlberoDi(int rete)
{
    // Kinds 2, 3, 4 and 7 map to trees 0, 1, 2 and 4. Kinds 5, 6 and anything else fall to tree 3,
    // the D-series headers.
    switch (rete) {
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    case 7:
        return 4;
    default:
        return 3;
    }
}

} // namespace

std::vector<ValoreTerminale> AssegnaTerminaliReti(db::Database& dbLavoro,
                                                  const RetiAnalizzate& reti)
{
    const Terminali terminali(dbLavoro);
    // An absent root is indexed as this empty list, so every tree index exists and look-ups in a
    // missing tree find nothing.
    static const TrattiDalNodo vuoto;
    std::vector<std::unique_ptr<IndiceTratti>> indici;
    for (const auto& albero : reti)
        indici.push_back(std::make_unique<IndiceTratti>(albero ? *albero : vuoto));
    QSqlQuery righe = dbLavoro.Interroga(
        QStringLiteral("SELECT ID_Tratto, TipoDiRete, TipoEstremo, IDEstremo FROM "
                       "DatiTubiCalcolo WHERE TipoEstremo >= 0 AND TipoDiRete BETWEEN 2 AND 7 "
                       "ORDER BY TipoDiRete, TipoEstremo, rowid"));
    std::vector<ValoreTerminale> valori;
    while (righe.next()) {
        const int rete = righe.value(1).toInt();
        // TipoEstremo 1000 or more marks a door unit.
        const bool unita = righe.value(2).toInt() >= 1000;
        if (unita && rete > 3)
            continue; // a door unit ends no link pipe
        const QString id = righe.value(3).toString();
        ValoreTerminale v = unita ? terminali.DaUnita(id) : terminali.DaStriscia(id, rete);
        v.idTratto = righe.value(0).toInt();
        // AggiornaDpEPortata is the left operand, so it runs even for ID_Tratto 0. The row counts
        // as held by the tree only when a segment took the values and its id is non-zero.
        v.nellAlbero =
            AggiornaDpEPortata(*indici[size_t(AlberoDi(rete))], v.idTratto, v.dp, v.portata) &&
            v.idTratto != 0;
        valori.push_back(v);
    }
    righe.finish();
    return valori;
}

void ScriviTerminali(db::Database& dbLavoro, const std::vector<ValoreTerminale>& valori)
{
    QSqlQuery q(dbLavoro.Sql());
    // One prepared statement serves every row. Its values are bound by position in the order
    // Portata, DPCalid, ID_Tratto.
    if (!q.prepare(QStringLiteral("UPDATE DatiTubiCalcolo SET Portata = ?, "
                                  "DPCalid = ? WHERE ID_Tratto = ?")))
        db::Solleva(q.lastError(), dbLavoro.Percorso(), db::ErroreSistema(dbLavoro.Sql()));
    for (const ValoreTerminale& v : valori) {
        if (v.nellAlbero)
            continue; // written with its segment's results
        q.addBindValue(v.portata);
        q.addBindValue(v.dp);
        q.addBindValue(v.idTratto);
        // Db::Solleva raises on failure. Rows already updated are left to the caller's
        // transaction.
        if (!q.exec())
            db::Solleva(q.lastError(), dbLavoro.Percorso(), db::ErroreSistema(dbLavoro.Sql()));
    }
}

} // namespace network
