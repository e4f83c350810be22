#include "engine/LettoreDxf.h"

#include <QLineF>
#include <cmath>
#include <dxflib/dl_dxf.h>

// Hatches: boundary loops of lines, arcs, ellipse arcs, splines and bulged
// polylines, filled solid or with the pattern's lines.

namespace engine::dxf
{

void Lettore::addHatch(const DL_HatchData& d)
{
    forma_ = Nuova(Forma::Area);
    attesa_ = Attesa::Tratteggio;
    solido_ = d.solid;
    scalaMotivo_ = d.scale > 0 && std::isfinite(d.scale) ? d.scale : 1;
    contorno_ = ContornoTratteggio();
}

void Lettore::addHatchLoop(const DL_HatchLoopData&)
{
    if (attesa_ == Attesa::Tratteggio)
        contorno_.Anello();
}

void Lettore::addHatchEdge(const DL_HatchEdgeData& e)
{
    if (attesa_ == Attesa::Tratteggio)
        contorno_.Lato(e);
}

void Lettore::ChiudiTratteggio()
{
    QPainterPath contorno = contorno_.Prendi();
    Forma f = std::move(forma_);
    forma_ = Forma();
    if (contorno.isEmpty())
        return;
    if (!solido_) {
        QPainterPath linee;
        if (LineeMotivo(contorno, motivo_.Letto(scalaMotivo_), linee, annulla_)) {
            f.tipo = Forma::Tratto;
            f.linea = 0;
            contorno = linee;
        } else {
            // Too dense to draw line by line: a light tint keeps what lies under it readable.
            f.tinta = true;
        }
    }
    f.percorso = Specchiato(contorno, f.specchio);
    if (!f.percorso.isEmpty())
        Metti(std::move(f));
}

} // namespace engine::dxf
