/*
 * Checks the plain value records for colours and points, above all the conversion from RGB to hue,
 * saturation and lightness. That conversion is tested from several sides: worked values, rounding
 * to the nearest float, independence from the alpha byte, range over the whole colour space and
 * agreement with Qt. The remaining tests show that constructors and Assign store what they are
 * given without clamping. No state is shared between the tests.
 */
#include "foundation/DPoint.h"
#include "foundation/HSLColor.h"
#include "foundation/LabColor.h"

#include <QColor>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// An expected component with the precision at which it is known.
struct Expected
{
    double value;
    double tolerance; // 0: the stored single must be exactly this value
};

// One colour with its three expected components. Hue is in degrees, saturation and lightness are
// in percent.
struct HslCase
{
    const char* name;
    int r, g, b;
    Expected H, S, L;
};

// Worked values; decimals are given to seven digits, so they are checked to
// half a unit of their last digit.
const HslCase kHslCases[] = {
    {"pure red", 255, 0, 0, {0, 0}, {100, 0}, {50, 0}},
    {"pure green", 0, 255, 0, {120, 0}, {100, 0}, {50, 0}},
    {"pure blue", 0, 0, 255, {240, 0}, {100, 0}, {50, 0}},
    {"cyan takes the green rule", 0, 255, 255, {180, 0}, {100, 0}, {50, 0}},
    {"magenta wraps -60 to 300", 255, 0, 255, {300, 0}, {100, 0}, {50, 0}},
    {"yellow ties red and green, red rule", 255, 255, 0, {60, 0}, {100, 0}, {50, 0}},
    {"grey 128", 128, 128, 128, {0, 0}, {0, 0}, {50.19608, 5e-6}},
    {"white", 255, 255, 255, {0, 0}, {0, 0}, {100, 0}},
    {"black", 0, 0, 0, {0, 0}, {0, 0}, {0, 0}},
    {"light red, second saturation formula", 255, 128, 128, {0, 0}, {100, 0}, {75.09804, 5e-6}},
    {"orange brown", 200, 100, 50, {20, 0}, {60, 0}, {49.01961, 5e-6}},
    {"steel blue", 50, 100, 200, {220, 0}, {60, 0}, {49.01961, 5e-6}},
    {"dark blue grey", 10, 20, 30, {210, 0}, {50, 0}, {7.843137, 5e-7}},
    {"lightness at one half", 127, 127, 128, {240, 0}, {0.3921569, 5e-8}, {50, 0}},
};

// The float is widened to double for the tolerant comparison, so the tolerance applies to the
// stored value itself. The component letter is added to the failure text, as the trace only names
// the colour.
void ExpectComponent(float actual, const Expected& expected, const char* component)
{
    // Zero picks the exact branch. The expected double is narrowed first, since a float can only
    // equal the nearest float of a decimal.
    if (expected.tolerance == 0)
        EXPECT_EQ(actual, static_cast<float>(expected.value)) << component;
    else
        EXPECT_NEAR(actual, expected.value, expected.tolerance) << component;
}

// Starts from an all-zero record, so a component that the conversion left unwritten would read as
// 0 here. The test with earlier values covers that case.
HSLColor Converted(QRgb c)
{
    HSLColor hsl;
    hsl.ConvertFromRGBColor(c);
    return hsl;
}

} // namespace

// Three traces. Magenta has red as its largest channel, which gives 60 * (0 - 255) / 255 = -60,
// and adding 360 makes it 300. Light red has a channel sum of 255 + 128 = 383, above 255, so
// saturation is 127 / (510 - 383) = 100 %. In (127, 127, 128) the sum is exactly 255, where both
// saturation formulas give 1 / 255, or 0.3921569 %.
TEST(HSLColorTest, WorkedValues)
{
    for (const HslCase& c : kHslCases) {
        SCOPED_TRACE(c.name);
        const HSLColor hsl = Converted(qRgb(c.r, c.g, c.b));
        ExpectComponent(hsl.H, c.H, "H");
        ExpectComponent(hsl.S, c.S, "S");
        ExpectComponent(hsl.L, c.L, "L");
    }
}

