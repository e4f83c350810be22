/*
 * Registers the text-height command with the canvas and carries it out. The dialog is seeded with
 * the project's two heights and a maximum taken from the area's longer side, and only an OK with a
 * changed height goes further. The new heights are written to DatiGenerali and onto the drawn
 * texts inside one project change; on any exception the in-memory heights go back to their old
 * values and the exception is rethrown. ApplicaDimensioneTesti scans the entity section of the
 * main graphic database for the two network-number layers, then the strip database for TEXT
 * entities, writing the scaled height into RAD.
 */
#include "canvas/ComandiDimensioneTesti.h"

#include "app/modGenerale.h"
#include "canvas/Canvas.h"
#include "canvas/Numeri.h"
#include "canvas/mDimensioneTesti.h"
#include "db/DataControl.h"
#include "db/Database.h"
#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/EstensioneMancante.h"
#include "project/EstensioneUSP.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

namespace canvas
{

ComandiDimensioneTesti::ComandiDimensioneTesti(Canvas& canvas) : c_(canvas)
{
    c_.RegistraComando(QStringLiteral("mnDimensioneTestoCalidorana"),
                       [this] { mnDimensioneTestoCalidorana_Click(); });
}

void ComandiDimensioneTesti::mnDimensioneTestoCalidorana_Click()
{
    project::mProgetto& p = c_.Progetto();
    mDimensioneTesti dialogo(&p);
    dialogo.SetDimensione(p.DimTestoCalid);
    dialogo.SetDimensione2(p.DimTestoRete);
    dialogo.SetDimensioneMassima(LatoMaggioreArea(p));
    dialogo.Esegui();
    if (!dialogo.ChiusoConOK() ||
        (dialogo.Dimensione() == p.DimTestoCalid && dialogo.Dimensione2() == p.DimTestoRete))
        return;
    // The old heights are kept so that a failure anywhere below (the UPDATE, the graphic writes or
    // Conferma) restores the project's fields before the exception goes on.
    const double calid = p.DimTestoCalid, rete = p.DimTestoRete;
    bool cambiato = false;
    try {
        // The heights and every text drawn at them: one change.
        project::ModificaProgetto modifica(p.NomeFileLavoro());
        p.DimTestoCalid = dialogo.Dimensione();
        p.DimTestoRete = dialogo.Dimensione2();
        modifica.Db().Execute(
            QStringLiteral("UPDATE DatiGenerali SET DimTestoCalid = ?, DimTestoRete = ?"),
            {p.DimTestoCalid, p.DimTestoRete});
        // This runs inside the try, so a throw from the graphic writes also restores the heights
        // and skips Conferma.
        cambiato = ApplicaDimensioneTesti();
        modifica.Conferma();
    } catch (...) {
        p.DimTestoCalid = calid;
        p.DimTestoRete = rete;
        throw;
    }
    // The data control reads the row again only after the change has been confirmed and closed.
    p.DataDatiGenerali().Refresh();
    if (cambiato)
        p.RidisegnaTutto();
}

bool ComandiDimensioneTesti::ApplicaDimensioneTesti()
{
    project::mProgetto& p = c_.Progetto();
    engine::DrawingEngine& dbc = p.DBC();
    bool cambiato = false;

    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    const QString andata = graphicdb::IdLayerPerNome(dbc, QStringLiteral("NUMERIANDATA"));
    const QString ritorno = graphicdb::IdLayerPerNome(dbc, QStringLiteral("NUMERIRITORNO"));
    // Heights are stored in drawing units, as text: a height of 0.2 with Unita 100 is written as
    // the text for 20.
    const QString rete = app::TestoNumerico(p.DimTestoRete * p.Unita);
    for (dbc.DbcCerca(QStringLiteral("E")); graphicdb::InSezione(dbc, QStringLiteral("E"));
         dbc.DbcAvanza(1)) {
        const QString layer = graphicdb::CampoTesto(dbc, "LAYER");
        // An empty layer field is rejected here, so an entity with no layer cannot match a layer
        // id that was not found.
        if (!layer.isEmpty() && (layer == andata || layer == ritorno)) {
            dbc.DbcScriviCampo(QStringLiteral("RAD"), rete);
            cambiato = true;
        }
    }
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);

    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoCALID);
    const QString calid = app::TestoNumerico(p.DimTestoCalid * p.Unita);
    for (dbc.DbcCerca(QStringLiteral("E")); graphicdb::InSezione(dbc, QStringLiteral("E"));
         dbc.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc, "DESCR").startsWith(QLatin1String("TEXT"))) {
            dbc.DbcScriviCampo(QStringLiteral("RAD"), calid);
            cambiato = true;
        }
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);

    // The door-unit labels follow their units, when that subsystem is here.
    try {
        // Without the door-unit extension, EstensioneMancante is swallowed and the labels are
        // skipped. The repositioning never changes the returned flag.
        if (auto* usp = p.Estensione<project::EstensioneUSP>())
            usp->RiposizionaTestiUSP();
    } catch (const project::EstensioneMancante&) {
    }
    return cambiato;
}

} // namespace canvas
