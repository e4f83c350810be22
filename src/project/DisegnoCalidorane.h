#pragma once

#include "project/DatiDisegno.h"

namespace engine
{
class DrawingEngine;
}
namespace db
{
class DataControl;
}

namespace project
{

// Creates the strip graphic database dati.NomeDBGraficoCALID anew: layers
// "0", NUMERICALIDORANE, LINEEAEROTERMI, the blocks CALIDORANA, AEROTERMOSB
// and ATTACCO and the text style NUMERICALID. Writes IDBloccoCalidorana,
// IDBloccoAttacco and IDStileTesto into dati, and IDCalidStriscia,
// IDBloccoAeroSoffittoBorean and IDBloccoStriscia into the current row of
// DatiGenerali. A failure passes to the caller.
void InizializzaDBGraficoCalid(engine::DrawingEngine& dbc, DatiDisegno& dati,
                               db::DataControl& dataDatiGenerali);

// True when the strip graphic database holds every layer, block and text
// style InizializzaDBGraficoCalid makes.
bool DBGraficoCalidImpostato(engine::DrawingEngine& dbc, const QString& nomeDB);
// Adds to an existing strip graphic database what it lacks of its set-up,
// leaving its entities alone; the ids go where InizializzaDBGraficoCalid
// writes them.
void CompletaDBGraficoCalid(engine::DrawingEngine& dbc, DatiDisegno& dati,
                            db::DataControl& dataDatiGenerali);

} // namespace project
