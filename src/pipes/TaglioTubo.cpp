/*
 * Cuts a pipe in two at a tee. The pipe's lines come through ModificheDisegno, the picked segment
 * is found among them, and the lines are split into the part before the tee and the part after it.
 * The old rows are deleted, the two parts are drawn as new entities and get rows through
 * ScriviRigheTubo with a junction between them, and the old lines are deleted last. The ends come
 * from the CapiTubo of an earlier cut, or from the pipe's first row.
 */
#include "pipes/TaglioTubo.h"

#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ModificheDisegno.h"
#include "pipes/NodoTubo.h"
#include "project/mProgetto.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <vector>

namespace pipes
{

namespace
{

struct Linea {
    double x1, y1, x2, y2;
};

NodoTubo Nodo(const QString& id, const QString& nomeDB, qint16 tipo)
{
    NodoTubo n;
    n.IdGrafico = id;
    n.DBGrafico = nomeDB;
    n.TipoNodo = tipo;
    return n;
}

bool Vicini(double x1, double y1, double x2, double y2, double tol)
{
    return std::abs(x1 - x2) <= tol && std::abs(y1 - y2) <= tol;
}

// The two ends and the kind of the pipe as its first row holds them; a
// pipe without rows keeps free ends and the kind of its layer.
void LeggiCapi(db::Database& dbLavoro, const TuboScelto& tubo, NodoTubo& inizio, NodoTubo& fine,
               qint16& tipologia)
{
    QSqlQuery q = dbLavoro.Interroga(
        QStringLiteral("SELECT id_graficoNodoI, DBGraficoNodoI, TipoNodoI, id_graficoNodoF, "
                       "DBGraficoNodoF, TipoNodoF, Tipologia FROM DatiTubi WHERE id_grafico = ? "
                       "ORDER BY OrdineSegmento LIMIT 1"),
        {tubo.id});
    const bool trovata = q.next();
    // The record is copied before finish() ends the query.
    const QSqlRecord r = q.record();
    q.finish();
    if (!trovata) {
        inizio = fine = Nodo(QStringLiteral("-1"), DBLibero, TipoNodo::Libero);
        // With no rows the kind follows the node code: 5 gives 1, 6 gives 2, 7 gives 3.
        tipologia = qint16(tubo.tipoNodo - TipoNodo::SuAndataRitorno + 1);
        return;
    }
    // A Null node code or kind reads as 0.
    auto tipo = [&](int i) { return qint16(r.value(i).toInt()); };
    inizio = Nodo(r.value(0).toString().trimmed(), r.value(1).toString(), tipo(2));
    fine = Nodo(r.value(3).toString().trimmed(), r.value(4).toString(), tipo(5));
    tipologia = tipo(6);
}

std::vector<std::array<double, 4>> Righe(const std::vector<Linea>& linee)
{
    std::vector<std::array<double, 4>> r;
    for (const Linea& l : linee)
        r.push_back({l.x1, l.y1, l.x2, l.y2});
    return r;
}

QString Disegna(ModificheDisegno& disegno, const QString& layer, const std::vector<Linea>& linee)
{
    QString id;
    for (const Linea& l : linee)
        id = disegno.AggiungiLinea(id, layer, l.x1, l.y1, l.x2, l.y2);
    return id;
}

} // namespace

bool CreaTubiCollegamento(project::mProgetto& p, db::Database& dbLavoro, ModificheDisegno& disegno,
                          TuboScelto& tubo, double tx, double ty, int* numero, CapiTubo* capi)
{
    std::vector<Linea> linee;
    for (const auto& l : disegno.Linee(tubo.id))
        linee.push_back({l[0], l[1], l[2], l[3]});
    if (linee.empty())
        return false;
    const double tol = 0.001 * p.Unita;
    // At the pipe's end (its own, or an earlier tee's): nothing to cut.
    if (Vicini(tx, ty, linee.back().x2, linee.back().y2, tol) &&
        Vicini(tx, ty, tubo.x1, tubo.y1, tol))
        return true;
    size_t k = 0;
    for (; k < linee.size(); ++k) {
        const Linea& l = linee[k];
        // The picked segment is matched with a fixed 0.01 tolerance, not one scaled by Unita.
        if (Vicini(l.x1, l.y1, tubo.x0, tubo.y0, 0.01) &&
            Vicini(l.x2, l.y2, tubo.x1, tubo.y1, 0.01))
            break;
    }
    if (k == linee.size())
        return false;

    std::vector<Linea> prima(linee.begin(), linee.begin() + long(k));
    std::vector<Linea> dopo;
    const Linea& s = linee[k];
    // For segments (0,0)-(10,0) and (10,0)-(10,5) with the first picked and a tee at (4,0), prima
    // is (0,0)-(4,0) and dopo is (4,0)-(10,0) plus (10,0)-(10,5). A tee at (10,0) moves the whole
    // first segment into prima instead.
    if (Vicini(tx, ty, s.x2, s.y2, tol)) {
        prima.push_back(s);
    } else if (Vicini(tx, ty, s.x1, s.y1, tol)) {
        if (k == 0)
            return true; // at the pipe's start
        dopo.push_back(s);
    } else {
        prima.push_back({s.x1, s.y1, tx, ty});
        dopo.push_back({tx, ty, s.x2, s.y2});
    }
    dopo.insert(dopo.end(), linee.begin() + long(k) + 1, linee.end());

    NodoTubo inizio, fine;
    qint16 tipologia = 0;
    if (capi && capi->id == tubo.id) {
        inizio = capi->inizio;
        fine = capi->fine;
        tipologia = capi->tipologia;
    } else {
        LeggiCapi(dbLavoro, tubo, inizio, fine, tipologia);
    }
    // Both parts are drawn before any row is written, because each part's rows name the other
    // part's id as their junction node.
    dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {tubo.id});
    const QString idA = Disegna(disegno, tubo.layer, prima);
    const QString idB = Disegna(disegno, tubo.layer, dopo);
    ScriviRigheTubo(dbLavoro, idA, tipologia, inizio, Nodo(idB, DBMain, TipoNodo::Giunzione),
                    Righe(prima), numero);
    ScriviRigheTubo(dbLavoro, idB, tipologia, Nodo(idA, DBMain, TipoNodo::Giunzione), fine,
                    Righe(dopo), numero);
    disegno.CancellaLinee(tubo.id);
    if (capi)
        *capi = {idA, inizio, Nodo(idB, DBMain, TipoNodo::Giunzione), tipologia};

    // tubo now names the first part's last segment, which ends at the tee, so a later branch at
    // the same point attaches without a cut.
    const Linea& ultimo = prima.back();
    tubo.id = idA;
    tubo.x0 = ultimo.x1;
    tubo.y0 = ultimo.y1;
    tubo.x1 = ultimo.x2;
    tubo.y1 = ultimo.y2;
    return true;
}

} // namespace pipes
