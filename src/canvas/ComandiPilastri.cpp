/*
 * Places, deletes and moves pillar block references in the main graphic database through modal
 * point picks. Each command holds a BloccoComandi for its whole run, writes a prompt and reads
 * points with ChiediPunto. A negative result returns at once and leaves the prompt, 13 accepts the
 * pick, and any other key ends the command. Placing and moving test the snapped point with
 * DentroLocale, and every write runs inside Modifica. TrovaPilastro finds the pillar under a pick
 * by scanning the entity records.
 */
#include "canvas/ComandiPilastri.h"

#include "app/GestioneErrori.h"
#include "app/modGenerale.h"
#include "canvas/BloccoComandi.h"
#include "canvas/Canvas.h"
#include "canvas/Prompt.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/Geometria.h"
#include "graphicdb/RecordGrafici.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

#include <QPointer>
#include <functional>
#include <cmath>
#include <limits>

namespace canvas
{

namespace
{
// Side of the pillar square before scaling. In TrovaPilastro half of it, times the reference's
// scale, is the half side: with a scale of 1 a point counts within 0.25 of the centre on each
// axis, plus the aperture.
constexpr double latoPilastro = 0.5; // metres
// Pick tolerance on screen, turned into drawing units from the current view in TrovaPilastro.
constexpr int aperturaPixel = 20;
// Compared as text with each record's LAYER field during the search; records on any other layer
// are skipped.
const QString layerPilastri = QStringLiteral("3");
// One change of the drawing, kept whole or not at all; a failure is told.
void Modifica(project::mProgetto& p, const QString& etichetta, const std::function<void()>& fn)
{
    app::ConGestioneErrori(etichetta, [&] {
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        fn();
        // Conferma is reached only when fn returns; an exception from fn skips it and is reported
        // by ConGestioneErrori under etichetta.
        modifica.Conferma();
    });
}

} // namespace

bool ComandiPilastri::DentroLocale(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    return graphicdb::PuntoInternoLocale(p.DBC(), p.NomeDBGraficoMAIN, p.NomeDBGraficoAPP, x, y,
                                         1) == 1;
}

void ComandiPilastri::mnDisegnaPilastri_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    BloccoComandi blocco(p);
    Prompt::Scrivi(319);
    double x = 0, y = 0;
    // One pillar per accepted pick until the command ends; an outside pick shows message 320 and
    // asks again if Rifiuta allows.
    for (;;) {
        const int tasto = c_.ChiediPunto(x, y);
        if (tasto < 0)
            return;
        if (tasto != 13)
            break;
        // Snapped before the outline test, so the point tested is the point stored.
        c_.Aggancia(x, y);
        if (!DentroLocale(x, y)) {
            if (!c_.Rifiuta(320, 319))
                return;
            continue;
        }
        Modifica(p, QStringLiteral("Disegna Pilastri"), [&] {
            graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
            dbc.DbcLayerCorrente(QStringLiteral("PILASTRO"));
            // Scaled by p.Unita on both axes with rotation 0; TrovaPilastro falls back to the same
            // p.Unita when a scale field reads 0.
            dbc.DbcInserisciBlocco(QString(), QStringLiteral("PILASTRO"), x, y, p.Unita, p.Unita,
                                   0, QString());
            dbc.DbcEvidenzia(dbc.DbcIDCorrente(), 256);
            graphicdb::RilasciaDatabase(dbc);
        });
    }
    Prompt::Pulisci();
}

