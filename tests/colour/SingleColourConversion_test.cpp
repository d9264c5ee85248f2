/*
 * Checks the conversion of one colour between RGB and Lab in both directions against lcms2's
 * transicc tool, fixed limits and round trips. A fixture builds an Adobe RGB transform pair before
 * each test, and its helpers pass a colour through MatchRGBtoLab or MatchLabToRGB by way of two
 * one-pixel buffers that both directions share. The failure tests stand outside the fixture
 * because they bring transforms of their own, which must be refused without touching the output.
 */
#include "TransiccRunner.h"

#include "colour/SingleColourConversion.h"
#include "colour/WorkingSpaces.h"
#include "foundation/CheckerStrings.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// lcms2 names no RGB-with-alpha layout of doubles.
constexpr cmsUInt32Number kRGBADoubles = FLOAT_SH(1) | COLORSPACE_SH(PT_RGB) | EXTRA_SH(1) | CHANNELS_SH(3) | BYTES_SH(0);

// The two directions over one pair of profiles, kept together because the round-trip tests hold
// only if each undoes the other.
struct AdobeTransforms
{
    IccTransform toLab;
    IccTransform fromLab;
};

// Both profiles are local and gone on return; an lcms2 transform no longer needs its profiles once
// it has been created.
AdobeTransforms adobeTransforms()
{
    const IccProfile adobe = IccProfile::OpenFile(WorkingSpaceFile(CheckerStrings::kAdobeRGBName()));
    const IccProfile lab = IccProfile::BuiltInLab2();
    return {MakeTransform(adobe, lab), MakeTransform(lab, adobe)};
}

class SingleColourConversion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fTransforms = adobeTransforms();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with a
        // null transform.
        ASSERT_FALSE(fTransforms.toLab.IsNull());
        ASSERT_FALSE(fTransforms.fromLab.IsNull());
    }

    bool ToLab(QRgb colour, LabColor& lab) { return MatchRGBtoLab(fTransforms.toLab, fmi, fmo, colour, lab); }
    bool ToRGB(const LabColor& lab, QRgb& colour) { return MatchLabToRGB(fTransforms.fromLab, fmi, fmo, lab, colour); }

    AdobeTransforms fTransforms;
    // Zeroed for each test, since googletest makes a new fixture object every time. Within a test
    // the buffers keep what the last conversion left, so look at them before converting again.
    OnePixel fmi{};
    OnePixel fmo{};
};

double DeltaE(const LabColor& x, const LabColor& y)
{
    // Plain Euclidean distance in Lab: differences of 0.3, 0.4 and 0 give 0.5.
    return std::hypot(x.L - y.L, x.a - y.a, x.b - y.b);
}

} // namespace

TEST_F(SingleColourConversion, WhiteIsL100AndBlackIsL0)
{
    LabColor lab;
    ASSERT_TRUE(ToLab(qRgb(255, 255, 255), lab));
    // Lab is relative to the profile's white, so RGB white must land on L 100 with no tint,
    // whatever the white point of Adobe RGB.
    EXPECT_NEAR(lab.L, 100.0f, 0.01f);
    EXPECT_NEAR(lab.a, 0.0f, 0.01f);
    EXPECT_NEAR(lab.b, 0.0f, 0.01f);
    ASSERT_TRUE(ToLab(qRgb(0, 0, 0), lab));
    EXPECT_NEAR(lab.L, 0.0f, 1e-4f);
    EXPECT_NEAR(lab.a, 0.0f, 1e-3f);
    EXPECT_NEAR(lab.b, 0.0f, 1e-3f);
}

TEST_F(SingleColourConversion, RGBtoLabAgreesWithTransicc)
{
    const std::vector<QRgb> colours = {qRgb(255, 0, 0),   qRgb(0, 255, 0),    qRgb(0, 0, 255),   qRgb(128, 128, 128),
                                       qRgb(200, 150, 30), qRgb(30, 90, 220), qRgb(1, 2, 3),     qRgb(250, 240, 235),
                                       qRgb(0, 255, 255),  qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(64, 32, 16)};
    std::vector<Triple> rgb;
    // transicc takes channels from 0 to 255, so they go in unscaled, whereas the conversion under
    // test divides by 255 for its buffer.
    for (QRgb c : colours)
        rgb.push_back({double(qRed(c)), double(qGreen(c)), double(qBlue(c))});
    const auto expected =
        RunTransicc(WorkingSpaceFile(CheckerStrings::kAdobeRGBName()), QStringLiteral("*Lab2"), rgb);
    ASSERT_TRUE(expected) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < colours.size(); ++i) {
        LabColor lab;
        ASSERT_TRUE(ToLab(colours[i], lab)) << i;
        EXPECT_NEAR(lab.L, (*expected)[i][0], 0.001) << i;
        EXPECT_NEAR(lab.a, (*expected)[i][1], 0.001) << i;
        EXPECT_NEAR(lab.b, (*expected)[i][2], 0.001) << i;
    }
}

