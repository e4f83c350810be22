#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace engine
{

class ListaVisualizzazione;

// Texts laid out once per text and pixel size, with the fonts they use. A
// cache belongs to one painting thread: the fonts it holds live there. A
// layout keeps only the text's glyphs and their places (a few bytes a
// letter). When it is full, the layouts the paint going on has not used
// make room; when its own fill it, the texts beyond are laid out each time
// they are painted, and the next paint finds room for them too, up to the
// cache's ceiling and as far as the room it shares with other caches allows.
class CacheTesti
{
public:
    // Layouts a cache that paints a whole view keeps at first: a zoom level of
    // a large drawing fits. One that paints a part of it starts with its share.
    // A view that shows more texts makes it grow up to the ceiling.
    static constexpr size_t kTestiMassimi = 20000;
    // What a cache that paints a whole view grows to: a zoom level of a large
    // drawing (about 21,000 texts) with room to spare.
    static constexpr size_t kTettoTesti = 24000;
    // Room to grow shared by several caches (the paint threads' ones): what
    // one takes, the others no longer find.
    using Riserva = std::atomic<size_t>;
    explicit CacheTesti(size_t massimi = kTestiMassimi, size_t tetto = kTettoTesti,
                        std::shared_ptr<Riserva> riserva = {});
    ~CacheTesti();
    CacheTesti(const CacheTesti&) = delete;
    CacheTesti& operator=(const CacheTesti&) = delete;

    struct Font {
        QFont font;
    };
    // The text style `stile` of the list (-1: the base font) at that pixel size.
    static QFont CreaFont(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base);

    // `direzione`: the painter's, which orders the runs of a text.
    const Font& FontDi(const ListaVisualizzazione& l, int stile, int pixel, const QFont& base,
                       Qt::LayoutDirection direzione = Qt::LeftToRight);
    // A new frame begins (one turn however many bands or parts it paints).
    void NuovoTurno();

    // A text laid out: its glyphs in runs of one font each, placed from the
    // start of its base line.
    class Disposto
    {
    public:
        // As far as the text advances (as QFontMetricsF::horizontalAdvance);
        // NaN unless asked for when the text was given.
        double Larghezza() const { return larghezza_; }
        size_t Glifi() const { return glifi_; }
        size_t Byte() const;

    private:
        friend class CacheTesti;
        struct Corsa {
            uint16_t font; // index into the cache's raw fonts
            uint16_t glifi;
        };
        float larghezza_ = std::numeric_limits<float>::quiet_NaN();
        uint16_t corse_ = 0;
        uint16_t glifi_ = 0;
        bool conY_ = false; // glyphs off the base line
        // Then: Corsa[corse_], uint16_t glifo[glifi_], float x[glifi_], float y[glifi_] if conY_.
        const Corsa* Corse() const;
        const uint16_t* Glifo() const;
        const float* X() const;
        const float* Y() const { return conY_ ? X() + glifi_ : nullptr; }
    };
    struct Libera {
        void operator()(Disposto* d) const;
    };

    // Text `testo` of the list laid out in that font (of this cache), with
    // its advance when `larghezza`, or nullptr when the cache is full or the
    // text cannot be kept: draw it with QPainter::drawText.
    const Disposto* Testo(const ListaVisualizzazione& l, int testo, int pixel, const Font& f,
                          bool larghezza = true);
    // Draws a layout of this cache as QPainter::drawText(origine, text) would
    // draw the text in its font, with the painter's pen and transform.
    void Disegna(QPainter& p, const QPointF& origine, const Disposto& d);
    // The rows (pixels, from `base`, its base line) a layout drawn there can
    // reach, with room for hinting and smoothing: none beyond. False when
    // the cache cannot tell (glyphs off the base line, several fonts).
    bool Righe(const Disposto& d, double base, double& alto, double& basso) const;
    // Layouts gathered to be drawn in one call, as Disegna would draw them one
    // after the other. Gathers a layout whose glyphs are one run of the font
    // of those gathered so far (any font when none); false otherwise.
    bool Raccogli(const QPointF& origine, const Disposto& d);
    // Draws the glyphs gathered (with the painter's pen and transform) and forgets them.
    void Scarica(QPainter& p);

    size_t Testi() const { return testi_.size(); }
    size_t Massimi() const { return massimi_; }
    // Texts laid out so far, kept or not.
    size_t Disposti() const { return disposti_; }

private:
    // As many of `voluti` more layouts as the shared room gives.
    size_t Prendi(size_t voluti);
    // The layout of `testo`, or null when its glyphs do not fit one.
    std::unique_ptr<Disposto, Libera> Dispone(const QString& testo, const Font& f, bool larghezza);
    // Index of the raw font among the cache's ones.
    int Grezzo(const QRawFont& r);
    void Svuota();
    // Room made in a full cache for the paint going on.
    void FaiPosto();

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
    struct Tenuto {
        std::unique_ptr<Disposto, Libera> disposto;
        uint64_t turno = 0; // the last paint that used it
    };
    std::unordered_map<Chiave, Tenuto, Hash> testi_;
    // The layouts of a list at a pixel size, by text: those of the last few
    // painted are found by index, without a look-up by key.
    struct Tavola {
        uint64_t serie = 0;
        int pixel = -1;
        uint64_t usata = 0;
        uint64_t turno = 0; // the last paint that used it
        std::vector<Tenuto*> perTesto;
    };
    static constexpr size_t kTavole = 4;
    Tavola tavole_[kTavole];
    uint64_t usoTavole_ = 0;
    Tavola& TavolaDi(const ListaVisualizzazione& l, int pixel);
    void SvuotaTavole();
    // The fonts of the layouts' runs, as the glyphs are drawn.
    std::vector<QRawFont> grezzi_;
    // Of each raw font, how far the glyphs laid out so far reach above and
    // below the base line (pixels), and which glyphs were measured.
    struct Inchiostro {
        double sopra = 0, sotto = 0;
        std::vector<bool> misurati;
    };
    std::vector<Inchiostro> inchiostri_;
    void Misura(int grezzo, const QList<quint32>& glifi);
    QFont base_;
    Qt::LayoutDirection direzione_ = Qt::LeftToRight;
    size_t massimi_;
    size_t tetto_;
    std::shared_ptr<Riserva> riserva_; // null: it grows up to its ceiling alone
    uint64_t turno_ = 1;
    uint64_t pieno_ = 0;   // the paint that found the cache full of its own layouts
    size_t nonTenuti_ = 0; // the layouts that paint could not keep
    size_t disposti_ = 0;
    // A run being drawn: its glyphs and places as the painter takes them.
    QGlyphRun corsa_;
    int fontCorsa_ = -1; // the raw font corsa_ holds
    // The glyphs gathered, their places (pixels) and raw font.
    std::vector<quint32> glifiRaccolti_;
    std::vector<QPointF> postiRaccolti_;
    int fontRaccolti_ = -1; // -1: none, or the cache's fonts went since
    QRawFont grezzoRaccolti_;
    std::vector<quint32> glifi_;
    std::vector<QPointF> posti_;
};

} // namespace engine
