/*
 * Stretches a drawn strip by one end. EstremoColpito finds the end a click hits,
 * VariazioneLunghezza turns the pointer's travel into a whole-metre change and the moved side, and
 * AttacchiAllEstremo picks the connections at that end. RidimensionaStriscia then writes the new
 * centre and length, the label, the connections and their pipe ends, and finally stores the length
 * and the recomputed outputs. Drawing edits go through one ModificaStriscia inside one
 * ModificaProgetto that is confirmed only at the end.
 */
#include "strips/RidimensionaStriscia.h"

#include "app/TabellaStringhe.h"
#include "app/modGenerale.h"
#include "db/Database.h"
#include "graphicdb/Geometria.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"
#include "strips/RicalcolaRese.h"
#include "strips/Strisce.h"

#include <cmath>

namespace strips
{

qint16 EstremoColpito(const GeometriaStriscia& g, int orientamento, double& x, double& y, double U)
{
    // g holds the centre (x, y) and the sizes sx, sy, so the ends are the box edges.
    const double sinistra = g.x - g.sx / 2, destra = g.x + g.sx / 2;
    const double alto = g.y + g.sy / 2, basso = g.y - g.sy / 2;
    const double tolleranza = 0.3 * U;
    auto su = [&](double x1, double y1, double x2, double y2) {
        return graphicdb::PuntoSuSegmento(x, y, x1, y1, x2, y2, tolleranza, 0) == 1;
    };
    // Orientation 1 tests only the left and right ends, 2 only the top and bottom; any other code
    // gives 0.
    if (orientamento == 1) {
        if (su(sinistra, alto, sinistra, basso))
            return 15;
        if (su(destra, alto, destra, basso))
            return 16;
    } else if (orientamento == 2) {
        if (su(sinistra, alto, destra, alto))
            return 17;
        if (su(sinistra, basso, destra, basso))
            return 18;
    }
    return 0;
}

double VariazioneLunghezza(qint16 modo, double px, double py, double x, double y, double U,
                           int& verso)
{
    // d is positive when the end moves outward; e.g. mode 16, px 500, x 730, U 100 gives 230, then
    // 2.3 rounds to 2 and returns 200.
    double d = 0;
    switch (modo) {
    case 15:
        d = px - x;
        verso = -1;
        break;
    case 16:
        d = x - px;
        verso = 1;
        break;
    case 17:
        d = y - py;
        verso = 1;
        break;
    case 18:
        d = py - y;
        verso = -1;
        break;
    default:
        verso = 0;
        return 0;
    }
    // Whole metres, a half to the even one.
    return std::nearbyint(d / U) * U;
}

std::array<bool, 4> AttacchiAllEstremo(qint16 modo, int tipo, int verso)
{
    // The same-side pair, and the feeding pair of a D series, sit at the
    // end named by `verso`: 4 left or top, 8 right or bottom.
    const bool inizio = modo == 15 || modo == 17;
    // verso here is the row's side code (4 or 8); e.g. mode 16 with verso 8 gives coppiaQui true,
    // so type 0 moves connections 0 and 1, and type 3 moves 0 and 1 but not 2 and 3.
    const bool coppiaQui = verso == (inizio ? 4 : 8);
    switch (tipo) {
    case 0:
        return {coppiaQui, coppiaQui, false, false};
    case 3:
        return {coppiaQui, coppiaQui, !coppiaQui, !coppiaQui};
    default:
        // Other types: the left or top end carries connection 0, the right or bottom end
        // connection 1.
        return {inizio, !inizio, false, false};
    }
}

namespace
{

// The row's new length and the output of its strip set, as one change.
void RegistraLunghezza(project::mProgetto& p, const RigaStrisciaDisegnata& r, double metri)
{
    // Opens its own database on the work file with its own transaction, apart from the drawing
    // change.
    db::Database d(p.NomeFileLavoro());
    db::Transaction tx(d);
    d.Execute(QStringLiteral("UPDATE LunghezzeStriscie SET Lunghezza = ? WHERE ID = ?"),
              {metri, r.ID});
    // With no Strisce installed the archive is null and RicalcolaReseCalid opens one for the call;
    // true sets the sizing variant to 3.
    Strisce* strisce = Strisce::Di(p);
    RicalcolaReseCalid(d, strisce ? &strisce->Archivio() : nullptr, r.IDCalidorane, r.IDZona,
                       r.tipo, true);
    tx.Commit();
}

} // namespace

bool RidimensionaStriscia(project::mProgetto& p, const RigaStrisciaDisegnata& r, qint16 modo,
                          double px, double py, const QString& zonaDelPunto, double x, double y)
{
    if (zonaDelPunto.trimmed() != r.idZona) {
        AvvisoStriscia(app::CaricaTesto(342));
        return false;
    }
    const std::optional<GeometriaStriscia> g = LeggiStriscia(p, r.idStriscia);
    if (!g) {
        AvvisoStriscia(TestoStrisciaNonDisegnata());
        return false;
    }
    const bool lungoX = r.orientamento == 1;
    // A mode that does not match the orientation returns false with no message.
    if (!(lungoX ? modo == 15 || modo == 16 : r.orientamento == 2 && (modo == 17 || modo == 18)))
        return false;
    const double U = p.Unita;
    int s = 0;
    const double d = VariazioneLunghezza(modo, px, py, x, y, U, s);
    const double lunghezza = (lungoX ? g->sx : g->sy) + d;
    // The 1e-9 lets a length of exactly one metre pass despite rounding.
    if (lunghezza / U < 1 - 1e-9) {
        AvvisoStriscia(app::CaricaTesto(71));
        return false;
    }
    // The far end stays: the centre moves by half the change.
    const double centro = (lungoX ? g->x : g->y) + s * d / 2;
    const std::array<bool, 4> muovono = AttacchiAllEstremo(modo, r.tipo, r.verso);
    // The strip's entities, its pipes' ends and rows: one change.
    project::ModificaProgetto modifica(p.NomeFileLavoro());
    ModificaStriscia m(p);
    {
        if (lungoX) {
            // VX1 is written as text formatted to four decimals; the other fields as numbers.
            m.Scrivi(r.idStriscia, "VX1", app::TestoNumerico(app::Formatta(centro, 4)));
            m.Scrivi(r.idStriscia, "VX2", lunghezza);
        } else {
            m.Scrivi(r.idStriscia, "VY1", centro);
            m.Scrivi(r.idStriscia, "VY2", lunghezza);
        }
        m.Scrivi(r.idTesto, lungoX ? "VX1" : "VY1", centro);
        for (int k = 0; k < 4; ++k) {
            const QString& id = r.idAttacchi[size_t(k)];
            double vx = 0, vy = 0;
            if (!muovono[size_t(k)] || id.isEmpty() || !m.Punto(id, vx, vy))
                continue; // a connection not drawn drags no pipe
            // A connection moves by the full change along the length, with the end it sits on.
            const double nx = lungoX ? vx + s * d : vx, ny = lungoX ? vy : vy + s * d;
            m.Scrivi(id, lungoX ? "VX1" : "VY1", lungoX ? nx : ny);
            m.SpostaTubi(id, vx, vy, nx, ny);
        }
        // Stored in metres, after the drawing edits succeed.
        RegistraLunghezza(p, r, lunghezza / U);
    }
    modifica.Conferma();
    return true;
}

} // namespace strips
