/*
 * Drives a CheckerProofCanvas hooked to a fake host and checks what its pointer, paint and drop
 * handling does to the readouts, the cursor, the grid frame and the host's counters. Handlers are
 * called directly where one result matters, while drags go through real Qt events in the order
 * hover, press, move, release. The hover comes first because it picks the drag kind that the press
 * then uses. File drops take a different path: the canvas queues the open, so a test must run the
 * event loop before the host sees a path.
 */
#include "FakePreviewHost.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Each test gets its own host, so counters and recorded calls start afresh and can be compared
// with exact values.
class CheckerProofCanvasTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Photo, canvas and grid frame share the size 570 x 380, so a canvas coordinate is also a
        // photo pixel and the frame starts out covering the whole preview.
        host.fPrintPreviewPicture = QImage(570, 380, QImage::Format_RGB32);
        host.fPrintPreviewPicture.fill(qRgb(90, 90, 90));
        host.controls.fOurCanvas->setGeometry(180, 206, 570, 380);
        host.fGridFrameWidth = 570;
        host.fGridFrameHeight = 380;
    }

    void Press(int x, int y) { SendMouse(QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton); }
    void Move(int x, int y, Qt::MouseButtons held) { SendMouse(QEvent::MouseMove, x, y, Qt::NoButton, held); }
    void Release(int x, int y) { SendMouse(QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton); }
    // Delivers one event synchronously, so its effects can be checked on the next line. As in Qt
    // itself, a move names no changed button and lists those held, and a release no longer counts
    // the left button as held.
    void SendMouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local(x, y);
        QMouseEvent event(type, local, host.controls.fOurCanvas->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(host.controls.fOurCanvas, &event);
    }
    FakePreviewHost host;
};

} // namespace

TEST_F(CheckerProofCanvasTest, PositionReadout)
{
    host.controls.fOurCanvas->MouseMove(120, 45);
    EXPECT_EQ(host.controls.fPositionText->text(), QStringLiteral("(x,y) = 120, 45"));
    host.controls.fOurCanvas->MouseMove(0, 0);
    EXPECT_EQ(host.controls.fOurCanvas->PositionTextValue(), QStringLiteral("(x,y) = 0, 0"));
}

TEST_F(CheckerProofCanvasTest, WithoutAPhotoMovesChangeNothing)
{
    // The null picture replaces the one from SetUp, and "pos" is a marker text that any update of
    // the readout would overwrite.
    host.fPrintPreviewPicture = QImage();
    host.controls.fPositionText->setText(QStringLiteral("pos"));
    const Qt::CursorShape before = host.controls.fOurCanvas->cursor().shape();
    host.controls.fOurCanvas->MouseMove(10, 10);
    EXPECT_EQ(host.controls.fPositionText->text(), QStringLiteral("pos"));
    EXPECT_EQ(host.controls.fOurCanvas->cursor().shape(), before);
}

TEST_F(CheckerProofCanvasTest, UnhookedCanvasIgnoresEverything)
{
    // HookInto is not called here, so the canvas has no host; each handler must return quietly,
    // and MouseDown must report the press as not taken.
    CheckerProofCanvas canvas;
    canvas.MouseMove(5, 5);
    EXPECT_TRUE(canvas.PositionTextValue().isEmpty());
    EXPECT_FALSE(canvas.MouseDown(5, 5));
    canvas.MouseEnter();
    EXPECT_FALSE(canvas.HasCursor());
}

TEST_F(CheckerProofCanvasTest, TestReadoutsShowOnlyWithTheTestControls)
{
    host.controls.fOurCanvas->MouseEnter();
    // isHidden reports the label's own hidden flag, so the check works although no window is ever
    // shown; isVisible would also depend on the parents.
    EXPECT_TRUE(host.controls.fPositionText->isHidden());
    EXPECT_TRUE(host.controls.fTagText->isHidden());
    host.controls.fOurCanvas->MouseExit();
    host.services.fShowTestControls = true;
    host.controls.fOurCanvas->MouseEnter();
    EXPECT_FALSE(host.controls.fPositionText->isHidden());
    EXPECT_FALSE(host.controls.fTagText->isHidden());
    // Without Shift held the colour readouts stay hidden.
    EXPECT_TRUE(host.controls.fRGBColorText->isHidden());
    host.controls.fOurCanvas->MouseExit();
    EXPECT_TRUE(host.controls.fPositionText->isHidden());
    EXPECT_TRUE(host.controls.fTagText->isHidden());
}

