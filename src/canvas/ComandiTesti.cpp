/*
 * Registers the text commands and the two-click window modes with the canvas, and carries out
 * insertion, deletion, modification and moves of annotation texts. PrimoAngolo keeps the first
 * corner in the project's click fields and steps the mode on by one. SecondoAngolo clears the
 * rubber window, resets the mode to 0 and picks the action from the mode that was active.
 * Insertion runs the text dialog and then a modal pick. Modify and move act on the record found by
 * PrimoTestoNellaFinestra, read its fields while it is selected, and release the database
 * themselves.
 */
#include "canvas/ComandiTesti.h"

#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/Numeri.h"
#include "canvas/Prompt.h"
#include "canvas/mInserisciTesto.h"
#include "canvas/mProprietaVestizione.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "graphicdb/RicercheNelPunto.h"
#include "graphicdb/modLGestioneDatabaseGrafico.h"
#include "project/mProgetto.h"

#include <algorithm>

namespace canvas
{

ComandiTesti::ComandiTesti(Canvas& canvas) : c_(canvas)
{
    // The window's corners are taken as clicked, without the grid snap.
    auto passo = [](std::function<void(double, double)> clic) {
        PassiModo p;
        p.clic = std::move(clic);
        p.clicAgganciato = false;
        return p;
    };
    // PrimoAngolo adds 1 to the mode, so each first-corner mode must be directly followed by its
    // second: 19→20, 33→34, 35→36.
    for (qint16 modo : {19, 33, 35})
        c_.RegistraModo(modo, passo([this](double x, double y) { PrimoAngolo(x, y); }));
    for (qint16 modo : {20, 34, 36})
        c_.RegistraModo(modo, passo([this](double x, double y) { SecondoAngolo(x, y); }));
    c_.RegistraComando(QStringLiteral("mnInserisciTesto"), [this] { mnInserisciTesto_Click(); });
    c_.RegistraComando(QStringLiteral("mnCancellaTesto"), [this] { mnCancellaTesto_Click(); });
    c_.RegistraComando(QStringLiteral("mnModificaTesto"), [this] { mnModificaTesto_Click(); });
    c_.RegistraComando(QStringLiteral("mnSpostaTesto"), [this] { mnSpostaTesto_Click(); });
}

void ComandiTesti::mnInserisciTesto_Click()
{
    project::mProgetto& p = c_.Progetto();
    c_.InterrompiComando();
    mInserisciTesto dialogo(&p);
    dialogo.SetUnitaDiMisura(QStringLiteral("m"));
    dialogo.SetDimensione(0.5);
    // The height starts at 0.5 m and is limited by the larger side of the area.
    dialogo.SetDimensioneMassima(LatoMaggioreArea(p));
    dialogo.SetRotation(0);
    dialogo.Esegui();
    // A cancelled dialog or an empty text ends before any prompt is written.
    if (!dialogo.ChiusoConOK() || dialogo.Testo().isEmpty())
        return;
    Prompt::Scrivi(333);
    double x = 0, y = 0;
    const int tasto = c_.ChiediPunto(x, y);
    // A negative result returns and leaves the prompt; another key clears it without inserting.
    if (tasto < 0)
        return;
    if (tasto == 13) {
        engine::DrawingEngine& dbc = p.DBC();
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        dbc.DbcLayerCorrente(QStringLiteral("VESTIZIONE"));
        dbc.DbcStileCorrente(QStringLiteral("STILE1"));
        // The height in metres times p.Unita gives drawing units; the text goes on VESTIZIONE, the
        // layer PrimoTestoNellaFinestra searches.
        dbc.DbcAggiungiTesto(QString(), x, y, QStringLiteral("L"), dialogo.Dimensione() * p.Unita,
                             0, dialogo.Rotation(), dialogo.Testo());
        graphicdb::RilasciaDatabase(dbc);
        p.RidisegnaTutto();
    }
    Prompt::Pulisci();
}

void ComandiTesti::mnCancellaTesto_Click()
{
    // Only opens the window; the deletion happens in SecondoAngolo once mode 20 takes the second
    // corner.
    c_.Avvia(19, 325);
}

void ComandiTesti::mnModificaTesto_Click()
{
    c_.Avvia(33, 309);
}

void ComandiTesti::mnSpostaTesto_Click()
{
    c_.Avvia(35, 309);
}

void ComandiTesti::PrimoAngolo(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    p.Curr_X_Click = x;
    p.Curr_Y_Click = y;
    c_.ImpostaModo(qint16(c_.Modo() + 1), 279);
}

void ComandiTesti::SecondoAngolo(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    // The rubber window's four sides are removed before any dialog or prompt.
    for (const char* k : {"a", "b", "c", "d"})
        graphicdb::CancellaEntitaElastica(p.DBC(), p.NomeDBGraficoAPP, QLatin1String(k));
    graphicdb::RilasciaDatabase(p.DBC());
    const double x1 = p.Curr_X_Click, y1 = p.Curr_Y_Click;
    // Read before the mode is reset to 0, which would lose it.
    const qint16 modo = c_.Modo();
    c_.ImpostaModo(0);
    // 20 deletes through CancellaTestiFinestra, 34 modifies, and any other mode, 36 among them,
    // moves.
    if (modo == 20)
        graphicdb::CancellaTestiFinestra(p.DBC(), p.NomeDBGraficoMAIN, x1, y1, x, y);
    else if (modo == 34)
        ModificaTestoFinestra(x1, y1, x, y);
    else
        SpostaTestoFinestra(x1, y1, x, y);
    p.RidisegnaTutto();
    Prompt::Pulisci();
}

QString ComandiTesti::PrimoTestoNellaFinestra(double x1, double y1, double x2, double y2)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    // The corners are ordered, so the window can be opened from any corner.
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    // Each record's LAYER field is compared with what IdLayerPerNome gives for VESTIZIONE, and
    // DESCR must contain TEXT.
    const QString layer = graphicdb::IdLayerPerNome(dbc, QStringLiteral("VESTIZIONE"));
    for (dbc.DbcCerca(QStringLiteral("E")); graphicdb::InSezione(dbc, QStringLiteral("E"));
         dbc.DbcAvanza(1)) {
        if (graphicdb::CampoTesto(dbc, "LAYER") != layer ||
            !graphicdb::CampoTesto(dbc, "DESCR").contains(QLatin1String("TEXT")))
            continue;
        const double x = graphicdb::CampoNumerico(dbc, "VX1");
        const double y = graphicdb::CampoNumerico(dbc, "VY1");
        // Strict bounds: a text exactly on the window's edge is outside. Neither return releases
        // the database, so every caller does.
        if (xmin < x && x < xmax && ymin < y && y < ymax)
            return graphicdb::CampoTesto(dbc, "ID");
    }
    return QString();
}

