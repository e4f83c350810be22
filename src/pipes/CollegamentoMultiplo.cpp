/*
 * Joins the strips and door units inside a window to one chosen pipe, each by a branch. The menu
 * item sets mode 41. A click there picks the nearest pipe into tubo_, highlights it, marks its
 * ends and sets mode 42. A first corner sets mode 43, and the second corner clears the scratch
 * marks and runs CollegamentoMultiploGrClick. That call gathers the free connections whose code
 * fits the pipe and whose perpendicular foot lies on it, then lays every branch and tee in one
 * change. The methods share tubo_, s_.NodiTubo, nonRaggiunti_, and p_'s ModoComando and click
 * fields.
 */
#include "pipes/CollegamentoMultiplo.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "db/Database.h"
#include "db/Recordset.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Elastici.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "pipes/AccettazioneNodi.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/AttacchiStrisce.h"
#include "pipes/ModificheDisegno.h"
#include "pipes/SegniTubo.h"
#include "platform/Errore.h"
#include "platform/MessageService.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace pipes
{

namespace
{

// A strip or door-unit reference taken by the area.
struct Blocco {
    // The reference's entity id in the graphic database.
    QString id;
    // True for a door-unit reference, false for a strip.
    bool usp = false;
};

bool TraEstremi(double v, double a, double b)
{
    return a <= v && v <= b;
}

// Steps (a) to (c) of the take: a corner of the block in the area, or an
// edge of the block crossing the area's lower or left side.
bool BloccoNellArea(double x, double y, double sx, double sy, double xmin, double ymin, double xmax,
                    double ymax)
{
    // Treats x, y as the centre and sx, sy as full width and height. Centre (5,2) with size (10,4)
    // gives the block 0..10 by 0..4.
    const double bx1 = x - sx / 2, bx2 = x + sx / 2, by1 = y - sy / 2, by2 = y + sy / 2;
    for (double cx : {bx1, bx2})
        for (double cy : {by1, by2})
            if (TraEstremi(cx, xmin, xmax) && TraEstremi(cy, ymin, ymax))
                return true;
    // For that block and the area 2..3 by 1..9, no corner is inside, but xmin 2 lies in 0..10 and
    // the top 4 lies in 1..9, so the block is taken.
    if (TraEstremi(xmin, bx1, bx2) && (TraEstremi(by1, ymin, ymax) || TraEstremi(by2, ymin, ymax)))
        return true;
    return TraEstremi(ymin, by1, by2) &&
           (TraEstremi(bx1, xmin, xmax) || TraEstremi(bx2, xmin, xmax));
}

// The strip and door-unit references in the area, in record order; each
// is highlighted.
std::vector<Blocco> BlocchiNellArea(engine::DrawingEngine& dbc, const QString& nomeDB, double xmin,
                                    double ymin, double xmax, double ymax)
{
    std::vector<Blocco> blocchi;
    graphicdb::ApriDatabase(dbc, nomeDB);
    // Scans the name section for the two block names; when a name repeats, the last id wins, and a
    // missing name turns that kind off.
    QString striscia, usp;
    const QString n = QStringLiteral("N"), e = QStringLiteral("E");
    for (dbc.DbcCerca(n); graphicdb::InSezione(dbc, n); dbc.DbcAvanza(1)) {
        const QString nome = graphicdb::CampoTesto(dbc, "DESCR");
        if (nome == QLatin1String("CALIDORANA"))
            striscia = graphicdb::CampoTesto(dbc, "ID");
        else if (nome == QLatin1String("AEROTERMOSB"))
            usp = graphicdb::CampoTesto(dbc, "ID");
    }
    // A reference's DESCR is this padded keyword followed by the block id, matched exactly.
    const QString riferimento = QStringLiteral("INSERT    ");
    const QString descrStriscia = striscia.isEmpty() ? QString() : riferimento + striscia;
    const QString descrUsp = usp.isEmpty() ? QString() : riferimento + usp;
    for (dbc.DbcCerca(e); graphicdb::InSezione(dbc, e); dbc.DbcAvanza(1)) {
        const QString descr = graphicdb::CampoTesto(dbc, "DESCR");
        const bool eStriscia = !descrStriscia.isEmpty() && descr == descrStriscia;
        if (!eStriscia && (descrUsp.isEmpty() || descr != descrUsp))
            continue;
        if (!BloccoNellArea(graphicdb::CampoNumerico(dbc, "VX1"),
                            graphicdb::CampoNumerico(dbc, "VY1"),
                            graphicdb::CampoNumerico(dbc, "VX2"),
                            graphicdb::CampoNumerico(dbc, "VY2"), xmin, ymin, xmax, ymax))
            continue;
        // VX1/VY1 are passed as the centre and VX2/VY2 as the size.
        blocchi.push_back({graphicdb::CampoTesto(dbc, "ID"), !eStriscia});
    }
    // The taken references are highlighted while the database is still open.
    for (const Blocco& b : blocchi)
        dbc.DbcEvidenzia(b.id, 1);
    graphicdb::RilasciaDatabase(dbc);
    return blocchi;
}

// Connection 1 and 2 of every drawn strip (or door unit) by its block id;
// the first row of a block counts.
QHash<QString, std::pair<QString, QString>> AttacchiDeiBlocchi(db::Database& dbLavoro,
                                                               const QString& sql)
{
    // Only the first row of a block id (in query order) is kept; null columns become empty
    // strings.
    QHash<QString, std::pair<QString, QString>> r;
    db::Recordset rs(dbLavoro, sql);
    auto testo = [&](int i) { return rs[i].IsNull() ? QString() : rs[i].Testo().trimmed(); };
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString id = testo(0);
        if (!r.contains(id))
            r.insert(id, {testo(1), testo(2)});
    }
    return r;
}

// The number shown on the drawing of every strip (or door unit) by its
// block id.
QHash<QString, QString> NumeriDeiBlocchi(db::Database& dbLavoro, const QString& sql)
{
    // Unlike AttacchiDeiBlocchi, a later row for the same id replaces an earlier one.
    QHash<QString, QString> r;
    db::Recordset rs(dbLavoro, sql);
    for (; !rs.EOF_(); rs.MoveNext())
        r.insert(rs[0].Testo().trimmed(), rs[1].Testo().trimmed());
    return r;
}

} // namespace

