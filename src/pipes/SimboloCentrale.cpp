/*
 * Reads the plant-room block reference and its block's POINT, and maps that point into drawing
 * coordinates. LeggiCentrale fills a SimboloCentrale from the reference's insertion record and the
 * block's definition records. PuntoAttacco then scales the point by sx, sy and turns it by rad
 * about (x, y).
 */
#include "pipes/SimboloCentrale.h"

#include "engine/DrawingEngine.h"
#include "graphicdb/IndiceEntita.h"
#include "graphicdb/RecordGrafici.h"

#include <cmath>
#include <numbers>

namespace pipes
{

void SimboloCentrale::PuntoAttacco(double& cx, double& cy) const
{
    PuntoAttacco(x, y, sx, sy, rad, px, py, cx, cy);
}

void SimboloCentrale::PuntoAttacco(double x, double y, double sx, double sy, double rad, double px,
                                   double py, double& cx, double& cy)
{
    const double u = px * sx, v = py * sy;
    // Quarter turns use swaps and sign changes instead of cos and sin, which avoids their
    // rounding. At (10, 10), with u 2, v 1 and rad 90, the point is (9, 12).
    if (rad == 0) {
        cx = x + u, cy = y + v;
    } else if (rad == 90) {
        cx = x - v, cy = y + u;
    } else if (rad == 180) {
        cx = x - u, cy = y - v;
    } else if (rad == 270) {
        cx = x + v, cy = y - u;
    } else {
        const double a = rad * std::numbers::pi / 180;
        cx = x + u * std::cos(a) - v * std::sin(a);
        cy = y + u * std::sin(a) + v * std::cos(a);
    }
}

bool LeggiCentrale(engine::DrawingEngine& dbc, const QString& nomeDB, const QString& id,
                   SimboloCentrale& c)
{
    using graphicdb::CampoNumerico;
    graphicdb::ApriDatabase(dbc, nomeDB);
    const QString blocco = graphicdb::IdBloccoPerNome(dbc, QStringLiteral("CENTRALE"));
    // c is reset before any look-up, so a false return leaves it empty.
    c = SimboloCentrale{};
    QString trovato;
    if (!id.trimmed().isEmpty()) {
        trovato = id.trimmed();
    } else if (!blocco.isEmpty()) {
        // Without an id, the first insertion in the entity index whose block id is the CENTRALE
        // block is taken.
        const graphicdb::IndiceEntita& indice = graphicdb::IndiceEntita::DelSelezionato(dbc);
        const auto idBlocco = graphicdb::IndiceEntita::Id::Da(blocco);
        const auto r = indice.Trova(graphicdb::IndiceEntita::Inserimento,
                                    [&](size_t i, const graphicdb::IndiceEntita::Coordinate&) {
                                        return indice.ConId(i, idBlocco);
                                    });
        if (!r.empty())
            trovato = indice.IdRecord(r.front());
    }
    if (trovato.isEmpty() || !graphicdb::CercaEntitaEsatta(dbc, trovato)) {
        graphicdb::RilasciaDatabase(dbc);
        return false;
    }
    c.id = trovato;
    c.x = CampoNumerico(dbc, "VX1");
    c.y = CampoNumerico(dbc, "VY1");
    c.sx = CampoNumerico(dbc, "VX2");
    c.sy = CampoNumerico(dbc, "VY2");
    c.rad = CampoNumerico(dbc, "RAD");
    const QString b = QStringLiteral("B");
    // The block's records in section B are scanned for the first one described POINT; px and py
    // stay 0 when none is.
    for (bool ok = !blocco.isEmpty() && graphicdb::CercaEsatta(dbc, b, blocco);
         ok && graphicdb::InSezione(dbc, b) && graphicdb::CampoTesto(dbc, "ID") == blocco;
         dbc.DbcAvanza(1))
        if (graphicdb::CampoTesto(dbc, "DESCR") == QLatin1String("POINT")) {
            c.px = CampoNumerico(dbc, "VX1");
            c.py = CampoNumerico(dbc, "VY1");
            break;
        }
    graphicdb::RilasciaDatabase(dbc);
    return true;
}

} // namespace pipes
