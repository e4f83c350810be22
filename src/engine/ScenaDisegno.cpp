/*
 * Paints a scene made of a background raster, an optional reference display list, and passes, each
 * of which is a display list with its painted layers. Scegli works out ahead of time, per area and
 * per list, which shapes to draw, and Dipingi can take those choices. Slot 0 belongs to the
 * reference and slot i+1 to pass i. Bande splits the image into thread bands, and Ritocchi decides
 * whether the changes since an earlier scene can be repainted as a few rectangles.
 */
#include "engine/ScenaDisegno.h"

#include "engine/DisegnatoreScena.h"

#include <QRegion>
#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// A repaint of parts gives way to a whole one beyond these.
constexpr size_t kRitocchiMassimi = 256;
// The fraction of the image's area beyond which repainting in parts is refused.
constexpr double kAreaMassima = 0.4;
// Pen and point marks reach this far beyond a shape's extent.
constexpr int kMargine = 3;
} // namespace

std::vector<ScenaDisegno::Scelte> ScenaDisegno::Scegli(const std::vector<QRect>& aree, int parte,
                                                       int parti) const
{
    const QRectF visibile =
        DisegnatoreScena::VisibileDi(mondoAPixel, QRect(QPoint(0, 0), dimensione));
    std::vector<QRectF> visibili;
    visibili.reserve(aree.size());
    for (const QRect& a : aree)
        visibili.push_back(DisegnatoreScena::VisibileDi(mondoAPixel, a));
    // Every area gets one slot per list; slot 0 is kept even when there is no reference.
    std::vector<Scelte> scelte(aree.size(), Scelte(1 + passate.size()));
    std::vector<std::vector<int>> perArea;
    auto scegli = [&](const ListaVisualizzazione& l, const std::vector<int>* layers, size_t i) {
        DisegnatoreScena::Scegli(l, layers, visibile, visibili, perArea, parte, parti);
        for (size_t k = 0; k < aree.size(); ++k)
            scelte[k][i] = std::move(perArea[k]);
    };
    if (riferimento)
        scegli(*riferimento, nullptr, 0);
    for (size_t i = 0; i < passate.size(); ++i)
        scegli(*passate[i].lista, &passate[i].dipinti, i + 1);
    return scelte;
}

void ScenaDisegno::Dipingi(QPainter& p, const QRect& area, CacheTesti* cache,
                           const std::atomic<bool>* annulla,
                           const std::vector<const Scelte*>* scelte) const
{
    p.save();
    p.setClipRect(area);
    p.fillRect(area, Qt::white);
    // Background raster, then the vector plan, then the passes in order.
    if (!raster.isNull()) {
        p.save();
        p.setTransform(rasterAPixel);
        p.drawImage(QPointF(0, 0), raster);
        p.restore();
    }
    DisegnatoreScena d(p, mondoAPixel, tavolozza, cache);
    d.SuCarta(dpiCarta);
    d.Limita(area);
    d.Interrompi(annulla);
    DisegnatoreScena::Scelti pezzi;
    // Gathers list i's choices from each given part, reusing pezzi's storage; with no choices it
    // passes null.
    auto scelti = [&](size_t i) -> const DisegnatoreScena::Scelti* {
        if (!scelte)
            return nullptr;
        pezzi.clear();
        for (const Scelte* parte : *scelte)
            pezzi.emplace_back((*parte)[i]);
        return &pezzi;
    };
    if (riferimento)
        d.Disegna(*riferimento, nullptr, scelti(0));
    if (!tratteggiLayer.empty())
        d.TratteggiDeiLayer(&tratteggiLayer);
    for (size_t i = 0; i < passate.size(); ++i) {
        // A cancel stops before the next pass starts; what is already painted stays.
        if (annulla && annulla->load(std::memory_order_relaxed))
            break;
        d.Disegna(*passate[i].lista, &passate[i].dipinti, scelti(i + 1));
    }
    p.restore();
}

std::vector<std::pair<int, QRect>> ScenaDisegno::Bande(int fili) const
{
    std::vector<std::pair<int, QRect>> bande;
    const int w = dimensione.width(), h = dimensione.height();
    if (fili < 1 || w <= 0 || h <= 0)
        return bande;
    // Band b holds the rows [r0 - (b + 1) alto, r0 - b alto), r0 being the row
    // of the drawing's y = 0.
    const int alto = std::max(1, (h + fili - 1) / fili);
    const double r0 = std::round(mondoAPixel.map(QPointF(0, 0)).y());
    // A non-finite or huge origin row falls back to a single band for thread 0, which keeps the
    // arithmetic in range.
    if (!std::isfinite(r0) || std::abs(r0) > 1e15) {
        bande.push_back({0, QRect(0, 0, w, h)});
        return bande;
    }
    for (int y = 0; y < h;) {
        // Bands are anchored at the row of drawing y = 0, not at the image top. For example, with
        // h 100, fili 4 and r0 60, alto is 25. The bands are then rows 0–10, 10–35, 35–60, 60–85
        // and 85–100, for threads 2, 1, 0, 3 and 2; negative band numbers wrap into 0..fili-1.
        const double b = std::floor((r0 - 1 - y) / alto);
        const int fine = int(std::min<double>(h, r0 - b * alto));
        const int filo = int(b - std::floor(b / fili) * fili);
        bande.push_back({filo, QRect(0, y, w, fine - y)});
        y = fine;
    }
    return bande;
}

bool ScenaDisegno::Ritocchi(const ScenaDisegno& prima, std::vector<QRect>& zone) const
{
    zone.clear();
    // A different signature or pass count makes the scenes incomparable, so the whole image must
    // be repainted.
    if (firma != prima.firma || passate.size() != prima.passate.size())
        return false;
    const QRect tuttaImmagine(QPoint(0, 0), dimensione);
    const int w = dimensione.width(), h = dimensione.height();
    QRegion regione;
    std::vector<QRectF> cambiati;
    size_t conta = 0;
    for (size_t i = 0; i < passate.size(); ++i) {
        const auto& l = *passate[i].lista;
        if (passate[i].versione == prima.passate[i].versione)
            continue;
        if (!l.CambiamentiDa(prima.passate[i].versione, cambiati))
            return false;
        conta += cambiati.size();
        if (conta > kRitocchiMassimi)
            return false;
        for (const QRectF& c : cambiati) {
            // Far outside the view a change paints nothing here.
            const QRectF p = mondoAPixel.mapRect(c);
            // Clamping to 16 pixels beyond the image keeps huge mapped rectangles within int range
            // before toAlignedRect.
            auto entro = [](double v, int massimo) { return std::clamp(v, -16.0, massimo + 16.0); };
            const QRect r = QRectF(QPointF(entro(p.left(), w), entro(p.top(), h)),
                                   QPointF(entro(p.right(), w), entro(p.bottom(), h)))
                                .toAlignedRect()
                                .adjusted(-kMargine, -kMargine, kMargine, kMargine);
            regione += r & tuttaImmagine;
        }
    }
    double area = 0;
    for (const QRect& r : regione) {
        zone.push_back(r);
        area += double(r.width()) * r.height();
    }
    // Returns false, even with zone filled, when the union covers more than 40% of the image.
    return area <= kAreaMassima * double(tuttaImmagine.width()) * tuttaImmagine.height();
}

} // namespace engine
