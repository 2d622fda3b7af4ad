// The room a line leaves between its dots' hit boxes, which the hard levels keep wide
// enough to see and follow under a finger.
#include <gtest/gtest.h>

#include "generate/LineRoom.h"

TEST(LineRoomTest, MeasuresTheLineBetweenTheTwoHitBoxes)
{
    // The drawing area's 476 units across hold lattices of five cells (95 apart) with
    // room and of six (79 apart) without; a diagonal leaves each box at a corner.
    struct Case {
        const char* what;
        FigureDot a, b;
        float open;
    };
    const Case cases[] = {
        {"five cells across, along a row", {0, 82, 300}, {1, 177, 300}, 21},
        {"six cells across, along a column", {0, 82, 62}, {1, 82, 141}, 5},
        {"boxes that touch", {0, 100, 100}, {1, 174, 100}, 0},
        {"boxes that overlap along the line", {0, 100, 100}, {1, 150, 130}, 0},
        {"a cell's diagonal, five across", {0, 100, 100}, {1, 195, 195}, 134.35f - 104.65f},
        {"a steep line", {0, 300, 100}, {1, 330, 220}, 123.69f - 76.25f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(LineRoom::openStretch(c.a, c.b), c.open, 0.05) << c.what;
        EXPECT_NEAR(LineRoom::openStretch(c.b, c.a), c.open, 0.05) << c.what << ", the other way";
    }

    LevelFigure lattice;
    lattice.dots = {{0, 82, 62}, {1, 177, 62}, {2, 177, 141}, {3, 82, 157}};
    lattice.lines = {{0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {3, 3, 0}};
    int shortest = -1;
    EXPECT_NEAR(LineRoom::least(lattice, &shortest), 5, 0.05);
    EXPECT_EQ(shortest, 1);
    EXPECT_LT(LineRoom::least(lattice), LineRoom::kLeast);
    lattice.dots[2].y = 157;
    EXPECT_GE(LineRoom::least(lattice), LineRoom::kLeast);
}