TEST_F(SingleColourConversion, LabToRGBAgreesWithTransiccWithinOneLevel)
{
    const std::vector<Triple> labs = {{50, 0, 0}, {75, 20, 30}, {30, -20, -40}, {90, -5, 60}, {62, 80, 70},
                                      {10, 5, -5}, {45.5, 33.3, -12.1}};
    const auto expected =
        RunTransicc(QStringLiteral("*Lab2"), WorkingSpaceFile(CheckerStrings::kAdobeRGBName()), labs);
    ASSERT_TRUE(expected) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < labs.size(); ++i) {
        QRgb colour = 0;
        const LabColor lab{float(labs[i][0]), float(labs[i][1]), float(labs[i][2])};
        ASSERT_TRUE(ToRGB(lab, colour)) << i;
        // The expected channels are doubles and the colour holds whole levels, so a difference of
        // up to one level is allowed for rounding.
        EXPECT_NEAR(qRed(colour), (*expected)[i][0], 1.0) << i;
        EXPECT_NEAR(qGreen(colour), (*expected)[i][1], 1.0) << i;
        EXPECT_NEAR(qBlue(colour), (*expected)[i][2], 1.0) << i;
        EXPECT_EQ(qAlpha(colour), 255);
    }
}

TEST_F(SingleColourConversion, LabToRGBClipsToTheChannelRange)
{
    struct Case
    {
        const char* name;
        LabColor lab;
        int red, green, blue;
    };
    // transicc gives Adobe RGB 312, 0, 124 for Lab 50, 200, 0 and -10 for
    // the three channels of L -10: out of range, clipped.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values clip channel by channel, but a NaN or an infinity in L or a gives black as a
    // whole: L 150 comes out white, infinite L does not, and a NaN in a does not leave the grey of
    // L 50.
    const std::vector<Case> cases = {
        {"white", {100, 0, 0}, 255, 255, 255},
        {"black", {0, 0, 0}, 0, 0, 0},
        {"brighter than white", {150, 0, 0}, 255, 255, 255},
        {"below black", {-10, 0, 0}, 0, 0, 0},
        {"red beyond the gamut", {50, 200, 0}, 255, 0, 124},
        {"no number", {nan, 0, 0}, 0, 0, 0},
        {"no number in a", {50, nan, 0}, 0, 0, 0},
        {"infinite", {inf, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A colour that no case expects, so a call that returned true without writing would be
        // noticed.
        QRgb colour = qRgb(7, 7, 7);
        ASSERT_TRUE(ToRGB(c.lab, colour));
        EXPECT_EQ(qRed(colour), c.red);
        EXPECT_EQ(qGreen(colour), c.green);
        // Red and green are expected at 0 or 255 in every case and must match exactly; blue can
        // lie inside the range, as 124 does, where rounding may differ by one.
        EXPECT_NEAR(qBlue(colour), c.blue, 1);
        EXPECT_EQ(qAlpha(colour), 255);
    }
}

TEST_F(SingleColourConversion, EveryRGBComesBackFromItsLab)
{
    // Steps of 15 reach both ends, since 255 is 17 times 15: 18 levels a channel, 5832 colours.
    // The match must be exact, which needs a Lab value finer than eight bits between the two
    // conversions.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                LabColor lab;
                QRgb back = 0;
                ASSERT_TRUE(ToLab(qRgb(r, g, b), lab));
                ASSERT_TRUE(ToRGB(lab, back));
                ASSERT_EQ(back, qRgb(r, g, b)) << r << "," << g << "," << b;
            }
}

TEST_F(SingleColourConversion, InGamutLabComesBackWithinEightBitRounding)
{
    const std::vector<Triple> labs = {{50, 0, 0},  {75, 20, 30},  {30, -10, -30}, {90, -5, 60},
                                      {20, 10, 10}, {60, -50, 20}, {40, 40, -40},  {85, 0, -10}};
    // Inside Adobe RGB (1998) by lcms2's own calculator: no channel clipped.
    const auto rgb = RunTransicc(QStringLiteral("*Lab2"), WorkingSpaceFile(CheckerStrings::kAdobeRGBName()), labs);
    ASSERT_TRUE(rgb) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < labs.size(); ++i) {
        // A clipped channel would sit at 0 or 255 and lose part of the Lab value, so the distance
        // below means something only for colours clear of both ends.
        for (double channel : (*rgb)[i])
            ASSERT_TRUE(channel > 1.0 && channel < 254.0) << i;
        const LabColor lab{float(labs[i][0]), float(labs[i][1]), float(labs[i][2])};
        QRgb colour = 0;
        LabColor back;
        ASSERT_TRUE(ToRGB(lab, colour));
        ASSERT_TRUE(ToLab(colour, back));
        // Eight bits a channel: less than a just-noticeable difference.
        EXPECT_LT(DeltaE(lab, back), 1.0) << i;
    }
}

