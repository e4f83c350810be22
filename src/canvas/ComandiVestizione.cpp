/*
 * Registers the annotation drawing modes and menu commands with the canvas, and carries out lines,
 * polylines and rectangles on the main drawing, plus deletion and property changes of a selected
 * annotation. Modes come in pairs: 7 and 8 take a rectangle's corners, 9 and 10 a line's ends, and
 * 11 a polyline's start, with 12 taking each further vertex. The first point is kept in the
 * project's click fields and in the canvas state. Each polyline leg is added under the id in
 * IDEntitaCorrente, so all the legs share one entity. Ending a polyline clears that id, while
 * cancelling deletes the records under it. The End and Cancel items are connected to QAction
 * signals and act only without the pipe extension.
 */
#include "canvas/ComandiVestizione.h"

#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/LineeVestizione.h"
#include "canvas/Prompt.h"
#include "canvas/mProprietaVestizione.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/EstensioneTubi.h"
#include "project/mProgetto.h"

#include <QAction>

#include <cmath>

namespace canvas
{

namespace
{
// The polyline menu is the pipe runs' too: their subsystem, when it is
// installed, ends and cancels a polyline itself.
bool PercorsiInstallati(project::mProgetto& p)
{
    return p.Estensione<project::EstensioneTubi>() != nullptr;
}
} // namespace

ComandiVestizione::ComandiVestizione(Canvas& canvas) : c_(canvas)
{
    // clicAgganciato is left at the PassiModo default, unlike the text window modes.
    auto passo = [](std::function<void(double, double)> clic) {
        PassiModo p;
        p.clic = std::move(clic);
        return p;
    };
    c_.RegistraModo(7, passo([this](double x, double y) { PrimoAngoloRettangolo(x, y); }));
    c_.RegistraModo(8, passo([this](double x, double y) { SecondoAngoloRettangolo(x, y); }));
    c_.RegistraModo(9, passo([this](double x, double y) { PrimoPunto(x, y, 10, 273); }));
    c_.RegistraModo(10, passo([this](double, double) { FineLinea(); }));
    // The first polyline click counts as a point, counted after the switch to mode 12.
    c_.RegistraModo(11, passo([this](double x, double y) {
                        PrimoPunto(x, y, 12, 272);
                        ++c_.Stato().NumeroPunti;
                    }));
    PassiModo polilinea = passo([this](double, double) { PuntoPolilinea(); });
    // Another command started meanwhile keeps the legs drawn so far.
    polilinea.destro = [this] { c_.Stato().IDEntitaCorrente.clear(); };
    c_.RegistraModo(12, std::move(polilinea));

    c_.RegistraComando(QStringLiteral("mnDisegnaLinea"), [this] { mnDisegnaLinea_Click(); });
    c_.RegistraComando(QStringLiteral("mnDisegnaPolilinea"),
                       [this] { mnDisegnaPolilinea_Click(); });
    c_.RegistraComando(QStringLiteral("mnDisegnaRettangolo"),
                       [this] { mnDisegnaRettangolo_Click(); });
    c_.RegistraComando(QStringLiteral("mnEliminaVestizione"),
                       [this] { mnEliminaVestizione_Click(); });
    c_.RegistraComando(QStringLiteral("mnCambiaProprieta"), [this] { mnCambiaProprieta_Click(); });
    // The polyline menu's items go to the pipe subsystem; without it they
    // reach the canvas through their own signal and end a polyline here.
    project::mProgetto& p = c_.Progetto();
    // Connected without a context object, so the connections are kept for the destructor to
    // remove; otherwise the action could call into a destroyed object.
    if (QAction* a = p.azione(QStringLiteral("mnTerminaIns")))
        termina_ = QObject::connect(a, &QAction::triggered, [this] { mnTerminaIns_Click(); });
    if (QAction* a = p.azione(QStringLiteral("mnAnnullaIns")))
        annulla_ = QObject::connect(a, &QAction::triggered, [this] { mnAnnullaIns_Click(); });
}

ComandiVestizione::~ComandiVestizione()
{
    QObject::disconnect(termina_);
    QObject::disconnect(annulla_);
}

// --- Starters ---------------------------------------------------------------------

void ComandiVestizione::mnDisegnaRettangolo_Click()
{
    c_.Avvia(7, 332);
}

void ComandiVestizione::mnDisegnaLinea_Click()
{
    c_.Avvia(9, 330);
    c_.MostraEtichetteLocale(true);
}

void ComandiVestizione::mnDisegnaPolilinea_Click()
{
    c_.Avvia(11, 331);
    c_.MostraEtichetteLocale(true);
    // Reset so that a new polyline starts a new entity instead of adding to the last one.
    c_.Stato().NumeroPunti = 0;
    c_.Stato().IDEntitaCorrente.clear();
}

// --- Click steps --------------------------------------------------------------------

void ComandiVestizione::PrimoAngoloRettangolo(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    p.Curr_X_Click = x;
    p.Curr_Y_Click = y;
    c_.ImpostaModo(8, 276);
}

void ComandiVestizione::SecondoAngoloRettangolo(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    // A corner on the first one's line (a double click) makes no rectangle.
    const double tolleranza = 0.001 * p.Unita;
    if (std::abs(x - p.Curr_X_Click) <= tolleranza || std::abs(y - p.Curr_Y_Click) <= tolleranza) {
        c_.Rifiuta(278, 276);
        return;
    }
    // Built from the first corner held in the click fields and this one.
    p.DisegnaRettangoloGrClick(x, y);
    c_.ImpostaModo(0);
    // The rubber sides a–d are removed only after the rectangle is stored.
    for (const char* k : {"a", "b", "c", "d"})
        graphicdb::CancellaEntita(p.DBC(), p.NomeDBGraficoAPP, QLatin1String(k));
    graphicdb::RilasciaDatabase(p.DBC());
    p.RidisegnaTutto();
    p.AggiornaStatoMenu();
    Prompt::Pulisci();
    c_.MostraEtichetteLocale(false);
}

void ComandiVestizione::PrimoPunto(double x, double y, qint16 modoSeguente, int prompt)
{
    project::mProgetto& p = c_.Progetto();
    Prompt::Scrivi(prompt);
    p.Curr_X_Click = x;
    p.Curr_Y_Click = y;
    // Kept both in the click fields, which each polyline leg advances, and in the state as the
    // fixed start.
    c_.Stato().XPuntoIniziale = x;
    c_.Stato().YPuntoIniziale = y;
    c_.ImpostaModo(modoSeguente);
}

void ComandiVestizione::FineLinea()
{
    project::mProgetto& p = c_.Progetto();
    double x1, y1, x2, y2;
    // Without a rubber segment (no movement since the first click) nothing is added, but the line
    // command still ends.
    if (PrendiElastico(p, x1, y1, x2, y2)) {
        AggiungiLineaVestizione(p, QString(), x1, y1, x2, y2);
        Prompt::Pulisci();
    }
    p.RidisegnaTutto();
    c_.ImpostaModo(0);
    c_.MostraEtichetteLocale(false);
}

void ComandiVestizione::PuntoPolilinea()
{
    project::mProgetto& p = c_.Progetto();
    StatoCanvas& s = c_.Stato();
    double x1, y1, x2, y2;
    // A click without a rubber segment is ignored and not counted.
    if (!PrendiElastico(p, x1, y1, x2, y2))
        return;
    // The returned id is kept, so the next leg joins the same entity; the first leg starts from an
    // empty id.
    s.IDEntitaCorrente = AggiungiLineaVestizione(p, s.IDEntitaCorrente, x1, y1, x2, y2);
    // The next leg starts where this one ended.
    p.Curr_X_Click = x2;
    p.Curr_Y_Click = y2;
    ++s.NumeroPunti;
}

// --- The polyline menu -------------------------------------------------------------

void ComandiVestizione::mnTerminaIns_Click()
{
    project::mProgetto& p = c_.Progetto();
    // Acts only while a polyline is being drawn, and only when the pipe extension, which handles
    // these items itself, is absent.
    if ((c_.Modo() != 11 && c_.Modo() != 12) || PercorsiInstallati(p))
        return;
    p.PopupAperto = false;
    graphicdb::CancellaEntita(p.DBC(), p.NomeDBGraficoAPP, QStringLiteral("a"));
    graphicdb::RilasciaDatabase(p.DBC());
    // The legs already drawn stay; the id is cleared so that the next polyline is a new entity.
    c_.Stato().IDEntitaCorrente.clear();
    c_.Termina();
    p.RidisegnaTutto();
}

void ComandiVestizione::mnAnnullaIns_Click()
{
    project::mProgetto& p = c_.Progetto();
    if ((c_.Modo() != 11 && c_.Modo() != 12) || PercorsiInstallati(p))
        return;
    engine::DrawingEngine& dbc = p.DBC();
    StatoCanvas& s = c_.Stato();
    p.PopupAperto = false;
    graphicdb::CancellaEntita(dbc, p.NomeDBGraficoAPP, QStringLiteral("a"));
    graphicdb::RilasciaDatabase(dbc);
    // Removes every E record under the polyline's id, that is, all the legs drawn so far.
    if (!s.IDEntitaCorrente.isEmpty()) {
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), s.IDEntitaCorrente);
        dbc.DbcAggiorna();
        graphicdb::RilasciaDatabase(dbc);
    }
    s.IDEntitaCorrente.clear();
    c_.Termina();
    p.RidisegnaTutto();
}

