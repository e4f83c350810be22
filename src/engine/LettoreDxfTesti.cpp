#include "engine/LettoreDxf.h"

#include <QLineF>
#include <cmath>
#include <dxflib/dl_dxf.h>
#include <numbers>

// Texts, attributes and dimensions.

namespace engine::dxf
{

namespace
{

constexpr double kPi = std::numbers::pi;

QString Numerico(double v)
{
    QString s = QString::number(v, 'f', 2);
    while (s.contains(QChar('.')) && (s.endsWith(QChar('0')) || s.endsWith(QChar('.'))))
        s.chop(1);
    return s;
}

} // namespace

void Lettore::Testo(const DL_TextData& d)
{
    Forma f = Nuova(Forma::Scritta);
    double fissa = 0;
    Carattere c = StileTesto(d.style, &fissa);
    if (d.xScaleFactor > 0.05 && d.xScaleFactor < 40)
        c.larghezza = d.xScaleFactor;
    const double altezza = d.height > 0 ? d.height : fissa;
    const int h = std::clamp(d.hJustification, 0, 5), v = std::clamp(d.vJustification, 0, 3);
    // Left on the base line uses the first point, every other justification the second.
    const bool secondo = (h != 0 || v != 0) && !dxf_.getStringValue(11, "").empty();
    const QPointF p1 = Ocs(d.ipx, d.ipy), p2 = Ocs(d.apx, d.apy);
    double lunghezza = 0;
    f.r = d.angle * 180 / kPi;
    if ((h == 3 || h == 5) && secondo) {
        const QLineF l(p1, p2);
        lunghezza = l.length();
        if (lunghezza > 0)
            f.r = -l.angle();
        f.a = p1;
    } else {
        f.a = secondo ? p2 : p1;
    }
    if (f.specchio)
        f.r = 180 - f.r;
    f.corse = ImpaginaTesto(metrica_, decodifica_.Testo(d.text), c, altezza,
                            (h == 3 || h == 5) && !secondo ? 0 : h, v, lunghezza);
    if (!f.corse.empty())
        Metti(std::move(f));
}

void Lettore::addText(const DL_TextData& d)
{
    Testo(d);
}

void Lettore::addAttribute(const DL_AttributeData& d)
{
    // Invisible attributes are not shown.
    if (dxf_.getIntValue(70, 0) & 1)
        return;
    Testo(d);
}

void Lettore::addMTextChunk(const std::string& testo)
{
    pezziMText_ += testo;
}

void Lettore::addMText(const DL_MTextData& d)
{
    Forma f = Nuova(Forma::Scritta);
    const std::string tutto = pezziMText_ + d.text;
    pezziMText_.clear();
    double fissa = 0;
    const Carattere c = StileTesto(d.style, &fissa);
    const double altezza = d.height > 0 ? d.height : fissa;
    f.a = QPointF(d.ipx, d.ipy);
    f.r =
        (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) * 180 / kPi : d.angle * 180 / kPi;
    const QString testo = Decodifica::Speciali(decodifica_.Grezzo(tutto));
    f.corse =
        ImpaginaMText(metrica_, testo, c, altezza, d.width, d.attachmentPoint, d.lineSpacingFactor);
    if (!f.corse.empty())
        Metti(std::move(f));
}

// ---- dimensions -----------------------------------------------------------------------------

void Lettore::Quota(const DL_DimensionData& d, const std::vector<QPointF>& linee, double misura)
{
    // Drawn through its block, as its CAD left it, when the blocks are
    // expanded (the block may come later in the file); else from its points.
    Forma quota = Nuova(Forma::Inserto);
    quota.blocco = decodifica_.Grezzo(dxf_.getStringValue(2, "")).toUpper();
    std::vector<Forma> riserva;
    const Forma base = Nuova(Forma::Linea);
    for (size_t i = 0; i + 1 < linee.size(); i += 2) {
        Forma f = base;
        f.a = linee[i];
        f.b = linee[i + 1];
        riserva.push_back(std::move(f));
    }
    // Oblique ticks where the dimension line meets the extension lines.
    const QLineF asse = linee.size() >= 6 ? QLineF(linee[4], linee[5]) : QLineF();
    if (asse.length() > 0) {
        const QPointF u = (asse.p2() - asse.p1()) / asse.length();
        const QPointF t =
            (u + QPointF(-u.y(), u.x())) * (dimFreccia_ * dimScala_ / 2 / std::sqrt(2.0));
        for (const QPointF& p : {asse.p1(), asse.p2()}) {
            Forma f = base;
            f.a = p - t;
            f.b = p + t;
            riserva.push_back(std::move(f));
        }
    }
    QString testo = decodifica_.Testo(d.text);
    // Without its points the measure is not known: only a text of its own is shown.
    if (!linee.empty() || !(testo.isEmpty() || testo.contains(QLatin1String("<>")))) {
        const QString valore = Numerico(misura);
        if (testo.isEmpty())
            testo = valore;
        else
            testo.replace(QLatin1String("<>"), valore);
        Forma t = base;
        t.tipo = Forma::Scritta;
        t.a = QPointF(d.mpx, d.mpy);
        // Along the dimension line, read from below or from the right.
        if (linee.size() >= 6) {
            const QPointF v = linee[5] - linee[4];
            t.r = std::atan2(v.y(), v.x()) * 180 / kPi;
            if (t.r > 90.001)
                t.r -= 180;
            else if (t.r <= -90)
                t.r += 180;
        }
        t.corse =
            ImpaginaMText(metrica_, testo, StileTesto(d.style), dimTesto_ * dimScala_, 0, 5, 1);
        if (!t.corse.empty())
            riserva.push_back(std::move(t));
    }
    if (quota.blocco.isEmpty() && riserva.empty())
        return;
    if (!riserva.empty()) {
        quota.riserva = int(riserve_.size());
        riserve_.push_back(std::move(riserva));
    }
    Metti(std::move(quota));
}

void Lettore::addDimAlign(const DL_DimensionData& d, const DL_DimAlignedData& e)
{
    const QPointF p1(e.epx1, e.epy1), p2(e.epx2, e.epy2), dp(d.dpx, d.dpy);
    const QLineF asse(p1, p2);
    const double l = asse.length();
    if (!(l > 0))
        return Quota(d, {}, 0);
    const QPointF u = (p2 - p1) / l;
    const QPointF n(-u.y(), u.x());
    const double off = QPointF::dotProduct(dp - p1, n);
    Quota(d, {p1, p1 + n * off, p2, p2 + n * off, p1 + n * off, p2 + n * off}, l);
}

void Lettore::addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e)
{
    const QPointF p1(e.dpx1, e.dpy1), p2(e.dpx2, e.dpy2), dp(d.dpx, d.dpy);
    const double a = e.angle * kPi / 180;
    const QPointF u(std::cos(a), std::sin(a));
    const QPointF q1 = dp + u * QPointF::dotProduct(p1 - dp, u);
    const QPointF q2 = dp + u * QPointF::dotProduct(p2 - dp, u);
    Quota(d, {p1, q1, p2, q2, q1, q2}, QLineF(q1, q2).length());
}

void Lettore::addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& e)
{
    const QPointF c(d.dpx, d.dpy), p(e.dpx, e.dpy);
    Quota(d, {c, p}, QLineF(c, p).length());
}

void Lettore::addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e)
{
    const QPointF a(d.dpx, d.dpy), b(e.dpx, e.dpy);
    Quota(d, {a, b}, QLineF(a, b).length());
}

void Lettore::addDimAngular(const DL_DimensionData& d, const DL_DimAngular2LData&)
{
    Quota(d, {}, 0);
}

void Lettore::addDimAngular3P(const DL_DimensionData& d, const DL_DimAngular3PData&)
{
    Quota(d, {}, 0);
}

void Lettore::addDimOrdinate(const DL_DimensionData& d, const DL_DimOrdinateData&)
{
    Quota(d, {}, 0);
}

} // namespace engine::dxf
