#include "engine/LettoreDxf.h"

#include <QLineF>
#include <cmath>
#include <dxflib/dl_dxf.h>
#include <numbers>

// Hatches: boundary loops of lines, arcs, ellipse arcs, splines and bulged
// polylines, filled solid or with the pattern's lines.

namespace engine::dxf
{

namespace
{

// A hatch without pattern lines in the file is drawn like the common
// 45 degree one, lines this far apart at scale 1.
constexpr double kPassoMotivo = 3.175;

// An ellipse edge gives the angles of its end points seen from the centre
// (from the major axis); the arc runs between the parameters of those points.
void ParametriEllisse(double rapporto, double& t1, double& t2)
{
    if (!(rapporto > 0) || !std::isfinite(rapporto) || !std::isfinite(t1) || !std::isfinite(t2))
        return;
    const bool intera = std::abs(t2 - t1) >= 2 * std::numbers::pi - 1e-9;
    auto parametro = [rapporto](double angolo) {
        return std::atan2(std::sin(angolo) / rapporto, std::cos(angolo));
    };
    t1 = parametro(t1);
    t2 = intera ? t1 + 2 * std::numbers::pi : parametro(t2);
}

} // namespace

void Lettore::addHatch(const DL_HatchData& d)
{
    forma_ = Nuova(Forma::Area);
    attesa_ = Attesa::Tratteggio;
    solido_ = d.solid;
    scalaMotivo_ = d.scale > 0 && std::isfinite(d.scale) ? d.scale : 1;
    contorno_ = QPainterPath();
    anello_ = QPainterPath();
    anelloPolilinea_ = false;
}

void Lettore::addHatchLoop(const DL_HatchLoopData&)
{
    if (attesa_ == Attesa::Tratteggio)
        ChiudiAnello();
}

void Lettore::ChiudiAnello()
{
    if (!anello_.isEmpty()) {
        anello_.closeSubpath();
        contorno_.addPath(anello_);
    }
    anello_ = QPainterPath();
    anelloPolilinea_ = false;
}

void Lettore::addHatchEdge(const DL_HatchEdgeData& e)
{
    if (attesa_ != Attesa::Tratteggio || anelloPolilinea_)
        return;
    auto unisci = [&](const QPainterPath& p) {
        if (anello_.isEmpty())
            anello_ = p;
        else
            anello_.connectPath(p);
    };
    switch (e.type) {
    case 0: {
        // A polyline boundary: one edge of x, y[, bulge] vertices (later ones are seed points).
        std::vector<Vertice> v;
        for (const auto& x : e.vertices)
            if (x.size() >= 2)
                v.push_back(Vertice{QPointF(x[0], x[1]), x.size() >= 3 ? x[2] : 0});
        if (v.size() >= 2) {
            unisci(Polilinea(v, true));
            anelloPolilinea_ = true;
        }
        break;
    }
    case 1: {
        QPainterPath p(QPointF(e.x1, e.y1));
        p.lineTo(e.x2, e.y2);
        unisci(p);
        break;
    }
    case 2:
    case 3: {
        // Clockwise arcs are stored with their angles mirrored.
        const double a = e.type == 2 ? e.radius : std::hypot(e.mx, e.my);
        const double b = e.type == 2 ? e.radius : a * e.ratio;
        const double rot = e.type == 2 ? 0 : std::atan2(e.my, e.mx);
        double t1 = e.angle1, t2 = e.angle2;
        if (e.type == 3)
            ParametriEllisse(e.ratio, t1, t2);
        QPainterPath p;
        ArcoEllittico(p, QPointF(e.cx, e.cy), a, e.ccw ? b : -b, rot, t1, t2, false);
        unisci(p);
        break;
    }
    case 4: {
        std::vector<QPointF> punti, adattati;
        for (const auto& x : e.controlPoints)
            if (x.size() >= 2)
                punti.emplace_back(x[0], x[1]);
        for (const auto& x : e.fitPoints)
            if (x.size() >= 2)
                adattati.emplace_back(x[0], x[1]);
        unisci(punti.size() >= 2 ? Spline(int(e.degree), e.knots, punti, e.weights, false)
                                 : SplinePerPunti(adattati, false));
        break;
    }
    default:
        break;
    }
}

void Lettore::ChiudiTratteggio()
{
    ChiudiAnello();
    Forma f = std::move(forma_);
    forma_ = Forma();
    if (contorno_.isEmpty())
        return;
    if (!solido_) {
        std::vector<LineaMotivo> motivo = motivoLetto_;
        if (motivo.empty()) {
            LineaMotivo l;
            l.angolo = 45;
            l.offset = QPointF(-1, 1) * (kPassoMotivo * scalaMotivo_ / std::sqrt(2.0));
            motivo.push_back(l);
        }
        QPainterPath linee;
        if (LineeMotivo(contorno_, motivo, linee, annulla_)) {
            f.tipo = Forma::Tratto;
            f.linea = 0;
            contorno_ = linee;
        } else {
            // Too dense to draw line by line: a light tint keeps what lies under it readable.
            f.tinta = true;
        }
    }
    f.percorso = Specchiato(contorno_, f.specchio);
    contorno_ = QPainterPath();
    if (!f.percorso.isEmpty())
        Metti(std::move(f));
}

} // namespace engine::dxf
