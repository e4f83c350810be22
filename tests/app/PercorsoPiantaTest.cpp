/*
 * Checks that a plan's path is saved relative to the project folder, using ".." outside it and
 * kept absolute without a folder, and read back absolute.
 */
#include "app/PercorsoPianta.h"

#include <gtest/gtest.h>

TEST(PercorsoSfondo, IsKeptRelativeToTheProjectFolder)
{
    EXPECT_EQ(app::PercorsoDaSalvare("/d/p/piani/a.bmp", "/d/p/"), "piani/a.bmp");
    EXPECT_EQ(app::PercorsoDaSalvare("/d/q/a.bmp", "/d/p/"), "../q/a.bmp");
    EXPECT_EQ(app::PercorsoDaSalvare("/d/q/a.bmp", ""), "/d/q/a.bmp");
    EXPECT_EQ(app::PercorsoAssoluto("../q/a.bmp", "/d/p/"), "/d/q/a.bmp");
    EXPECT_EQ(app::PercorsoAssoluto("/x/a.bmp", "/d/p/"), "/x/a.bmp");
    EXPECT_EQ(app::PercorsoAssoluto("", "/d/p/"), "");
}
