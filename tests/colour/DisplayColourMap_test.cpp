#include "colour/DisplayColourMap.h"
#include "colour/PictureConversion.h"

#include "support/ProfileBytes.h"

#include <gtest/gtest.h>

#include <lcms2.h>

namespace {

// A wide-gamut display: D50 white, ProPhoto's primaries, gamma 1.8.
IccProfile WideDisplay()
{
    return IccProfile::Adopt(ProfileBytes::NewProPhoto());
}

} // namespace

TEST(DisplayColourMap, AColourIsShownAsThePictureConversionShowsThatPixel)
{
    const IccProfile working = IccProfile::BuiltInSRGB();
    const IccProfile display = WideDisplay();
    DisplayColourMap map;
    map.Use(working, display);
    ASSERT_TRUE(map.Converts());

    // Every level of each channel and a few mixtures, side by side in one
    // picture converted the way the preview is.
    std::vector<QRgb> colours;
    for (int v = 0; v < 256; v += 5) {
        colours.push_back(qRgb(v, 0, 0));
        colours.push_back(qRgb(0, v, 0));
        colours.push_back(qRgb(0, 0, v));
        colours.push_back(qRgb(v, 255 - v, (v * 7) % 256));
    }
    QImage picture(int(colours.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, colours[size_t(x)]);
    ASSERT_EQ(ConvertPictureToDisplay(picture, working, display), PictureConversionResult::Converted);
    int changed = 0;
    for (int x = 0; x < picture.width(); ++x) {
        EXPECT_EQ(map.Shown(colours[size_t(x)]), picture.pixel(x, 0)) << x;
        changed += map.Shown(colours[size_t(x)]) != colours[size_t(x)];
    }
    EXPECT_GT(changed, picture.width() / 2);
}

TEST(DisplayColourMap, WithoutAConversionColoursPassUnchanged)
{
    DisplayColourMap map;
    EXPECT_FALSE(map.Converts());
    EXPECT_EQ(map.Shown(qRgb(10, 200, 30)), qRgb(10, 200, 30));

    // A display that is not an RGB space, or none, converts nothing.
    map.Use(IccProfile::BuiltInSRGB(), IccProfile::OpenMemory(ProfileBytes::Grey()));
    EXPECT_FALSE(map.Converts());
    map.Use(IccProfile::BuiltInSRGB(), IccProfile());
    EXPECT_FALSE(map.Converts());

    map.Use(IccProfile::BuiltInSRGB(), WideDisplay());
    ASSERT_TRUE(map.Converts());
    map.Clear();
    EXPECT_EQ(map.Shown(qRgb(10, 200, 30)), qRgb(10, 200, 30));
}

TEST(DisplayColourMap, TakesThePictureConversionsOwnTransform)
{
    // The markers' colours come through the transform the preview is
    // converted with: whichever of the two asks first builds it, the other
    // takes it as it is.
    PictureTransformCache::Clear();
    const IccProfile working = IccProfile::BuiltInSRGB();
    const IccProfile display = WideDisplay();
    DisplayColourMap map;
    map.Use(working, display);
    ASSERT_TRUE(map.Converts());
    EXPECT_EQ(PictureTransformCache::Builds(), 1);
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 90));
    ASSERT_EQ(ConvertPictureToDisplay(picture, working, display), PictureConversionResult::Converted);
    EXPECT_EQ(PictureTransformCache::Builds(), 1);
    EXPECT_EQ(map.Shown(qRgb(200, 30, 90)), picture.pixel(1, 0));
}