TEST_F(SingleColourConversion, ConversionUsesTheOnePixelBuffers)
{
    LabColor lab;
    ASSERT_TRUE(ToLab(qRgb(255, 0, 51), lab));
    EXPECT_EQ(fmi[0], 1.0);
    EXPECT_EQ(fmi[1], 0.0);
    // Channels enter the buffer as fractions of 255: 51 / 255 is 0.2.
    EXPECT_EQ(fmi[2], 0.2);
    // The result is the output buffer narrowed to float, with no further scaling, hence the exact
    // comparison.
    EXPECT_EQ(lab.L, static_cast<float>(fmo[0]));
    EXPECT_EQ(lab.a, static_cast<float>(fmo[1]));
    EXPECT_EQ(lab.b, static_cast<float>(fmo[2]));
}

TEST(SingleColourConversionFailure, NoSuitableTransformLeavesTheOutputAsItWas)
{
    const AdobeTransforms adobe = adobeTransforms();
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    const IccProfile lab = IccProfile::BuiltInLab2();
    struct Case
    {
        const char* name;
        IccTransform toLab;
        IccTransform toRGB;
    };
    std::vector<Case> cases;
    cases.push_back({"no transform", IccTransform(), IccTransform()});
    // Each slot gets the transform meant for the other, so the colour spaces of input and output
    // are swapped.
    cases.push_back({"the wrong direction", MakeTransform(lab, srgb), MakeTransform(srgb, lab)});
    // Right profiles and direction, but pixels of bytes, while the one-pixel buffers hold doubles.
    cases.push_back({"eight-bit pixels",
                     IccTransform::Adopt(cmsCreateTransform(srgb.Handle(), TYPE_RGB_8, lab.Handle(), TYPE_Lab_8,
                                                            INTENT_PERCEPTUAL, 0)),
                     IccTransform::Adopt(cmsCreateTransform(lab.Handle(), TYPE_Lab_8, srgb.Handle(), TYPE_RGB_8,
                                                            INTENT_PERCEPTUAL, 0))});
    // Doubles in the right direction, but with an extra channel beside the three of RGB, so
    // checking colour space and number type alone would let it through.
    cases.push_back({"RGB with alpha",
                     IccTransform::Adopt(cmsCreateTransform(srgb.Handle(), kRGBADoubles, lab.Handle(),
                                                            TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0)),
                     IccTransform::Adopt(cmsCreateTransform(lab.Handle(), TYPE_Lab_DBL, srgb.Handle(),
                                                            kRGBADoubles, INTENT_PERCEPTUAL, 0))});
    ASSERT_FALSE(adobe.toLab.IsNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixel fmi{};
        OnePixel fmo{};
        // Values that a float holds exactly, so any write to the record shows up in the equality
        // checks.
        LabColor record(12.5f, -3.25f, 7.75f);
        EXPECT_FALSE(MatchRGBtoLab(c.toLab, fmi, fmo, qRgb(200, 100, 50), record));
        EXPECT_EQ(record.L, 12.5f);
        EXPECT_EQ(record.a, -3.25f);
        EXPECT_EQ(record.b, 7.75f);

        QRgb colour = qRgb(1, 2, 3);
        EXPECT_FALSE(MatchLabToRGB(c.toRGB, fmi, fmo, LabColor(50, 10, 10), colour));
        EXPECT_EQ(colour, qRgb(1, 2, 3));
    }
}
