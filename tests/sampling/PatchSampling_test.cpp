#include "FakePreviewHost.h"
#include "support/ImageFixtures.h"
#include "sampling/ImageLoader.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PreviewPlacement.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using ImageFixtures::Uniform;

// Patch k's colour: the first light, the last dark, all different.
QRgb PatchColour(int k, int count)
{
    if (k == 0)
        return qRgb(240, 240, 240);
    if (k == count - 1)
        return qRgb(20, 20, 20);
    return qRgb(40 + (k * 53) % 200, 30 + (k * 29) % 210, 50 + (k * 71) % 190);
}

struct ChartCase
{
    const char* name;
    bool is24;
    bool velvra;
    QSize photo;
    int halfPatch; // preview pixels
};

// Lays the chart over a preview of the photo's preview size placed as the
// window places it, and paints each patch around its centre on a photo of
// twice the preview's size.
QImage ChartPhoto(const ChartCase& c, bool rotated)
{
    const QSize preview = FitPreviewSize(c.photo.width(), c.photo.height(), 570, 422);
    const PreviewPlacement placement =
        PlacePreview(preview, PreviewArea{180, 755, 178, 615}, QSize(8, 33), QSize(8, 33), QSize(33, 8), QSize(33, 8), 32);
    GridWalkInput input;
    input.layout = GetChartLayout(c.is24, placement.isWide, c.velvra);
    input.canvasLeft = placement.canvas.left();
    input.canvasTop = placement.canvas.top();
    input.scale = ComputeGridScale(preview.width(), preview.height(), preview.width(), preview.height());
    const int count = static_cast<int>(PatchCount(input.layout));
    // A rotated chart is the upright one turned half round in the photo.
    const auto centres = ComputePatchCenters(input, false);

    QImage photo = Uniform(c.photo.width(), c.photo.height(), qRgb(128, 128, 128));
    QPainter painter(&photo);
    const double sx = static_cast<double>(c.photo.width()) / preview.width();
    const double sy = static_cast<double>(c.photo.height()) / preview.height();
    for (int k = 0; k < count; ++k) {
        const double x = (centres[static_cast<size_t>(k)].x - input.canvasLeft) * sx;
        const double y = (centres[static_cast<size_t>(k)].y - input.canvasTop) * sy;
        painter.fillRect(QRectF(x - c.halfPatch * sx, y - c.halfPatch * sy, 2 * c.halfPatch * sx, 2 * c.halfPatch * sy),
                         QColor(PatchColour(k, count)));
    }
    painter.end();
    if (rotated)
        photo = photo.mirrored(true, true);
    return photo;
}

class PatchSamplingTest : public testing::Test
{
protected:
    QTemporaryDir dir;
    FakePreviewHost host;
};

} // namespace

TEST_F(PatchSamplingTest, SyntheticChartsAreSampledIntoTheirRecords)
{
    const ChartCase cases[] = {
        {"48", false, false, {1140, 760}, 18},
        {"Velvra 48", false, true, {1140, 760}, 18},
        {"24 wide", true, false, {1140, 760}, 30},
        {"24 tall", true, false, {562, 844}, 22},
    };
    for (const ChartCase& c : cases) {
        for (bool rotated : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (rotated ? " rotated" : " upright"));
            host.services.fIs24PatchVersion = c.is24;
            host.services.fIs48MiniVersion = c.velvra;
            const QString path = dir.filePath(QStringLiteral("%1%2.tif").arg(QString::fromLatin1(c.name)).arg(rotated));
            ASSERT_TRUE(ImageFixtures::WriteTiff(path, ChartPhoto(c, rotated)));
            ASSERT_TRUE(host.DoOpenImage(path, true));
            const int count = c.is24 ? 24 : 48;
            for (int k = 0; k < count; ++k) {
                const CheckerSquare& s = c.is24 ? host.CheckerSquare24At(k) : host.CheckerSquareAt(k);
                EXPECT_EQ(s.fPhotoRGBColor, PatchColour(k, count)) << "record " << k;
            }
            EXPECT_EQ(c.is24 ? host.fFlipped24Code : host.fFlipped48Code, rotated ? 2 : 1);
        }
    }
}

TEST_F(PatchSamplingTest, NoPictureChangesNothing)
{
    host.CheckerSquareAt(0).fXCenter = 5;
    host.fFlipped48Code = 0;
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, 5);
    EXPECT_EQ(host.fFlipped48Code, 0);
    EXPECT_EQ(host.labConversions, 0);
}

