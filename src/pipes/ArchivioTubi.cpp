/*
 * Keeps a pipe's drawn LINE records in the main graphic database and its DatiTubi rows in the
 * project database in step. Rows are written from the lines, and a moved or deleted node updates
 * or removes both. LineeNelDisegno reads the drawing: it opens the main graphic database, collects
 * a pipe's lines with their record positions, and releases it again. TubiAlNodo finds the pipes
 * touching a node from the rows, and the node procedures then match those pipes' lines against the
 * drawing. Changes that touch both stores run inside one ModificaProgetto, then empty and reset
 * the network calculation, because pipe lengths have changed.
 */
#include "pipes/ArchivioTubi.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ModificheDisegno.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <cmath>
#include <vector>

namespace pipes
{

namespace
{

// One drawn LINE of a pipe: its start (x1, y1), its end (x2, y2) and the engine record position.
// The position is kept so ScriviEstremi can later rewrite that line in place.
struct LineaDisegnata {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int record = 0;
};

// The pipe's LINE records in route order (the database stays selected).
std::vector<LineaDisegnata> LineeTubo(engine::DrawingEngine& dbc, const QString& id)
{
    std::vector<LineaDisegnata> linee;
    const QString e = QStringLiteral("E"), chiave = id.trimmed();
    // Starts at the first record with exactly the trimmed id. Stops at the first record that
    // leaves the E section or carries another id, so only that contiguous run is read; no match
    // gives an empty list.
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc, chiave);
         ok && graphicdb::InSezione(dbc, e) && graphicdb::CampoTesto(dbc, "ID") == chiave;
         dbc.DbcAvanza(1))
        linee.push_back({graphicdb::CampoNumerico(dbc, "VX1"), graphicdb::CampoNumerico(dbc, "VY1"),
                         graphicdb::CampoNumerico(dbc, "VX2"), graphicdb::CampoNumerico(dbc, "VY2"),
                         dbc.DbcPosizione()});
    return linee;
}

// Opens the main graphic database around LineeTubo and releases it afterwards, so callers get the
// lines without keeping the database selected.
std::vector<LineaDisegnata> LineeNelDisegno(project::mProgetto& p, const QString& id)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    std::vector<LineaDisegnata> linee = LineeTubo(dbc, id);
    graphicdb::RilasciaDatabase(dbc);
    return linee;
}

// The pipes that start or end at the node, each once, by pipe number.
QStringList TubiAlNodo(db::Database& dbLavoro, const QString& id, const QString& nomeDB)
{
    QStringList tubi;
    // Rows come in pipe number order, then segment order, so a pipe with several segments appears
    // several times. Example: rows (2, T9, seg 1), (2, T9, seg 2), (5, T4, seg 1) give [T9, T4];
    // blank ids are dropped.
    db::Recordset rs(
        dbLavoro,
        QStringLiteral("SELECT id_grafico FROM DatiTubi WHERE (id_graficoNodoI = ? AND "
                       "DBGraficoNodoI = ?) OR (id_graficoNodoF = ? AND "
                       "DBGraficoNodoF = ?) ORDER BY OrdineTubo, OrdineSegmento"),
        {id.trimmed(), nomeDB, id.trimmed(), nomeDB});
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString tubo = rs["id_grafico"].Testo().trimmed();
        if (!tubo.isEmpty() && !tubi.contains(tubo))
            tubi << tubo;
    }
    return tubi;
}

QStringList TubiAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB)
{
    // Opens its own connection to the working file, for callers that are not inside a transaction.
    db::Database dbLavoro(p.NomeFileLavoro());
    return TubiAlNodo(dbLavoro, id, nomeDB);
}

void AggiornaGriglia(project::mProgetto& p)
{
    // Errors from refreshing the pipe grid are ignored, so a pipe that was written is not reported
    // as failed because of the view.
    app::IgnoraErrori([&] { p.DataDatiTubazioni().Refresh(); });
}

// The end of a pipe's line that lies at a moved node.
struct Estremo {
    QString tubo;
    // segmento is the 1-based position of the line in route order, matching OrdineSegmento of its
    // row. record is the engine position used to rewrite the line.
    int segmento = 0, record = 0;
    // True when the start (VX1, VY1) is the moved end, false for the end (VX2, VY2); campoX and
    // campoY pick the fields from this flag.
    bool inizio = false;
    double lunghezza = 0; // of the line with the end moved
    QString campoX() const { return inizio ? QStringLiteral("VX1") : QStringLiteral("VX2"); }
    QString campoY() const { return inizio ? QStringLiteral("VY1") : QStringLiteral("VY2"); }
};

// Writes the ends into their LINE records and releases the database, which
// stores them.
void ScriviEstremi(engine::DrawingEngine& dbc, const QString& nomeDB,
                   const std::vector<Estremo>& estremi, const QStringList& testi)
{
    graphicdb::ApriDatabase(dbc, nomeDB);
    // testi holds two texts per end, x then y, so it must be twice as long as estremi: end i takes
    // entries 2i and 2i+1.
    for (size_t i = 0; i < estremi.size(); ++i) {
        const Estremo& e = estremi[i];
        dbc.DbcVaiARecord(e.record);
        dbc.DbcScriviCampo(e.campoX(), testi[int(2 * i)]);
        dbc.DbcScriviCampo(e.campoY(), testi[int(2 * i + 1)]);
    }
    // A single DbcAggiorna after all the writes, before the release.
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
}

bool Coincide(double a, double b, double unita)
{
    // Equal within a thousandth of the drawing unit. With unita 1, 10.0004 and 10 coincide
    // (difference 0.0004 ≤ 0.001), while 10.002 and 10 do not.
    return std::abs(a - b) <= 0.001 * unita;
}

} // namespace

