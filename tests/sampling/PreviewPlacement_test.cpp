/*
 * Checks how a photo's size is fitted into a box of 570 x 422 and where the preview, its four
 * handles and the path label then go. The two steps are tested apart: the placement tests start
 * from a preview size already worked out, so a fault in the fitting does not show up in them.
 */
#include "sampling/ImageLoader.h"
#include "sampling/PreviewPlacement.h"

#include <gtest/gtest.h>

namespace {

const PreviewArea kDesignArea{180, 755, 178, 615};

PreviewPlacement Place(QSize preview)
{
    return PlacePreview(preview, kDesignArea, QSize(8, 33), QSize(8, 33), QSize(33, 8), QSize(33, 8), 32);
}

} // namespace

TEST(PreviewFit, PhotoSizesToPreviewSizes)
{
    struct Case
    {
        int w;
        int h;
        QSize preview;
    };
    // Fractions are dropped: 4288 x 2848 scales by 570 / 4288 to a height of 378.6, which gives
    // 378. Small photos are enlarged.
    const Case cases[] = {
        {6000, 4000, {570, 380}}, {4000, 6000, {281, 422}}, {3000, 3000, {422, 422}},
        {4288, 2848, {570, 378}}, {100, 50, {570, 285}},    {570, 422, {570, 422}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitPreviewSize(c.w, c.h, 570, 422), c.preview) << c.w << "x" << c.h;
}

TEST(PreviewFit, ThinPhotosNeverGiveAnEmptyPreview)
{
    EXPECT_EQ(FitPreviewSize(100000, 10, 570, 422), QSize(570, 1));
    EXPECT_EQ(FitPreviewSize(1, 100000, 570, 422), QSize(1, 422));
    EXPECT_EQ(FitPreviewSize(1, 1, 570, 422), QSize(422, 422));
}

TEST(PreviewPlacement, WidePhoto)
{
    const PreviewPlacement p = Place(QSize(570, 380));
    EXPECT_TRUE(p.isWide);
    // The 437 rows from 178 to 615 leave 57 spare; half of that, rounded down, puts the top at 178
    // + 28 = 206.
    EXPECT_EQ(p.canvas, QRect(180, 206, 570, 380));
    EXPECT_EQ(p.handleLeft, QPoint(170, 379));
    EXPECT_EQ(p.handleRight, QPoint(752, 379));
    EXPECT_EQ(p.handleTop, QPoint(448, 196));
    EXPECT_EQ(p.handleBottom, QPoint(448, 588));
    EXPECT_EQ(p.pathLabel.left(), 180);
    EXPECT_EQ(p.pathLabel.top(), 637);
    EXPECT_EQ(p.pathLabel.width(), 575);
}

TEST(PreviewPlacement, TallPhotoIsCentredAcrossAtTheTop)
{
    const PreviewPlacement p = Place(QSize(281, 422));
    EXPECT_FALSE(p.isWide);
    EXPECT_EQ(p.canvas.topLeft(), QPoint(327, 178));
}

TEST(PreviewPlacement, SquarePhotoCountsAsWide)
{
    const PreviewPlacement p = Place(QSize(422, 422));
    EXPECT_TRUE(p.isWide);
    EXPECT_EQ(p.canvas.topLeft(), QPoint(180, 185));
}
