#include "strips/SpostaStriscia.h"

#include "app/TabellaStringhe.h"
#include "project/ModificaProgetto.h"
#include "project/mProgetto.h"

namespace strips
{

double AttraversoAttacco(const RigaStrisciaDisegnata& r, int k, double asse, double U)
{
    if (r.tipo != 0 && r.tipo != 3)
        return asse;
    const double scarto = r.larghezza * U / 2 - 0.05 * U;
    return k % 2 == 0 ? asse - scarto : asse + scarto;
}

bool SpostaStriscia(project::mProgetto& p, const RigaStrisciaDisegnata& r,
                    const QString& zonaDelPunto, double x, double y)
{
    if (zonaDelPunto.trimmed() != r.idZona) {
        AvvisoStriscia(app::CaricaTesto(341));
        return false;
    }
    if (!LeggiStriscia(p, r.idStriscia)) {
        AvvisoStriscia(TestoStrisciaNonDisegnata());
        return false;
    }
    if (r.orientamento != 1 && r.orientamento != 2)
        return false;
    const double U = p.Unita;
    const bool lungoX = r.orientamento == 1;
    // The axis follows the point across the length; the label keeps 0.15 m
    // beyond the long side, above a horizontal strip, left of a vertical one.
    const double asse = lungoX ? y : x;
    const char* campo = lungoX ? "VY1" : "VX1";
    const double etichetta =
        lungoX ? y + (r.larghezza / 2 + 0.15) * U : x - (r.larghezza / 2 + 0.15) * U;
    // The strip's entities, its pipes' ends and rows: one change.
    project::ModificaProgetto modifica(p.NomeFileLavoro());
    ModificaStriscia m(p);
    {
        m.Scrivi(r.idStriscia, campo, asse);
        m.Scrivi(r.idTesto, campo, etichetta);
        for (int k = 0; k < 4; ++k) {
            const QString& id = r.idAttacchi[size_t(k)];
            double vx = 0, vy = 0;
            if (id.isEmpty() || !m.Punto(id, vx, vy))
                continue; // a connection not drawn drags no pipe
            const double nuovo = AttraversoAttacco(r, k, asse, U);
            m.Scrivi(id, campo, nuovo);
            m.SpostaTubi(id, vx, vy, lungoX ? vx : nuovo, lungoX ? nuovo : vy);
        }
    }
    modifica.Conferma();
    return true;
}

} // namespace strips
