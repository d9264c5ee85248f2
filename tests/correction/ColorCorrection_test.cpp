/*
 * Checks the arithmetic that turns colour differences between a photographed chart and its
 * reference into 24 slider corrections, eight colour ranges with hue, saturation and lightness in
 * turn. Many tests start from a chart whose photo equals its reference, shift chosen photo values
 * and compare the result with hand-computed integers. A difference is blended over a range's
 * patches, truncated toward zero, given the style's saturation bias, negated, compressed above 15
 * and capped. The last test covers the step before that, in which a sampled square supplies the
 * photo and reference numbers. The tests share only constants and helper functions, so they can
 * run in any order.
 */
#include "correction/ColorCorrection.h"

#include "foundation/CheckerSquare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace {

using namespace ColorCorrection;

// Slot order of every expected array below:
//             Red        Orange     Yellow     Green      Aqua       Blue       Purple     Magenta
//             H  S  L    H  S  L    H  S  L    H  S  L    H  S  L    H  S  L    H  S  L    H  S  L

constexpr qint64 kLightroom = 0;
constexpr qint64 kCameraRaw = 1;
// The choice of output matters for lightness alone: Phocus compares the HSL L values, while
// Lightroom and Camera Raw compare Lab L*.
constexpr qint64 kPhocus = 2;

// A neutral mid-range reference; only differences matter to the computation.
PatchValues Reference()
{
    // Mid-range values leave room to move either way: 40 can be taken from a lightness of 50
    // without going below zero, and a hue of 100 can turn by 14 degrees without crossing 0/360.
    PatchValues p;
    p.refLabL = 50.0f;
    p.refH = 100.0f;
    p.refS = 50.0f;
    p.refL = 50.0f;
    // The photo copies the reference, so all four differences start at exactly zero and whatever a
    // test changes afterwards is the only cause of a hue or lightness correction.
    p.photoLabL = p.refLabL;
    p.photoH = p.refH;
    p.photoS = p.refS;
    p.photoL = p.refL;
    return p;
}

// Fills both patch arrays with the same record, so one chart serves either value of the 24-patch
// flag. With identical patches a weighted blend gives back the single patch's difference, which
// keeps the weights out of the expected numbers.
ChartValues UniformChart(const PatchValues& patch)
{
    ChartValues chart;
    chart.squares48.fill(patch);
    chart.squares24.fill(patch);
    return chart;
}

struct Chart
{
    const char* name;
    // Passed on as the second argument of ComputeCorrections, where it selects squares24 instead
    // of squares48.
    bool use24Patches;
};
const Chart kBothCharts[] = {{"48 patches", false}, {"24 patches", true}};

// The bias is added after Orange's quarter damping on 48 patches, not before it. Portrait
// therefore expects -6 for Orange on both charts; a damped bias would give 6 / 4 = 1.5, truncated
// to 1, and so -1 on the larger one. A style number outside the known ones must behave like
// Colorimetric.
TEST(ColorCorrection, PhotoEqualToReferenceLeavesOnlyTheStylesSaturationBias)
{
    struct Case
    {
        const char* name;
        qint64 mode;
        CorrectionValues expected;
    };
    // Bias -17 negates to 17, compressed to 16 (Blue capped to 10); bias -5
    // gives 5; Portrait: Red 11 -> -11, Yellow 1 -> -1, Orange 6 -> -6.
    const Case cases[] = {
        {"Saturation", 0, {0, 16, 0, 0, 16, 0, 0, 16, 0, 0, 16, 0, 0, 16, 0, 0, 10, 0, 0, 16, 0, 0, 16, 0}},
        {"Colorimetric", 1, {0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}},
        {"Portrait", 2, {0, -11, 0, 0, -6, 0, 0, -1, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}},
        {"unknown style", 9, {0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}},
    };
    const ChartValues chart = UniformChart(Reference());
    // With no difference to measure, neither the chart size nor the output may change the result,
    // so one expected row per style has to hold for all six combinations.
    for (const Case& c : cases)
        for (const Chart& kind : kBothCharts)
            for (qint64 output : {kLightroom, kCameraRaw, kPhocus}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << kind.name << ", output " << output);
                EXPECT_EQ(ComputeCorrections(chart, kind.use24Patches, c.mode, output), c.expected);
            }
}