// --- The annotation menu --------------------------------------------------------------

void ComandiVestizione::mnEliminaVestizione_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    StatoCanvas& s = c_.Stato();
    p.PopupAperto = false;
    // An empty selection does nothing beyond clearing the popup flag.
    const QString id = s.IDVestizioneSelezionata.trimmed();
    if (id.isEmpty())
        return;
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    if (graphicdb::CercaEntitaEsatta(dbc, id)) {
        // Every record of the id: the segments of a polyline, the lines of
        // an arrow, a rectangle's entity and its vertices.
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), id);
        // VestizionePoligono decides whether the P section is cleared as well.
        if (s.VestizionePoligono)
            graphicdb::CancellaRecordId(dbc, QStringLiteral("P"), id);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    p.RidisegnaTutto();
    // The selection is cleared even when the id was not found.
    s.IDVestizioneSelezionata.clear();
}

void ComandiVestizione::mnCambiaProprieta_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    p.PopupAperto = false;
    const QString id = c_.Stato().IDVestizioneSelezionata.trimmed();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    if (!graphicdb::CercaEntitaEsatta(dbc, id)) {
        graphicdb::RilasciaDatabase(dbc);
        return;
    }
    const double colore = graphicdb::CampoNumerico(dbc, "ECOLOR");
    // Both are read first, and the database is released before the dialog opens.
    const double linea = graphicdb::CampoNumerico(dbc, "ELINE");
    graphicdb::RilasciaDatabase(dbc);

    mProprietaVestizione dialogo(&p);
    dialogo.SetTesto(QString());
    // A value of 256 is shown as colour 7 and as line type 0.
    dialogo.SetIndiceColore(colore == 256 ? 7 : qint16(app::CInt(colore)));
    dialogo.SetTipoLinea(linea == 256 ? 0 : qint16(app::CInt(linea)));
    dialogo.Esegui();
    // A cancelled dialog, or one in which neither colour nor line type changed, writes nothing.
    if (!dialogo.ChiusoConOK() || (!dialogo.ColoreCambiato() && !dialogo.LineaCambiata()))
        return;

    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    if (graphicdb::CercaEntitaEsatta(dbc, id)) {
        // Walks forward from the found record while E records keep the same id, so each record of
        // a multi-record annotation gets the change; the walk stops at the first other id.
        for (; graphicdb::InSezione(dbc, QStringLiteral("E")) &&
               graphicdb::CampoTesto(dbc, "ID") == id;
             dbc.DbcAvanza(1)) {
            if (dialogo.ColoreCambiato())
                dbc.DbcScriviCampo(QStringLiteral("ECOLOR"),
                                   QString::number(dialogo.IndiceColore()));
            if (dialogo.LineaCambiata())
                dbc.DbcScriviCampo(QStringLiteral("ELINE"), QString::number(dialogo.TipoLinea()));
        }
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
    p.RidisegnaTutto();
}

} // namespace canvas
