#include "engine/CacheTesti.h"

#include "engine/ListaVisualizzazione.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace engine
{

namespace
{
constexpr size_t kFontMassimi = 2000;
// Raw fonts kept at most (a run's font is a 16-bit index).
constexpr size_t kGrezziMassimi = 60000;

// Texts that Qt would lay out on several lines or with tabs are not kept:
// they are drawn as before.
bool Semplice(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 32 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// Bytes of a layout of `corse` runs and `glifi` glyphs, and where its parts start.
struct Pianta {
    size_t corse, glifo, x, fine;
};
Pianta PiantaDi(size_t testata, size_t corse, size_t glifi, bool conY)
{
    Pianta p{};
    p.corse = testata;
    p.glifo = p.corse + corse * 4;
    p.x = (p.glifo + glifi * sizeof(uint16_t) + 3) & ~size_t(3);
    p.fine = p.x + glifi * sizeof(float) * (conY ? 2 : 1);
    return p;
}
} // namespace

size_t CacheTesti::Disposto::Byte() const
{
    return PiantaDi(sizeof(Disposto), corse_, glifi_, conY_).fine;
}

const CacheTesti::Disposto::Corsa* CacheTesti::Disposto::Corse() const
{
    return reinterpret_cast<const Corsa*>(reinterpret_cast<const char*>(this) + sizeof(Disposto));
}

const uint16_t* CacheTesti::Disposto::Glifo() const
{
    const Pianta p = PiantaDi(sizeof(Disposto), corse_, glifi_, conY_);
    return reinterpret_cast<const uint16_t*>(reinterpret_cast<const char*>(this) + p.glifo);
}

const float* CacheTesti::Disposto::X() const
{
    const Pianta p = PiantaDi(sizeof(Disposto), corse_, glifi_, conY_);
    return reinterpret_cast<const float*>(reinterpret_cast<const char*>(this) + p.x);
}

void CacheTesti::Libera::operator()(Disposto* d) const
{
    d->~Disposto();
    ::operator delete(static_cast<void*>(d));
}

CacheTesti::CacheTesti(size_t massimi, size_t tetto, std::shared_ptr<Riserva> riserva)
    : massimi_(massimi), tetto_(std::max(massimi, tetto)), riserva_(std::move(riserva))
{
}

CacheTesti::~CacheTesti() = default;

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

void CacheTesti::SvuotaTavole()
{
    for (Tavola& t : tavole_)
        t = Tavola();
}

CacheTesti::Tavola& CacheTesti::TavolaDi(const ListaVisualizzazione& l, int pixel)
{
    Tavola* scelta = &tavole_[0];
    for (Tavola& t : tavole_) {
        if (t.serie == l.serie && t.pixel == pixel && t.perTesto.size() == l.testi.size()) {
            scelta = &t;
            break;
        }
        if (t.usata < scelta->usata)
            scelta = &t;
    }
    if (scelta->serie != l.serie || scelta->pixel != pixel ||
        scelta->perTesto.size() != l.testi.size()) {
        // Taken for another list or size: filled as its texts are found.
        scelta->serie = l.serie;
        scelta->pixel = pixel;
        scelta->perTesto.assign(l.testi.size(), nullptr);
    }
    scelta->usata = ++usoTavole_;
    scelta->turno = turno_;
    return *scelta;
}

void CacheTesti::FaiPosto()
{
    const uint64_t turno = turno_;
    auto mostrata = [&](const Chiave& k) {
        return std::any_of(std::begin(tavole_), std::end(tavole_), [&](const Tavola& t) {
            return t.turno == turno && t.serie == k.serie && t.pixel == k.pixel;
        });
    };
    size_t tolti = std::erase_if(
        testi_, [&](const auto& v) { return v.second.turno != turno && !mostrata(v.first); });
    if (testi_.size() >= massimi_)
        tolti += std::erase_if(testi_, [&](const auto& v) { return v.second.turno + 1 < turno; });
    if (tolti == 0)
        return;
    // The tables may point at the layouts that went: they are filled again.
    for (Tavola& t : tavole_)
        std::fill(t.perTesto.begin(), t.perTesto.end(), nullptr);
}

void CacheTesti::Svuota()
{
    SvuotaTavole();
    testi_.clear();
    grezzi_.clear(); // the layouts that used them went
    inchiostri_.clear();
    fontCorsa_ = -1;
    corsa_ = QGlyphRun();
    fontRaccolti_ = -1; // those gathered keep their raw font
    fonts_.clear();
}

const CacheTesti::Font& CacheTesti::FontDi(const ListaVisualizzazione& l, int stile, int pixel,
                                           const QFont& base, Qt::LayoutDirection direzione)
{
    if (!(base == base_) || direzione != direzione_) {
        Svuota();
        base_ = base;
        direzione_ = direzione;
    }
    const Chiave k{l.serie, stile, pixel};
    auto it = fonts_.find(k);
    if (it != fonts_.end())
        return it->second;
    if (fonts_.size() >= kFontMassimi)
        Svuota(); // the layouts' fonts went
    Font f;
    f.font = CreaFont(l, stile, pixel, base);
    return fonts_.emplace(k, std::move(f)).first->second;
}

int CacheTesti::Grezzo(const QRawFont& r)
{
    // The font of the text before is most often the one.
    const auto it = std::find(grezzi_.rbegin(), grezzi_.rend(), r);
    if (it != grezzi_.rend())
        return int(grezzi_.rend() - it) - 1;
    if (grezzi_.size() >= kGrezziMassimi)
        return -1;
    grezzi_.push_back(r);
    inchiostri_.emplace_back();
    return int(grezzi_.size()) - 1;
}

void CacheTesti::Misura(int grezzo, const QList<quint32>& glifi)
{
    Inchiostro& in = inchiostri_[size_t(grezzo)];
    for (quint32 g : glifi) {
        if (g < in.misurati.size() && in.misurati[g])
            continue;
        if (g >= in.misurati.size())
            in.misurati.resize(size_t(g) + 1);
        in.misurati[g] = true;
        // The glyph's box, y down from the base line.
        const QRectF r = grezzi_[size_t(grezzo)].boundingRect(g);
        in.sopra = std::max(in.sopra, -r.top());
        in.sotto = std::max(in.sotto, r.bottom());
    }
}

bool CacheTesti::Righe(const Disposto& d, double base, double& alto, double& basso) const
{
    if (d.corse_ != 1 || d.conY_)
        return false;
    // Hinting moves a glyph by up to a pixel; smoothing adds one around it.
    constexpr double kMargine = 3;
    const Inchiostro& in = inchiostri_[d.Corse()[0].font];
    alto = base - in.sopra - kMargine;
    basso = base + in.sotto + kMargine;
    return true;
}

std::unique_ptr<CacheTesti::Disposto, CacheTesti::Libera>
CacheTesti::Dispone(const QString& testo, const Font& f, bool larghezza)
{
    // One line, its runs ordered as drawText orders them for the painter's
    // direction, from x = 0 whatever that direction.
    QTextLayout layout(testo, f.font);
    QTextOption opzione;
    opzione.setWrapMode(QTextOption::NoWrap);
    opzione.setTextDirection(direzione_);
    opzione.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(opzione);
    layout.beginLayout();
    QTextLine riga = layout.createLine();
    if (!riga.isValid())
        return {};
    riga.setPosition(QPointF(0, 0));
    layout.endLayout();
    const QList<QGlyphRun> corse = layout.glyphRuns();
    const double base = riga.y() + riga.ascent();
    size_t glifi = 0;
    bool conY = false;
    for (const QGlyphRun& c : corse) {
        if (!c.rawFont().isValid())
            return {};
        for (quint32 g : c.glyphIndexes())
            if (g > std::numeric_limits<uint16_t>::max())
                return {};
        for (const QPointF& p : c.positions())
            conY = conY || p.y() != base;
        glifi += size_t(c.glyphIndexes().size());
    }
    if (glifi > std::numeric_limits<uint16_t>::max() ||
        size_t(corse.size()) > std::numeric_limits<uint16_t>::max())
        return {};
    std::vector<uint16_t> fontDi;
    for (const QGlyphRun& c : corse) {
        const int i = Grezzo(c.rawFont());
        if (i < 0)
            return {};
        Misura(i, c.glyphIndexes());
        fontDi.push_back(uint16_t(i));
    }
    const Pianta pianta = PiantaDi(sizeof(Disposto), size_t(corse.size()), glifi, conY);
    std::unique_ptr<Disposto, Libera> d(new (::operator new(pianta.fine)) Disposto);
    if (larghezza)
        d->larghezza_ = float(QFontMetricsF(f.font).horizontalAdvance(testo));
    d->corse_ = uint16_t(corse.size());
    d->glifi_ = uint16_t(glifi);
    d->conY_ = conY;
    char* dati = reinterpret_cast<char*>(d.get());
    auto* corsa = reinterpret_cast<Disposto::Corsa*>(dati + pianta.corse);
    auto* glifo = reinterpret_cast<uint16_t*>(dati + pianta.glifo);
    auto* x = reinterpret_cast<float*>(dati + pianta.x);
    float* y = conY ? x + glifi : nullptr;
    size_t g = 0;
    for (qsizetype k = 0; k < corse.size(); ++k) {
        const QList<quint32> indici = corse[k].glyphIndexes();
        const QList<QPointF> posti = corse[k].positions();
        corsa[k] = {fontDi[size_t(k)], uint16_t(indici.size())};
        for (qsizetype i = 0; i < indici.size(); ++i, ++g) {
            glifo[g] = uint16_t(indici[i]);
            // Places are in 1/64 pixel: a float holds them exactly.
            x[g] = float(posti[i].x());
            if (y)
                y[g] = float(posti[i].y() - base);
        }
    }
    return d;
}

const CacheTesti::Disposto* CacheTesti::Testo(const ListaVisualizzazione& l, int testo, int pixel,
                                              const Font& f, bool larghezza)
{
    Tavola& tavola = TavolaDi(l, pixel);
    Tenuto* tenuto =
        size_t(testo) < tavola.perTesto.size() ? tavola.perTesto[size_t(testo)] : nullptr;
    const Chiave k{l.serie, testo, pixel};
    if (!tenuto) {
        auto it = testi_.find(k);
        if (it != testi_.end()) {
            tenuto = &it->second;
            if (size_t(testo) < tavola.perTesto.size())
                tavola.perTesto[size_t(testo)] = tenuto;
        }
    }
    if (tenuto) {
        tenuto->turno = turno_;
        Disposto& d = *tenuto->disposto;
        if (larghezza && std::isnan(d.larghezza_))
            d.larghezza_ = float(QFontMetricsF(f.font).horizontalAdvance(l.testi[size_t(testo)]));
        return &d;
    }
    if (!Semplice(l.testi[size_t(testo)]))
        return nullptr;
    // Beyond its size the cache makes room from the layouts of lists and
    // sizes the paint going on does not show (another zoom level), then from
    // those neither it nor the paint before used (a view moved on), and keeps
    // no more when the rest are that many.
    if (testi_.size() >= massimi_) {
        // Full of this paint's own layouts: the rest are not kept (making
        // room would throw away layouts this paint uses again next time).
        if (pieno_ == turno_) {
            ++nonTenuti_;
            ++disposti_;
            return nullptr;
        }
        FaiPosto();
        if (testi_.size() >= massimi_) {
            pieno_ = turno_;
            ++nonTenuti_;
            ++disposti_;
            return nullptr;
        }
    }
    ++disposti_;
    auto d = Dispone(l.testi[size_t(testo)], f, larghezza);
    if (!d)
        return nullptr;
    Tenuto& nuovo = testi_.emplace(k, Tenuto{std::move(d), turno_}).first->second;
    Tavola& t = TavolaDi(l, pixel);
    if (size_t(testo) < t.perTesto.size())
        t.perTesto[size_t(testo)] = &nuovo;
    return nuovo.disposto.get();
}

void CacheTesti::Disegna(QPainter& p, const QPointF& origine, const Disposto& d)
{
    const Disposto::Corsa* corse = d.Corse();
    const uint16_t* glifo = d.Glifo();
    const float* x = d.X();
    const float* y = d.Y();
    // drawText starts the line at its point's x cut to 1/64 pixel.
    const double x0 = std::trunc(origine.x() * 64) / 64;
    size_t g = 0;
    for (uint16_t k = 0; k < d.corse_; ++k) {
        const size_t n = corse[k].glifi;
        glifi_.resize(n);
        posti_.resize(n);
        for (size_t i = 0; i < n; ++i, ++g) {
            glifi_[i] = glifo[g];
            posti_[i] = QPointF(x0 + x[g], y ? y[g] : 0);
        }
        if (corse[k].font != fontCorsa_) {
            corsa_.setRawFont(grezzi_[corse[k].font]);
            fontCorsa_ = corse[k].font;
        }
        corsa_.setRawData(glifi_.data(), posti_.data(), int(n));
        p.drawGlyphRun(QPointF(0, origine.y()), corsa_);
    }
}

namespace
{
// Glyphs gathered at most: one call's worth, kept in cache.
constexpr size_t kGlifiRaccolti = 2048;
} // namespace

bool CacheTesti::Raccogli(const QPointF& origine, const Disposto& d)
{
    if (d.corse_ != 1 || d.glifi_ > kGlifiRaccolti)
        return false;
    const int font = d.Corse()[0].font;
    if (!glifiRaccolti_.empty() &&
        (font != fontRaccolti_ || glifiRaccolti_.size() + d.glifi_ > kGlifiRaccolti))
        return false;
    if (glifiRaccolti_.empty() || font != fontRaccolti_) {
        grezzoRaccolti_ = grezzi_[size_t(font)];
        fontRaccolti_ = font;
    }
    const uint16_t* glifo = d.Glifo();
    const float* x = d.X();
    const float* y = d.Y();
    // As Disegna places them: drawGlyphRun adds the run's point to each.
    const double x0 = std::trunc(origine.x() * 64) / 64;
    for (size_t g = 0; g < d.glifi_; ++g) {
        glifiRaccolti_.push_back(glifo[g]);
        postiRaccolti_.emplace_back(x0 + x[g], origine.y() + (y ? y[g] : 0));
    }
    return true;
}

void CacheTesti::Scarica(QPainter& p)
{
    if (glifiRaccolti_.empty())
        return;
    if (fontRaccolti_ < 0 || fontRaccolti_ != fontCorsa_) {
        corsa_.setRawFont(grezzoRaccolti_);
        fontCorsa_ = fontRaccolti_;
    }
    corsa_.setRawData(glifiRaccolti_.data(), postiRaccolti_.data(), int(glifiRaccolti_.size()));
    p.drawGlyphRun(QPointF(0, 0), corsa_);
    glifiRaccolti_.clear();
    postiRaccolti_.clear();
}

} // namespace engine
