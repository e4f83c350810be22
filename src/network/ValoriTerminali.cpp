#include "network/ValoriTerminali.h"

#include "db/Database.h"
#include "db/Errori.h"
#include "db/Recordset.h"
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
    return v.isNull() ? 0 : v.toDouble();
}

// The strips and door units by connection id (trimmed; the first row in
// stored order keeps an id), and the drop of each series line.
class Terminali
{
public:
    explicit Terminali(db::Database& dbLavoro)
    {
        db::Recordset s(
            dbLavoro,
            QStringLiteral("SELECT L.id_graficoAttacco1, L.id_graficoAttacco2, "
                           "L.id_graficoAttacco3, L.id_graficoAttacco4, L.DPStriscia, "
                           "L.NumeroStriscia, C.ID, C.PortataLinea, C.TipoAndataRitorno FROM "
                           "DatiCalidorane C INNER JOIN LunghezzeStriscie L ON C.ID = "
                           "L.ID_Calidorane ORDER BY L.rowid"));
        for (int r = 0; r < s.RecordCount(); ++r) {
            Striscia st{Reale(s.ValoreRiga(r, 4)), Reale(s.ValoreRiga(r, 7)),
                        s.ValoreRiga(r, 8).toInt(), s.ValoreRiga(r, 6).toInt(),
                        s.ValoreRiga(r, 5).toInt()};
            for (int a = 0; a < 4; ++a) {
                const QString id = s.ValoreRiga(r, a).toString().trimmed();
                if (!id.isEmpty() && !strisce_.contains(id))
                    strisce_.insert(id, st);
            }
        }
        db::Recordset serie(dbLavoro, QStringLiteral("SELECT ID_Calidorane, NumeroStriscia, "
                                                     "Sum(DPStriscia) FROM LunghezzeStriscie "
                                                     "GROUP BY ID_Calidorane, NumeroStriscia"));
        for (int r = 0; r < serie.RecordCount(); ++r)
            serie_.insert({serie.ValoreRiga(r, 0).toInt(), serie.ValoreRiga(r, 1).toInt()},
                          Reale(serie.ValoreRiga(r, 2)));
        db::Recordset u(dbLavoro,
                        QStringLiteral("SELECT id_graficoAttacco1, id_graficoAttacco2, DpUSP, "
                                       "PortataUSP FROM DatiUSP ORDER BY rowid"));
        for (int r = 0; r < u.RecordCount(); ++r)
            for (int a = 0; a < 2; ++a) {
                const QString id = u.ValoreRiga(r, a).toString().trimmed();
                if (!id.isEmpty() && !unita_.contains(id))
                    unita_.insert(id, {Reale(u.ValoreRiga(r, 2)), Reale(u.ValoreRiga(r, 3))});
            }
    }

    // The drop and flow of the strip at connection id for a row of network
    // kind `rete`.
    ValoreTerminale DaStriscia(const QString& id, int rete) const
    {
        const auto s = strisce_.constFind(id.trimmed());
        if (s == strisce_.cend())
            return {};
        ValoreTerminale v;
        v.portata = s->portata;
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
    static const TrattiDalNodo vuoto;
    std::vector<std::unique_ptr<IndiceTratti>> indici;
    for (const auto& albero : reti)
        indici.push_back(std::make_unique<IndiceTratti>(albero ? *albero : vuoto));
    db::Recordset righe(dbLavoro,
                        QStringLiteral("SELECT ID_Tratto, TipoDiRete, TipoEstremo, IDEstremo "
                                       "FROM DatiTubiCalcolo WHERE TipoEstremo >= 0 AND "
                                       "TipoDiRete BETWEEN 2 AND 7 ORDER BY TipoDiRete, "
                                       "TipoEstremo, rowid"));
    std::vector<ValoreTerminale> valori;
    for (int r = 0; r < righe.RecordCount(); ++r) {
        const int rete = righe.ValoreRiga(r, 1).toInt();
        const bool unita = righe.ValoreRiga(r, 2).toInt() >= 1000;
        if (unita && rete > 3)
            continue; // a door unit ends no link pipe
        const QString id = righe.ValoreRiga(r, 3).toString();
        ValoreTerminale v = unita ? terminali.DaUnita(id) : terminali.DaStriscia(id, rete);
        v.idTratto = righe.ValoreRiga(r, 0).toInt();
        AggiornaDpEPortata(*indici[size_t(AlberoDi(rete))], v.idTratto, v.dp, v.portata);
        valori.push_back(v);
    }
    return valori;
}

void ScriviTerminali(db::Database& dbLavoro, const std::vector<ValoreTerminale>& valori)
{
    QSqlQuery q(dbLavoro.Sql());
    if (!q.prepare(QStringLiteral("UPDATE DatiTubiCalcolo SET Portata = ?, "
                                  "DPCalid = ? WHERE ID_Tratto = ?")))
        db::Solleva(q.lastError(), dbLavoro.Percorso());
    for (const ValoreTerminale& v : valori) {
        q.addBindValue(v.portata);
        q.addBindValue(v.dp);
        q.addBindValue(v.idTratto);
        if (!q.exec())
            db::Solleva(q.lastError(), dbLavoro.Percorso());
    }
}

} // namespace network
