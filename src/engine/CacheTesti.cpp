#include "engine/CacheTesti.h"

#include "engine/ListaVisualizzazione.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Beyond this many layouts the cache keeps only those of the pixel size
// being laid out (the zoom level in view), and starts again when they alone
// are this many: a zoom level of a large drawing fits, earlier ones go.
constexpr size_t kTestiMassimi = 8000;
constexpr size_t kFontMassimi = 2000;
} // namespace

QFont CacheTesti::CreaFont(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base)
{
    QFont f = base;
    if (stile >= 0 && stile < int(l.fonts.size())) {
        const auto& s = l.fonts[size_t(stile)];
        if (!s.famiglia.isEmpty())
            f.setFamily(s.famiglia);
        if (s.peso >= 100 && s.peso <= 900)
            f.setWeight(QFont::Weight(s.peso));
        f.setItalic(s.corsivo);
        if (s.larghezza > 0.05 && s.larghezza != 1.0)
            f.setStretch(std::clamp(int(std::lround(s.larghezza * 100)), 1, 4000));
    }
    f.setPixelSize(pixel);
    return f;
}

const CacheTesti::Font& CacheTesti::FontDi(const ListaVisualizzazione& l, int stile, int pixel,
                                           const QFont& base)
{
    if (!(base == base_)) {
        fonts_.clear();
        testi_.clear();
        base_ = base;
    }
    const Chiave k{l.serie, stile, pixel};
    auto it = fonts_.find(k);
    if (it != fonts_.end())
        return it->second;
    if (fonts_.size() >= kFontMassimi) {
        fonts_.clear();
        testi_.clear(); // their fonts went
    }
    Font f;
    f.font = CreaFont(l, stile, pixel, base);
    const QFontMetricsF m(f.font);
    f.ascent = m.ascent();
    f.descent = m.descent();
    return fonts_.emplace(k, std::move(f)).first->second;
}

const QStaticText& CacheTesti::Testo(const ListaVisualizzazione& l, int testo, int pixel,
                                     const Font& f)
{
    const Chiave k{l.serie, testo, pixel};
    auto it = testi_.find(k);
    if (it != testi_.end())
        return it->second;
    if (testi_.size() >= kTestiMassimi) {
        std::erase_if(testi_, [pixel](const auto& v) { return v.first.pixel != pixel; });
        if (testi_.size() >= kTestiMassimi)
            testi_.clear();
    }
    QStaticText t(l.testi[size_t(testo)]);
    t.setTextFormat(Qt::PlainText);
    t.prepare(QTransform(), f.font);
    return testi_.emplace(k, std::move(t)).first->second;
}

} // namespace engine
