#pragma once

#include <QFont>
#include <QStaticText>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine
{

class ListaVisualizzazione;

// Texts laid out once per text and pixel size, with the fonts they use. A
// cache belongs to one painting thread: the fonts it holds live there. When
// it is full, the layouts the paint going on has not used make room; when its
// own fill it, the texts beyond are laid out each time they are painted, and
// the next paint finds room for them too, up to the cache's ceiling and
// as far as the room it shares with other caches allows.
class CacheTesti
{
public:
    // Layouts a cache that paints a whole view keeps at first: a zoom level of
    // a large drawing fits. One that paints a part of it starts with its share.
    // A view that shows more texts makes it grow up to the ceiling.
    static constexpr size_t kTestiMassimi = 20000;
    // Room to grow shared by several caches (the paint threads' ones): what
    // one takes, the others no longer find.
    using Riserva = std::atomic<size_t>;
    explicit CacheTesti(size_t massimi = kTestiMassimi, size_t tetto = kTestiMassimi,
                        std::shared_ptr<Riserva> riserva = {})
        : massimi_(massimi), tetto_(std::max(massimi, tetto)), riserva_(std::move(riserva))
    {
    }

    struct Font {
        QFont font;
        double ascent = 0;
        double descent = 0;
    };
    // The text style `stile` of the list (-1: the base font) at that pixel size.
    static QFont CreaFont(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base);

    const Font& FontDi(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base);
    // A new frame begins (one turn however many bands or parts it paints).
    void NuovoTurno();
    // Text `testo` of the list laid out in that font (its width: size().width()),
    // or nullptr when the cache is full: lay it out with Prepara.
    const QStaticText* Testo(const ListaVisualizzazione& l, int testo, int pixel, const Font& f);
    static QStaticText Prepara(const QString& testo, const QFont& font);
    size_t Testi() const { return testi_.size(); }
    size_t Massimi() const { return massimi_; }
    // Texts laid out so far, kept or not.
    size_t Disposti() const { return disposti_; }

private:
    // As many of `voluti` more layouts as the shared room gives.
    size_t Prendi(size_t voluti);

    struct Chiave {
        uint64_t serie = 0;
        int indice = 0;
        int pixel = 0;
        bool operator==(const Chiave&) const = default;
    };
    struct Hash {
        size_t operator()(const Chiave& k) const noexcept
        {
            uint64_t h = k.serie * 0x9E3779B97F4A7C15ull;
            h ^= (uint64_t(uint32_t(k.indice)) << 20) ^ uint64_t(uint32_t(k.pixel));
            return size_t(h ^ (h >> 29));
        }
    };
    std::unordered_map<Chiave, Font, Hash> fonts_;
    struct Disposto {
        QStaticText testo;
        uint64_t turno = 0; // the last paint that used it
    };
    std::unordered_map<Chiave, Disposto, Hash> testi_;
    QFont base_;
    size_t massimi_;
    size_t tetto_;
    std::shared_ptr<Riserva> riserva_; // null: it grows up to its ceiling alone
    uint64_t turno_ = 1;
    uint64_t pieno_ = 0;   // the paint that found the cache full of its own layouts
    size_t nonTenuti_ = 0; // the layouts that paint could not keep
    size_t disposti_ = 0;
};

} // namespace engine
