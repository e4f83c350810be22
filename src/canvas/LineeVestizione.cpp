/*
 * Two helpers for annotation lines. PrendiElastico reads the endpoints of the rubber line "a" in
 * the scratch database and deletes it. AggiungiLineaVestizione writes a LINE on layer VESTIZIONE
 * of the main database. Each one opens its database and releases it on every return path.
 */
#include "canvas/LineeVestizione.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/mProgetto.h"

namespace canvas
{

bool PrendiElastico(project::mProgetto& p, double& x1, double& y1, double& x2, double& y2)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    if (!graphicdb::CercaEntitaEsatta(dbc, QStringLiteral("a"))) {
        graphicdb::RilasciaDatabase(dbc);
        return false;
    }
    x1 = graphicdb::CampoNumerico(dbc, "VX1");
    y1 = graphicdb::CampoNumerico(dbc, "VY1");
    x2 = graphicdb::CampoNumerico(dbc, "VX2");
    y2 = graphicdb::CampoNumerico(dbc, "VY2");
    // The rubber record is deleted after reading, so a second call without a new pointer move
    // returns false.
    dbc.DbcCancellaRecord();
    dbc.DbcAggiorna();
    graphicdb::RilasciaDatabase(dbc);
    return true;
}

QString AggiungiLineaVestizione(project::mProgetto& p, const QString& id, double x1, double y1,
                                double x2, double y2)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoMAIN);
    dbc.DbcLayerCorrente(QStringLiteral("VESTIZIONE"));
    dbc.DbcAggiungiLinea(id, x1, y1, x2, y2);
    // The id is read back after adding, so an empty id passed in yields the id the engine
    // assigned.
    const QString nuovo = dbc.DbcIDCorrente().trimmed();
    dbc.DbcEvidenzia(nuovo, 256);
    graphicdb::RilasciaDatabase(dbc);
    return nuovo;
}

} // namespace canvas