// The pipe's node kind limits which codes may branch. For example, "USPA" on a SuAndata pipe gives
// kind 2 on ANDATA, while "AR" on the same pipe returns false and leaves the outputs unchanged.
bool DiramazionePerCodice(qint16 tipoNodo, const QString& codice, qint16& tipologia, QString& layer)
{
    const QString c = codice.trimmed();
    const bool andata = c == QLatin1String("A") || c == QLatin1String("USPA");
    const bool ritorno = c == QLatin1String("R") || c == QLatin1String("USPR");
    const bool entrambi = c == QLatin1String("AR") || c == QLatin1String("USPAR");
    if (entrambi && tipoNodo == TipoNodo::SuAndataRitorno) {
        tipologia = 1;
        layer = QStringLiteral("ANDATARITORNO");
    } else if (andata &&
               (tipoNodo == TipoNodo::SuAndataRitorno || tipoNodo == TipoNodo::SuAndata)) {
        tipologia = 2;
        layer = QStringLiteral("ANDATA");
    } else if (ritorno &&
               (tipoNodo == TipoNodo::SuAndataRitorno || tipoNodo == TipoNodo::SuRitorno)) {
        tipologia = 3;
        layer = QStringLiteral("RITORNO");
    } else {
        return false;
    }
    return true;
}

// Perpendicular foot of (x, y) on the pipe line A·x − B·y = C. Pipe (0,0)–(10,0) with point (4,3):
// A = 0, B = 10, C = 0, q = 100, D = 40, so the foot is (4,0).
bool PiedeSulTubo(const TuboScelto& t, double x, double y, double unita, double& fx, double& fy)
{
    const double A = t.y1 - t.y0, B = t.x1 - t.x0, C = A * t.x0 - B * t.y0;
    const double q = A * A + B * B;
    // A pipe without length has no direction, so there is no foot.
    if (q == 0)
        return false;
    const double D = B * x + A * y;
    fx = (B * D + A * C) / q;
    fy = (A * D - B * C) / q;
    auto sulAsse = [&](double f, double a, double b) {
        const double lo = std::min(a, b), hi = std::max(a, b);
        // The foot must lie within the segment's range on each axis, borders included. On an axis
        // where the pipe has no extent, a deviation of up to 0.1·unita is allowed.
        return hi != lo ? lo <= f && f <= hi : std::abs(f - lo) <= 0.1 * unita;
    };
    return sulAsse(fx, t.x0, t.x1) && sulAsse(fy, t.y0, t.y1);
}

