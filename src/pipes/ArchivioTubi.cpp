#include "pipes/ArchivioTubi.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneRete.h"
#include "project/mProgetto.h"

#include <cmath>
#include <vector>

namespace pipes
{

namespace
{

struct Linea {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int record = 0;
};

// The pipe's LINE records in route order (the database stays selected).
std::vector<Linea> LineeTubo(engine::DrawingEngine& dbc, const QString& id)
{
    std::vector<Linea> linee;
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc, chiave);
         ok && graphicdb::InSezione(dbc, e) && graphicdb::CampoTesto(dbc, "ID") == chiave;
         dbc.DbcAvanza(1))
        linee.push_back({graphicdb::CampoNumerico(dbc, "VX1"), graphicdb::CampoNumerico(dbc, "VY1"),
                         graphicdb::CampoNumerico(dbc, "VX2"), graphicdb::CampoNumerico(dbc, "VY2"),
                         dbc.DbcPosizione()});
    return linee;
}

std::vector<Linea> LineeNelDisegno(project::mProgetto& p, const QString& id)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    std::vector<Linea> linee = LineeTubo(dbc, id);
    graphicdb::RilasciaDatabase(dbc);
    return linee;
}

// The pipe of the first row that starts or ends at the node; empty when
// there is none.
QString TuboAlNodo(db::Database& dbLavoro, const QString& id, const QString& nomeDB)
{
    return dbLavoro
        .Valore(QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE (id_graficoNodoI = ? AND "
                               "DBGraficoNodoI = ?) OR (id_graficoNodoF = ? AND DBGraficoNodoF = "
                               "?) ORDER BY OrdineTubo, OrdineSegmento"),
                {id.trimmed(), nomeDB, id.trimmed(), nomeDB})
        .toString()
        .trimmed();
}

void AggiornaGriglia(project::mProgetto& p)
{
    app::IgnoraErrori([&] { p.DataDatiTubazioni().Refresh(); });
}

bool Coincide(double a, double b, double unita)
{
    return std::abs(a - b) <= 0.001 * unita;
}

} // namespace

void AzzeraCalcoloTubi(project::mProgetto& p)
{
    if (auto* rete = p.Estensione<project::EstensioneRete>()) {
        try {
            rete->AzzeraCalcoloTubi();
            return;
        } catch (const project::EstensioneMancante&) {
            // Installed without its reset yet: the tables below.
        }
    }
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubiCalcolo"));
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiAnalisiReti"));
        tx.Commit();
    }
    AggiornaGriglia(p);
}

bool ScriviRigheTubo(project::mProgetto& p, db::Database& dbLavoro, const QString& id,
                     qint16 tipologia, const NodoTubo& inizio, const NodoTubo& fine)
{
    std::vector<std::array<double, 4>> linee;
    for (const Linea& l : LineeNelDisegno(p, id))
        linee.push_back({l.x1, l.y1, l.x2, l.y2});
    return ScriviRigheTubo(dbLavoro, id, tipologia, inizio, fine, linee);
}

bool ScriviRigheTubo(db::Database& dbLavoro, const QString& id, qint16 tipologia,
                     const NodoTubo& inizio, const NodoTubo& fine,
                     const std::vector<std::array<double, 4>>& linee)
{
    if (linee.empty())
        return false;
    const QVariant massimo =
        dbLavoro.Valore(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi"));
    const int numero = massimo.isNull() ? 1 : massimo.toInt() + 1;
    int segmento = 1;
    for (const auto& l : linee) {
        const double x1 = graphicdb::ArrotondaDecimali(l[0], 3);
        const double y1 = graphicdb::ArrotondaDecimali(l[1], 3);
        const double x2 = graphicdb::ArrotondaDecimali(l[2], 3);
        const double y2 = graphicdb::ArrotondaDecimali(l[3], 3);
        dbLavoro.Execute(
            QStringLiteral("INSERT INTO DatiTubi (Tipologia, id_grafico, OrdineTubo, "
                           "OrdineSegmento, VX1, VY1, VX2, VY2, Lunghezza, id_graficoNodoI, "
                           "DBGraficoNodoI, TipoNodoI, id_graficoNodoF, DBGraficoNodoF, "
                           "TipoNodoF) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {tipologia, id.trimmed(), numero, segmento++, x1, y1, x2, y2,
             graphicdb::Distanza(x1, y1, x2, y2), inizio.IdGrafico, inizio.DBGrafico,
             inizio.TipoNodo, fine.IdGrafico, fine.DBGrafico, fine.TipoNodo});
    }
    return true;
}

bool SalvaTubo(project::mProgetto& p, const QString& id, qint16 tipologia, const NodoTubo& inizio,
               const NodoTubo& fine)
{
    bool scritto = false;
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        scritto = ScriviRigheTubo(p, dbLavoro, id, tipologia, inizio, fine);
        tx.Commit();
    }
    if (scritto)
        AggiornaGriglia(p);
    return scritto;
}

