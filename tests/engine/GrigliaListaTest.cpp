#include "engine/ListaVisualizzazione.h"

#include <gtest/gtest.h>
#include <set>

using namespace engine;

namespace
{

// Vertical lines in two columns `larghezza` apart, 32 in each: 64 shapes
// make a grid of 4 x 4 cells over the plan.
void DueColonne(ListaVisualizzazione& l, double larghezza)
{
    for (int i = 0; i < 64; ++i) {
        Primitiva p;
        p.record = uint32_t(i + 1);
        p.a = QPointF(i % 2 ? larghezza : 0, i / 2);
        p.b = p.a + QPointF(0, 0.5);
        l.primitive.push_back(p);
    }
    l.Completa();
}

} // namespace

// A plan of zero or near-zero width: a window reaching far on both sides
// finds every shape, those of the right-hand column too.
TEST(GrigliaLista, NarrowPlansAreSearchedWhole)
{
    for (double larghezza : {0.0, 1e-12, 1e-8, 1e-3}) {
        ListaVisualizzazione l;
        DueColonne(l, larghezza);
        for (double lato : {1.0, 10.0, 1e6, 1e300}) {
            std::set<int> trovati;
            l.InRettangolo(QRectF(-lato, -1, 2 * lato, 40), [&](int i) { trovati.insert(i); });
            EXPECT_EQ(trovati.size(), 64u) << "width " << larghezza << ", window " << lato;
        }
        // The last line (record 64, right-hand column) from 5 units away.
        EXPECT_EQ(l.CercaInPunto(QPointF(larghezza + 5, 31.2), 6, 63), 64u)
            << "width " << larghezza;
    }
}