void ComandiTesti::ModificaTestoFinestra(double x1, double y1, double x2, double y2)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    const QString id = PrimoTestoNellaFinestra(x1, y1, x2, y2);
    if (id.isEmpty()) {
        graphicdb::RilasciaDatabase(dbc);
        return;
    }
    // Read from the record that PrimoTestoNellaFinestra left selected; colour 256 is shown as 7.
    const double colore = graphicdb::CampoNumerico(dbc, "ECOLOR");
    mProprietaVestizione dialogo(&p);
    dialogo.SetIndiceColore(colore == 256 ? 7 : qint16(app::CInt(colore)));
    dialogo.SetTesto(graphicdb::CampoTesto(dbc, "TEXT"));
    dialogo.SetUnitaDiMisura(QStringLiteral("m"));
    // RAD divided by p.Unita gives the height back in metres, or 0 when Unita is 0.
    dialogo.SetDimensione(p.Unita != 0 ? graphicdb::CampoNumerico(dbc, "RAD") / p.Unita : 0);
    dialogo.SetDimensioneMassima(LatoMaggioreArea(p));
    dialogo.SetRotation(graphicdb::CampoNumerico(dbc, "VX2"));
    // Highlighted with 1 while the dialog is open and set back to 256 afterwards. The database is
    // released during the dialog and searched again after it.
    dbc.DbcEvidenzia(id, 1);
    graphicdb::RilasciaDatabase(dbc);
    dialogo.Esegui();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcEvidenzia(id, 256);
    // A cancelled dialog or a text that is gone writes nothing, but the highlight is still reset.
    if (dialogo.ChiusoConOK() && graphicdb::CercaEntitaEsatta(dbc, id)) {
        // Only what the user changed: an untouched height keeps its
        // decimals, an untouched colour stays the layer's.
        if (dialogo.ColoreCambiato())
            dbc.DbcScriviCampo(QStringLiteral("ECOLOR"), QString::number(dialogo.IndiceColore()));
        if (dialogo.TestoCambiato())
            dbc.DbcScriviCampo(QStringLiteral("TEXT"), dialogo.Testo());
        if (dialogo.DimensioneCambiata())
            dbc.DbcScriviCampo(QStringLiteral("RAD"),
                               app::TestoNumerico(dialogo.Dimensione() * p.Unita));
        if (dialogo.RotazioneCambiata())
            dbc.DbcScriviCampo(QStringLiteral("VX2"), app::TestoNumerico(dialogo.Rotation()));
        dbc.DbcAggiorna();
        graphicdb::RilasciaDatabase(dbc);
        p.RidisegnaTutto();
        return;
    }
    graphicdb::RilasciaDatabase(dbc);
}

void ComandiTesti::SpostaTestoFinestra(double x1, double y1, double x2, double y2)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    const QString id = PrimoTestoNellaFinestra(x1, y1, x2, y2);
    // Highlighted before the database is released for the modal pick.
    if (!id.isEmpty())
        dbc.DbcEvidenzia(id, 1);
    graphicdb::RilasciaDatabase(dbc);
    if (!id.isEmpty()) {
        Prompt::Scrivi(553);
        double x = 0, y = 0;
        const int tasto = c_.ChiediPunto(x, y);
        if (tasto < 0)
            return;
        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
        dbc.DbcEvidenzia(id, 256);
        // Only an accepted pick moves the text, and only its insertion point changes.
        if (tasto == 13 && graphicdb::CercaEntitaEsatta(dbc, id)) {
            dbc.DbcScriviCampo(QStringLiteral("VX1"), app::TestoNumerico(x));
            dbc.DbcScriviCampo(QStringLiteral("VY1"), app::TestoNumerico(y));
            dbc.DbcAggiorna();
        }
        graphicdb::RilasciaDatabase(dbc);
    }
    Prompt::Pulisci();
    // Redrawn also when no text was found or the pick was not accepted.
    p.RidisegnaTutto();
}

} // namespace canvas