// Stricter than a tolerance: rounding errors gathered in intermediate steps that push the result
// to the neighbouring float are a failure.
TEST(HSLColorTest, ResultIsTheSingleNearestToTheExactFraction)
{
    // Each value is an exact multiple of 100/255; the stored single must be
    // the one nearest to it.
    struct Case
    {
        const char* name;
        QRgb colour;
        // A pointer to member, so one table can name lightness in some rows and saturation in
        // others.
        float HSLColor::*component;
        // For grey 128 the lightness is 128 / 255, in percent 12800 / 255. Keeping the whole
        // numerator leaves a single division before the narrowing to float.
        double hundredTimesNumerator; // value = this / 255
    };
    const Case cases[] = {
        {"grey 128 lightness", qRgb(128, 128, 128), &HSLColor::L, 12800.0},
        {"light red lightness", qRgb(255, 128, 128), &HSLColor::L, 19150.0},
        {"orange brown lightness", qRgb(200, 100, 50), &HSLColor::L, 12500.0},
        {"dark blue grey lightness", qRgb(10, 20, 30), &HSLColor::L, 2000.0},
        {"near-grey saturation", qRgb(127, 127, 128), &HSLColor::S, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HSLColor hsl = Converted(c.colour);
        EXPECT_EQ(hsl.*c.component, static_cast<float>(c.hundredTimesNumerator / 255.0));
    }
}

// The reference colour comes from qRgb and has 255 in its top byte; the other bytes tried must
// give identical components, so alpha neither scales nor shifts the result.
TEST(HSLColorTest, TopByteHasNoEffect)
{
    const QRgb colours[] = {qRgb(200, 100, 50), qRgb(127, 127, 128), qRgb(0, 255, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const QRgb topBytes[] = {0x00000000u, 0x01000000u, 0x7f000000u, 0xfe000000u};
    for (QRgb opaque : colours) {
        const HSLColor reference = Converted(opaque);
        for (QRgb top : topBytes) {
            SCOPED_TRACE(::testing::Message() << std::hex << ((opaque & 0x00ffffffu) | top));
            // Clears the old top byte and puts in the new one: (200, 100, 50) with 0x7f becomes
            // 0x7fc86432.
            const HSLColor hsl = Converted((opaque & 0x00ffffffu) | top);
            EXPECT_EQ(hsl.H, reference.H);
            EXPECT_EQ(hsl.S, reference.S);
            EXPECT_EQ(hsl.L, reference.L);
        }
    }
}

// A grey has neither hue nor saturation, so the conversion must write zeros for them and not skip
// the fields. The starting values are all non-zero to show that.
TEST(HSLColorTest, ConversionReplacesEarlierValues)
{
    HSLColor hsl(359.0f, 77.0f, 12.0f);
    hsl.ConvertFromRGBColor(qRgb(128, 128, 128));
    EXPECT_EQ(hsl.H, 0.0f);
    EXPECT_EQ(hsl.S, 0.0f);
    EXPECT_NEAR(hsl.L, 50.19608, 5e-6);
}

// Goes through all 16,777,216 colours. Hue must stay below 360, as a full turn is stored as 0,
// while saturation and lightness may reach 100.
TEST(HSLColorTest, EveryColourLandsInRange)
{
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const HSLColor hsl = Converted(qRgb(r, g, b));
                // Written as the negation of "all in range" so that a NaN, for which each
                // comparison is false, counts as a failure. A plain if is used because an
                // assertion for each colour would be slow.
                if (!(hsl.H >= 0.0f && hsl.H < 360.0f && hsl.S >= 0.0f && hsl.S <= 100.0f &&
                      hsl.L >= 0.0f && hsl.L <= 100.0f)) {
                    ADD_FAILURE() << "(" << r << ", " << g << ", " << b << ") gives " << hsl.H << ", "
                                  << hsl.S << ", " << hsl.L;
                    // Stops at the first bad colour; one wrong rule could otherwise report
                    // millions of failures.
                    return;
                }
            }
}

// Steps of 5 hit both 0 and 255 and give 52 values a channel, 140,608 colours in all. The first
// disagreement ends the test.
TEST(HSLColorTest, AgreesWithQtsHslOnAGrid)
{
    // QColor keeps 16-bit components (hue in hundredths of a degree), so it
    // agrees to about a hundredth.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) {
                SCOPED_TRACE(::testing::Message() << "(" << r << ", " << g << ", " << b << ")");
                const HSLColor hsl = Converted(qRgb(r, g, b));
                const QColor qt = QColor(r, g, b).toHsl();
                ASSERT_NEAR(hsl.L, qt.lightnessF() * 100.0, 0.01);
                ASSERT_NEAR(hsl.S, qt.hslSaturationF() * 100.0, 0.01);
                // Qt reports a negative hue for greys, where the record holds 0.
                if (qt.hslHueF() < 0) {
                    ASSERT_EQ(hsl.H, 0.0f);
                } else {
                    const double diff = std::fabs(hsl.H - qt.hslHueF() * 360.0);
                    // Hue is a circle, so the shorter way round counts: 359.99 and 0 are 0.01
                    // apart, not 359.99.
                    ASSERT_LT(std::min(diff, 360.0 - diff), 0.02);
                }
            }
}

// The rows put the largest value in each position and add ties and negatives. With -2, -1, -3 a
// search that starts from 0 would give 0 as the maximum, and 1e-300 must still count as larger
// than 0.
TEST(HSLColorTest, MaxAndMinOfThree)
{
    struct Case
    {
        double a, b, c, max, min;
    };
    const Case cases[] = {
        {3, 1, 2, 3, 1},    {1, 3, 2, 3, 1},   {1, 2, 3, 3, 1},      {0.5, 0.5, 0.5, 0.5, 0.5},
        {1, 1, 0, 1, 0},    {0, 1, 1, 1, 0},   {-2, -1, -3, -1, -3}, {0.25, 1e-300, 0, 0.25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
        // Passed as variables of their own so that the checks below can show that the functions
        // leave their arguments unchanged.
        double a = c.a, b = c.b, cc = c.c;
        EXPECT_EQ(HSLColor::fMax(a, b, cc), c.max);
        EXPECT_EQ(HSLColor::fMin(a, b, cc), c.min);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(cc, c.c);
    }
}

TEST(HSLColorTest, ConstructorsAndAssignStoreValuesUnchecked)
{
    const HSLColor zero;
    EXPECT_EQ(zero.H, 0.0f);
    EXPECT_EQ(zero.S, 0.0f);
    EXPECT_EQ(zero.L, 0.0f);

    // All three lie outside the usual ranges and must come back as given; a caller that needs
    // valid values has to check them itself.
    const HSLColor given(400.0f, -5.0f, 150.0f);
    EXPECT_EQ(given.H, 400.0f);
    EXPECT_EQ(given.S, -5.0f);
    EXPECT_EQ(given.L, 150.0f);

    HSLColor assigned;
    assigned.Assign(12.5f, 33.0f, 101.0f);
    EXPECT_EQ(assigned.H, 12.5f);
    EXPECT_EQ(assigned.S, 33.0f);
    EXPECT_EQ(assigned.L, 101.0f);
}

TEST(LabColorTest, ConstructorsAndAssignStoreValuesUnchecked)
{
    const LabColor zero;
    EXPECT_EQ(zero.L, 0.0f);
    EXPECT_EQ(zero.a, 0.0f);
    EXPECT_EQ(zero.b, 0.0f);

    // A negative lightness and far too large a and b are kept too, so the record makes no promise
    // about range.
    const LabColor given(-5.0f, 300.0f, -1e6f);
    EXPECT_EQ(given.L, -5.0f);
    EXPECT_EQ(given.a, 300.0f);
    EXPECT_EQ(given.b, -1e6f);

    LabColor assigned(1.0f, 2.0f, 3.0f);
    assigned.Assign(53.25f, -12.5f, 80.0f);
    EXPECT_EQ(assigned.L, 53.25f);
    EXPECT_EQ(assigned.a, -12.5f);
    EXPECT_EQ(assigned.b, 80.0f);
}

// The first argument goes to h and the second to v. Values outside 0 to 1 are stored without
// clamping.
TEST(DPointTest, ConstructorTakesInputThenOutput)
{
    const DPoint p(0.25, 0.75);
    EXPECT_EQ(p.h, 0.25);
    EXPECT_EQ(p.v, 0.75);

    const DPoint outside(-1.0, 2.0);
    EXPECT_EQ(outside.h, -1.0);
    EXPECT_EQ(outside.v, 2.0);
}
