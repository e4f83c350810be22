/*
 * Each helper selects the scratch database NomeDBGraficoAPP, works on the records of one key, and
 * releases it. Images are drawn in XOR, so drawing an entity a second time erases it. For that
 * reason an entity is XOR-drawn once before its records go, and a new leg first erases the image
 * of the earlier ones.
 */
#include "pipes/SegniTubo.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/RecordGrafici.h"
#include "project/mProgetto.h"

#include <QList>

namespace pipes
{

void DisegnaSegnoNodo(project::mProgetto& p, const QString& chiave, double x, double y)
{
    engine::DrawingEngine& dbc = p.DBC();
    // With Unita 1 at (10, 10), the diagonals run (9.5, 10.5)-(10.5, 9.5) and (10.5, 10.5)-(9.5,
    // 9.5).
    const double m = 0.5 * p.Unita;
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    dbc.DbcAggiungiLinea(chiave, x - m, y + m, x + m, y - m);
    dbc.DbcAggiungiLinea(chiave, x + m, y + m, x - m, y - m);
    dbc.DbcDisegnaXor(chiave, 1);
    graphicdb::RilasciaDatabase(dbc);
}

void CancellaEntitaTemporanea(project::mProgetto& p, const QString& chiave)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    if (graphicdb::CercaEntitaEsatta(dbc, chiave)) {
        dbc.DbcDisegnaXor(chiave, 1);
        graphicdb::CancellaRecordId(dbc, QStringLiteral("E"), chiave);
        dbc.DbcAggiorna();
    }
    graphicdb::RilasciaDatabase(dbc);
}

void AggiungiTrattoTemporaneo(project::mProgetto& p, double x1, double y1, double x2, double y2)
{
    engine::DrawingEngine& dbc = p.DBC();
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    // The image of the earlier legs goes, then comes back with the new one.
    if (graphicdb::CercaEntitaEsatta(dbc, ChiaveTratti))
        dbc.DbcDisegnaXor(ChiaveTratti, 1);
    dbc.DbcAggiungiLinea(ChiaveTratti, x1, y1, x2, y2);
    dbc.DbcDisegnaXor(ChiaveTratti, 1);
    graphicdb::RilasciaDatabase(dbc);
}

QList<Tratto> TrattiTemporanei(project::mProgetto& p)
{
    engine::DrawingEngine& dbc = p.DBC();
    QList<Tratto> tratti;
    const QString e = QStringLiteral("E");
    graphicdb::ApriDatabase(dbc, p.NomeDBGraficoAPP);
    // The records of the key are read in order from its first one, until the section is no longer
    // E or the ID changes.
    for (bool ok = graphicdb::CercaEntitaEsatta(dbc, ChiaveTratti);
         ok && graphicdb::InSezione(dbc, e) && graphicdb::CampoTesto(dbc, "ID") == ChiaveTratti;
         dbc.DbcAvanza(1))
        tratti.append({graphicdb::CampoNumerico(dbc, "VX1"), graphicdb::CampoNumerico(dbc, "VY1"),
                       graphicdb::CampoNumerico(dbc, "VX2"), graphicdb::CampoNumerico(dbc, "VY2")});
    graphicdb::RilasciaDatabase(dbc);
    return tratti;
}

} // namespace pipes
