#pragma once

#include "engine/DrawingEngine.h"
#include "project/DatiDisegno.h"

#include <QString>
#include <functional>

namespace db
{
class DataControl;
}

namespace project
{

class OperazioniVista;

// The background-file check of the canvas: makes sure the plan exists,
// letting the user locate it (vettoriale: a .dxf/.dwg plan, else a raster);
// an empty nomeFile afterwards means the user gave up.
using ScegliFileSfondoFn = std::function<bool(QString& nomeFile, bool vettoriale)>;

// Prepares the main graphic database and the drawing area.
// - While dati.AreaDimensionata is false: creates DBCMain anew with its
//   sixteen layers (ids 0 "0", 1 LOCALE, 2 MODIFICA, 3 PILASTRO, 4 ZONA,
//   5 VESTIZIONE, ...), the blocks PILASTRO and CENTRALE and the text
//   styles; stores the block ids in dati and DatiGenerali; sets the flag.
// - Unless soloDatabase: lays the background of dati.OpzioneSfondo and
//   records StartX, StartY; draws the border once while dati.IDLineaBordo
//   is empty.
// DatiGenerali is written through the window's data control (its current
// row). A failing step is skipped and the next one runs.
// Without a file check, a missing plan is left as it is and not laid.
void InizializzaDBGrafico(engine::DrawingEngine& dbc, DatiDisegno& dati,
                          db::DataControl& dataDatiGenerali, bool soloDatabase,
                          const ScegliFileSfondoFn& scegliFileSfondo = {});
// The same with the display operations given explicitly.
void InizializzaDBGrafico(engine::DrawingEngine& dbc, OperazioniVista& vista, DatiDisegno& dati,
                          db::DataControl& dataDatiGenerali, bool soloDatabase,
                          const ScegliFileSfondoFn& scegliFileSfondo = {});

// Why a plan could not be laid, or was laid in part, from the engine's
// warning, with what was left out of it; empty when there is nothing to
// say (none, or cancelled).
QString TestoAvvisoSfondo(const engine::DrawingEngine::AvvisoSfondo& avviso, const QString& file);

// True when the named main graphic database exists and holds any entity
// (outline, zones, pipes...). Opening a project whose stored
// AreaDimensionata is false must not recreate such a database empty: the
// window then takes the flag as true. Releases the database.
bool DBGraficoConEntita(engine::DrawingEngine& dbc, const QString& nomeDB);

} // namespace project
