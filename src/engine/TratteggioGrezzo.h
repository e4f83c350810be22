#pragma once

#include "engine/TratteggioDxf.h"

#include <QPainterPath>
#include <string>
#include <vector>

struct DL_HatchEdgeData;

namespace engine::dxf
{

// The pattern lines of HATCH entities, read from their groups as they pass
// (dxflib keeps one value per code): 53 angle, 43/44 base, 45/46 offset,
// 49 dashes.
class MotivoDaGruppi
{
public:
    void Gruppo(unsigned int codice, const std::string& valore);
    // The lines of the hatch whose groups ended last; the common 45 degree
    // lines at the scale when it had none.
    std::vector<LineaMotivo> Letto(double scala) const;

private:
    std::vector<LineaMotivo> motivo_, letto_;
    bool inTratteggio_ = false;
    bool scarta_ = false;
};

// The boundary of a hatch from its loops and edges: lines, arcs, ellipse
// arcs, splines and bulged polylines, each loop closed.
class ContornoTratteggio
{
public:
    void Anello();
    void Lato(const DL_HatchEdgeData& e);
    // The loops read, the last one closed; empties the boundary.
    QPainterPath Prendi();

private:
    QPainterPath contorno_, anello_;
    bool anelloPolilinea_ = false;
};

} // namespace engine::dxf
