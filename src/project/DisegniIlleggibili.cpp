/*
 * Checks the main and strip graphic databases of a project by selecting and then releasing each
 * one in the engine. A failed selection marks that database unreadable with its refusal text and
 * adds its description and cause to the returned report. LiberaDisegniIlleggibili clears the marks
 * by setting an empty text.
 */
#include "project/DisegniIlleggibili.h"

#include "app/GestioneErrori.h"
#include "app/TabellaStringhe.h"
#include "engine/DrawingEngine.h"
#include "platform/Errore.h"
#include "project/DatabaseGraficiProgetto.h"
#include "project/StatoProgetto.h"

namespace project
{

namespace
{

struct Disegno {
    const QString& nome;
    int descrizione; // which drawing, for the opening's box
    int rifiuto;     // the refusal of a command that needs it
};

// Messages of the unreadable drawings.
enum : int { kAncoraUtilizzabile = 1353 };

} // namespace

QString ControllaDisegniLeggibili(engine::DrawingEngine& dbc, const StatoProgetto& stato)
{
    const Disegno disegni[] = {{stato.NomeDBGraficoMAIN, 1351, 1354},
                               {stato.NomeDBGraficoCALID, 1352, 1355}};
    QString testo;
    for (const Disegno& d : disegni) {
        // A mark left by an earlier check is cleared first, so a drawing that reads now loses it.
        dbc.DbcSegnaIlleggibile(d.nome, QString());
        // A missing one is made again or reported by the opening itself.
        if (!EsisteDatabaseGrafico(d.nome))
            continue;
        try {
            dbc.DbcPrepara(1);
            dbc.DbcSelezionaDatabase(d.nome);
            dbc.DbcSelezionaDatabase(QString());
        } catch (const platform::Errore& e) {
            // The engine is released again after the failure, ignoring any second error, before
            // the drawing is marked.
            app::IgnoraErrori([&] { dbc.DbcSelezionaDatabase(QString()); });
            dbc.DbcSegnaIlleggibile(d.nome, app::CaricaTesto(d.rifiuto));
            testo += app::CaricaTesto(d.descrizione) + QStringLiteral("\n") +
                     app::TestoCausa(e.Numero(), e.Descrizione()) + QStringLiteral("\n\n");
        }
    }
    // The closing text is added only when at least one drawing failed, so an opening with no
    // failures returns empty.
    if (!testo.isEmpty())
        testo += app::CaricaTesto(kAncoraUtilizzabile);
    return testo;
}

void LiberaDisegniIlleggibili(engine::DrawingEngine& dbc, const StatoProgetto& stato)
{
    for (const QString& nome : {stato.NomeDBGraficoMAIN, stato.NomeDBGraficoCALID})
        if (!nome.isEmpty())
            dbc.DbcSegnaIlleggibile(nome, QString());
}

} // namespace project
