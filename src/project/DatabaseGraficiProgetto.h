#pragma once

#include <QString>

namespace engine
{
class DrawingEngine;
}

namespace project
{

struct StatoProgetto;

// Base names of a project's four graphic databases (after the folder).
inline constexpr const char* NomeDBCMain = "DBCMain";
inline constexpr const char* NomeDBCAppoggio = "DBCAppoggio";
inline constexpr const char* NomeDBCCalid = "DBCCalid";
inline constexpr const char* NomeDBCGrid = "DBCGrid";

// Names the four graphic databases after the project folder (which ends
// with "/").
void NominaDatabaseGrafici(StatoProgetto& stato, const QString& cartella);

// True when the graphic database's ".dbf" file exists.
bool EsisteDatabaseGrafico(const QString& nome);

// True when the named graphic database has a layer of that name. Releases
// the database.
bool HaLayer(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& layer);
// Whether a scratch or grid database can be used as it is: its files are
// there, readable, not perhaps half written (DatabaseGrafico::
// ForseIncompleto) and it has the layer. Releases the database.
bool DatabaseRiutilizzabile(engine::DrawingEngine& dbc, const QString& nome, const QString& layer);
// The layer the grid lines are drawn on.
inline constexpr const char* LayerGriglia = "GRIGLIA";
// Makes the grid database (layers "0" and GRIGLIA), replacing one under the
// name; then releases it.
void CreaDatabaseGriglia(engine::DrawingEngine& dbc, const QString& nome, int tipoLinea);

// The snap lattice through the forced node: PrimoNodoSnapX/Y from the
// forced node, the snap steps, the drawing origin and Unita.
void AllineaOrigineGriglia(StatoProgetto& stato);
// The first grid line at or after the drawing origin on the line of
// nodes through the forced node (all in drawing units; passo > 0).
double PrimoNodoGriglia(double start, double nodo, double passo);

} // namespace project
