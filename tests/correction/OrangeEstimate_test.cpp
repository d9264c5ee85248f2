#include "correction/OrangeEstimate.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace ColorCorrection;

constexpr std::array<std::size_t, 5> kSidePatches = {2, 10, 18, 26, 34};

PatchValues SameAsReference()
{
    PatchValues p;
    p.photoLabL = p.refLabL = 50.0f;
    p.photoH = p.refH = 100.0f;
    p.photoS = p.refS = 50.0f;
    p.photoL = p.refL = 50.0f;
    return p;
}

ChartValues EqualChart()
{
    ChartValues chart;
    chart.squares48.fill(SameAsReference());
    chart.squares24.fill(SameAsReference());
    return chart;
}

qint64 orange(const CorrectionValues& values, CorrectionSlot slot)
{
    return values[SlotIndex(slot)];
}

TEST(OrangeEstimate, LightnessAccumulatesUntruncatedThenIsDampedToAQuarter)
{
    struct Case
    {
        const char* name;
        float endsPhoto;  // patches 6 and 46, against 50
        float sidesPhoto; // patches 2, 10, 18, 26, 34, against 50
        qint64 field;     // before the slider mapping
        qint64 correction;
    };
    const Case cases[] = {
        // 8 everywhere: the sum term by term is 7.999999999999999, a quarter
        // of it 1.9999999999999998 -> 1.
        {"all 8", 58.0f, 58.0f, 1, -1},
        // 12 everywhere sums to exactly 12: a quarter is 3.
        {"all 12", 62.0f, 62.0f, 3, -3},
        // 0.25 x 7.9 x 2 + 0.1 x 8.9 x 5 = 8.4, a quarter 2.1 -> 2. Truncating
        // each difference first would give 7 and 8, 7.5, a quarter 1.875 -> 1.
        {"7.9 and 8.9", 57.9f, 58.9f, 2, -2},
        // -7.9 everywhere: a quarter is -1.975 -> -1, not -2.
        {"all -7.9", 42.1f, 42.1f, -1, 1},
        // Sides alone at -10: 0.1 x -10 x 5 = -5, a quarter -1.25 -> -1.
        {"sides -10", 50.0f, 40.0f, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartValues chart = EqualChart();
        chart.squares48[6].photoLabL = c.endsPhoto;
        chart.squares48[46].photoLabL = c.endsPhoto;
        for (std::size_t side : kSidePatches)
            chart.squares48[side].photoLabL = c.sidesPhoto;
        EXPECT_EQ(EstimateOrangeDifferences(chart, false, false).L, c.field);
        EXPECT_EQ(orange(ComputeCorrections(chart, false, 1, 0), CorrectionSlot::OrangeL), c.correction);
    }
}

TEST(OrangeEstimate, HueOfTheTwoEndPatchesOnly)
{
    // -10 and -6 at a quarter each: -4, damped to -1; correction 1.
    ChartValues chart = EqualChart();
    chart.squares48[6].photoH = 90.0f;
    chart.squares48[46].photoH = 94.0f;
    EXPECT_EQ(EstimateOrangeDifferences(chart, false, false).H, -1);
    EXPECT_EQ(orange(ComputeCorrections(chart, false, 1, 0), CorrectionSlot::OrangeH), 1);
}

TEST(OrangeEstimate, HueAcrossZeroDegrees)
{
    // Every orange patch at 4 degrees against 354: +10 the short way round.
    // 48 patches: the weighted mean 10, a quarter 2.5 -> 2, correction -2.
    // 24 patches: (10 + 10) / 2 = 10, correction -10.
    ChartValues chart = EqualChart();
    for (std::size_t patch : {6u, 46u, 2u, 10u, 18u, 26u, 34u}) {
        chart.squares48[patch].photoH = 4.0f;
        chart.squares48[patch].refH = 354.0f;
    }
    EXPECT_EQ(EstimateOrangeDifferences(chart, false, false).H, 2);
    EXPECT_EQ(orange(ComputeCorrections(chart, false, 1, 0), CorrectionSlot::OrangeH), -2);

    chart.squares24[2].photoH = 4.0f;
    chart.squares24[2].refH = 354.0f;
    chart.squares24[22].photoH = 4.0f;
    chart.squares24[22].refH = 354.0f;
    EXPECT_EQ(orange(ComputeCorrections(chart, true, 1, 0), CorrectionSlot::OrangeH), -10);
}

TEST(OrangeEstimate, SaturationBiasAndBoundOfTheOrangeRange)
{
    struct Case
    {
        const char* name;
        qint64 mode;
        qint64 expected;
    };
    // Equal colours: bias -17 -> 17 -> 16; -5 -> 5; Portrait 6 -> -6. The
    // orange bound is 20, not the 10 of Blue.
    const Case cases[] = {{"Saturation", 0, 16}, {"Colorimetric", 1, 5}, {"Portrait", 2, -6}};
    for (const Case& c : cases)
        for (bool use24Patches : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (use24Patches ? ", 24" : ", 48"));
            EXPECT_EQ(orange(ComputeCorrections(EqualChart(), use24Patches, c.mode, 0),
                             CorrectionSlot::OrangeS),
                      c.expected);
        }
}

TEST(OrangeEstimate, TwentyFourPatchChartBlendsItsTwoPatchesWithoutDamping)
{
    // 5.6 enters as 5; (3.0 + 5) / 2 = 4; correction -4.
    ChartValues chart = EqualChart();
    chart.squares24[2].photoLabL = 55.6f;
    chart.squares24[22].photoLabL = 53.0f;
    EXPECT_EQ(EstimateOrangeDifferences(chart, true, false).L, 4);
    EXPECT_EQ(orange(ComputeCorrections(chart, true, 1, 0), CorrectionSlot::OrangeL), -4);

    // Saturation -60 on both, Colorimetric: -60 - 5 = -65 -> 65 -> 15 + 25 =
    // 40, bounded to 20.
    ChartValues washed = EqualChart();
    for (std::size_t patch : {2u, 22u}) {
        washed.squares24[patch].refS = 80.0f;
        washed.squares24[patch].photoS = 20.0f;
    }
    EXPECT_EQ(EstimateOrangeDifferences(washed, true, false).S, -60);
    EXPECT_EQ(orange(ComputeCorrections(washed, true, 1, 0), CorrectionSlot::OrangeS), 20);
}

TEST(OrangeEstimate, SidePatchesDoNotCountOnTheTwentyFourPatchChart)
{
    ChartValues chart = EqualChart();
    for (std::size_t side : kSidePatches) {
        chart.squares48[side].photoLabL = 0.0f;
        chart.squares48[side].photoS = 0.0f;
        chart.squares48[side].photoH = 300.0f;
    }
    const RangeFields fields = EstimateOrangeDifferences(chart, true, false);
    EXPECT_EQ(fields.L, 0);
    EXPECT_EQ(fields.S, 0);
    EXPECT_EQ(fields.H, 0);
}

TEST(OrangeEstimate, LightnessMeasureFollowsTheOutputKind)
{
    // Lab L* 10 darker, HSL L 30 darker on every patch: a quarter of the
    // mean is -2.5 -> -2 for Lab and -7.5 -> -7 for HSL.
    ChartValues chart = EqualChart();
    for (PatchValues& p : chart.squares48) {
        p.photoLabL = 40.0f;
        p.photoL = 20.0f;
    }
    EXPECT_EQ(EstimateOrangeDifferences(chart, false, false).L, -2);
    EXPECT_EQ(EstimateOrangeDifferences(chart, false, true).L, -7);
}

} // namespace
