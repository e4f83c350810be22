/*
 * Draws a project's drawing again from the display state alone. RidisegnaTutto sets the view mode,
 * lays the background plan and regenerates the grid, then hands the main and strip graphic
 * databases to two helpers. Each helper selects its database, hides its layers, shows and
 * regenerates those its switches allow, and then selects the empty name again.
 */
#include "project/RidisegnoProgetto.h"

#include "app/GestioneErrori.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"
#include "project/StatoProgetto.h"

#include <QDir>

namespace project
{

namespace
{

// Every layer is hidden first, so a layer switched off stays hidden. Each layer to show is then
// shown and regenerated in list order: with all switches on that makes ten regenerations, with all
// off six.
void RidisegnaPrincipale(engine::DrawingEngine& dbc, const StatoProgetto& stato)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(stato.NomeDBGraficoMAIN);
    for (const char* layer :
         {"0", "LOCALE", "MODIFICA", "PILASTRO", "ZONA", "VESTIZIONE", "ANDATARITORNO", "RITORNO",
          "ANDATA", "NUMERIANDATA", "NUMERIRITORNO"})
        dbc.DbcNascondiLayer(QLatin1String(layer));
    // MODIFICA stays hidden.
    const std::pair<const char*, bool> passate[] = {{"0", true},
                                                    {"LOCALE", stato.MostraLocale},
                                                    {"PILASTRO", true},
                                                    {"ZONA", stato.MostraZone},
                                                    {"VESTIZIONE", true},
                                                    {"ANDATARITORNO", true},
                                                    {"RITORNO", true},
                                                    {"ANDATA", true},
                                                    {"NUMERIANDATA", stato.MostraNumeriAndata},
                                                    {"NUMERIRITORNO", stato.MostraNumeriRitorno}};
    for (const auto& [layer, mostra] : passate) {
        if (!mostra)
            continue;
        dbc.DbcMostraLayer(QLatin1String(layer));
        dbc.DbcRigenera();
    }
    dbc.DbcSelezionaDatabase(QString());
}

void RidisegnaStrisce(engine::DrawingEngine& dbc, const StatoProgetto& stato)
{
    dbc.DbcPrepara(1);
    dbc.DbcSelezionaDatabase(stato.NomeDBGraficoCALID);
    dbc.DbcNascondiLayer(QStringLiteral("NUMERICALIDORANE"));
    if (stato.MostraNumeriCalid) {
        dbc.DbcMostraLayer(QStringLiteral("NUMERICALIDORANE"));
        dbc.DbcRigenera();
    }
    // The strips are regenerated once more whether or not their numbers were shown.
    dbc.DbcRigenera();
    dbc.DbcSelezionaDatabase(QString());
}

} // namespace

void RidisegnaTutto(engine::DrawingEngine& dbc, const StatoProgetto& stato, QString* erroreSfondo)
{
    dbc.DbcModoVista(2);
    // A background is laid only when its switch is on and a file is named. OpzioneSfondo 2 loads
    // it as a raster, 3 attaches it as the BK_Vect reference, and any other value lays nothing.
    if (stato.MostraSfondo && !stato.NomeFileSfondo.isEmpty()) {
        try {
            if (stato.OpzioneSfondo == 2)
                dbc.DbcCaricaSfondoRaster(stato.NomeFileSfondo);
            else if (stato.OpzioneSfondo == 3)
                dbc.DbcAllegaRiferimento(QString(), stato.NomeFileSfondo, QStringLiteral("BK_Vect"),
                                         nullptr);
        } catch (const platform::Errore& e) {
            // The failure text is built only when the caller asked for it; either way the drawing
            // goes on with the grid.
            if (erroreSfondo)
                *erroreSfondo = app::TestoErroreStandard(e.Numero(), e.Descrizione()) +
                                QStringLiteral(":\n") +
                                QDir::toNativeSeparators(stato.NomeFileSfondo);
        }
    }
    // The grid database is regenerated only while the grid is on.
    if (stato.StatoGriglia) {
        dbc.DbcPrepara(1);
        dbc.DbcSelezionaDatabase(stato.NomeDBGraficoGRID);
        dbc.DbcRigenera();
        dbc.DbcSelezionaDatabase(QString());
    }

    // A drawing that cannot be read (told at the opening) is left out.
    if (!dbc.DbcIlleggibile(stato.NomeDBGraficoMAIN))
        RidisegnaPrincipale(dbc, stato);
    if (!dbc.DbcIlleggibile(stato.NomeDBGraficoCALID))
        RidisegnaStrisce(dbc, stato);
}

} // namespace project