TEST_F(CheckerProofCanvasTest, EnterAndExit)
{
    host.controls.fOurCanvas->MouseEnter();
    EXPECT_TRUE(host.controls.fOurCanvas->HasCursor());
    host.controls.fOurCanvas->MouseExit();
    EXPECT_FALSE(host.controls.fOurCanvas->HasCursor());
    // Entering and leaving together make a single magnifier call, and it switches the magnifier
    // off. The assertion on the size also guards the index below.
    ASSERT_EQ(host.magnifierCalls.size(), 1u);
    EXPECT_FALSE(host.magnifierCalls[0]);
    EXPECT_EQ(host.controls.fOurCanvas->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CheckerProofCanvasTest, HelpTagFollowsTheTooltipSetting)
{
    host.controls.fOurCanvas->SetHelpTag(QStringLiteral("Drop a target photo here"));
    host.controls.fOurCanvas->MouseEnter();
    EXPECT_TRUE(host.controls.fOurCanvas->toolTip().isEmpty());
    host.services.fShowTooltips = true;
    // The setting is read on entry, so a second MouseEnter is enough to bring the stored help tag
    // into the tooltip.
    host.controls.fOurCanvas->MouseEnter();
    EXPECT_EQ(host.controls.fOurCanvas->toolTip(), QStringLiteral("Drop a target photo here"));
}

TEST_F(CheckerProofCanvasTest, OpenDialogSilencesThePointer)
{
    host.services.fIsDoingOpenDialog = true;
    host.controls.fOurCanvas->MouseEnter();
    EXPECT_FALSE(host.controls.fOurCanvas->HasCursor());
    host.controls.fOurCanvas->MouseMove(3, 3);
    EXPECT_TRUE(host.controls.fOurCanvas->PositionTextValue().isEmpty());
    // A hidden grid refuses presses as well, so the grid is shown first; the refusal below can
    // then only come from the open dialog.
    host.fGridShown = true;
    EXPECT_FALSE(host.controls.fOurCanvas->MouseDown(3, 3));
}

TEST_F(CheckerProofCanvasTest, HiddenGridShowsTheFingerAndRefusesPresses)
{
    // The grid is hidden unless a test shows it. Drag kind 0 is also what the middle of a shown
    // grid reports, so the cursor is what tells the two states apart.
    host.controls.fOurCanvas->MouseMove(5, 5);
    EXPECT_EQ(host.controls.fOurCanvas->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(host.controls.fOurCanvas->DragKind(), 0);
    Press(5, 5);
    Move(50, 50, Qt::LeftButton);
    Release(50, 50);
    EXPECT_EQ(host.fGridOffsetX, 0);
    EXPECT_EQ(host.pipelineRuns, 0);
}

TEST_F(CheckerProofCanvasTest, DragKindsAndCursors)
{
    host.fGridShown = true;
    struct Case
    {
        int x;
        int y;
        qint64 kind;
        Qt::CursorShape cursor;
    };
    // The kinds run clockwise from 1 at the top-left corner to 8 at the left edge, with 0 for the
    // interior, which moves the whole frame. The outer points lie 10 pixels inside the 570 x 380
    // canvas, for example 560 = 570 - 10 and 370 = 380 - 10. Opposite corners share a cursor, so
    // only the kind separates 1 from 5 and 3 from 7.
    const Case cases[] = {
        {10, 10, 1, Qt::SizeFDiagCursor}, {300, 10, 2, Qt::SizeVerCursor},   {560, 10, 3, Qt::SizeBDiagCursor},
        {560, 200, 4, Qt::SizeHorCursor}, {560, 370, 5, Qt::SizeFDiagCursor}, {300, 370, 6, Qt::SizeVerCursor},
        {10, 370, 7, Qt::SizeBDiagCursor}, {10, 200, 8, Qt::SizeHorCursor},  {300, 200, 0, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        host.controls.fOurCanvas->MouseMove(c.x, c.y);
        EXPECT_EQ(host.controls.fOurCanvas->DragKind(), c.kind) << c.x << "," << c.y;
        EXPECT_EQ(host.controls.fOurCanvas->cursor().shape(), c.cursor) << c.x << "," << c.y;
    }
}

TEST_F(CheckerProofCanvasTest, DraggingMovesTheFrameAndReleasingRunsThePipeline)
{
    host.fGridShown = true;
    Move(560, 370, Qt::NoButton); // bottom-right corner
    Press(560, 370);
    // Taken after the press, so that only sampling caused by the following move is counted.
    const int layoutsBefore = host.getAverageRGBsCalls;
    // The pointer goes 20 left and 10 up from the press point, so the frame shrinks to 570 - 20 =
    // 550 by 380 - 10 = 370. The top-left corner stays put, hence the unchanged offset.
    Move(540, 360, Qt::LeftButton);
    EXPECT_EQ(host.fGridFrameWidth, 550);
    EXPECT_EQ(host.fGridFrameHeight, 370);
    EXPECT_EQ(host.fGridOffsetX, 0);
    EXPECT_EQ(host.getAverageRGBsCalls, layoutsBefore + 1);
    // Returning to the press point restores the full frame exactly, so no rounding or drift builds
    // up over a drag. The pipeline still waits for the release.
    Move(560, 370, Qt::LeftButton);
    EXPECT_EQ(host.fGridFrameWidth, 570);
    EXPECT_EQ(host.fGridFrameHeight, 380);
    EXPECT_EQ(host.pipelineRuns, 0);
    Release(560, 370);
    EXPECT_EQ(host.pipelineRuns, 1);
}

TEST_F(CheckerProofCanvasTest, AClickWithoutMovementStillRunsThePipeline)
{
    host.fGridShown = true;
    // The middle of the grid is the moving zone, so a stray shift would show up in the offset.
    Move(300, 200, Qt::NoButton);
    Press(300, 200);
    Release(300, 200);
    EXPECT_EQ(host.fGridOffsetX, 0);
    EXPECT_EQ(host.pipelineRuns, 1);
}

TEST_F(CheckerProofCanvasTest, PaintingDoesNotSample)
{
    host.fGridShown = true;
    const int before = host.getAverageRGBsCalls;
    // grab paints the widget into a pixmap without showing it, which runs the paint code inside
    // this call.
    const QImage shot = host.controls.fOurCanvas->grab().toImage();
    EXPECT_EQ(host.getAverageRGBsCalls, before);
    EXPECT_EQ(host.labConversions, 0);
    // The mask drops the alpha byte, leaving only the colour to compare with the photo's grey.
    EXPECT_EQ(shot.pixelColor(5, 5).rgb() & 0xFFFFFF, qRgb(90, 90, 90) & 0xFFFFFF);
}

TEST(CheckerProofCanvasDrops, TheFirstItemMustBeAPhotoFile)
{
    struct Case
    {
        QList<QUrl> urls;
        bool image;
        QString file;
        bool accepted;
    };
    const QString jpg = QStringLiteral("/photos/IMG_1.JPG");
    const QString tif = QStringLiteral("/photos/b.TiFf");
    // The first URL alone decides: a PNG ahead of a JPEG refuses the drag. A remote address is
    // refused despite its .jpg ending, and so is a name with nothing before the suffix. Bare image
    // data is accepted but yields no file name, so an empty name does not by itself mean a refused
    // drag.
    const Case cases[] = {
        {{QUrl::fromLocalFile(jpg), QUrl::fromLocalFile(tif)}, false, jpg, true},
        {{QUrl::fromLocalFile(tif)}, false, tif, true},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/a.png")), QUrl::fromLocalFile(jpg)}, false, QString(), false},
        {{QUrl(QStringLiteral("https://example.com/a.jpg"))}, false, QString(), false},
        {{QUrl::fromLocalFile(QStringLiteral("/photos/.jpg"))}, false, QString(), false},
        {{}, true, QString(), true},
        {{}, false, QString(), false},
    };
    for (const Case& c : cases) {
        QMimeData mime;
        // With no URLs the format is left out altogether instead of being set to an empty list.
        if (!c.urls.isEmpty())
            mime.setUrls(c.urls);
        if (c.image)
            mime.setImageData(QImage(4, 4, QImage::Format_RGB32));
        EXPECT_EQ(CheckerProofCanvas::DroppedPhotoFile(&mime), c.file);
        EXPECT_EQ(CheckerProofCanvas::AcceptsDrag(&mime), c.accepted);
    }
}

// A file dragged from a file manager: the canvas takes every name the Open
// Image dialog offers, in any letter case, and opens it once dropped.
TEST_F(CheckerProofCanvasTest, TheDropTargetTakesTheNamesTheOpenDialogOffers)
{
    host.openImage = [](const QString&) { return true; };
    const struct
    {
        const char* name;
        bool taken;
    } cases[] = {
        {"chart.jpe", true},  {"chart.JFIF", true}, {"chart.jfx", true}, {"chart.TIF", true},
        {"IMG_1.JPG", true},  {"b.TiFf", true},     {"notes.txt", false}, {"chart.png", false},
    };
    CheckerProofCanvas* canvas = host.controls.fOurCanvas;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Paths would otherwise pile up over the cases, and a refused name could not be told from
        // an earlier accepted one.
        host.openedPaths.clear();
        const QString path = QStringLiteral("/photos/") + QString::fromLatin1(c.name);
        // Both events keep only a pointer to this object, so it has to outlive them.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(40, 40);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken);
        // Sent for refused names too, so the drop handler has to check the name itself and cannot
        // rely on the drag having been turned away.
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &drop);
        QApplication::processEvents();
        EXPECT_EQ(host.openedPaths, c.taken ? std::vector<QString>{path} : std::vector<QString>{});
    }
}

TEST_F(CheckerProofCanvasTest, ADroppedFileOpensAfterTheDropEnds)
{
    host.openImage = [](const QString&) { return true; };
    host.controls.fOurCanvas->DropObject(QStringLiteral("/photos/IMG_1.JPG"));
    // Nothing may open inside DropObject; the path reaches the host once the event loop runs.
    EXPECT_TRUE(host.openedPaths.empty());
    QApplication::processEvents();
    ASSERT_EQ(host.openedPaths.size(), 1u);
    EXPECT_EQ(host.openedPaths[0], QStringLiteral("/photos/IMG_1.JPG"));
}

TEST_F(CheckerProofCanvasTest, DropsAreHandledDuringAnOpenDialog)
{
    host.openImage = [](const QString&) { return true; };
    // The same flag that silences the pointer must not block a drop.
    host.services.fIsDoingOpenDialog = true;
    host.controls.fOurCanvas->DropObject(QStringLiteral("/photos/x.TIFF"));
    QApplication::processEvents();
    EXPECT_EQ(host.openedPaths.size(), 1u);
}

TEST_F(CheckerProofCanvasTest, AQueuedOpenIsDroppedWithTheCanvas)
{
    // Created on the heap so that it can be deleted while its open is still queued. The host
    // outlives it, so a queued call not bound to the canvas would still arrive and record a path.
    auto* canvas = new CheckerProofCanvas;
    canvas->HookInto(&host, &host);
    canvas->DropObject(QStringLiteral("/photos/a.jpg"));
    delete canvas;
    QApplication::processEvents();
    EXPECT_TRUE(host.openedPaths.empty());
}
