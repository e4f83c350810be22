// A drawn network site of n pipes in each of the supply and return
// networks (two pieces a pipe, a line each in the main drawing), in two
// shapes: a comb (a main of n/2 pipes with a branch to a strip at every
// joint, a tree n/2 deep) and a fan (n pipes from the plant room, each to
// its own strip), shared by the network benchmarks.
#pragma once

#include "app/DatabaseProgetto.h"
#include "app/RegistroLavori.h"
#include "db/Database.h"
#include "db/Errori.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/SimboloCentrale.h"
#include "project/mProgetto.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace banco
{

enum FormaRete { Pettine = 0, Ventaglio = 1 };

// One pipe through the points: a line per piece, a row per piece.
inline void Tubo(engine::DrawingEngine& dbc, QSqlQuery& q, int tipologia,
                 const std::vector<QPointF>& punti, const QString& fine)
{
    QString id;
    for (std::size_t i = 1; i < punti.size(); ++i) {
        dbc.DbcAggiungiLinea(id, punti[i - 1].x(), punti[i - 1].y(), punti[i].x(), punti[i].y());
        if (id.isEmpty())
            id = dbc.DbcIDCorrente().trimmed();
    }
    for (std::size_t i = 1; i < punti.size(); ++i) {
        const QPointF a = punti[i - 1], b = punti[i];
        const QVariantList v = {int(i),
                                tipologia,
                                id,
                                a.x(),
                                a.y(),
                                b.x(),
                                b.y(),
                                std::abs(b.x() - a.x()) + std::abs(b.y() - a.y()),
                                fine.isEmpty() ? "-1" : fine,
                                fine.isEmpty() ? "*" : "DBCCalid",
                                fine.isEmpty() ? 1 : 3};
        for (int k = 0; k < v.size(); ++k)
            q.bindValue(k, v[k]);
        if (!q.exec())
            db::Solleva(q.lastError(), q.lastQuery());
    }
}

// The pipes of one network from the plant room at (sx, sy); the return
// runs the other way.
inline void DisegnaRete(engine::DrawingEngine& dbc, QSqlQuery& q, int forma, int n, int tipo,
                        double sx, double sy)
{
    const double verso = tipo == 2 ? 1 : -1;
    const QString lato = tipo == 2 ? "A" : "R";
    if (forma == Ventaglio) {
        for (int i = 0; i < n; ++i) {
            const double x = sx + verso * 10 * (i + 1);
            Tubo(dbc, q, tipo, {{sx, sy}, {x, sy}, {x, sy + 100}}, lato + QString::number(i));
        }
        return;
    }
    for (int j = 0; j < n / 2; ++j) {
        const double x = sx + verso * 100 * j, x2 = x + verso * 100;
        Tubo(dbc, q, tipo, {{x, sy}, {x + verso * 50, sy}, {x2, sy}}, {});
        Tubo(dbc, q, tipo, {{x2, sy}, {x2, sy + 100}, {x2 + verso * 50, sy + 100}},
             lato + QString::number(j));
    }
}

// A project window in the folder `dir` holding the drawn site: the plant
// room, the pipes with their rows and a strip at the end of each branch.
inline project::mProgetto* ProgettoConRete(const QString& dir, int forma, int n, double unita)
{
    QDir().mkpath(dir);
    app::CreaMaster(dir + "PrjCalidorane.dat");
    auto* progetto = new project::mProgetto;
    project::mProgetto& p = *progetto;
    const int indice = app::TrovaIndiceLibero();
    app::RegistraLavoro(indice, &p);
    p.SetNomeFileLavoro(dir + "PrjCalidorane.dat");
    p.SetNomeDirLavoro(dir);
    p.SetNomeFileLavoroTemp(dir + "PrjCalidorane.dat");
    p.SetTag(QString::number(indice));
    p.AssegnaDatabaseName(false);
    p.Unita = unita;

    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente("ANDATA");
    dbc.DbcInserisciBlocco("", "CENTRALE", 0, 0, unita, unita, 0, "");
    graphicdb::RilasciaDatabase(dbc);
    pipes::SimboloCentrale c;
    pipes::LeggiCentrale(dbc, p.NomeDBGraficoMAIN, QString(), c);
    double sx = 0, sy = 0;
    c.PuntoAttacco(sx, sy);

    db::Database d(p.NomeFileLavoro());
    db::Transaction tx(d);
    const int strisce = forma == Ventaglio ? n : n / 2;
    for (int i = 1; i <= 100; ++i)
        d.Execute("INSERT INTO DatiCalidorane (ID, IDZona, TipoAndataRitorno, PortataLinea) "
                  "VALUES (?, 1, 1, 50)",
                  {i});
    for (int i = 0; i < strisce; ++i)
        d.Execute("INSERT INTO LunghezzeStriscie (ID_Calidorane, ID_Zona, NumeroStriscia, Tipo, "
                  "NumeroStrisciaSuDisegno, DPStriscia, id_graficoAttacco1, id_graficoAttacco2) "
                  "VALUES (?, 1, ?, 1, ?, 300, ?, ?)",
                  {1 + i % 100, 1 + i / 100, QString::number(i + 1), QString("A%1").arg(i),
                   QString("R%1").arg(i)});
    QSqlQuery q(d.Sql());
    q.prepare("INSERT INTO DatiTubi (OrdineSegmento, Tipologia, id_grafico, VX1, VY1, VX2, VY2, "
              "Lunghezza, id_graficoNodoF, DBGraficoNodoF, TipoNodoF, id_graficoNodoI, "
              "DBGraficoNodoI, TipoNodoI, Passato) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-1', "
              "'*', 1, 0)");
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    for (int tipo : {2, 3})
        DisegnaRete(dbc, q, forma, n, tipo, sx, sy);
    graphicdb::RilasciaDatabase(dbc);
    tx.Commit();
    return progetto;
}

} // namespace banco