// Guards the case of a chart that has a reference but no sampled photo: the result must stay
// within the normal caps.
TEST(ColorCorrection, NeverSampledPhotoAgainstAGreyReference)
{
    // Photo all zeros, reference grey at L* 50 and HSL L 50: hue and
    // saturation differ by nothing, lightness by -50 -> 50 -> 15 + 17 = 32,
    // capped to 20. Orange on 48 patches: a quarter of -50 is -12.5 -> -12,
    // correction 12, within the knee.
    PatchValues patch;
    // Only the two reference lightness fields are set. The expected zeros for hue and the bare 5
    // for saturation rely on a default PatchValues starting with its other fields at zero.
    patch.refLabL = 50.0f;
    // Setting HSL L as well as Lab L* gives Phocus the same -50 that Lightroom sees, so both
    // outputs share the same expected numbers.
    patch.refL = 50.0f;
    const ChartValues chart = UniformChart(patch);
    struct Case
    {
        const char* name;
        bool use24Patches;
        qint64 output;
        CorrectionValues expected;
    };
    const Case cases[] = {
        {"48, Lightroom", false, kLightroom, {0, 5, 20, 0, 5, 12, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20}},
        {"48, Phocus", false, kPhocus, {0, 5, 20, 0, 5, 12, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20}},
        {"24, Lightroom", true, kLightroom, {0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Style 1 is Colorimetric, whose bias supplies the 5 in the saturation slots.
        EXPECT_EQ(ComputeCorrections(chart, c.use24Patches, 1, c.output), c.expected);
    }
}

TEST(ColorCorrection, EveryPatchDarkerByAKnownAmount)
{
    struct Case
    {
        const char* name;
        // The two lightness differences are set separately so that a case can move one and leave
        // the other at zero. That shows which of them an output reads: the wrong source gives 0
        // where a correction is expected, or a correction where 0 is.
        float labDifference; // photo L* minus reference L*
        float hslDifference; // photo HSL L minus reference HSL L
        bool use24Patches;
        qint64 output;
        CorrectionValues expected;
    };
    // Colorimetric style throughout, so every saturation correction is 5.
    // 10 darker: each range 10. Orange on 48 patches: the weighted mean is -10,
    // a quarter of it -2.5 truncates to -2, correction 2; on 24 patches the
    // two patches blend to -10, correction 10.
    // 30 darker: 30 compresses to 15 + 7 = 22, capped to 20. Orange on 48
    // patches: a quarter of -30 is -7.5, truncated -7, correction 7.
    // Phocus measures HSL lightness, which these photos do not change, and
    // the other outputs Lab L*, which these do not change.
    const Case cases[] = {
        {"10 darker, 48", -10.0f, 0.0f, false, kLightroom,
         {0, 5, 10, 0, 5, 2, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10}},
        {"10 darker, 24", -10.0f, 0.0f, true, kCameraRaw,
         {0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10}},
        {"30 darker, 48", -30.0f, 0.0f, false, kLightroom,
         {0, 5, 20, 0, 5, 7, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20}},
        {"30 darker, 24", -30.0f, 0.0f, true, kLightroom,
         {0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20, 0, 5, 20}},
        {"10 lighter, 48", 10.0f, 0.0f, false, kLightroom,
         {0, 5, -10, 0, 5, -2, 0, 5, -10, 0, 5, -10, 0, 5, -10, 0, 5, -10, 0, 5, -10, 0, 5, -10}},
        {"Lab darker, Phocus output", -10.0f, 0.0f, false, kPhocus,
         {0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}},
        // HSL 6 darker: 6 each; orange on 48 patches a quarter of -6, -1.5,
        // truncated -1, correction 1.
        {"HSL darker, Phocus output, 48", 0.0f, -6.0f, false, kPhocus,
         {0, 5, 6, 0, 5, 1, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6}},
        {"HSL darker, Phocus output, 24", 0.0f, -6.0f, true, kPhocus,
         {0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6, 0, 5, 6}},
        {"HSL darker, Lightroom output", 0.0f, -6.0f, false, kLightroom,
         {0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchValues patch = Reference();
        // The photo moves and the reference stays. A darker photo makes a negative difference and
        // hence a positive correction: 40 against 50 is -10, which gives +10.
        patch.photoLabL = patch.refLabL + c.labDifference;
        patch.photoL = patch.refL + c.hslDifference;
        EXPECT_EQ(ComputeCorrections(UniformChart(patch), c.use24Patches, 1, c.output), c.expected);
    }
}

// Fixes the order of damping and bias. For Portrait Orange on 48 patches, damping first gives -2 +
// 6 = 4 and a correction of -4; adding the bias first would give -10 + 6 = -4, a quarter of which
// is -1, and a correction of 1.
TEST(ColorCorrection, EveryPatchLessSaturatedByTen)
{
    struct Case
    {
        const char* name;
        // 0 is Saturation, 1 Colorimetric and 2 Portrait; the number is handed to
        // ComputeCorrections unchanged.
        qint64 mode;
        bool use24Patches;
        CorrectionValues expected;
    };
    // Difference -10 in every range; orange on 48 patches a quarter of -10,
    // truncated -2.
    // Colorimetric: -10 - 5 = -15 -> 15 (Blue 10); orange 48: -2 - 5 -> 7.
    // Saturation: -10 - 17 = -27 -> 15 + 6 = 21 -> 20 (Blue 10);
    //   orange 48: -2 - 17 = -19 -> 15 + 2 = 17.
    // Portrait: Red -10 + 11 = 1 -> -1; Yellow -10 + 1 = -9 -> 9;
    //   orange 48: -2 + 6 = 4 -> -4, orange 24: -10 + 6 = -4 -> 4;
    //   the others -15 -> 15 (Blue 10).
    const Case cases[] = {
        {"Colorimetric, 48", 1, false, {0, 15, 0, 0, 7, 0, 0, 15, 0, 0, 15, 0, 0, 15, 0, 0, 10, 0, 0, 15, 0, 0, 15, 0}},
        {"Colorimetric, 24", 1, true, {0, 15, 0, 0, 15, 0, 0, 15, 0, 0, 15, 0, 0, 15, 0, 0, 10, 0, 0, 15, 0, 0, 15, 0}},
        {"Saturation, 48", 0, false, {0, 20, 0, 0, 17, 0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 10, 0, 0, 20, 0, 0, 20, 0}},
        {"Saturation, 24", 0, true, {0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 20, 0, 0, 10, 0, 0, 20, 0, 0, 20, 0}},
        {"Portrait, 48", 2, false, {0, -1, 0, 0, -4, 0, 0, 9, 0, 0, 15, 0, 0, 15, 0, 0, 10, 0, 0, 15, 0, 0, 15, 0}},
        {"Portrait, 24", 2, true, {0, -1, 0, 0, 4, 0, 0, 9, 0, 0, 15, 0, 0, 15, 0, 0, 10, 0, 0, 15, 0, 0, 15, 0}},
    };
    PatchValues patch = Reference();
    // Saturation drops from 50 to 40 while hue and lightness still match, so the H and L entries
    // in the expected rows stay 0.
    patch.photoS = patch.refS - 10.0f;
    const ChartValues chart = UniformChart(patch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeCorrections(chart, c.use24Patches, c.mode, kLightroom), c.expected);
    }
}

// Hue differences must be taken the short way round the circle. For 355 against 5 plain
// subtraction gives 350, which would end at the cap as -20 instead of the expected 10.
TEST(ColorCorrection, EveryPatchRotatedInHue)
{
    struct Case
    {
        const char* name;
        // Both hues are given, not just their difference, because the wrap-around depends on where
        // they lie: 355 against 5 and 5 against 355 must give opposite signs.
        float photoHue;
        float referenceHue;
        bool use24Patches;
        CorrectionValues expected;
    };
    // +14 degrees: -14 in every range; orange on 48 patches a quarter of 14
    // is 3.5, truncated 3, correction -3.
    // Across 0/360: photo 355 against 5 is -10 degrees, correction 10;
    // orange on 48 patches a quarter of -10 truncates to -2, correction 2.
    // 200 degrees round is -160 the short way: 160 compresses to 87, capped
    // to 20; orange 48: a quarter of -160 is -40, correction 40 -> 27 -> 20.
    const Case cases[] = {
        {"+14, 48", 114.0f, 100.0f, false, {-14, 5, 0, -3, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0}},
        {"+14, 24", 114.0f, 100.0f, true, {-14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0, -14, 5, 0}},
        {"-14, 48", 86.0f, 100.0f, false, {14, 5, 0, 3, 5, 0, 14, 5, 0, 14, 5, 0, 14, 5, 0, 14, 5, 0, 14, 5, 0, 14, 5, 0}},
        {"355 vs 5, 48", 355.0f, 5.0f, false, {10, 5, 0, 2, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0}},
        {"355 vs 5, 24", 355.0f, 5.0f, true, {10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0, 10, 5, 0}},
        {"5 vs 355, 48", 5.0f, 355.0f, false, {-10, 5, 0, -2, 5, 0, -10, 5, 0, -10, 5, 0, -10, 5, 0, -10, 5, 0, -10, 5, 0, -10, 5, 0}},
        {"210 vs 10, 48", 210.0f, 10.0f, false, {20, 5, 0, 20, 5, 0, 20, 5, 0, 20, 5, 0, 20, 5, 0, 20, 5, 0, 20, 5, 0, 20, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatchValues patch = Reference();
        patch.photoH = c.photoHue;
        patch.refH = c.referenceHue;
        EXPECT_EQ(ComputeCorrections(UniformChart(patch), c.use24Patches, 1, kLightroom), c.expected);
    }
}

// Pins down the exact point of truncation in a two-patch blend. Truncating later would look
// harmless but shift some corrections by one.
TEST(ColorCorrection, SecondPatchBlendTakesTheFirstDifferenceAlreadyTruncated)
{
    // Red (29, second 0) and Aqua (7, second 24) on 48 patches: first
    // difference 3.7 enters as 3, second 2.6 untruncated.
    // Red: (2.6 + 3) / 2 = 2.8 -> 2. Aqua: 0.25 x 2.6 + 0.75 x 3 = 2.9 -> 2.
    // Had the first difference entered as 3.7, Red would be 3.15 -> 3.
    ChartValues chart = UniformChart(Reference());
    // These are the first patches of Red and Aqua. Both ranges are used because their weights
    // differ, one half each against three quarters and one quarter.
    for (std::size_t first : {29u, 7u})
        chart.squares48[first].photoLabL = 53.7f;
    for (std::size_t second : {0u, 24u})
        chart.squares48[second].photoLabL = 52.6f;
    const CorrectionValues corrections = ComputeCorrections(chart, false, 1, kLightroom);
    // Red and Aqua both tell the two orders of truncation apart. For Aqua an untruncated first
    // difference would give 0.25 x 2.6 + 0.75 x 3.7 = 3.425, and so -3 instead of -2.
    EXPECT_EQ(corrections[SlotIndex(CorrectionSlot::RedL)], -2);
    EXPECT_EQ(corrections[SlotIndex(CorrectionSlot::CyanL)], -2);

    // The same downwards: -3.7 enters as -3; (-2.6 - 3) / 2 = -2.8 -> -2.
    for (std::size_t first : {29u, 7u})
        chart.squares48[first].photoLabL = 46.3f;
    // The chart is reused from the upward half. All four records changed there are overwritten, so
    // nothing of the earlier values remains in this result.
    for (std::size_t second : {0u, 24u})
        chart.squares48[second].photoLabL = 47.4f;
    const CorrectionValues darker = ComputeCorrections(chart, false, 1, kLightroom);
    // Rounding down instead of toward zero would turn -2.8 into -3 and the correction into 3, so
    // the negative half checks something the positive half cannot.
    EXPECT_EQ(darker[SlotIndex(CorrectionSlot::RedL)], 2);
    EXPECT_EQ(darker[SlotIndex(CorrectionSlot::CyanL)], 2);
}

// A patch that is read alone shows the truncation without any blending weight or Orange damping in
// the way.
TEST(ColorCorrection, SinglePatchDifferencesTruncateTowardZero)
{
    struct Case
    {
        // Values under one unit from the reference must give no correction: 49.1 is -0.9 away and
        // counts as 0. At the other end 20 is -30 away, which compresses to 22 and is capped to
        // 20.
        float photoLabL; // against a reference of 50
        qint64 expectedRedL;
    };
    // 24 patches: Red reads patch 13 alone.
    const Case cases[] = {
        {46.3f, 3},  // -3.7 -> -3, not -4
        {53.7f, -3}, // 3.7 -> 3
        {49.1f, 0},  // -0.9 -> 0
        {40.0f, 10},
        {20.0f, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photoLabL);
        ChartValues chart = UniformChart(Reference());
        // Only this record differs from the reference, and the other patches keep their zero
        // difference.
        chart.squares24[13].photoLabL = c.photoLabL;
        EXPECT_EQ(ComputeCorrections(chart, true, 1, kLightroom)[SlotIndex(CorrectionSlot::RedL)],
                  c.expectedRedL);
    }
}

// One patch made 10 darker (Orange's patches 40 darker) and the luminance
// correction that follows for the range that reads it.
struct OnePatch
{
    const char* name;
    std::size_t patch;
    // Added to the photo's L*, so negative means darker. Orange on 48 patches needs 40: with 10, a
    // side patch would contribute a tenth, -1, damped to -0.25 and truncated to 0, and the test
    // could not see that it was read.
    float difference;
    CorrectionSlot slot;
    qint64 expected;
};

// Runs the Colorimetric style for Lightroom and requires the expected value in one lightness slot
// and 0 in the other seven. This shows both that a patch is read by its range and that no other
// range reads it. With an expected value of 0 the slot passed in makes no difference.
void ExpectOnlyThisLuminance(const ChartValues& chart, bool use24Patches, CorrectionSlot slot,
                             qint64 expected)
{
    const CorrectionValues corrections = ComputeCorrections(chart, use24Patches, 1, kLightroom);
    // Slots come in threes of hue, saturation and lightness, so lightness sits at 2, 5, 8 and so
    // on up to 23. The saturation slots hold the style's bias and are skipped.
    for (std::size_t i = 2; i < kCorrectionCount; i += 3) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        EXPECT_EQ(corrections[i], i == SlotIndex(slot) ? expected : 0);
    }
}

// Tests the patch table and its weights by moving one patch at a time. Orange's weights add up to
// one: two patches at a quarter and five side patches at a tenth.
TEST(ColorCorrection, FortyEightPatchChartReadsEachRangesOwnPatches)
{
    // Equal weights: (0 - 10) / 2 -> -5, correction 5 for either patch.
    // Aqua: 3/4 of -10 on its first patch is -7.5 -> 7; 1/4 on its second
    // -2.5 -> 2. Orange, 40 darker: first and second patches weigh a quarter,
    // -10, damped to -2.5 -> 2; a side patch a tenth, -4, damped to -1 -> 1.
    const OnePatch cases[] = {
        {"Red first", 29, -10, CorrectionSlot::RedL, 5},
        {"Red second", 0, -10, CorrectionSlot::RedL, 5},
        {"Green first", 37, -10, CorrectionSlot::GreenL, 5},
        {"Green second", 16, -10, CorrectionSlot::GreenL, 5},
        {"Blue first", 45, -10, CorrectionSlot::BlueL, 5},
        {"Blue second", 32, -10, CorrectionSlot::BlueL, 5},
        {"Aqua first", 7, -10, CorrectionSlot::CyanL, 7},
        {"Aqua second", 24, -10, CorrectionSlot::CyanL, 2},
        {"Magenta first", 13, -10, CorrectionSlot::MagentaL, 5},
        {"Magenta second", 40, -10, CorrectionSlot::MagentaL, 5},
        {"Yellow first", 21, -10, CorrectionSlot::YellowL, 5},
        {"Yellow second", 8, -10, CorrectionSlot::YellowL, 5},
        {"Purple first", 30, -10, CorrectionSlot::PurpleL, 5},
        {"Purple second", 15, -10, CorrectionSlot::PurpleL, 5},
        {"Orange first", 6, -40, CorrectionSlot::OrangeL, 2},
        {"Orange second", 46, -40, CorrectionSlot::OrangeL, 2},
        {"Orange side 2", 2, -40, CorrectionSlot::OrangeL, 1},
        {"Orange side 10", 10, -40, CorrectionSlot::OrangeL, 1},
        {"Orange side 18", 18, -40, CorrectionSlot::OrangeL, 1},
        {"Orange side 26", 26, -40, CorrectionSlot::OrangeL, 1},
        {"Orange side 34", 34, -40, CorrectionSlot::OrangeL, 1},
    };
    // Collects the patches named in the table, so that the second loop can take the remaining ones
    // without a second list to maintain. The table names 21 distinct patches, which leaves 27.
    std::set<std::size_t> read;
    for (const OnePatch& c : cases) {
        SCOPED_TRACE(c.name);
        read.insert(c.patch);
        // A fresh chart for each case keeps the previous patch's shift out of this one.
        ChartValues chart = UniformChart(Reference());
        chart.squares48[c.patch].photoLabL += c.difference;
        ExpectOnlyThisLuminance(chart, false, c.slot, c.expected);
    }
    for (std::size_t patch = 0; patch < 48; ++patch) {
        if (read.count(patch))
            continue;
        SCOPED_TRACE(testing::Message() << "unread patch " << patch);
        ChartValues chart = UniformChart(Reference());
        // The shift has to be large enough to show through the smallest weight in use. A tenth of
        // -40 damped to a quarter is -1, still a visible correction, whereas -10 would vanish in
        // the truncation.
        chart.squares48[patch].photoLabL -= 40.0f;
        // The expected value is 0, so RedL is only a placeholder and all eight lightness slots
        // must be zero.
        ExpectOnlyThisLuminance(chart, false, CorrectionSlot::RedL, 0);
    }
}

// On this chart Orange is blended but not damped, so a shift of 10 on either of its patches gives
// the full half, 5, and there is no need for the 40 used on the larger chart.
TEST(ColorCorrection, TwentyFourPatchChartReadsOnePatchExceptPurpleAndOrange)
{
    // One patch: 10. Purple (14, second 7) and Orange (2, second 22) blend
    // half and half: -5 -> 5.
    const OnePatch cases[] = {
        {"Red", 13, -10, CorrectionSlot::RedL, 10},
        {"Green", 17, -10, CorrectionSlot::GreenL, 10},
        {"Blue", 21, -10, CorrectionSlot::BlueL, 10},
        {"Aqua", 3, -10, CorrectionSlot::CyanL, 10},
        {"Magenta", 5, -10, CorrectionSlot::MagentaL, 10},
        {"Yellow", 9, -10, CorrectionSlot::YellowL, 10},
        {"Purple first", 14, -10, CorrectionSlot::PurpleL, 5},
        {"Purple second", 7, -10, CorrectionSlot::PurpleL, 5},
        {"Orange first", 2, -10, CorrectionSlot::OrangeL, 5},
        {"Orange second", 22, -10, CorrectionSlot::OrangeL, 5},
    };
    // Works as in the 48-patch test: ten patches are named in the table and the other 14 must have
    // no effect.
    std::set<std::size_t> read;
    for (const OnePatch& c : cases) {
        SCOPED_TRACE(c.name);
        read.insert(c.patch);
        ChartValues chart = UniformChart(Reference());
        chart.squares24[c.patch].photoLabL += c.difference;
        ExpectOnlyThisLuminance(chart, true, c.slot, c.expected);
    }
    for (std::size_t patch = 0; patch < 24; ++patch) {
        if (read.count(patch))
            continue;
        SCOPED_TRACE(testing::Message() << "unread patch " << patch);
        ChartValues chart = UniformChart(Reference());
        chart.squares24[patch].photoLabL -= 40.0f;
        ExpectOnlyThisLuminance(chart, true, CorrectionSlot::RedL, 0);
    }
}

// Both arrays travel in one ChartValues, so each is disturbed in turn while the other is used for
// the computation.
TEST(ColorCorrection, EachChartReadsOnlyItsOwnRecords)
{
    ChartValues disturbed = UniformChart(Reference());
    for (PatchValues& p : disturbed.squares48) {
        // The values lie far from the reference in lightness, saturation and hue, so a single read
        // from the wrong array would show in the result.
        p.photoLabL = 0.0f;
        p.photoS = 100.0f;
        p.photoH = 300.0f;
    }
    // Compared with an undisturbed chart instead of fixed numbers, so this test holds whatever the
    // style's bias is.
    EXPECT_EQ(ComputeCorrections(disturbed, true, 1, kLightroom),
              ComputeCorrections(UniformChart(Reference()), true, 1, kLightroom));

    ChartValues other = UniformChart(Reference());
    for (PatchValues& p : other.squares24) {
        p.photoLabL = 0.0f;
        p.photoS = 100.0f;
        p.photoH = 300.0f;
    }
    EXPECT_EQ(ComputeCorrections(other, false, 1, kLightroom),
              ComputeCorrections(UniformChart(Reference()), false, 1, kLightroom));
}

// Checks limits instead of exact values, over 25 pairs of photo and reference levels for both
// charts and the three styles.
TEST(ColorCorrection, ExtremeColoursStayWithinTheBounds)
{
    // -1000 and 1000 lie outside the range of a lightness, saturation or hue. Paired with each
    // other they give differences of 2000, and for hue many full turns, which the wrap-around has
    // to cope with.
    const float levels[] = {0.0f, 100.0f, 359.9f, -1000.0f, 1000.0f};
    for (bool use24Patches : {false, true})
        for (qint64 mode : {0, 1, 2})
            for (float photo : levels)
                for (float ref : levels) {
                    PatchValues patch;
                    patch.photoLabL = patch.photoH = patch.photoS = patch.photoL = photo;
                    patch.refLabL = patch.refH = patch.refS = patch.refL = ref;
                    // Two outputs are enough to cover both lightness sources, Lab L* for Lightroom
                    // and HSL L for Phocus.
                    for (qint64 output : {kLightroom, kPhocus}) {
                        const CorrectionValues values =
                            ComputeCorrections(UniformChart(patch), use24Patches, mode, output);
                        for (std::size_t i = 0; i < kCorrectionCount; ++i) {
                            // Blue saturation has the tighter cap of 10; the other 23 slots stop
                            // at 20.
                            const qint64 bound = i == SlotIndex(CorrectionSlot::BlueS) ? 10 : 20;
                            EXPECT_LE(std::abs(values[i]), bound) << "slot " << i;
                        }
                    }
                }
}

// Converting a NaN to an integer is undefined in C++, so it has to be dealt with before the
// truncation. Here it must count as a difference of zero.
TEST(ColorCorrection, ValuesThatAreNotNumbersCountAsNoDifference)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The reference stays finite and only the photo's fields become NaN, which is enough, since
    // any subtraction with a NaN gives a NaN.
    PatchValues patch = Reference();
    patch.photoLabL = nan;
    patch.photoH = nan;
    patch.photoS = nan;
    patch.photoL = nan;
    // The same row as for a photo equal to its reference in Colorimetric style: the bias is still
    // added after the NaN has become zero.
    const CorrectionValues expected = {0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0, 0, 5, 0};
    for (const Chart& kind : kBothCharts)
        for (qint64 output : {kLightroom, kPhocus}) {
            SCOPED_TRACE(kind.name);
            EXPECT_EQ(ComputeCorrections(UniformChart(patch), kind.use24Patches, 1, output), expected);
        }
}

// Unlike a NaN, an infinite difference has a direction, so it must run to the cap with the right
// sign and not count as zero.
TEST(ColorCorrection, InfiniteDifferencesGiveTheFullCorrection)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float photoLabL;
        qint64 expected;
    };
    const Case cases[] = {{"infinitely lighter", inf, -20}, {"infinitely darker", -inf, 20}};
    for (const Case& c : cases)
        for (const Chart& kind : kBothCharts) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << kind.name);
            // All patches carry the same infinity, so a blend never mixes opposite signs. Orange
            // on 48 patches also reaches 20, since a quarter of infinity is still infinite.
            PatchValues patch = Reference();
            patch.photoLabL = c.photoLabL;
            const CorrectionValues values = ComputeCorrections(UniformChart(patch), kind.use24Patches, 1, kLightroom);
            for (std::size_t i = 2; i < kCorrectionCount; i += 3)
                EXPECT_EQ(values[i], c.expected) << "slot " << i;
        }
}

