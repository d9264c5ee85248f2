/*
 * Checks the averaging of a square of cells around a point on the canvas. Cells that cannot be
 * read count as black but still count in the divisor, and each channel's mean is rounded up. A
 * square too far outside, or a missing picture, gives a marker colour instead of a mean.
 */
#include "support/ImageFixtures.h"
#include "sampling/PatchSampler.h"

#include <gtest/gtest.h>

namespace {

using ImageFixtures::Uniform;

} // namespace

TEST(PatchSampler, UniformSquareAveragesToItsColour)
{
    const QImage picture = Uniform(100, 100, qRgb(100, 150, 200));
    EXPECT_EQ(AverageSquare(&picture, 100, 100, 50, 50, 13), qRgb(100, 150, 200));
}

TEST(PatchSampler, CornerReadsFortyNineCellsAndCountsTheRestAsBlack)
{
    const QImage picture = Uniform(100, 100, qRgb(200, 100, 13));
    ChannelSums sums;
    // Centred on (0, 0) the square spans -6 to 6 both ways, so 7 x 7 = 49 cells are inside, yet
    // the sums are divided by all 169.
    const QRgb c = AverageSquare(&picture, 100, 100, 0, 0, 13, &sums);
    EXPECT_EQ(sums.r, 49 * 200);
    EXPECT_EQ(sums.g, 49 * 100);
    EXPECT_EQ(sums.b, 49 * 13);
    // 9800 / 169 = 57.99, 4900 / 169 = 28.99, 637 / 169 = 3.77: each raised.
    EXPECT_EQ(c, qRgb(58, 29, 4));
}

TEST(PatchSampler, MeansAreRaisedToTheNextWholeNumber)
{
    // One cell of 169 one higher: the mean 100.0059 becomes 101.
    QImage picture = Uniform(30, 30, qRgb(100, 100, 100));
    picture.setPixel(15, 15, qRgb(101, 100, 100));
    EXPECT_EQ(AverageSquare(&picture, 30, 30, 15, 15, 13), qRgb(101, 100, 100));
}

TEST(PatchSampler, WholeSquareTests)
{
    const QImage picture = Uniform(600, 400, qRgb(90, 90, 90));
    struct Case
    {
        qint64 x;
        qint64 y;
        QRgb expected;
    };
    const Case cases[] = {
        {-6, 200, qRgb(7, 7, 7)}, // only the column x = 0 is read: 13 x 90 / 169 = 6.9
        {-7, 200, kOutOfPreviewColor},
        {606, 200, qRgb(0, 0, 0)}, // no cell is inside, yet the square is not refused
        {607, 200, kOutOfPreviewColor},
        {300, -7, kOutOfPreviewColor},
        {300, 407, kOutOfPreviewColor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AverageSquare(&picture, 600, 400, c.x, c.y, 13), c.expected) << c.x << "," << c.y;
}

TEST(PatchSampler, ARefusedSquareLeavesTheSumsAtZero)
{
    const QImage picture = Uniform(50, 50, qRgb(10, 20, 30));
    // Non-zero starting values show that the sums are cleared even when the square is refused.
    ChannelSums sums{1, 2, 3};
    EXPECT_EQ(AverageSquare(&picture, 50, 50, -100, 0, 13, &sums), kOutOfPreviewColor);
    EXPECT_EQ(sums.r, 0);
    EXPECT_EQ(sums.g, 0);
    EXPECT_EQ(sums.b, 0);
}

TEST(PatchSampler, NoPictureGivesTheOutOfPreviewColour)
{
    EXPECT_EQ(AverageSquare(nullptr, 100, 100, 50, 50, 13), kOutOfPreviewColor);
    const QImage none;
    EXPECT_EQ(AverageSquare(&none, 100, 100, 50, 50, 13), kOutOfPreviewColor);
}

TEST(PatchSampler, CellsBeyondTheCanvasAreBlackEvenInsideThePicture)
{
    const QImage picture = Uniform(100, 100, qRgb(169, 169, 169));
    ChannelSums sums;
    // A canvas 50 wide over a picture 100 wide: columns 50 and up are off it.
    AverageSquare(&picture, 50, 100, 50, 50, 13, &sums);
    EXPECT_EQ(sums.r, 6 * 13 * 169);
}

TEST(PatchSampler, OtherFormatsAreReadToo)
{
    // RGB888 packs a pixel into three bytes, so reading it as 32-bit words would mix neighbouring
    // pixels.
    QImage picture = Uniform(40, 40, qRgb(30, 60, 90)).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(AverageSquare(&picture, 40, 40, 20, 20, 13), qRgb(30, 60, 90));
}
