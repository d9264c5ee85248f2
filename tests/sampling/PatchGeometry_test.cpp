/*
 * Pins down the arithmetic that lays a chart grid over a photo and tells which way up the chart
 * is. A frame size gives a scale, the scale and layout give pitches, and a walk along those
 * pitches gives one rounded centre per patch, upright or reversed. The orientation tests feed
 * lightness series seen by both walks to the decision, with 0 for undecided, 1 for upright and 2
 * for rotated. The expected values are exact pixels, so a change to a start, a pitch or the
 * rounding shows up here.
 */
#include "sampling/PatchGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <vector>

namespace {

// The frame whose scale is exactly 1, so expected centres can be worked out from the unscaled
// pitches. Left and top are the canvas position in the window.
GridWalkInput DesignFrame(ChartLayout layout, qint64 left = 0, qint64 top = 0)
{
    GridWalkInput input;
    input.layout = layout;
    input.canvasLeft = left;
    input.canvasTop = top;
    input.scale = ComputeGridScale(570, 380, 900, 624);
    return input;
}

struct Centre
{
    qint64 k;
    qint64 x;
    qint64 y;
};

void ExpectCentres(const std::vector<PatchCentre>& centres, const std::vector<Centre>& expected)
{
    for (const Centre& c : expected) {
        SCOPED_TRACE(testing::Message() << "square " << c.k);
        // A failed ASSERT returns from this helper only, which is enough to stop the indexing
        // below from running past the end.
        ASSERT_LT(c.k, static_cast<qint64>(centres.size()));
        EXPECT_EQ(centres[static_cast<size_t>(c.k)].x, c.x);
        EXPECT_EQ(centres[static_cast<size_t>(c.k)].y, c.y);
    }
}

} // namespace

TEST(PatchGeometry, DesignFrameScalesByOne)
{
    const GridScale s = ComputeGridScale(570, 380, 900, 624);
    EXPECT_EQ(s.sx, 1.0);
    EXPECT_EQ(s.sy, 1.0);
}

TEST(PatchGeometry, ScaleIsFrameOverDesignFrame)
{
    const GridScale s = ComputeGridScale(570, 380, 450, 312);
    // 450 / 900 and 312 / 624 are both one half.
    EXPECT_NEAR(s.sx, 0.5, 1e-12);
    EXPECT_NEAR(s.sy, 0.5, 1e-12);
}

TEST(PatchGeometry, ZeroFrameGivesZeroScale)
{
    const GridScale s = ComputeGridScale(570, 380, 0, 0);
    EXPECT_EQ(s.sx, 0.0);
    EXPECT_EQ(s.sy, 0.0);
}

TEST(PatchGeometry, UprightFortyEightRowAndColumnCentres)
{
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Patches48), false);
    ASSERT_EQ(centres.size(), 48u);
    // Column pitch 93.33 from 64, each result raised to a whole pixel: 64 + 93.33 = 157.33 gives
    // 158. Columns 3 and 4 are also parted by the 115.5 gap: 64 + 4 x 93.33 + 115.5 = 552.83 gives
    // 553. Rows are 97 apart.
    const qint64 xs[8] = {64, 158, 251, 344, 553, 647, 740, 833};
    const qint64 ys[6] = {67, 164, 261, 358, 455, 552};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(centres[static_cast<size_t>(row * 8 + column)].x, xs[column]);
            EXPECT_EQ(centres[static_cast<size_t>(row * 8 + column)].y, ys[row]);
        }
}

TEST(PatchGeometry, ReversedFortyEightStartsAtTheFarCorner)
{
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Patches48), true);
    // The walk goes left and up from 834, again rounding up: 834 - 93.33 = 740.67 gives 741.
    // Rounding up while subtracting does not mirror the upright walk exactly, so patch 7 lands on
    // 66 and not on 64.
    ExpectCentres(centres, {{0, 834, 552}, {1, 741, 552}, {2, 648, 552}, {3, 554, 552}, {4, 346, 552},
                            {5, 252, 552}, {6, 159, 552}, {7, 66, 552}, {40, 834, 67}});
}

TEST(PatchGeometry, TwentyFourWideRunsUpEachColumn)
{
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Patches24Wide), false);
    ASSERT_EQ(centres.size(), 24u);
    // Numbers run up a column of four before moving right. Patch 0 is therefore at the bottom, 78
    // + 3 x 150.35 = 529.05 raised to 530, and patch 4 starts the next column at 76 + 147 = 223.
    ExpectCentres(centres, {{0, 76, 530}, {1, 76, 379}, {2, 76, 229}, {3, 76, 78}, {4, 223, 530}, {23, 811, 78}});
}

