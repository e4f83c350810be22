#include "engine/CacheTesti.h"
#include "engine/ListaVisualizzazione.h"

#include <gtest/gtest.h>

#include <vector>

using engine::CacheTesti;
using engine::ListaVisualizzazione;

namespace
{

// One paint of the list's texts at that pixel size: what the cache gave for each.
std::vector<const QStaticText*> Paint(CacheTesti& cache, const ListaVisualizzazione& l, int pixel)
{
    cache.NuovoTurno();
    const CacheTesti::Font& f = cache.FontDi(l, -1, pixel, QFont());
    std::vector<const QStaticText*> dati;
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
    EXPECT_EQ(primo[3]->text(), QStringLiteral("Testo 3"));
    // The next paint finds the same layouts, not new ones.
    const auto secondo = Paint(cache, l, 10);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(secondo[i], primo[i]) << i;
    EXPECT_EQ(secondo[8], nullptr);
    const double alto = primo[0]->size().height();
    // Another zoom level takes the room of the layouts its paint did not use.
    const auto terzo = Paint(cache, l, 14);
    for (size_t i = 0; i < 8; ++i)
        ASSERT_NE(terzo[i], nullptr) << i;
    EXPECT_EQ(cache.Testi(), 8u);
    EXPECT_GT(terzo[0]->size().height(), alto);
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
