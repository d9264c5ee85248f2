/*
 * Checks the canvas that averages a square of whichever picture the window shows. A sampling call
 * reads through a fake host and leaves the channel sums and the mean in the canvas; a later paint
 * writes that mean to the label, so sampling has to come before painting.
 */
#include "FakePreviewHost.h"

#include <gtest/gtest.h>

TEST(MagnifierCanvas, AveragesThePictureTheWindowShows)
{
    FakePreviewHost host;
    host.fPrintPreviewPicture = QImage(600, 400, QImage::Format_RGB32);
    host.fPrintPreviewPicture.fill(qRgb(100, 150, 200));
    host.controls.fOurCanvas->resize(600, 400);
    EXPECT_EQ(host.controls.fCursorCanvas->GetAveragedRGB(300, 200, 13), qRgb(100, 150, 200));
    // The square has 13 x 13 = 169 cells, and each adds 100 to the red sum.
    EXPECT_EQ(host.controls.fCursorCanvas->RSum(), 169 * 100);
    EXPECT_EQ(host.controls.fCursorCanvas->AveragedColor(), qRgb(100, 150, 200));
    EXPECT_EQ(host.controls.fCursorCanvas->GetThisGridColor(-1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(host.controls.fCursorCanvas->GetThisGridColor(599, 399), qRgb(100, 150, 200));
    // The adjusted picture while the preview shows it.
    host.fAdjustedPicture = QImage(600, 400, QImage::Format_RGB32);
    host.fAdjustedPicture.fill(qRgb(1, 2, 3));
    host.fPictureDisplayType = 1;
    EXPECT_EQ(host.controls.fCursorCanvas->GetAveragedRGB(300, 200, 3), qRgb(1, 2, 3));
}

TEST(MagnifierCanvas, NoOwnerOrNoPictureGivesRed)
{
    MagnifierCanvas unhooked;
    EXPECT_EQ(unhooked.GetAveragedRGB(10, 10, 13), qRgb(255, 0, 0));
    FakePreviewHost host;
    EXPECT_EQ(host.controls.fCursorCanvas->GetAveragedRGB(10, 10, 13), qRgb(255, 0, 0));
    EXPECT_EQ(host.controls.fCursorCanvas->RSum(), 0);
}

TEST(MagnifierCanvas, PaintWritesTheLastAverage)
{
    FakePreviewHost host;
    // grab() renders the widget at once, so the label is written here without an event loop; with
    // nothing sampled yet it shows zeros.
    host.controls.fCursorCanvas->grab();
    EXPECT_EQ(host.controls.fAverageText->text(), QStringLiteral("Avg = (0, 0, 0)"));
    host.fPrintPreviewPicture = QImage(50, 50, QImage::Format_RGB32);
    host.fPrintPreviewPicture.fill(qRgb(128, 64, 0));
    host.controls.fOurCanvas->resize(50, 50);
    host.controls.fCursorCanvas->GetAveragedRGB(25, 25, 13);
    host.controls.fCursorCanvas->grab();
    EXPECT_EQ(host.controls.fAverageText->text(), QStringLiteral("Avg = (128, 64, 0)"));
}