void CollegamentoMultiplo::mnCollegamentoMultiplo_Click()
{
    // Starts over: no run nodes and no chosen pipe, then mode 41 with its prompt.
    s_.NodiTubo = {};
    s_.NumeroNodiTubo = 0;
    tubo_ = {};
    if (canvas::Canvas* c = canvas::Canvas::Di(p_))
        c->Avvia(41, 685);
}

void CollegamentoMultiplo::ScegliTubo(double X, double Y)
{
    // A failure (a full disk) is told once and ends the command.
    if (!app::ConGestioneErrori(QStringLiteral("Collega Calidorane Selezionate"),
                                [&] { SelezionaTubo(X, Y); }))
        Termina();
}

void CollegamentoMultiplo::Termina()
{
    // The mode is reset first; a failure releasing the highlight is ignored so the prompt is still
    // cleared.
    p_.ModoComando = 0;
    app::IgnoraErrori([this] { Rilascia(); });
    canvas::Prompt::Pulisci();
}

void CollegamentoMultiplo::SelezionaTubo(double X, double Y)
{
    s_.NumeroNodiTubo = 0;
    QString id;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The segment's ends are then read from p_'s Line_ fields, and the pipe's node from
    // s_.NodiTubo[0].
    const bool trovato = nodi_.CercaTuboVicino(X, Y, id, x1, x2, y1, y2);
    // A segment without length gives no foot: it cannot be joined to.
    if (!trovato || graphicdb::Distanza(p_.Line_Ini_X, p_.Line_Ini_Y, p_.Line_End_X,
                                        p_.Line_End_Y) <= 0.001 * p_.Unita) {
        s_.NumeroNodiTubo = 0;
        platform::MsgBox(app::CaricaTesto(675), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione);
        return;
    }
    const NodoTubo& nodo = s_.NodiTubo[0];
    // tubo_ is kept until the next pick or the end of the command; its x1, y1 end orders the
    // branches later.
    tubo_ = {nodo.IdGrafico, nodo.Layer,    nodo.TipoNodo, p_.Line_Ini_X,
             p_.Line_Ini_Y,  p_.Line_End_X, p_.Line_End_Y};
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    dbc.DbcEvidenzia(tubo_.id, 1);
    graphicdb::RilasciaDatabase(dbc);
    // These temporary end marks are removed in SecondoAngolo before the join.
    DisegnaSegnoNodo(p_, QStringLiteral("fe"), tubo_.x0, tubo_.y0);
    DisegnaSegnoNodo(p_, QStringLiteral("ff"), tubo_.x1, tubo_.y1);
    // Mode 42 waits for the area's first corner.
    p_.ModoComando = 42;
    canvas::Prompt::Scrivi(674);
}

void CollegamentoMultiplo::PrimoAngolo(double X, double Y)
{
    // The first corner is kept in p_ for SecondoAngolo.
    p_.Curr_X_Click = X;
    p_.Curr_Y_Click = Y;
    p_.ModoComando = 43;
    canvas::Prompt::Scrivi(676);
}

