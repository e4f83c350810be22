#include "engine/TratteggioGrezzo.h"

#include "engine/GeometriaDxf.h"

#include <QByteArray>
#include <cmath>
#include <dxflib/dl_entities.h>
#include <numbers>

namespace engine::dxf
{

namespace
{

// A hatch without pattern lines in the file is drawn like the common
// 45 degree one, lines this far apart at scale 1.
constexpr double kPassoMotivo = 3.175;
// A sane pattern has a few line families; more are left out.
constexpr size_t kFamiglieMassime = 64;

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

void MotivoDaGruppi::Gruppo(unsigned int codice, const std::string& valore)
{
    if (codice == 0) {
        if (inTratteggio_)
            letto_ = std::move(motivo_);
        motivo_.clear();
        inTratteggio_ = valore == "HATCH";
        return;
    }
    if (!inTratteggio_)
        return;
    if (codice == 53) {
        scarta_ = motivo_.size() >= kFamiglieMassime;
        if (!scarta_) {
            motivo_.emplace_back();
            motivo_.back().angolo = Numero(valore);
        }
        return;
    }
    if (motivo_.empty() || scarta_)
        return;
    LineaMotivo& l = motivo_.back();
    switch (codice) {
    case 43:
        l.base.setX(Numero(valore));
        break;
    case 44:
        l.base.setY(Numero(valore));
        break;
    case 45:
        l.offset.setX(Numero(valore));
        break;
    case 46:
        l.offset.setY(Numero(valore));
        break;
    case 49:
        if (l.trattini.size() < kFamiglieMassime)
            l.trattini.push_back(Numero(valore));
        break;
    default:
        break;
    }
}

std::vector<LineaMotivo> MotivoDaGruppi::Letto(double scala) const
{
    if (!letto_.empty())
        return letto_;
    LineaMotivo l;
    l.angolo = 45;
    l.offset = QPointF(-1, 1) * (kPassoMotivo * scala / std::sqrt(2.0));
    return {l};
}

void ContornoTratteggio::Anello()
{
    if (!anello_.isEmpty()) {
        anello_.closeSubpath();
        contorno_.addPath(anello_);
    }
    anello_ = QPainterPath();
    anelloPolilinea_ = false;
}

QPainterPath ContornoTratteggio::Prendi()
{
    Anello();
    return std::exchange(contorno_, QPainterPath());
}

void ContornoTratteggio::Lato(const DL_HatchEdgeData& e)
{
    if (anelloPolilinea_)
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

} // namespace engine::dxf
