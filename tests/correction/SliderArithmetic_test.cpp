/*
 * Checks the arithmetic that turns a colour difference into a slider value: truncation to an
 * integer, compression beyond 15, the cap to a limit, the signed hue difference and the saturation
 * bias of each style. The tests feed single numbers and compare exact integers, with the cases
 * gathered around the points where a branch changes. Infinities, values that are not numbers and
 * the extremes of the integer type are included, because converting or negating them carelessly is
 * undefined in C++.
 */
#include "correction/ColorCorrection.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace ColorCorrection;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Up to this magnitude a double represents every integer exactly. Truncation stops here for larger
// input, which keeps the conversion to an integer defined.
constexpr qint64 kTwoTo53 = 9007199254740992LL;

TEST(SliderArithmetic, TruncationGoesTowardZero)
{
    struct Case
    {
        double x;
        qint64 expected;
    };
    const Case cases[] = {
        {3.7, 3},      {-3.7, -3}, {-0.5, 0}, {0.99, 0}, {-15.9, -15}, {16.0, 16},
        {kNaN, 0},     // no number, no difference
        {kInf, kTwoTo53}, {-kInf, -kTwoTo53}, {1e300, kTwoTo53}, {-1e300, -kTwoTo53},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(TruncToInteger(c.x), c.expected);
    }
}

// Up to 15 a value is only truncated; beyond that half of the excess is added to 15 and the result
// truncated. So 24 gives 15 + 4.5 = 19.5 -> 19, and 16.9 gives 15 + 0.95 -> 15. Negative values
// mirror this.
TEST(SliderArithmetic, CompressionHalvesWhatLiesBeyondFifteen)
{
    struct Case
    {
        double x;
        qint64 expected;
    };
    const Case cases[] = {
        {0.0, 0},    {15.0, 15},  {16.0, 15},  {17.0, 16},  {24.0, 19}, {25.0, 20},
        {27.0, 21},  {-16.0, -15}, {-17.0, -16}, {-25.0, -20}, {-15.0, -15},
        // The truncated value decides the branch, the untruncated one is halved.
        {15.9, 15},  {16.9, 15},  {17.5, 16},  {-3.7, -3},  {-17.9, -16},
        {kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(AdjustSliderVal(c.x), c.expected);
    }
}

TEST(SliderArithmetic, CompressionOfHugeValuesStaysDefinedAndCapsToTheBound)
{
    for (double x : {kInf, 1e300, -kInf, -1e300}) {
        SCOPED_TRACE(x);
        const qint64 compressed = AdjustSliderVal(x);
        // Only the capped result is fixed. The compressed value itself may be any number that
        // keeps its sign and lies at or beyond 20.
        EXPECT_EQ(DoCapToPlusMinus(20, compressed), x > 0 ? 20 : -20);
    }
}

// The smallest qint64 has no positive counterpart, so a cap that worked through the absolute value
// would overflow on the last case.
TEST(SliderArithmetic, CapBoundsToPlusMinusLimit)
{
    struct Case
    {
        qint64 limit;
        qint64 value;
        qint64 expected;
    };
    const Case cases[] = {
        {20, 5, 5},    {20, 20, 20},   {20, 21, 20},  {20, -20, -20}, {20, -21, -20},
        {20, 0, 0},    {10, 12, 10},   {10, -13, -10}, {10, 10, 10},  {10, -10, -10},
        {20, std::numeric_limits<qint64>::max(), 20},
        {20, std::numeric_limits<qint64>::min(), -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.value);
        EXPECT_EQ(DoCapToPlusMinus(c.limit, c.value), c.expected);
    }
}

// The difference is truncated first and then turned by 360 once it reaches 179 either way. So
// 179.5 against 0 becomes 179 and then -181, while 178.9 becomes 178 and stays. For 10 against
// 350, -340 turns into 20.
TEST(SliderArithmetic, HueOffsetTakesTheShorterWayRoundWithTheBandOpenAt179)
{
    struct Case
    {
        float photo;
        float reference;
        qint64 expected;
    };
    const Case cases[] = {
        {10.0f, 350.0f, 20},   {350.0f, 10.0f, -20}, {355.0f, 5.0f, -10}, {5.0f, 355.0f, 10},
        {179.5f, 0.0f, -181},  {178.9f, 0.0f, 178},  {0.0f, 179.5f, 181}, {180.0f, 0.0f, -180},
        {0.0f, 180.0f, 180},   {179.0f, 0.0f, -181}, {0.0f, 179.0f, 181}, {0.0f, 178.0f, -178},
        {0.0f, 0.0f, 0},       {100.9f, 100.0f, 0},  {100.0f, 100.9f, 0}, {114.0f, 100.0f, 14},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photo << " vs " << c.reference);
        EXPECT_EQ(GetHueOffset(c.photo, c.reference), c.expected);
    }
}

// The array order is that of the colour ranges listed below, which differs from the slot order of
// the corrections. Modes outside 0 to 2 get the Colorimetric bias.
TEST(SliderArithmetic, SaturationBiasPerStyle)
{
    using Table = std::array<qint64, kColorRangeCount>;
    // Red, Green, Blue, Cyan, Magenta, Yellow, Purple, Orange
    struct Case
    {
        const char* name;
        qint64 mode;
        Table expected;
    };
    const Case cases[] = {
        {"Saturation", 0, {-17, -17, -17, -17, -17, -17, -17, -17}},
        {"Colorimetric", 1, {-5, -5, -5, -5, -5, -5, -5, -5}},
        {"Portrait", 2, {11, -5, -5, -5, -5, 1, -5, 6}},
        {"unknown 3", 3, {-5, -5, -5, -5, -5, -5, -5, -5}},
        {"unknown -1", -1, {-5, -5, -5, -5, -5, -5, -5, -5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaturationBiasTable(c.mode), c.expected);
    }
}

} // namespace