void CollegamentoMultiplo::SecondoAngolo(double X, double Y)
{
    p_.ModoComando = 0;
    engine::DrawingEngine& dbc = p_.DBC();
    const QString etichetta = QStringLiteral("Collega Calidorane Selezionate");
    // The area's rubber band and the pipe's end marks leave the scratch
    // drawing first: a failure there is told and ends the command with
    // nothing changed.
    const bool pulito = app::ConGestioneErrori(etichetta, [&] {
        for (const char* k : {"a", "b", "c", "d"})
            graphicdb::CancellaEntita(dbc, p_.NomeDBGraficoAPP, QLatin1String(k));
        graphicdb::RilasciaDatabase(dbc);
        CancellaEntitaTemporanea(p_, QStringLiteral("fe"));
        CancellaEntitaTemporanea(p_, QStringLiteral("ff"));
    });
    // -1 means the cleanup or the join failed and the error box reported it.
    const int n = pulito ? CollegamentoMultiploGrClick(p_.Curr_X_Click, p_.Curr_Y_Click, X, Y) : -1;
    // The cursor cross goes too; after a failure told, quietly.
    const auto croce = [&] { graphicdb::CancellaCroce(dbc, p_.NomeDBGraficoAPP, false); };
    if (n >= 0)
        app::ConGestioneErrori(etichetta, croce);
    else
        app::IgnoraErrori(croce);
    app::IgnoraErrori([this] { p_.RidisegnaTutto(); });
    if (n < 0) {
        // The cause was told: the command ends.
        Termina();
        return;
    }
    // What the area held but the pipe could not take is named.
    if (!nonRaggiunti_.isEmpty())
        platform::MsgBox(app::CaricaTesto(908).arg(nonRaggiunti_.join(QStringLiteral(", "))),
                         platform::Pulsanti::OK, platform::Icona::Esclamazione,
                         app::CaricaTesto(70));
    // At least one branch was laid: the command ends with mode 0 and an empty prompt.
    if (n != 0) {
        canvas::Prompt::Pulisci();
        return;
    }
    // Nothing joined and nothing named gets the general message; in either case the command goes
    // back to mode 42 for another area on the same pipe.
    if (nonRaggiunti_.isEmpty())
        platform::MsgBox(app::CaricaTesto(677), platform::Pulsanti::OK,
                         platform::Icona::Esclamazione, app::CaricaTesto(70));
    p_.ModoComando = 42;
    canvas::Prompt::Scrivi(676);
}

void CollegamentoMultiplo::Rilascia()
{
    if (tubo_.id.isEmpty())
        return;
    engine::DrawingEngine& dbc = p_.DBC();
    graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
    // Value 256 is used here to release the highlight set with 1.
    dbc.DbcEvidenzia(tubo_.id, 256);
    graphicdb::RilasciaDatabase(dbc);
}

std::vector<CollegamentoMultiplo::PuntoAttacco>
CollegamentoMultiplo::AttacchiDaCollegare(double X1, double Y1, double X2, double Y2)
{
    std::vector<PuntoAttacco> punti;
    nonRaggiunti_.clear();
    engine::DrawingEngine& dbc = p_.DBC();
    const std::vector<Blocco> blocchi = BlocchiNellArea(
        dbc, p_.NomeDBGraficoCALID, graphicdb::Minimo(X1, X2), graphicdb::Minimo(Y1, Y2),
        graphicdb::Massimo(X1, X2), graphicdb::Massimo(Y1, Y2));
    // No blocks in the area, or a pipe node that SuTubo rejects, gives no points; nonRaggiunti_
    // stays empty.
    if (blocchi.empty() || !SuTubo(tubo_.tipoNodo))
        return punti;
    db::Database dbLavoro(p_.NomeFileLavoro());
    const auto strisce = AttacchiDeiBlocchi(
        dbLavoro, QStringLiteral("SELECT id_graficoStriscia, id_graficoAttacco1, "
                                 "id_graficoAttacco2 FROM LunghezzeStriscie ORDER BY ID"));
    const auto unita = AttacchiDeiBlocchi(
        dbLavoro, QStringLiteral("SELECT id_graficoUSP, id_graficoAttacco1, id_graficoAttacco2 "
                                 "FROM DatiUSP ORDER BY IDusp"));
    // Connections already used by pipe rows are skipped below.
    const QSet<QString> occupati = AttacchiOccupati(dbLavoro);
    const auto numeriStrisce = NumeriDeiBlocchi(
        dbLavoro, QStringLiteral("SELECT id_graficoStriscia, NumeroStrisciaSuDisegno FROM "
                                 "LunghezzeStriscie ORDER BY ID"));
    const auto numeriUnita = NumeriDeiBlocchi(
        dbLavoro,
        QStringLiteral(
            "SELECT id_graficoUSP, NumeroAerotermoSuDisegno FROM DatiUSP ORDER BY IDusp"));
    for (const Blocco& b : blocchi) {
        const auto& righe = b.usp ? unita : strisce;
        const auto it = righe.constFind(b.id);
        if (it == righe.constEnd())
            continue;
        // Only connections 1 and 2 of each block are tried.
        for (const QString& id : {it->first, it->second}) {
            if (id.isEmpty() || occupati.contains(id))
                continue;
            const Attacco a = LeggiAttacco(dbc, p_.NomeDBGraficoCALID, id);
            PuntoAttacco punto;
            if (!a.trovato ||
                !DiramazionePerCodice(tubo_.tipoNodo, a.codice, punto.tipologia, punto.layer))
                continue;
            // A fitting connection whose foot falls outside the pipe segment is named once for the
            // message.
            if (!PiedeSulTubo(tubo_, a.x, a.y, p_.Unita, punto.fx, punto.fy)) {
                const QString numero = (b.usp ? numeriUnita : numeriStrisce).value(b.id);
                const QString nome = NomeAttacco(numero, a.codice, b.usp);
                if (!nonRaggiunti_.contains(nome))
                    nonRaggiunti_ << nome;
                continue;
            }
            punto.x = a.x;
            punto.y = a.y;
            punto.id = id;
            punto.usp = b.usp;
            punti.push_back(punto);
        }
    }
    // From the segment's end towards its start; ties keep the scan order.
    std::stable_sort(punti.begin(), punti.end(), [&](const PuntoAttacco& a, const PuntoAttacco& b) {
        return graphicdb::Distanza(a.fx, a.fy, tubo_.x1, tubo_.y1) <
               graphicdb::Distanza(b.fx, b.fy, tubo_.x1, tubo_.y1);
    });
    return punti;
}

