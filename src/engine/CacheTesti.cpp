#include "engine/CacheTesti.h"

#include "engine/ListaVisualizzazione.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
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

void CacheTesti::NuovoTurno()
{
    // The last paint showed more texts than the cache keeps: make room for
    // them, so that a frame of the same view lays out nothing again.
    if (pieno_ == turno_)
        massimi_ += Prendi(std::min(tetto_ - massimi_, nonTenuti_));
    nonTenuti_ = 0;
    ++turno_;
}

size_t CacheTesti::Prendi(size_t voluti)
{
    if (!riserva_)
        return voluti;
    size_t resta = riserva_->load();
    while (!riserva_->compare_exchange_weak(resta, resta - std::min(resta, voluti))) {
    }
    return std::min(resta, voluti);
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

QStaticText CacheTesti::Prepara(const QString& testo, const QFont& font)
{
    QStaticText t(testo);
    t.setTextFormat(Qt::PlainText);
    t.prepare(QTransform(), font);
    return t;
}

const QStaticText* CacheTesti::Testo(const ListaVisualizzazione& l, int testo, int pixel,
                                     const Font& f)
{
    const Chiave k{l.serie, testo, pixel};
    auto it = testi_.find(k);
    if (it != testi_.end()) {
        it->second.turno = turno_;
        return &it->second.testo;
    }
    // Beyond its size the cache keeps only the layouts the paint going on has
    // used, and keeps no more when they alone are that many.
    if (testi_.size() >= massimi_) {
        // Full of this paint's own layouts: the rest are not kept (making
        // room would throw away layouts this paint uses again next time).
        if (pieno_ == turno_) {
            ++nonTenuti_;
            ++disposti_;
            return nullptr;
        }
        const uint64_t turno = turno_;
        std::erase_if(testi_, [turno](const auto& v) { return v.second.turno != turno; });
        if (testi_.size() >= massimi_) {
            pieno_ = turno_;
            ++nonTenuti_;
            ++disposti_;
            return nullptr;
        }
    }
    ++disposti_;
    Disposto d{Prepara(l.testi[size_t(testo)], f.font), turno_};
    return &testi_.emplace(k, std::move(d)).first->second.testo;
}

} // namespace engine
