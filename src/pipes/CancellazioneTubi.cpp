/*
 * Deletes pipes from both the DatiTubi rows and the main drawing: by kind from a menu, one pipe
 * from its popup, or many chosen by clicks and window corners. The multiple choice builds up in
 * scelti_ through PrimoAngolo and SecondoAngolo, highlighted as it grows, until Conferma deletes
 * it or Rilascia drops it. Deletion itself goes through Cancella. Cancella removes rows and lines
 * in one ModificaProgetto with a ModificheDisegno, deletes the calculation's number entities and
 * resets the calculation, then calls TubiSospesi::Avvisa.
 */
#include "pipes/CancellazioneTubi.h"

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
#include "graphicdb/RecordTubi.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "pipes/ArchivioTubi.h"
#include "pipes/ModificheDisegno.h"
#include "pipes/TubiSospesi.h"
#include "platform/MessageService.h"
#include "project/CalcoloRete.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <QSet>
#include <algorithm>

namespace pipes
{

namespace
{

// The layers that pipe lines are drawn on; the next list holds the layers of the calculation's
// number texts.
const QStringList LayerTubi = {"ANDATARITORNO", "ANDATA",         "RITORNO", "ABBINATI",
                               "ANDATA_DSERIE", "RITORNO_DSERIE", "B_DSERIE"};
const QStringList LayerNumeri = {"NUMERIANDATA", "NUMERIRITORNO"};

// Ids of the named layers of the selected database.
QSet<QString> IdLayer(engine::DrawingEngine& dbc, const QStringList& nomi)
{
    // The database must already be selected. Walks the L section from its start and keeps the ID
    // of each layer whose DESCR is one of the names.
    QSet<QString> ids;
    const QString l = QStringLiteral("L");
    for (dbc.DbcCerca(l); graphicdb::InSezione(dbc, l); dbc.DbcAvanza(1))
        if (nomi.contains(graphicdb::CampoTesto(dbc, "DESCR")))
            ids.insert(graphicdb::CampoTesto(dbc, "ID"));
    return ids;
}

// The LINE entities on the pipe layers (each id once, in key order) and
// every entity on the numbering layers.
struct Entita {
    QStringList linee, numeri;
};

// Walks every E entity once. Entities on a number layer are taken whatever their kind. Entities on
// a line layer are taken only when DESCR starts with LINE and prendiLinea, called last with that
// record current so it can read its fields, agrees. viste stops an id from being listed twice,
// even across the two lists. An empty layerLinee or a predicate returning false yields the number
// entities alone.
template <typename F>
Entita Raccogli(engine::DrawingEngine& dbc, const QString& nomeDB, const QStringList& layerLinee,
                F&& prendiLinea)
{
    Entita r;
    graphicdb::ApriDatabase(dbc, nomeDB);
    const QSet<QString> linee = IdLayer(dbc, layerLinee), numeri = IdLayer(dbc, LayerNumeri);
    QSet<QString> viste;
    const QString e = QStringLiteral("E");
    for (dbc.DbcCerca(e); graphicdb::InSezione(dbc, e); dbc.DbcAvanza(1)) {
        const QString layer = graphicdb::CampoTesto(dbc, "LAYER");
        const QString id = graphicdb::CampoTesto(dbc, "ID");
        if (numeri.contains(layer)) {
            if (!viste.contains(id))
                r.numeri << id;
            viste.insert(id);
        } else if (linee.contains(layer) &&
                   graphicdb::CampoTesto(dbc, "DESCR").startsWith(QLatin1String("LINE")) &&
                   !viste.contains(id) && prendiLinea()) {
            r.linee << id;
            viste.insert(id);
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    return r;
}

constexpr int MsgCalcoloPerso = 830;

// Whether the pipes carry a network evaluation or calculation.
bool CalcoloPresente(const QString& fileLavoro)
{
    db::Database dbLavoro(fileLavoro);
    // Any row in DatiTubiCalcolo counts as a calculation.
    return dbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiTubiCalcolo")).toInt() > 0;
}

// The question, default No; when a calculation exists it says first that
// its results and the pipes imposed by hand go with the pipes.
bool Chiedi(const QString& fileLavoro, int domanda, const QString& titolo)
{
    QString testo = app::CaricaTesto(domanda);
    if (CalcoloPresente(fileLavoro))
        testo = app::CaricaTesto(MsgCalcoloPerso) + QChar(13) + testo;
    // Default button 2; only an explicit Yes returns true.
    return platform::MsgBox(testo, platform::Pulsanti::SiNo, platform::Icona::Domanda, titolo, 2) ==
           platform::rSi;
}

} // namespace

// Tutti gives every pipe layer, while Ritorno takes four layers.
QStringList CancellazioneTubi::LayerDelTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Tutti:
        return LayerTubi;
    case Tipo::AndataRitorno:
        return {"ANDATARITORNO"};
    case Tipo::Andata:
        return {"ANDATA"};
    case Tipo::Ritorno:
        return {"RITORNO", "ABBINATI", "RITORNO_DSERIE", "B_DSERIE"};
    }
    return {};
}

// Tutti gives no kinds, and Cancella is then told to delete every row instead.
QList<int> CancellazioneTubi::TipologieDelTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Tutti:
        return {};
    case Tipo::AndataRitorno:
        return {1};
    case Tipo::Andata:
        return {2};
    case Tipo::Ritorno:
        return {3, 6, 7};
    }
    return {};
}

