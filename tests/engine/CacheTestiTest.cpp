#include "engine/CacheTesti.h"
#include "engine/DisegnatoreScena.h"
#include "engine/ListaVisualizzazione.h"
#include "engine/Tavolozza.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <vector>

using engine::CacheTesti;
using engine::ListaVisualizzazione;

namespace
{

// One paint of the list's texts at that pixel size: what the cache gave for each.
std::vector<const CacheTesti::Disposto*> Paint(CacheTesti& cache, const ListaVisualizzazione& l,
                                               int pixel)
{
    cache.NuovoTurno();
    const CacheTesti::Font& f = cache.FontDi(l, -1, pixel, QFont());
    std::vector<const CacheTesti::Disposto*> dati;
    for (int i = 0; i < int(l.testi.size()); ++i)
        dati.push_back(cache.Testo(l, i, pixel, f));
    return dati;
}

} // namespace

TEST(CacheTesti, APaintBeyondItsCeilingKeepsItsFirstLayoutsForTheNextOne)
{
    ListaVisualizzazione l;
    for (int i = 0; i < 12; ++i)
        l.testi.push_back(QStringLiteral("Testo %1").arg(i));
    CacheTesti cache(8, 8);
    const auto primo = Paint(cache, l, 10);
    for (size_t i = 0; i < primo.size(); ++i)
        EXPECT_EQ(primo[i] != nullptr, i < 8) << i;
    ASSERT_EQ(cache.Testi(), 8u);
    // "Testo 3": a glyph a letter.
    EXPECT_EQ(primo[3]->Glifi(), 7u);
    // The next paint finds the same layouts, not new ones.
    const auto secondo = Paint(cache, l, 10);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(secondo[i], primo[i]) << i;
    EXPECT_EQ(secondo[8], nullptr);
    const double largo = primo[0]->Larghezza();
    // Another zoom level takes the room of the layouts its paint did not use.
    const auto terzo = Paint(cache, l, 14);
    for (size_t i = 0; i < 8; ++i)
        ASSERT_NE(terzo[i], nullptr) << i;
    EXPECT_EQ(cache.Testi(), 8u);
    EXPECT_GT(terzo[0]->Larghezza(), largo);
}

TEST(CacheTesti, AViewShowingMoreTextsThanItsShareMakesItGrowUpToItsCeiling)
{
    ListaVisualizzazione l;
    for (int i = 0; i < 12; ++i)
        l.testi.push_back(QStringLiteral("Testo %1").arg(i));
    // A band's share of 8 layouts, a ceiling of 20: a view of 12 texts.
    CacheTesti cache(8, 20);
    const auto primo = Paint(cache, l, 10);
    EXPECT_EQ(primo[8], nullptr);
    // The next frame of the same view keeps every text, and the one after
    // finds them all laid out already.
    const auto secondo = Paint(cache, l, 10);
    for (size_t i = 0; i < secondo.size(); ++i)
        ASSERT_NE(secondo[i], nullptr) << i;
    EXPECT_EQ(cache.Testi(), 12u);
    const auto terzo = Paint(cache, l, 10);
    EXPECT_EQ(terzo, secondo);
    // A view of 30 texts stops at the ceiling.
    for (int i = 12; i < 30; ++i)
        l.testi.push_back(QStringLiteral("Testo %1").arg(i));
    for (int k = 0; k < 3; ++k)
        Paint(cache, l, 10);
    EXPECT_EQ(cache.Massimi(), 20u);
    EXPECT_EQ(cache.Testi(), 20u);
}

// The cache of a whole view holds a zoom level of a large drawing (some
// 21,000 texts in view): from its third frame on nothing is laid out again.
TEST(CacheTesti, AWholeViewsCacheHoldsAZoomLevelOfALargeDrawing)
{
    ListaVisualizzazione l;
    for (int i = 0; i < 21000; ++i)
        l.testi.push_back(QStringLiteral("T %1").arg(i));
    CacheTesti cache;
    for (int k = 0; k < 2; ++k)
        Paint(cache, l, 9);
    const size_t disposti = cache.Disposti();
    const auto terzo = Paint(cache, l, 9);
    EXPECT_EQ(cache.Disposti(), disposti);
    EXPECT_EQ(std::count(terzo.begin(), terzo.end(), nullptr), 0);
}

