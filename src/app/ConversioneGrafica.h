#pragma once

#include "engine/DrawingEngine.h"

#include <QString>

namespace db
{
class Database;
}

namespace app
{

// The drawing component that the conversion of an older project uses on
// its own, never shown: it adds the unit-heater block to the strip and
// scratch drawings and finds the pillar and plant-room blocks of the main
// drawing. Graphic databases are written when it is destroyed.
class mDBCAppoggio
{
public:
    // Adds the layer LINEEAEROTERMI and the block AEROTERMOSB to DBCCalid
    // and DBCAppoggio of the folder; stores the strip drawing's block id in
    // DatiGenerali.IDBloccoAeroSoffittoBorean. A database that has the
    // block already (a conversion run again) keeps it. Always true; failures
    // throw.
    bool ConvertiDatabase(const QString& cartella, db::Database& dbLavoro);
    // Stores the ids of the blocks CENTRALE and PILASTRO of DBCMain in
    // DatiGenerali (empty text for a block that is not there; the later of
    // two blocks of one name wins). Always true; failures throw.
    bool CercaIDBlocchi(const QString& cartella, db::Database& dbLavoro);

    engine::DrawingEngine& DBC() { return dbc_; }

private:
    // The id of the selected database's block of that name, "" when none.
    QString IdBlocco(const QString& nome);
    // Adds the block (once) and returns its id.
    QString AggiungiBloccoAerotermo();
    engine::DrawingEngine dbc_;
};

// The graphic steps of the project conversion: checks that the graphic
// databases the steps need are in the folder (a missing one fails the
// conversion before anything is written), then runs CercaIDBlocchi (when
// the block-id fields were just added) and ConvertiDatabase.
void ConvertiGraficaLavoro(const QString& cartella, db::Database& dbLavoro, bool cercaBlocchi);

// Installs ConvertiGraficaLavoro into the project conversion (start-up).
void InstallaConversioneGrafica();

} // namespace app
