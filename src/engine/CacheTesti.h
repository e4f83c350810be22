#pragma once

#include <QFont>
#include <QStaticText>
#include <cstdint>
#include <unordered_map>

namespace engine
{

class ListaVisualizzazione;

// Texts laid out once per text and pixel size, with the fonts they use. A
// cache belongs to one painting thread: the fonts it holds live there.
class CacheTesti
{
public:
    struct Font {
        QFont font;
        double ascent = 0;
        double descent = 0;
    };
    // The text style `stile` of the list (-1: the base font) at that pixel size.
    static QFont CreaFont(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base);

    const Font& FontDi(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base);
    // Text `testo` of the list laid out in that font (its width: size().width()).
    const QStaticText& Testo(const ListaVisualizzazione& l, int testo, int pixel, const Font& f);
    size_t Testi() const { return testi_.size(); }

private:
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
    std::unordered_map<Chiave, QStaticText, Hash> testi_;
    QFont base_;
};

} // namespace engine