bool SegmentoNellaFinestra(double x1, double y1, double x2, double y2, double xmin, double ymin,
                           double xmax, double ymax)
{
    auto dentro = [&](double x, double y) {
        return xmin <= x && x <= xmax && ymin <= y && y <= ymax;
    };
    // Either end inside the window is enough; otherwise the segment is clipped.
    if (dentro(x1, y1) || dentro(x2, y2))
        return true;
    // Clip the segment to the window (Liang-Barsky): it meets the window
    // when some part of it survives.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // Each call narrows [t0, t1] to the part of the segment inside one window edge. p == 0 means
    // the segment runs parallel to that edge and is kept only when it lies inside. Example: window
    // 0..10 by 0..10 and segment (-5, 5)-(15, 5): the left edge gives t0 = 0.25, the right gives
    // t1 = 0.75, the horizontal edges pass with q = 5, and 0.25 ≤ 0.75, so the segment meets the
    // window.
    auto taglia = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    return taglia(-dx, x1 - xmin) && taglia(dx, xmax - x1) && taglia(-dy, y1 - ymin) &&
           taglia(dy, ymax - y1) && t0 <= t1;
}

void CancellazioneTubi::Cancella(const QStringList& tubi, const QList<int>& tipologie, bool tutte,
                                 const QStringList& numeri)
{
    // Built before the change, and told only after the calculation has been reset.
    TubiSospesi sospesi(p_);
    {
        project::ModificaProgetto modifica(p_.NomeFileLavoro());
        db::Database& dbLavoro = modifica.Db();
        ModificheDisegno disegno(p_.DBC(), p_.NomeDBGraficoMAIN);
        // Rows go one of three ways: all of them, by kind, or, when neither is given, by each pipe
        // id. Lines always go by id.
        if (tutte)
            dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi"));
        for (int tipologia : tipologie)
            dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE Tipologia = ?"),
                             {tipologia});
        for (const QString& id : tubi) {
            if (tipologie.isEmpty() && !tutte)
                dbLavoro.Execute(QStringLiteral("DELETE FROM DatiTubi WHERE id_grafico = ?"), {id});
            disegno.CancellaLinee(id);
        }
        // The numbers of a calculation that no longer holds.
        for (const QString& id : numeri)
            disegno.CancellaEntita(id);
        // The drawing changes are confirmed before the calculation is emptied and the project
        // change is confirmed.
        disegno.Conferma();
        project::SvuotaCalcoloRete(p_, dbLavoro);
        modifica.Conferma();
    }
    project::AzzeraCalcoloRete(p_);
    // A whole kind deleted leaves every connection of its side: not told.
    sospesi.Avvisa(tubi, tipologie.isEmpty() && !tutte);
}

