#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

// The access idioms over the records of a graphic database, shared by the
// procedures of this folder and by the subsystems above it.
namespace graphicdb
{

// Prepares the engine and selects the database (the name may be empty to
// release).
void ApriDatabase(engine::DrawingEngine& dbc, const QString& nomeDB);
void RilasciaDatabase(engine::DrawingEngine& dbc);

// True while the cursor stands on a record of the section.
bool InSezione(const engine::DrawingEngine& dbc, const QString& sezione);

// A numeric field of the current record (0 when it holds no number).
double CampoNumerico(const engine::DrawingEngine& dbc, const char* campo);
// A text field of the current record, trimmed.
QString CampoTesto(const engine::DrawingEngine& dbc, const char* campo);

// Exact-key look-up in the selected database: the first record of the
// section whose trimmed id equals the trimmed id. The engine's seek
// matches key prefixes ("E1" reaches "E10"), so every look-up of one
// entity goes through here; the prefix seek serves section walks only.
// An empty id finds nothing. On a miss the cursor position is undefined.
bool CercaEsatta(engine::DrawingEngine& dbc, const QString& sezione, const QString& id);
// CercaEsatta on the entity section "E".
bool CercaEntitaEsatta(engine::DrawingEngine& dbc, const QString& id);

// Trimmed id of the layer of that name in the selected database (the
// first "L" record whose trimmed DESCR equals it); empty when none.
QString IdLayerPerNome(engine::DrawingEngine& dbc, const QString& nome);
// Trimmed id of the block of that name (first "N" record); empty when none.
QString IdBloccoPerNome(engine::DrawingEngine& dbc, const QString& nome);

// Deletes every record of the section under the id (exact) and returns
// how many went.
int CancellaRecordId(engine::DrawingEngine& dbc, const QString& sezione, const QString& id);

} // namespace graphicdb