bool EsisteTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB)
{
    db::Database dbLavoro(p.NomeFileLavoro());
    return dbLavoro
               .Valore(QStringLiteral("SELECT COUNT(*) FROM DatiTubi WHERE (id_graficoNodoI = ? "
                                      "AND DBGraficoNodoI = ?) OR (id_graficoNodoF = ? AND "
                                      "DBGraficoNodoF = ?)"),
                       {id.trimmed(), nomeDB, id.trimmed(), nomeDB})
               .toInt() > 0;
}

void AggiornaTuboAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB,
                        double vecchioX, double vecchioY, double nuovoX, double nuovoY)
{
    QString tubo;
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        tubo = TuboAlNodo(dbLavoro, id, nomeDB);
    }
    if (tubo.isEmpty())
        return;
    const std::vector<Linea> linee = LineeNelDisegno(p, tubo);
    size_t k = 0;
    bool inizio = false;
    for (; k < linee.size(); ++k) {
        const Linea& l = linee[k];
        inizio = Coincide(l.x1, vecchioX, p.Unita) && Coincide(l.y1, vecchioY, p.Unita);
        if (inizio || (Coincide(l.x2, vecchioX, p.Unita) && Coincide(l.y2, vecchioY, p.Unita)))
            break;
    }
    if (k == linee.size())
        return;
    const Linea& l = linee[k];
    const double vecchia = graphicdb::Distanza(l.x1, l.y1, l.x2, l.y2);
    const double nuova = inizio ? graphicdb::Distanza(nuovoX, nuovoY, l.x2, l.y2)
                                : graphicdb::Distanza(l.x1, l.y1, nuovoX, nuovoY);
    const QString campoX = inizio ? QStringLiteral("VX1") : QStringLiteral("VX2");
    const QString campoY = inizio ? QStringLiteral("VY1") : QStringLiteral("VY2");

    QList<qint32> tratti;
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        dbLavoro.Execute(QStringLiteral("UPDATE DatiTubi SET %1 = ?, %2 = ?, Lunghezza = ? WHERE "
                                        "id_grafico = ? AND OrdineSegmento = ?")
                             .arg(campoX, campoY),
                         {graphicdb::ArrotondaDecimali(nuovoX, 3),
                          graphicdb::ArrotondaDecimali(nuovoY, 3), nuova, tubo, int(k + 1)});
        db::Recordset coperti(
            dbLavoro,
            QStringLiteral("SELECT DISTINCT DatiIDGraficiTubi.ID_Tratto FROM DatiIDGraficiTubi "
                           "INNER JOIN DatiTubiCalcolo ON DatiTubiCalcolo.ID_Tratto = "
                           "DatiIDGraficiTubi.ID_Tratto WHERE DatiIDGraficiTubi.id_grafico = ?"),
            {tubo});
        for (; !coperti.EOF_(); coperti.MoveNext())
            tratti << qint32(coperti["ID_Tratto"].Lungo());
        for (qint32 tratto : tratti)
            dbLavoro.Execute(QStringLiteral("UPDATE DatiTubiCalcolo SET LunghezzaTot = "
                                            "LunghezzaTot + ? WHERE ID_Tratto = ?"),
                             {(nuova - vecchia) / p.Unita, tratto});
        tx.Commit();
    }

    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcVaiARecord(l.record);
    dbc.DbcScriviCampo(campoX, app::TestoNumerico(nuovoX));
    dbc.DbcScriviCampo(campoY, app::TestoNumerico(nuovoY));
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);

    // The bends of the analysed segments, from the rows now updated; with
    // no network subsystem there are no analysed trees to update.
    if (auto* rete = p.Estensione<project::EstensioneRete>())
        for (qint32 tratto : tratti) {
            try {
                rete->RicalcolaAngoliTubo(tubo, tratto);
            } catch (const project::EstensioneMancante&) {
                break;
            }
        }
    AggiornaGriglia(p);
}

void CancellaTubiAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB)
{
    QString tubo;
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        tubo = TuboAlNodo(dbLavoro, id, nomeDB);
    }
    if (tubo.isEmpty() || LineeNelDisegno(p, tubo).empty())
        return;
    {
        db::Database dbLavoro(p.NomeFileLavoro());
        db::Transaction tx(dbLavoro);
        dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {tubo});
        tx.Commit();
    }
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), tubo);
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    AzzeraCalcoloTubi(p);
}

} // namespace pipes
