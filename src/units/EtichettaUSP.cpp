/*
 * Moves a unit's label to a free place around the unit. Points and angles are read and written
 * through DisegnoUSP, and overlaps are checked against the outlines held by IngombriTesti.
 */
#include "units/EtichettaUSP.h"

#include "app/modGenerale.h"
#include "project/mProgetto.h"
#include "units/DisegnoUSP.h"
#include "units/IngombriTesti.h"
#include "units/PosizioniUSP.h"

#include <QLineF>

namespace units
{

void LiberaEtichettaUSP(project::mProgetto& p, DisegnoUSP& disegno, IngombriTesti& testi,
                        const QString& idUSP, const QString& idTesto)
{
    QPointF unita, ora;
    // If either entity is missing, nothing is done.
    if (!disegno.Punto(idUSP, unita) || !disegno.Punto(idTesto, ora))
        return;
    // The unit's RAD angle selects the set of places.
    const double angolo = app::ValoreNumerico(disegno.Leggi(idUSP, QStringLiteral("RAD")));
    std::vector<PosizioneEtichetta> posti =
        PosizioniEtichettaUSP(unita.x(), unita.y(), angolo, p.Unita, p.DimTestoCalid);
    if (posti.empty())
        return; // an angle off the steps: the label stays
    const double rotazione = app::ValoreNumerico(disegno.Leggi(idTesto, QStringLiteral("VX2")));
    // Points come back from the drawing as written, give or take the last digit.
    auto stessoPunto = [&](const QPointF& a) { return QLineF(a, ora).length() <= 1e-6 * p.Unita; };
    // A label already at its own angle's place keeps its current turn, so it is not rewritten only
    // to turn it.
    if (stessoPunto(posti[0].punto))
        posti[0].rotazione = rotazione;
    // PrimaLibera gives 0, the own angle's place, when no place is clear or the text is not in
    // testi.
    const PosizioneEtichetta& scelto = posti[testi.PrimaLibera(idTesto, posti)];
    if (stessoPunto(scelto.punto) && scelto.rotazione == rotazione)
        return;
    disegno.Scrivi(idTesto, QStringLiteral("VY1"), scelto.punto.y());
    disegno.Scrivi(idTesto, QStringLiteral("VX1"), scelto.punto.x());
    disegno.Scrivi(idTesto, QStringLiteral("VX2"), scelto.rotazione);
    // testi follows the move, so a later label checked against the same testi avoids this one.
    testi.Sposta(idTesto, scelto);
}

void LiberaEtichettaUSP(project::mProgetto& p, DisegnoUSP& disegno, const QString& idUSP,
                        const QString& idTesto)
{
    // A fresh reading of every text of the strip drawing.
    IngombriTesti testi(p.DBC(), p.NomeDBGraficoCALID);
    LiberaEtichettaUSP(p, disegno, testi, idUSP, idTesto);
}

} // namespace units
