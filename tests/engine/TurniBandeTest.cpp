#include "engine/TurniBande.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using engine::TurniBande;

// A thread paints its own bands from the first; once it has none left it
// takes the last band of the thread with most left, until none is left.
TEST(TurniBande, OwnBandsFirstThenTheLastOfTheThreadWithMostLeft)
{
    TurniBande turni(3);
    // Thread 0: bands 0 and 9 (the top and bottom rows), 1: 1-3, 2: 4-8.
    const std::vector<std::pair<int, size_t>> bande = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4},
                                                       {2, 5}, {2, 6}, {2, 7}, {2, 8}, {0, 9}};
    for (const auto& [filo, banda] : bande)
        turni.Aggiungi(filo, banda);
    using Turno = std::pair<size_t, int>;
    EXPECT_EQ(turni.Prendi(0), Turno(0, 0));
    EXPECT_EQ(turni.Prendi(0), Turno(9, 0));
    EXPECT_EQ(turni.Prendi(2), Turno(4, 2));
    // Thread 0 is done with its own: thread 2 has most left, its last goes.
    EXPECT_EQ(turni.Prendi(0), Turno(8, 2));
    // Three left to each of 1 and 2: the first of them gives.
    EXPECT_EQ(turni.Prendi(0), Turno(3, 1));
    EXPECT_EQ(turni.Prendi(0), Turno(7, 2));
    EXPECT_EQ(turni.Prendi(1), Turno(1, 1));
    EXPECT_EQ(turni.Prendi(1), Turno(2, 1));
    EXPECT_EQ(turni.Prendi(1), Turno(6, 2));
    EXPECT_EQ(turni.Prendi(2), Turno(5, 2));
    for (int filo = 0; filo < 3; ++filo)
        EXPECT_EQ(turni.Prendi(filo).second, -1) << filo;
}

TEST(TurniBande, NoThreadsOrOneOutOfRangeTakesNothingOfItsOwn)
{
    TurniBande nessuno(0);
    nessuno.Aggiungi(0, 1);
    EXPECT_EQ(nessuno.Prendi(0).second, -1);
    TurniBande turni(2);
    turni.Aggiungi(5, 1); // no such thread: not given
    turni.Aggiungi(1, 2);
    EXPECT_EQ(turni.Prendi(7), std::make_pair(size_t(2), 1));
    EXPECT_EQ(turni.Prendi(0).second, -1);
}