namespace {

// The design frame over a preview at the window's origin.
void DesignFrameAtOrigin(FakePreviewHost& host, const QImage& picture)
{
    host.fPrintPreviewPicture = picture;
    host.controls.fOurCanvas->setGeometry(0, 0, picture.width(), picture.height());
    host.fGridFrameWidth = 900;
    host.fGridFrameHeight = 624;
    host.fIsWide = true;
}

} // namespace

TEST_F(PatchSamplingTest, PhotoModePlacesThirteenPixelMarkersWithBlackBorders)
{
    DesignFrameAtOrigin(host, Uniform(900, 624, qRgb(100, 150, 200)));
    host.fFlipped48Code = 1;
    Sampling::GetAverageRGBs(host, host);
    const CheckerSquare& s = host.CheckerSquareAt(9); // row 1, column 1
    EXPECT_EQ(s.fXCenter, 158);
    EXPECT_EQ(s.fYCenter, 164);
    EXPECT_EQ(s.fPhotoRGBColor, qRgb(100, 150, 200));
    ASSERT_TRUE(s.fRectangle);
    EXPECT_EQ(s.fRectangle->Left(), 158 - 7);
    EXPECT_EQ(s.fRectangle->Top(), 164 - 7);
    EXPECT_EQ(s.fRectangle->Width(), 13);
    EXPECT_EQ(s.fRectangle->FillColor(), qRgb(100, 150, 200));
    EXPECT_EQ(s.fRectangle->TopLeftColor(), qRgb(0, 0, 0));
    EXPECT_EQ(s.fRectangle->BottomRightColor(), qRgb(0, 0, 0));
    EXPECT_EQ(host.labConversions, 48);
    EXPECT_DOUBLE_EQ(host.fXScaleFactor, 1.0);
    EXPECT_DOUBLE_EQ(host.fYScaleFactor, 1.0);
}

TEST_F(PatchSamplingTest, MeasuredModesColourMarkersWithoutSampling)
{
    DesignFrameAtOrigin(host, Uniform(900, 624, qRgb(100, 150, 200)));
    for (int k = 0; k < 48; ++k) {
        host.CheckerSquareAt(k).SetRawMeasuredColor(LabColor(50, 0, 0), qRgb(k, 1, 2));
        host.CheckerSquareAt(k).SetMeasuredColor(LabColor(50, 0, 0), qRgb(k, 3, 4));
    }
    for (qint64 mode : {1, 2}) {
        host.popupIndex = mode;
        Sampling::GetAverageRGBs(host, host);
        const QRgb expected = mode == 1 ? qRgb(9, 1, 2) : qRgb(9, 3, 4);
        const CheckerSquare& s = host.CheckerSquareAt(9);
        EXPECT_EQ(s.fRectangle->Width(), 19);
        EXPECT_EQ(s.fRectangle->Left(), 158 - 10);
        EXPECT_EQ(s.fRectangle->FillColor(), expected);
        EXPECT_EQ(s.fRectangle->TopLeftColor(), expected);
        EXPECT_EQ(s.fRectangle->BottomRightColor(), expected);
    }
    EXPECT_EQ(host.labConversions, 0);
    EXPECT_EQ(host.fFlipped48Code, 0);
    // Still undecided, so the walk was upright.
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, 64);
}

TEST_F(PatchSamplingTest, VelvraSquareZeroIsSampledAroundItsCentreOnTheCanvas)
{
    // The design frame over a 570 x 422 preview whose canvas stands at
    // (182, 180): square 0's centre (239, 243) is canvas point (57, 63). Only
    // the 13 x 13 block around that point is white, so any shift of the
    // sampled square lets grey in.
    QImage picture = Uniform(570, 422, qRgb(90, 90, 90));
    QPainter(&picture).fillRect(QRect(57 - 6, 63 - 6, 13, 13), QColor(qRgb(255, 255, 255)));
    host.fPrintPreviewPicture = picture;
    host.fGridFrameWidth = 900;
    host.fGridFrameHeight = 624;
    host.fIsWide = true;
    host.services.fIs48MiniVersion = true;
    host.fFlipped48Code = 1;
    Sampling::GetAverageRGBs(host, host);
    const CheckerSquare& s = host.CheckerSquareAt(0);
    EXPECT_EQ(s.fXCenter, 239);
    EXPECT_EQ(s.fYCenter, 243);
    EXPECT_EQ(s.fPhotoRGBColor, qRgb(255, 255, 255));
}

