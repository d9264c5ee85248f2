// The clipping of markers to the preview canvas.
#include "mainwindow/MarkerClip.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(MarkerClip, OnlyThePartOverTheCanvasIsDrawn)
{
    const QRect canvas(182, 180, 570, 422);
    // The canvas spans x 182 to 751 and y 180 to 601. A marker at x 176 has six columns to the
    // left of it, so its visible part starts at its own x 6 and is 7 wide. One at (745, 595) keeps
    // 752 - 745 = 7 columns and 602 - 595 = 7 rows. At x 752 nothing overlaps.
    const struct
    {
        const char* name;
        QRect marker;
        QRegion visible; // in the marker's own coordinates
    } cases[] = {
        {"inside", QRect(300, 300, 13, 13), QRegion(0, 0, 13, 13)},
        {"over the left edge", QRect(176, 300, 13, 13), QRegion(6, 0, 7, 13)},
        {"over the bottom right corner", QRect(745, 595, 13, 13), QRegion(0, 0, 7, 7)},
        {"wholly outside", QRect(800, 300, 13, 13), QRegion()},
        {"touching the edge from outside", QRect(752, 300, 13, 13), QRegion()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkerClip::VisiblePart(c.marker, canvas), c.visible);
    }
}

TEST(MarkerClip, MarkersFollowTheCanvasAndTheirOwnMoves)
{
    QWidget area;
    area.resize(1000, 800);
    auto* canvas = new QWidget(&area);
    canvas->setGeometry(100, 100, 200, 200);
    auto* marker = new QWidget(&area);
    marker->setGeometry(290, 150, 20, 20);
    area.show(); // moves reach a hidden widget only when it shows
    MarkerClip clip(canvas);
    clip.Track(marker);
    // The canvas ends at x 300 and the marker starts at 290, so ten columns remain. Tracking sets
    // the mask at once, before any move.
    EXPECT_EQ(marker->mask(), QRegion(0, 0, 10, 20));

    marker->move(150, 150);
    EXPECT_TRUE(marker->mask().isEmpty()) << "whole inside: no mask";

    canvas->setGeometry(100, 100, 40, 40); // a narrower photo
    EXPECT_FALSE(marker->mask().isEmpty());
    // The canvas now ends at x 140, left of the marker. Qt takes an empty mask as no mask, so full
    // clipping needs a non-empty region outside the marker's own rectangle.
    EXPECT_TRUE(marker->mask().intersected(marker->rect()).isEmpty()) << "nothing left to draw";
    EXPECT_TRUE(marker->isHidden() == false) << "the marker keeps its visibility";
}

} // namespace