// A view moved a little: the full cache keeps the layouts of the texts still
// in view and lays out only those that came in; the room of those that went
// out is theirs from the paint after.
TEST(CacheTesti, AViewMovedOnLaysOutOnlyTheTextsThatCameIntoIt)
{
    ListaVisualizzazione l;
    for (int i = 0; i < 12; ++i)
        l.testi.push_back(QStringLiteral("Testo %1").arg(i));
    CacheTesti cache(10, 10);
    // The texts shown in paint order: how many were laid out.
    auto fotogramma = [&](std::vector<int> mostrati) {
        const size_t prima = cache.Disposti();
        cache.NuovoTurno();
        const CacheTesti::Font& f = cache.FontDi(l, -1, 10, QFont());
        for (int i : mostrati)
            cache.Testo(l, i, 10, f);
        return cache.Disposti() - prima;
    };
    EXPECT_EQ(fotogramma({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 10u);
    // Text 0 went out, text 10 came in (first in paint order).
    const std::vector<int> mosso{10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(fotogramma(mosso), 1u);
    EXPECT_EQ(fotogramma(mosso), 1u);
    EXPECT_EQ(fotogramma(mosso), 0u);
    EXPECT_EQ(cache.Testi(), 10u);
    // Another zoom level takes the room at once.
    cache.NuovoTurno();
    const CacheTesti::Font& f = cache.FontDi(l, -1, 14, QFont());
    EXPECT_NE(cache.Testo(l, 11, 14, f), nullptr);
}

// A paint thread paints a frame in bands, one painter each: the frame is one
// turn of its cache, so the layouts of its first band stay for the next frame.
TEST(CacheTesti, AFrameInTwoBandsLaysOutItsTextsOnlyUntilTheCacheHoldsThemAll)
{
    // Two bands of 6 texts each, 10 pixels high, through a cache of 8 that may grow to 20.
    ListaVisualizzazione sopra, sotto;
    for (auto* l : {&sopra, &sotto})
        for (int i = 0; i < 6; ++i) {
            l->testi.push_back(QStringLiteral("Testo %1").arg(i));
            engine::Primitiva p;
            p.tipo = engine::Primitiva::Testo;
            p.testo = i;
            p.a = QPointF(10, 20 + 12 * i);
            p.r = 10;
            l->primitive.push_back(p);
        }
    CacheTesti cache(8, 20);
    const engine::Tavolozza tavolozza;
    QImage img(200, 200, QImage::Format_RGB32);
    auto fotogramma = [&] {
        const size_t prima = cache.Disposti();
        cache.NuovoTurno();
        for (const auto* l : {&sopra, &sotto}) {
            QPainter p(&img);
            engine::DisegnatoreScena d(p, QTransform(), tavolozza, &cache);
            d.DisegnaTutto(*l, QColor());
        }
        return cache.Disposti() - prima;
    };
    // First frame: all 12 laid out, 8 kept; the second lays out the 4 it
    // could not keep, and keeps them; the third finds all 12.
    EXPECT_EQ(fotogramma(), 12u);
    EXPECT_EQ(fotogramma(), 4u);
    EXPECT_EQ(fotogramma(), 0u);
    EXPECT_EQ(cache.Testi(), 12u);
}

// The paint threads' caches grow from one shared room: what one takes, the
// other no longer finds, and none goes beyond its own ceiling.
TEST(CacheTesti, CachesSharingARoomGrowTogetherNoFurtherThanIt)
{
    ListaVisualizzazione l;
    for (int i = 0; i < 16; ++i)
        l.testi.push_back(QStringLiteral("Testo %1").arg(i));
    // Two caches of 8, ceilings of 20 and 12, a shared room of 6 more.
    auto riserva = std::make_shared<CacheTesti::Riserva>(6);
    CacheTesti a(8, 20, riserva), b(8, 12, riserva);
    // A view of 12 texts in the first: it takes the 4 it could not keep.
    ListaVisualizzazione dodici;
    dodici.testi.assign(l.testi.begin(), l.testi.begin() + 12);
    Paint(a, dodici, 10);
    Paint(a, dodici, 10);
    EXPECT_EQ(a.Massimi(), 12u);
    EXPECT_EQ(riserva->load(), 2u);
    // The second could use 4 more (16 texts, its ceiling 12): it finds 2.
    Paint(b, l, 10);
    Paint(b, l, 10);
    EXPECT_EQ(b.Massimi(), 10u);
    EXPECT_EQ(riserva->load(), 0u);
    EXPECT_EQ(b.Testi(), 10u);
    // With the room spent the first keeps its size for a view of 16.
    for (int k = 0; k < 2; ++k)
        Paint(a, l, 10);
    EXPECT_EQ(a.Massimi(), 12u);
}

// A layout's advance is worked out only when a paint asks for it (centred
// texts), then kept.
TEST(CacheTesti, ATextsAdvanceIsWorkedOutWhenAskedFor)
{
    ListaVisualizzazione l;
    l.testi = {QStringLiteral("Zona 12 "), QStringLiteral("Wärme")};
    CacheTesti cache;
    cache.NuovoTurno();
    const CacheTesti::Font& f = cache.FontDi(l, -1, 20, QFont());
    const CacheTesti::Disposto* d = cache.Testo(l, 0, 20, f, false);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(std::isnan(d->Larghezza()));
    // Asked for: the same layout, with the advance the font's metrics give
    // (the space at the end included).
    const QFontMetricsF fm(f.font);
    EXPECT_EQ(cache.Testo(l, 0, 20, f, true), d);
    EXPECT_EQ(d->Larghezza(), fm.horizontalAdvance(l.testi[0]));
    EXPECT_GT(d->Larghezza(), fm.horizontalAdvance(QStringLiteral("Zona 12")));
    EXPECT_EQ(cache.Testo(l, 1, 20, f)->Larghezza(), fm.horizontalAdvance(l.testi[1]));
}