TEST_F(PatchSamplingTest, TheOrientationFollowsTheGridAtEverySampling)
{
    // Two light squares of a dark picture: one at the upright grid's first
    // patch (64, 67), one at its last (833, 552).
    QImage picture = Uniform(900, 624, qRgb(30, 30, 30));
    DesignFrameAtOrigin(host, picture);

    // Both ends on the dark background: undecided, walked upright once.
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.fFlipped48Code, 0);
    EXPECT_EQ(host.labConversions, 48);
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, 64);

    // The last end lighter: rotated, and walked reversed (once: the test
    // comes before the walk).
    QPainter(&host.fPrintPreviewPicture).fillRect(QRect(813, 532, 40, 40), QColor(qRgb(200, 200, 200)));
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.fFlipped48Code, 2);
    EXPECT_EQ(host.labConversions, 96);
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, 834);
    EXPECT_EQ(host.CheckerSquareAt(0).fYCenter, 552);

    // The ends as light as each other (the frame moved onto background):
    // the decision stays, and the walk is reversed once.
    host.fPrintPreviewPicture = picture;
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.fFlipped48Code, 2);
    EXPECT_EQ(host.labConversions, 144);
    EXPECT_EQ(host.CheckerSquareAt(40).fXCenter, 834);
    EXPECT_EQ(host.CheckerSquareAt(40).fYCenter, 67);

    // The first end lighter: upright again.
    QPainter(&host.fPrintPreviewPicture).fillRect(QRect(44, 47, 40, 40), QColor(qRgb(200, 200, 200)));
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.fFlipped48Code, 1);
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, 64);
    EXPECT_EQ(host.CheckerSquareAt(0).fPhotoRGBColor, qRgb(200, 200, 200));

    // The measured modes sample nothing and judge nothing.
    host.fPrintPreviewPicture = picture;
    QPainter(&host.fPrintPreviewPicture).fillRect(QRect(813, 532, 40, 40), QColor(qRgb(200, 200, 200)));
    host.popupIndex = 1;
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.fFlipped48Code, 1);
}

TEST_F(PatchSamplingTest, OnlyTheActiveSetIsWalked)
{
    DesignFrameAtOrigin(host, Uniform(900, 624, qRgb(80, 80, 80)));
    host.fIs24Patches = true;
    host.fFlipped24Code = 1;
    host.CheckerSquareAt(0).fXCenter = -1;
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.CheckerSquareAt(0).fXCenter, -1);
    EXPECT_EQ(host.CheckerSquare24At(0).fXCenter, 76);
    EXPECT_EQ(host.CheckerSquare24At(0).fYCenter, 530);
    EXPECT_EQ(host.fFlipped48Code, 0);
}

TEST_F(PatchSamplingTest, AFailedConversionDoesNotPassOnThePreviousLab)
{
    QImage picture = Uniform(900, 624, qRgb(60, 60, 60));
    // Record 4 (row 0, column 4, centre (553, 67)) lies on a light square.
    QPainter(&picture).fillRect(QRect(533, 47, 40, 40), QColor(qRgb(250, 250, 250)));
    DesignFrameAtOrigin(host, picture);
    host.fFlipped48Code = 1;
    host.failLabConversionAt = 5; // the fifth conversion is record 4's
    Sampling::GetAverageRGBs(host, host);
    EXPECT_GT(host.CheckerSquareAt(3).fPhotoLabColor.L, 0.0f);
    EXPECT_EQ(host.CheckerSquareAt(4).fPhotoRGBColor, qRgb(250, 250, 250));
    EXPECT_EQ(host.CheckerSquareAt(4).fPhotoLabColor.L, 0.0f);
    EXPECT_EQ(host.CheckerSquareAt(4).fPhotoLabColor.a, 0.0f);
    EXPECT_EQ(host.CheckerSquareAt(4).fPhotoLabColor.b, 0.0f);
}

TEST_F(PatchSamplingTest, ASquareOffThePictureIsStoredAsTheOutOfPictureColour)
{
    DesignFrameAtOrigin(host, Uniform(900, 624, qRgb(60, 60, 60)));
    host.fFlipped48Code = 1;
    host.fGridOffsetX = -2000;
    Sampling::GetAverageRGBs(host, host);
    EXPECT_EQ(host.CheckerSquareAt(0).fPhotoRGBColor, qRgb(255, 0, 0));
}
