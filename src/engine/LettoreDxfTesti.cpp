/*
 * Turns dxflib's text, attribute, MTEXT and dimension callbacks into shapes. Single-line texts and
 * visible attributes share Testo, which picks the anchor point and angle from the justification.
 * MTEXT chunks build up in pezziMText_ until addMText uses them and clears the buffer. Every
 * dimension goes through Quota, which puts an insert naming its block and, when its points give a
 * figure, a fallback set of lines and text kept in riserve_ and referred to by index.
 */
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

} // namespace

void Lettore::Testo(const DL_TextData& d)
{
    Forma f = Nuova(Forma::Scritta);
    double fissa = 0;
    Carattere c = StileTesto(d.style, &fissa);
    // A width factor outside 0.05..40 leaves the style's width in place.
    if (d.xScaleFactor > 0.05 && d.xScaleFactor < 40)
        c.larghezza = d.xScaleFactor;
    // A zero or negative height falls back to the style's fixed height.
    const double altezza = d.height > 0 ? d.height : fissa;
    // The justifications are clamped to the ranges ImpaginaTesto is given: horizontal 0..5,
    // vertical 0..3.
    const int h = std::clamp(d.hJustification, 0, 5), v = std::clamp(d.vJustification, 0, 3);
    // Left on the base line uses the first point, every other justification the second.
    const bool secondo = (h != 0 || v != 0) && !dxf_.getStringValue(11, "").empty();
    const QPointF p1 = Ocs(d.ipx, d.ipy), p2 = Ocs(d.apx, d.apy);
    double lunghezza = 0;
    f.r = d.angle * 180 / kPi;
    // Horizontal 3 and 5 fit the text between the two points. The angle is the negated angle of
    // the line between them, and its length is the width to fill: p1 (0,0) and p2 (10,0) give a
    // length of 10 and an angle of 0.
    if ((h == 3 || h == 5) && secondo) {
        const QLineF l(p1, p2);
        lunghezza = l.length();
        if (lunghezza > 0)
            f.r = -l.angle();
        f.a = p1;
    } else {
        f.a = secondo ? p2 : p1;
    }
    // A mirrored text's angle is reflected, so 30 degrees becomes 150.
    if (f.specchio)
        f.r = 180 - f.r;
    // Fit or aligned text with no second point is laid out with horizontal justification 0,
    // because there is no length to fill.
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
    // Visible attributes are laid out exactly like single-line texts.
    Testo(d);
}

void Lettore::addMTextChunk(const std::string& testo)
{
    // Chunks come before the MTEXT's final text and are kept until addMText takes them.
    pezziMText_ += testo;
}

void Lettore::addMText(const DL_MTextData& d)
{
    Forma f = Nuova(Forma::Scritta);
    // The chunks come first: chunks "AB" and final text "C" give "ABC".
    const std::string tutto = pezziMText_ + d.text;
    pezziMText_.clear();
    double fissa = 0;
    const Carattere c = StileTesto(d.style, &fissa);
    const double altezza = d.height > 0 ? d.height : fissa;
    f.a = QPointF(d.ipx, d.ipy);
    // A non-zero direction vector takes precedence over the rotation group; direction (0,1) gives
    // 90 degrees.
    f.r =
        (d.dirx != 0 || d.diry != 0) ? std::atan2(d.diry, d.dirx) * 180 / kPi : d.angle * 180 / kPi;
    const QString testo = Decodifica::Speciali(decodifica_.Grezzo(tutto));
    f.corse =
        ImpaginaMText(metrica_, testo, c, altezza, d.width, d.attachmentPoint, d.lineSpacingFactor);
    if (!f.corse.empty())
        Metti(std::move(f));
}

// ---- dimensions -----------------------------------------------------------------------------

void Lettore::Quota(const DL_DimensionData& d, const std::vector<QPointF>& punti, double misura)
{
    // Drawn through its block, as its CAD left it, when the blocks are
    // expanded (the block may come later in the file); else from its points.
    Forma quota = Nuova(Forma::Inserto);
    // The block name is read from dxflib's current group 2 and upper-cased.
    quota.blocco = decodifica_.Grezzo(dxf_.getStringValue(2, "")).toUpper();
    const FiguraQuota figura =
        DisegnaQuota(metrica_, StileTesto(d.style), punti, misura, decodifica_.Testo(d.text),
                     QPointF(d.mpx, d.mpy), quote_);
    // Fallback shapes built from the dimension's points are set aside in riserve_, and the insert
    // refers to them by index.
    std::vector<Forma> riserva;
    const Forma base = Nuova(Forma::Linea);
    for (const QLineF& l : figura.linee) {
        Forma f = base;
        f.a = l.p1();
        f.b = l.p2();
        riserva.push_back(std::move(f));
    }
    if (!figura.corse.empty()) {
        Forma t = base;
        t.tipo = Forma::Scritta;
        t.a = figura.centro;
        t.r = figura.angolo;
        t.corse = figura.corse;
        riserva.push_back(std::move(t));
    }
    // Nothing is put when there is neither a block name nor a fallback figure.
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
    double misura = 0;
    const std::vector<QPointF> punti = PuntiQuota(d, e, misura);
    Quota(d, punti, misura);
}

void Lettore::addDimLinear(const DL_DimensionData& d, const DL_DimLinearData& e)
{
    double misura = 0;
    const std::vector<QPointF> punti = PuntiQuota(d, e, misura);
    Quota(d, punti, misura);
}

void Lettore::addDimRadial(const DL_DimensionData& d, const DL_DimRadialData& e)
{
    double misura = 0;
    const std::vector<QPointF> punti = PuntiQuota(d, e, misura);
    Quota(d, punti, misura);
}

void Lettore::addDimDiametric(const DL_DimensionData& d, const DL_DimDiametricData& e)
{
    double misura = 0;
    const std::vector<QPointF> punti = PuntiQuota(d, e, misura);
    Quota(d, punti, misura);
}

// Angular and ordinate dimensions pass no points and no measure, so their fallback is only what
// DisegnaQuota makes from the style, text and text position.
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