bool ScriviRigheTubo(project::mProgetto& p, db::Database& dbLavoro, const QString& id,
                     qint16 tipologia, const NodoTubo& inizio, const NodoTubo& fine)
{
    // Only the coordinates of the drawn lines are kept; new rows do not need the record positions.
    std::vector<std::array<double, 4>> linee;
    for (const LineaDisegnata& l : LineeNelDisegno(p, id))
        linee.push_back({l.x1, l.y1, l.x2, l.y2});
    return ScriviRigheTubo(dbLavoro, id, tipologia, inizio, fine, linee);
}

int ProssimoNumeroTubo(db::Database& dbLavoro)
{
    const QVariant massimo =
        dbLavoro.Valore(QStringLiteral("SELECT MAX(OrdineTubo) FROM DatiTubi"));
    // An empty table gives a null MAX and pipe 1; a highest number of 7 gives 8.
    return massimo.isNull() ? 1 : massimo.toInt() + 1;
}

bool ScriviRigheTubo(db::Database& dbLavoro, const QString& id, qint16 tipologia,
                     const NodoTubo& inizio, const NodoTubo& fine,
                     const std::vector<std::array<double, 4>>& linee, int* prossimo)
{
    // A pipe with no lines writes nothing and takes no number, since the counter is advanced only
    // below.
    if (linee.empty())
        return false;
    // With a counter, the caller's value is used and then advanced: *prossimo 5 gives pipe 5 and
    // leaves 6 for the next pipe. Without a counter, the table is queried.
    const int numero = prossimo ? (*prossimo)++ : ProssimoNumeroTubo(dbLavoro);
    int segmento = 1;
    for (const auto& l : linee) {
        // Points are rounded to three decimals before they are stored and measured, so the stored
        // length agrees with the stored points: (0, 0)-(3, 4) gives Lunghezza 5.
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
        // The commit runs even when nothing was written. The connection closes with the block, and
        // only then is the grid refreshed, and only for a written pipe.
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
    // Counts the rows whose start or end node is this entity of that database; any count above
    // zero gives true.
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
    std::vector<Estremo> estremi;
    for (const QString& tubo : TubiAlNodo(p, id, nomeDB)) {
        const std::vector<LineaDisegnata> linee = LineeNelDisegno(p, tubo);
        // Lines are checked in route order. The first line with an end within tolerance of the old
        // point is taken, and the break skips the rest, so each pipe moves at most one end.
        for (size_t k = 0; k < linee.size(); ++k) {
            const LineaDisegnata& l = linee[k];
            // When both ends of the line lie at the old point, the start is the end chosen.
            const bool inizio =
                Coincide(l.x1, vecchioX, p.Unita) && Coincide(l.y1, vecchioY, p.Unita);
            if (!inizio &&
                !(Coincide(l.x2, vecchioX, p.Unita) && Coincide(l.y2, vecchioY, p.Unita)))
                continue;
            // The length is measured from the new point to the line's other end, which stays where
            // it is.
            estremi.push_back({tubo, int(k + 1), l.record, inizio,
                               inizio ? graphicdb::Distanza(nuovoX, nuovoY, l.x2, l.y2)
                                      : graphicdb::Distanza(l.x1, l.y1, nuovoX, nuovoY)});
            break;
        }
    }
    // When no end matches, nothing is written and the calculation is kept.
    if (estremi.empty())
        return;
    QStringList testi;
    // The same new point, as text, for every end: two entries per end, in the order ScriviEstremi
    // reads them.
    for (size_t i = 0; i < estremi.size(); ++i)
        testi << app::TestoNumerico(nuovoX) << app::TestoNumerico(nuovoY);
    {
        // The rows and the lines' ends are one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        // Each row is found by pipe id and segment number, the 1-based index k + 1 of the matched
        // line.
        for (const Estremo& e : estremi)
            dbLavoro.Execute(QStringLiteral("UPDATE DatiTubi SET %1 = ?, %2 = ?, Lunghezza = ? "
                                            "WHERE id_grafico = ? AND OrdineSegmento = ?")
                                 .arg(e.campoX(), e.campoY()),
                             {graphicdb::ArrotondaDecimali(nuovoX, 3),
                              graphicdb::ArrotondaDecimali(nuovoY, 3), e.lunghezza, e.tubo,
                              e.segmento});
        // A pipe of another length gives other pressure drops.
        project::SvuotaCalcoloRete(p, dbLavoro);
        // The drawing is written last, after the rows and the emptied calculation, and before the
        // change is confirmed.
        ScriviEstremi(p.DBC(), p.NomeDBGraficoMAIN, estremi, testi);
        modifica.Conferma();
    }
    // Runs after the block, once the change has been confirmed and closed.
    project::AzzeraCalcoloRete(p);
}

void CancellaTubiAlNodo(project::mProgetto& p, const QString& id, const QString& nomeDB)
{
    QStringList tubi;
    // Pipes whose lines are not in the drawing are left out, rows included. Each check opens and
    // releases the main graphic database once.
    for (const QString& tubo : TubiAlNodo(p, id, nomeDB))
        if (!LineeNelDisegno(p, tubo).empty())
            tubi << tubo;
    if (tubi.isEmpty())
        return;
    // The lines go before the rows commit; a failure of either keeps both.
    {
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        ModificheDisegno disegno(p.DBC(), p.NomeDBGraficoMAIN);
        for (const QString& tubo : tubi) {
            // Rows and lines are deleted pipe by pipe, all inside the same change.
            dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {tubo});
            disegno.CancellaLinee(tubo);
        }
        disegno.Conferma();
        project::SvuotaCalcoloRete(p, dbLavoro);
        modifica.Conferma();
    }
    project::AzzeraCalcoloRete(p);
}

} // namespace pipes