QString ComandiPilastri::TrovaPilastro(double x, double y)
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    double x1, y1, x2, y2, larghezza, altezza;
    dbc.DbcLeggiVista(x1, y1, x2, y2, larghezza, altezza);
    // Drawing length per unit of larghezza, times the pixel aperture: a view from x 0 to 40 with
    // larghezza 800 gives 40/800×20 = 1. A larghezza of 0 gives no aperture.
    const double apertura = larghezza > 0 ? std::abs(x2 - x1) / larghezza * aperturaPixel : 0;

    QString trovato;
    double migliore = std::numeric_limits<double>::infinity();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    const QString e = QStringLiteral("E");
    for (dbc.DbcCerca(e); graphicdb::InSezione(dbc, e); dbc.DbcAvanza(1)) {
        if (graphicdb::CampoTesto(dbc, "LAYER") != layerPilastri)
            continue;
        const double cx = graphicdb::CampoNumerico(dbc, "VX1");
        const double cy = graphicdb::CampoNumerico(dbc, "VY1");
        // The block is a unit square scaled by the reference.
        double sx = std::abs(graphicdb::CampoNumerico(dbc, "VX2"));
        double sy = std::abs(graphicdb::CampoNumerico(dbc, "VY2"));
        if (sx == 0)
            sx = p.Unita;
        if (sy == 0)
            sy = p.Unita;
        const double dx = std::abs(x - cx), dy = std::abs(y - cy);
        // A box test per axis: with scale 1 and aperture 1 both bounds are 1.25, so dx 1.2, dy 0.3
        // passes, and its distance of about 1.24 is then compared.
        if (dx > latoPilastro / 2 * sx + apertura || dy > latoPilastro / 2 * sy + apertura)
            continue;
        const double d = std::hypot(dx, dy);
        // The strict comparison keeps the first record in scan order when two centres are equally
        // near.
        if (d < migliore) {
            migliore = d;
            trovato = graphicdb::CampoTesto(dbc, "ID");
        }
    }
    graphicdb::RilasciaDatabase(dbc);
    return trovato;
}

void ComandiPilastri::mnCancellaPilastri_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    BloccoComandi blocco(p);
    Prompt::Scrivi(322);
    double x = 0, y = 0;
    const int tasto = c_.ChiediPunto(x, y);
    if (tasto < 0)
        return;
    if (tasto == 13) {
        const QString id = TrovaPilastro(x, y);
        if (id.isEmpty()) {
            if (!c_.Rifiuta(323, 0))
                return;
        } else {
            Modifica(p, QStringLiteral("Cancella Pilastri"), [&] {
                graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
                // The id is looked up again inside the change; if it is gone nothing is deleted,
                // but DbcAggiorna still runs.
                if (graphicdb::CercaEntitaEsatta(dbc, id))
                    dbc.DbcCancellaRecord();
                dbc.DbcAggiorna();
                graphicdb::RilasciaDatabase(dbc);
            });
            p.RidisegnaTutto();
        }
    }
    Prompt::Pulisci();
}

void ComandiPilastri::mnSpostaPilastro_Click()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    BloccoComandi blocco(p);
    Prompt::Scrivi(324);
    double x = 0, y = 0;
    int tasto = c_.ChiediPunto(x, y);
    if (tasto < 0)
        return;
    if (tasto == 13) {
        // The picked pillar is searched unsnapped; only the destination below is snapped.
        const QString id = TrovaPilastro(x, y);
        if (id.isEmpty()) {
            if (!c_.Rifiuta(323, 0))
                return;
        } else {
            Prompt::Scrivi(326);
            tasto = c_.ChiediPunto(x, y);
            if (tasto < 0)
                return;
            if (tasto == 13) {
                c_.Aggancia(x, y);
                // A destination outside the outline changes nothing and shows no message, but the
                // drawing is still redrawn and the prompt cleared.
                if (DentroLocale(x, y))
                    Modifica(p, QStringLiteral("Sposta Pilastro"), [&] {
                        graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
                        if (graphicdb::CercaEntitaEsatta(dbc, id)) {
                            // Only the insertion point is written, so the scale fields stay as
                            // they were.
                            dbc.DbcScriviCampo(QStringLiteral("VX1"), app::TestoNumerico(x));
                            dbc.DbcScriviCampo(QStringLiteral("VY1"), app::TestoNumerico(y));
                        }
                        graphicdb::RilasciaDatabase(dbc);
                    });
            }
            p.RidisegnaTutto();
        }
    }
    Prompt::Pulisci();
}

} // namespace canvas