int CollegamentoMultiplo::Collega(const std::vector<PuntoAttacco>& punti)
{
    if (punti.empty())
        return 0;
    // Collega can change tubo_ while cutting the main, so this copy restores it and node 0's id on
    // any exception before rethrowing.
    const TuboScelto scelto = tubo_;
    try {
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        ModificheDisegno disegno(p_.DBC(), p_.NomeDBGraficoMAIN);
        // The pipe numbers: read once, then kept here.
        int numero = ProssimoNumeroTubo(dbLavoro);
        CapiTubo capi; // of the piece the next tee cuts

        for (const PuntoAttacco& a : punti) {
            // Each branch runs from its foot on the main to the connection, on the layer its code
            // chose.
            const QString ramo = disegno.AggiungiLinea(QString(), a.layer, a.fx, a.fy, a.x, a.y);
            NodoTubo& tubo = s_.NodiTubo[0];
            // Node 0 takes the main's current id on every pass.
            tubo.IdGrafico = tubo_.id;
            s_.NodiTubo[1] = NodoTubo{
                a.id, DBCalid, a.usp ? TipoNodo::USP : TipoNodo::Striscia, 0, {}, a.fx, a.fy};
            ScriviRigheTubo(dbLavoro, ramo, a.tipologia, tubo, s_.NodiTubo[1],
                            {{a.fx, a.fy, a.x, a.y}}, &numero);
            // A branch is never stored on a main it did not cut: all goes back.
            if (!CreaTubiCollegamento(p_, dbLavoro, disegno, tubo_, a.fx, a.fy, &numero, &capi))
                throw platform::Errore(platform::codici::ChiamataNonValida, app::CaricaTesto(889));
        }
        // Nothing is confirmed until every branch and tee succeeded.
        disegno.Conferma();
        project::SvuotaCalcoloRete(p_, dbLavoro);
        modifica.Conferma();
    } catch (...) {
        tubo_ = scelto;
        s_.NodiTubo[0].IdGrafico = scelto.id;
        throw;
    }
    // Returns one per branch laid.
    return int(punti.size());
}

int CollegamentoMultiplo::CollegamentoMultiploGrClick(double X1, double Y1, double X2, double Y2)
{
    const QString etichetta = QStringLiteral("Collega Calidorane Selezionate");
    int numero = 0;
    // A failure is reported in the error box and returned as -1.
    if (!app::ConGestioneErrori(etichetta,
                                [&] { numero = Collega(AttacchiDaCollegare(X1, Y1, X2, Y2)); }))
        return -1;
    // The connections are made (a retry would find nothing left to join):
    // the network results they outdate go as a step of their own.
    if (numero > 0)
        app::ConGestioneErrori(etichetta, [this] { project::AzzeraCalcoloRete(p_); });
    return numero;
}

} // namespace pipes