// Fills one square with a photo and both kinds of reference, then asks for each in turn with the
// flag.
TEST(ColorCorrection, PatchValuesComeFromThePhotoAndTheChosenReference)
{
    CheckerSquare square;
    // All values that are checked later differ from one another, so a swapped field or the wrong
    // reference fails. The tens digit tells the source, 4 for the photo, 5 for raw and 6 for
    // normalised; the second and third Lab components have no counterpart in the result.
    square.fPhotoLabColor = LabColor(41.0f, 1.0f, 2.0f);
    square.fPhotoHSLColor = HSLColor(42.0f, 43.0f, 44.0f);
    square.fRawMeasuredLabColor = LabColor(51.0f, 0.0f, 0.0f);
    square.fRawMeasuredHSLColor = HSLColor(52.0f, 53.0f, 54.0f);
    square.fMeasuredLabColor = LabColor(61.0f, 0.0f, 0.0f);
    square.fMeasuredHSLColor = HSLColor(62.0f, 63.0f, 64.0f);

    struct Case
    {
        bool raw;
        float refLabL, refH, refS, refL;
    };
    const Case cases[] = {{true, 51.0f, 52.0f, 53.0f, 54.0f}, {false, 61.0f, 62.0f, 63.0f, 64.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw ? "raw" : "normalised");
        const PatchValues values = PatchValuesFrom(square, c.raw);
        // Exact comparison is fine for floats here: small whole numbers are represented exactly,
        // and the values should arrive unchanged. The photo's four numbers must be the same
        // whichever reference is chosen.
        EXPECT_EQ(values.photoLabL, 41.0f);
        EXPECT_EQ(values.photoH, 42.0f);
        EXPECT_EQ(values.photoS, 43.0f);
        EXPECT_EQ(values.photoL, 44.0f);
        EXPECT_EQ(values.refLabL, c.refLabL);
        EXPECT_EQ(values.refH, c.refH);
        EXPECT_EQ(values.refS, c.refS);
        EXPECT_EQ(values.refL, c.refL);
    }
}

} // namespace