bool CancellazioneTubi::CancellaTubiPerTipo(Tipo tipo)
{
    // One question per Tipo, indexed by its integer value.
    static const int domande[] = {303, 301, 300, 302};
    {
        db::Database dbLavoro(p_.NomeFileLavoro());
        // With no rows, nothing is asked or deleted and the result is false; the connection closes
        // with the block.
        if (dbLavoro.Valore(QStringLiteral("SELECT COUNT(*) FROM DatiTubi")).toInt() < 1)
            return false;
        if (!Chiedi(p_.NomeFileLavoro(), domande[int(tipo)], QString()))
            return false;
    }
    const QList<int> tipologie = TipologieDelTipo(tipo);
    // The pipes of other kinds on the same layers (none when the rows and
    // the drawing agree) keep their lines.
    QSet<QString> altri;
    // Skipped for Tutti, whose empty kind list would leave NOT IN with no values. Ritorno gives
    // NOT IN (?, ?, ?), bound to 3, 6 and 7.
    if (tipo != Tipo::Tutti) {
        db::Database dbLavoro(p_.NomeFileLavoro());
        QString sql = QStringLiteral("SELECT DISTINCT id_grafico FROM DatiTubi WHERE Tipologia "
                                     "NOT IN (");
        QVariantList valori;
        for (int t : tipologie) {
            sql += valori.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            valori << t;
        }
        db::Recordset rs(dbLavoro, sql + QLatin1Char(')'), valori);
        for (; !rs.EOF_(); rs.MoveNext())
            altri.insert(rs["id_grafico"].Testo().trimmed());
    }
    // The predicate reads the ID of the current entity, so lines belonging to pipes of other kinds
    // are kept.
    const Entita entita = Raccogli(p_.DBC(), p_.NomeDBGraficoMAIN, LayerDelTipo(tipo), [&] {
        return !altri.contains(graphicdb::CampoTesto(p_.DBC(), "ID"));
    });
    Cancella(entita.linee, tipologie, tipo == Tipo::Tutti, entita.numeri);
    p_.RidisegnaTutto();
    return true;
}

void CancellazioneTubi::mnCancellaTubo_Click(const QString& idTubo)
{
    // PopupAperto is cleared first, even when the id is blank.
    p_.PopupAperto = false;
    const QString id = idTubo.trimmed();
    if (id.isEmpty())
        return;
    // Without a calculation one pipe goes unasked; with one, the designer
    // is told what goes with it.
    const bool si = !CalcoloPresente(p_.NomeFileLavoro()) ||
                    Chiedi(p_.NomeFileLavoro(), 344, app::CaricaTesto(70));
    if (si) {
        // Only the number entities are wanted: no layers and a false predicate take no lines.
        const Entita entita = Raccogli(p_.DBC(), p_.NomeDBGraficoMAIN, {}, [] { return false; });
        Cancella({id}, {}, false, entita.numeri);
    }
    // The cross in the APP database is removed and the view redrawn whether or not the pipe was
    // deleted.
    graphicdb::CancellaCroce(p_.DBC(), p_.NomeDBGraficoAPP, false);
    p_.RidisegnaTutto();
}

void CancellazioneTubi::mnCancellazioneMultipla_Click()
{
    scelti_.clear();
    // Without a canvas for the project nothing starts, but the earlier choice has already been
    // cleared.
    if (canvas::Canvas* c = canvas::Canvas::Di(p_))
        c->Avvia(44, 992);
}

void CancellazioneTubi::PrimoAngolo(double X, double Y)
{
    // A click on a pipe takes that pipe only (or lets it go again).
    double x = X, y = Y;
    // Works on copies of the click point, so X and Y remain the first corner stored below.
    QString tubo;
    graphicdb::TrovaTuboNelPunto(p_.DBC(), p_.NomeDBGraficoMAIN, x, y, p_.Unita, tubo);
    tubo = tubo.trimmed();
    if (!tubo.isEmpty()) {
        // A pipe not yet chosen is highlighted and added; one already chosen is unhighlighted and
        // removed.
        Evidenzia({tubo}, !scelti_.contains(tubo));
        if (scelti_.contains(tubo))
            scelti_.removeAll(tubo);
        else
            scelti_ << tubo;
        return;
    }
    // When no pipe is under the click, the point becomes the window's first corner, which
    // SecondoAngolo reads.
    p_.Curr_X_Click = X;
    p_.Curr_Y_Click = Y;
    p_.ModoComando = 45;
    canvas::Prompt::Scrivi(993);
}