TEST(PatchGeometry, TwentyFourWideReversed)
{
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Patches24Wide), true);
    ExpectCentres(centres, {{0, 811, 78}, {23, 76, 530}});
}

TEST(PatchGeometry, TwentyFourTallRowsOfFour)
{
    // x0 = 64 + 16, y0 = 67 - 5; pitches 105 x 2.08 across and 97 x 1.05 down.
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Patches24Tall), false);
    ASSERT_EQ(centres.size(), 24u);
    // Patch 1 is at 80 + 218.4 = 298.4, raised to 299; patch 23 is in row 5, at 62 + 5 x 101.85 =
    // 571.25, raised to 572.
    ExpectCentres(centres, {{0, 80, 62}, {1, 299, 62}, {2, 517, 62}, {3, 736, 62}, {4, 80, 164}, {23, 736, 572}});
}

TEST(PatchGeometry, VelvraScalesTheWindowPosition)
{
    const auto centres = ComputePatchCenters(DesignFrame(ChartLayout::Velvra48, 182, 180), false);
    ASSERT_EQ(centres.size(), 48u);
    // The step from column 3 to column 4 is a pitch plus the gap, 91.47 + 152.81 = 244.27, which
    // takes 514 to 758 after rounding.
    const qint64 xs[8] = {239, 331, 422, 514, 758, 849, 941, 1032};
    const qint64 ys[6] = {243, 343, 444, 545, 646, 747};
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 8; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(centres[static_cast<size_t>(row * 8 + column)].x, xs[column]);
            EXPECT_EQ(centres[static_cast<size_t>(row * 8 + column)].y, ys[row]);
        }
}

