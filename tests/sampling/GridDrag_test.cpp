/*
 * Checks the two steps of dragging the grid: GridDragKindAt turns a point on the canvas into a
 * kind of drag, and ApplyGridDrag turns that kind and the mouse's offset into a new frame. The
 * second takes the frame at the press and the current one, and the tests pin down which of them
 * each side is computed from.
 */
#include "sampling/GridDrag.h"

#include <gtest/gtest.h>

// The limits belong to the bands: 24 and 570 - 24 = 546 hit, 25 and 545 do not. Points outside the
// canvas count as the nearest band.
TEST(GridDrag, BandEdgesAndRegions)
{
    // A 570 x 380 canvas: bands reach 24 pixels in from each edge.
    struct Case
    {
        qint64 x;
        qint64 y;
        qint64 kind;
    };
    const Case cases[] = {
        {24, 200, kDragLeft},        {25, 200, kDragMove},   {546, 200, kDragRight}, {545, 200, kDragMove},
        {300, 24, kDragTop},         {300, 25, kDragMove},   {300, 356, kDragBottom}, {300, 355, kDragMove},
        {0, 0, kDragTopLeft},        {569, 0, kDragTopRight}, {0, 379, kDragBottomLeft},
        {569, 379, kDragBottomRight}, {-10, 200, kDragLeft}, {300, 1000, kDragBottom},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridDragKindAt(c.x, c.y, 570, 380), c.kind) << c.x << "," << c.y;
}

TEST(GridDrag, OverlappingBandsOnASmallCanvasFollowTheOrder)
{
    // 40 x 40: every point lies in two opposite bands at once.
    EXPECT_EQ(GridDragKindAt(20, 20, 40, 40), kDragTopLeft);
    EXPECT_EQ(GridDragKindAt(16, 24, 40, 40), kDragTopLeft);
    // Right of the left band, in both the top and the bottom band: top-right
    // comes before bottom-right.
    EXPECT_EQ(GridDragKindAt(30, 20, 40, 40), kDragTopRight);
    // 40 wide, 100 high: the left and right bands overlap in the middle rows.
    EXPECT_EQ(GridDragKindAt(20, 50, 40, 100), kDragLeft);
    EXPECT_EQ(GridDragKindAt(20, 90, 40, 100), kDragBottomLeft);
}

TEST(GridDrag, EachKindMovesItsSides)
{
    // Moving a left or top side keeps the opposite side in place: for the top left, x is 10 + 7
    // and the width 500 - 7 = 493.
    const GridFrame saved{10, 20, 500, 300};
    struct Case
    {
        qint64 kind;
        GridFrame expected;
    };
    // dx = 7, dy = -3.
    const Case cases[] = {
        {kDragMove, {17, 17, 500, 300}},       {kDragTopLeft, {17, 17, 493, 303}},
        {kDragTop, {10, 17, 500, 303}},        {kDragTopRight, {10, 17, 507, 303}},
        {kDragRight, {10, 20, 507, 300}},      {kDragBottomRight, {10, 20, 507, 297}},
        {kDragBottom, {10, 20, 500, 297}},     {kDragBottomLeft, {17, 20, 493, 297}},
        {kDragLeft, {17, 20, 493, 300}},       {9, {10, 20, 500, 300}},
        {-1, {10, 20, 500, 300}},
    };
    for (const Case& c : cases) {
        const GridFrame f = ApplyGridDrag(c.kind, saved, saved, 7, -3);
        EXPECT_EQ(f, c.expected) << "kind " << c.kind;
    }
}

TEST(GridDrag, ValuesComeFromThePressNotThePreviousStep)
{
    const GridFrame saved{0, 0, 400, 300};
    GridFrame current = ApplyGridDrag(kDragRight, saved, saved, 50, 0);
    // The width is 400 + 20, not 450 + 20, so repeated mouse moves do not add up.
    current = ApplyGridDrag(kDragRight, saved, current, 20, 0);
    EXPECT_EQ(current.width, 420);
    current = ApplyGridDrag(kDragRight, saved, current, 0, 0);
    EXPECT_EQ(current, saved);
}

TEST(GridDrag, SidesTheKindDoesNotNameKeepTheirCurrentValue)
{
    const GridFrame saved{0, 0, 400, 300};
    const GridFrame current{5, 6, 401, 302};
    // The width is 400 + 10 from the saved frame, not 401 + 10.
    EXPECT_EQ(ApplyGridDrag(kDragRight, saved, current, 10, 10), (GridFrame{5, 6, 410, 302}));
}

TEST(GridDrag, NoLimitStopsANegativeWidth)
{
    const GridFrame saved{0, 0, 100, 100};
    const GridFrame f = ApplyGridDrag(kDragLeft, saved, saved, 150, 0);
    EXPECT_EQ(f.offsetX, 150);
    EXPECT_EQ(f.width, -50);
}