void CancellazioneTubi::SecondoAngolo(double X, double Y)
{
    engine::DrawingEngine& dbc = p_.DBC();
    // Each of the four entities is deleted under its own error guard, so a missing one does not
    // stop the rest.
    for (const char* k : {"a", "b", "c", "d"})
        app::IgnoraErrori(
            [&] { graphicdb::CancellaEntita(dbc, p_.NomeDBGraficoAPP, QLatin1String(k)); });
    graphicdb::RilasciaDatabase(dbc);
    QStringList nuovi;
    // A failure here leaves nuovi with whatever was found before it, and those pipes are still
    // highlighted and added.
    app::ConGestioneErrori(QStringLiteral("Cancella Tubazioni Selezionate"), [&] {
        for (const QString& id : TubiNellaFinestra(p_.Curr_X_Click, p_.Curr_Y_Click, X, Y))
            if (!scelti_.contains(id))
                nuovi << id;
    });
    Evidenzia(nuovi, true);
    scelti_ << nuovi;
    // Back to the mode and prompt that Avvia started with, ready for the next pipe or window.
    p_.ModoComando = 44;
    p_.RidisegnaTutto();
    canvas::Prompt::Scrivi(992);
}

void CancellazioneTubi::Conferma()
{
    // Asked with the choice in view.
    const QStringList tubi = scelti_;
    const bool si = !tubi.isEmpty() && Chiedi(p_.NomeFileLavoro(), 689, app::CaricaTesto(70));
    // The highlight is removed whatever the answer.
    Rilascia();
    if (!si)
        return;
    app::ConGestioneErrori(QStringLiteral("Cancella Tubazioni Selezionate"), [&] {
        Cancella(tubi, {}, false,
                 Raccogli(p_.DBC(), p_.NomeDBGraficoMAIN, {}, [] { return false; }).numeri);
    });
}

void CancellazioneTubi::Rilascia()
{
    Evidenzia(scelti_, false);
    scelti_.clear();
}

void CancellazioneTubi::Evidenzia(const QStringList& tubi, bool evidenzia)
{
    engine::DrawingEngine& dbc = p_.DBC();
    app::IgnoraErrori([&] {
        graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
        for (const QString& id : tubi)
            dbc.DbcEvidenzia(id, evidenzia ? 1 : 0);
    });
    // The release runs under its own guard, so it happens even when opening or highlighting
    // failed.
    app::IgnoraErrori([&] { graphicdb::RilasciaDatabase(dbc); });
}

QStringList CancellazioneTubi::TubiNellaFinestra(double X1, double Y1, double X2, double Y2)
{
    // The corners are sorted, so a window dragged in any direction gives the same bounds.
    const double xmin = graphicdb::Minimo(X1, X2), ymin = graphicdb::Minimo(Y1, Y2);
    const double xmax = graphicdb::Massimo(X1, X2), ymax = graphicdb::Massimo(Y1, Y2);
    engine::DrawingEngine& dbc = p_.DBC();
    // The pipes on every pipe layer that have a LINE meeting the window, each id once.
    return Raccogli(dbc, p_.NomeDBGraficoMAIN, LayerTubi,
                    [&] {
                        return SegmentoNellaFinestra(graphicdb::CampoNumerico(dbc, "VX1"),
                                                     graphicdb::CampoNumerico(dbc, "VY1"),
                                                     graphicdb::CampoNumerico(dbc, "VX2"),
                                                     graphicdb::CampoNumerico(dbc, "VY2"), xmin,
                                                     ymin, xmax, ymax);
                    })
        .linee;
}

// Returns false only when collecting or deleting fails; an empty window or a No answer still
// returns true.
bool CancellazioneTubi::CancellazioneMultiplaGrClick(double X1, double Y1, double X2, double Y2)
{
    const QString etichetta = QStringLiteral("Cancella Tubazioni Selezionate");
    QStringList tubi;
    QStringList numeri;
    if (!app::ConGestioneErrori(etichetta, [&] {
            tubi = TubiNellaFinestra(X1, Y1, X2, Y2);
            numeri = Raccogli(p_.DBC(), p_.NomeDBGraficoMAIN, {}, [] { return false; }).numeri;
            engine::DrawingEngine& dbc = p_.DBC();
            graphicdb::ApriDatabase(dbc, p_.NomeDBGraficoMAIN);
            for (const QString& id : tubi)
                dbc.DbcEvidenzia(id, 1);
            graphicdb::RilasciaDatabase(dbc);
        }))
        return false;
    if (tubi.isEmpty())
        return true;
    if (!Chiedi(p_.NomeFileLavoro(), 689, app::CaricaTesto(70)))
        return true;
    return app::ConGestioneErrori(etichetta, [&] { Cancella(tubi, {}, false, numeri); });
}

} // namespace pipes