TEST(PatchGeometry, PitchesAtUnitScale)
{
    struct Case
    {
        ChartLayout layout;
        double pX;
        double pY;
        double gap;
    };
    // The gap separates the left four columns from the right four, so it is zero in both 24-patch
    // layouts, whose columns are evenly spaced.
    const Case cases[] = {
        {ChartLayout::Patches48, 93.33333333333333, 97.0, 115.5},
        {ChartLayout::Velvra48, 91.46666666666667, 100.88, 152.8065},
        {ChartLayout::Patches24Tall, 218.4, 101.85, 0.0},
        {ChartLayout::Patches24Wide, 147.0, 150.35, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        const GridPitches p = ComputeGridPitches(DesignFrame(c.layout));
        EXPECT_NEAR(p.pX, c.pX, 1e-9);
        EXPECT_NEAR(p.pY, c.pY, 1e-9);
        EXPECT_NEAR(p.gap, c.gap, 1e-9);
    }
}

TEST(PatchGeometry, OffsetMovesEveryCentre)
{
    GridWalkInput input = DesignFrame(ChartLayout::Patches48);
    input.gridOffsetX = 10;
    input.gridOffsetY = -5;
    const auto centres = ComputePatchCenters(input, false);
    EXPECT_EQ(centres[0].x, 74);
    EXPECT_EQ(centres[0].y, 62);
}

TEST(PatchGeometry, TwentyFourPatchIndexInTheFortyEightGrid)
{
    // The 24 patches are the right half of the 48 grid, columns 4 to 7 of each row of eight: j = 5
    // is row 1, column 1 of that half, so 8 + 4 + 1 = 13.
    const qint64 expected[24] = {4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31, 36, 37, 38, 39, 44, 45, 46, 47};
    for (qint64 j = 0; j < 24; ++j)
        EXPECT_EQ(Index48Of24(j), expected[j]) << j;
}

TEST(PatchGeometry, LayoutFromTheWindowFlags)
{
    // The arguments are 24-patch, wide and Velvra, in that order. With 24 patches the second flag
    // picks wide or tall.
    EXPECT_EQ(GetChartLayout(true, true, false), ChartLayout::Patches24Wide);
    EXPECT_EQ(GetChartLayout(true, false, false), ChartLayout::Patches24Tall);
    EXPECT_EQ(GetChartLayout(false, true, true), ChartLayout::Velvra48);
    EXPECT_EQ(GetChartLayout(false, false, false), ChartLayout::Patches48);
}

TEST(PatchGeometry, AReversedWalkRetracesTheUprightGridTurnedHalfRound)
{
    // Chart patch k of a chart turned half round lies where the upright grid
    // has patch N-1-k.
    for (ChartLayout layout :
         {ChartLayout::Patches48, ChartLayout::Velvra48, ChartLayout::Patches24Wide, ChartLayout::Patches24Tall}) {
        SCOPED_TRACE(int(layout));
        const GridWalkInput input = DesignFrame(layout, 182, 180);
        const auto upright = ComputePatchCenters(input, false);
        const auto reversed = ComputePatchCenters(input, true);
        ASSERT_EQ(upright.size(), reversed.size());
        const size_t n = upright.size();
        for (size_t k = 0; k < n; ++k) {
            // Two pixels are allowed because each walk rounds up from its own start. With the
            // canvas at the origin, reversed patch 7 of the 48 layout has x = 66 where upright
            // patch 40 has 64.
            EXPECT_NEAR(double(reversed[k].x), double(upright[n - 1 - k].x), 2.0) << k;
            EXPECT_NEAR(double(reversed[k].y), double(upright[n - 1 - k].y), 2.0) << k;
        }
    }
}

TEST(PatchGeometry, TheTwoPatchTieBreakFollowsTheClearlyLighterEnd)
{
    struct Case
    {
        qint64 before;
        double first, last;
        qint64 after;
    };
    const Case cases[] = {
        // A clearly lighter end decides, whatever was decided before.
        {0, 90.0, 10.0, 1}, {2, 90.0, 10.0, 1}, {0, 10.0, 90.0, 2}, {1, 10.0, 90.0, 2},
        // Two ends on the same background keep the decision, undecided too.
        {0, 50.0, 50.0, 0}, {1, 20.0, 23.0, 1}, {2, 23.0, 20.0, 2},
        // Just beyond the tolerance decides.
        {0, 54.5, 50.0, 1}, {1, 50.0, 54.5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeOrientation(c.before, c.first, c.last), c.after) << c.before << " " << c.first << " " << c.last;
}

namespace {

// A chart's reference lightness: 48 patches, none alike, with no symmetry
// under a half turn.
std::vector<double> ReferenceLightness()
{
    // 37 and 80 share no factor, so the remainders cannot repeat within 48 steps. Values stay from
    // 15 to below 95; k = 3 gives 15 + 111 mod 80 = 46.
    std::vector<double> l;
    for (int k = 0; k < 48; ++k)
        l.push_back(15.0 + std::fmod(k * 37.0, 80.0));
    return l;
}

// What a photo of that chart shows: its lightness compressed and shifted by
// the exposure (clipped to the range), with a little fixed noise, seen
// upright or half turned.
OrientationEvidence Photographed(bool rotated, double scale, double offset)
{
    const std::vector<double> reference = ReferenceLightness();
    std::vector<double> seen;
    for (size_t k = 0; k < reference.size(); ++k) {
        // The noise runs from -2 to 2 and depends on k alone, so each run sees the same photo.
        const double noise = ((k * 7) % 5) - 2.0;
        seen.push_back(std::clamp(reference[k] * scale + offset + noise, 0.0, 100.0));
    }
    // A half turn swaps patch k with patch 47 - k, which is the list read backwards.
    std::vector<double> turned(seen.rbegin(), seen.rend());
    OrientationEvidence e;
    e.reference = reference;
    // Each series is what that walk would sample. On a rotated chart the reversed walk meets the
    // patches in reference order, and the upright walk meets them backwards.
    e.upright = rotated ? turned : seen;
    e.rotated = rotated ? seen : turned;
    // The two-patch test's view of the same grid.
    e.uprightFirstLightness = e.upright.front();
    e.uprightLastLightness = e.upright.back();
    return e;
}

} // namespace

TEST(PatchGeometry, TheWholeChartDecidesTheOrientationAtAnyExposure)
{
    struct Case
    {
        const char* name;
        qint64 before;
        bool rotated;
        double scale, offset;
    };
    const Case cases[] = {
        {"fair", 0, false, 1.0, 0.0},       {"fair, rotated", 0, true, 1.0, 0.0},
        {"dark", 0, false, 0.35, -2.0},     {"dark, rotated", 0, true, 0.35, -2.0},
        {"dark, rotated, decided upright before", 1, true, 0.35, -2.0},
        {"bright, clipped", 2, false, 1.3, 20.0}, {"bright, rotated", 0, true, 1.3, 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The end patches point the wrong way in these cases: the fair upright chart starts at 13
        // and ends at 76, which the two-patch test alone would call rotated. A right answer
        // therefore has to come from the whole series.
        EXPECT_EQ(DecideOrientation(c.before, Photographed(c.rotated, c.scale, c.offset)), c.rotated ? 2 : 1);
    }

    // The dark chart whose two ends (12.0 and 8.5 HSL) are too close for the
    // two-patch test is still read the right way up from the whole chart.
    OrientationEvidence dark = Photographed(false, 0.35, -2.0);
    dark.uprightFirstLightness = 12.0;
    dark.uprightLastLightness = 8.5;
    EXPECT_EQ(DecideOrientation(0, dark), 1);
    // A fit of the whole chart also overturns an earlier decision.
    EXPECT_EQ(DecideOrientation(2, dark), 1);
}

TEST(PatchGeometry, AGridOffTheChartKeepsThePreviousDecision)
{
    const std::vector<double> reference = ReferenceLightness();
    // An even background: nothing varies.
    OrientationEvidence even;
    even.reference = reference;
    even.upright.assign(48, 22.0);
    even.rotated.assign(48, 22.0);
    // Equal ends keep the two-patch test from deciding too; the noise case below copies them.
    even.uprightFirstLightness = even.uprightLastLightness = 9.0;
    for (qint64 before : {0, 1, 2})
        EXPECT_EQ(DecideOrientation(before, even), before);

    // A background with a pattern that matches neither way.
    OrientationEvidence noise = even;
    for (size_t k = 0; k < 48; ++k) {
        noise.upright[k] = 20.0 + double((k * 13) % 7);
        noise.rotated[k] = 20.0 + double((k * 5) % 3);
    }
    // Checks the fixture itself: if the pattern happened to fit the reference, the loop below
    // would test something else.
    ASSERT_LT(std::abs(LightnessCorrelation(reference, noise.upright)), kChartFitMinimum);
    for (qint64 before : {0, 1, 2})
        EXPECT_EQ(DecideOrientation(before, noise), before);

    // Without reference values the two-patch test decides alone.
    OrientationEvidence none = Photographed(true, 1.0, 0.0);
    none.reference.clear();
    none.uprightFirstLightness = 10.0;
    none.uprightLastLightness = 60.0;
    EXPECT_EQ(DecideOrientation(0, none), 2);
    // Ends only 1 apart keep the earlier upright decision. The series still hold a rotated chart,
    // so an answer of 2 here would mean they were used without a reference.
    none.uprightLastLightness = 11.0;
    EXPECT_EQ(DecideOrientation(1, none), 1);
}

TEST(PatchGeometry, LightnessCorrelationOfFlatOrMismatchedSeriesIsZero)
{
    EXPECT_DOUBLE_EQ(LightnessCorrelation({1, 2, 3}, {2, 4, 6}), 1.0);
    EXPECT_DOUBLE_EQ(LightnessCorrelation({1, 2, 3}, {6, 4, 2}), -1.0);
    // A flat series has no variance to divide by, and unequal or empty series have no pairs to
    // compare; these give exactly 0, which reads as no fit.
    EXPECT_EQ(LightnessCorrelation({1, 2, 3}, {5, 5, 5}), 0.0);
    EXPECT_EQ(LightnessCorrelation({1, 2, 3}, {1, 2}), 0.0);
    EXPECT_EQ(LightnessCorrelation({}, {}), 0.0);
}

TEST(PatchGeometry, RoundingHelpers)
{
    struct Case
    {
        double v;
        qint64 round;
        qint64 ceil;
    };
    // The two helpers differ on negatives: -2.5 rounds away from zero to -3 but its ceiling is -2.
    // A value just under 344 gives 344 by both.
    const Case cases[] = {{2.5, 3, 3}, {-2.5, -3, -2}, {5.375, 5, 6}, {10.75, 11, 11}, {343.99999999999994, 344, 344},
                          {-0.2, 0, 0}, {7.0, 7, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.v), c.round) << c.v;
        EXPECT_EQ(CeilToInteger(c.v), c.ceil) << c.v;
    }
}

TEST(PatchGeometry, AbsurdFramesStayFinite)
{
    GridWalkInput input = DesignFrame(ChartLayout::Patches48);
    // These sizes are close to the limits of qint64. The width alone gives a scale of 9e18 / 900 =
    // 1e16, so unbounded centres could leave the integer range.
    input.scale = ComputeGridScale(570, 380, 9'000'000'000'000'000'000LL, -9'000'000'000'000'000'000LL);
    const auto centres = ComputePatchCenters(input, true);
    ASSERT_EQ(centres.size(), 48u);
    for (const PatchCentre& c : centres) {
        // Width is positive and height negative, so x is checked from above and y from below. One
        // scaled unit already exceeds 1e15, so these bounds hold only if centres are limited.
        EXPECT_LE(c.x, 1'000'000'000'000'000LL);
        EXPECT_GE(c.y, -1'000'000'000'000'000LL);
    }
}
