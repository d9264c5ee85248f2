// The patch markers stay inside the preview, whatever photo opened last.
#include "support/AppSandbox.h"
#include "foundation/PatchRectangle.h"
#include "mainwindow/CheckerWindow.h"

#include <QImage>
#include <QRegion>

namespace {

class PreviewMarkersTest : public AppSandbox
{
protected:
    QString MakePhoto(const QString& name, int width, int height)
    {
        const QString path = root.filePath(name);
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(90, 100, 110));
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }

    // Where each shown marker may draw, in the window's content coordinates.
    static QList<QRegion> DrawnParts(CheckerWindow& window, int* reachingOutside)
    {
        QList<QRegion> parts;
        const QRect canvas = window.OurCanvas()->geometry();
        for (PatchRectangle* marker : window.findChildren<PatchRectangle*>()) {
            if (!marker->isVisible())
                continue;
            if (!canvas.contains(marker->geometry()))
                ++*reachingOutside;
            const QRegion drawn = marker->mask().isEmpty() ? QRegion(marker->rect())
                                                           : marker->mask().intersected(marker->rect());
            parts << drawn.translated(marker->pos());
        }
        return parts;
    }
};

TEST_F(PreviewMarkersTest, AfterASecondPhotoNoMarkerIsDrawnOutsideThePreview)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    CheckerWindow& window = *app.CheckerDialog();
    window.show();

    app.Event_OpenDocument(MakePhoto(QStringLiteral("wide.jpg"), 900, 400));
    // The user drags the grid to the right and down; the next photo keeps
    // the grid's offsets.
    window.fGridOffsetX = 120;
    window.fGridOffsetY = 60;
    app.Event_OpenDocument(MakePhoto(QStringLiteral("tall.jpg"), 300, 700));

    int reachingOutside = 0;
    const QList<QRegion> parts = DrawnParts(window, &reachingOutside);
    ASSERT_FALSE(parts.isEmpty()) << "the markers show";
    EXPECT_GT(reachingOutside, 0) << "the grid kept its size and lies partly outside the narrower preview";
    const QRect canvas = window.OurCanvas()->geometry();
    for (const QRegion& drawn : parts)
        EXPECT_EQ(drawn.subtracted(canvas), QRegion()) << "a marker draws outside the preview";

    // Back to a wider photo: every marker that lies wholly over the preview
    // is drawn whole again.
    app.Event_OpenDocument(MakePhoto(QStringLiteral("wide again.jpg"), 900, 400));
    int whole = 0;
    for (PatchRectangle* marker : window.findChildren<PatchRectangle*>()) {
        if (marker->isVisible() && window.OurCanvas()->geometry().contains(marker->geometry())) {
            EXPECT_TRUE(marker->mask().isEmpty());
            ++whole;
        }
    }
    EXPECT_GT(whole, 0);
}

} // namespace
