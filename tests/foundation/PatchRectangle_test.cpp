/*
 * Tests PatchRectangle, a bordered rectangle that lies over a window as a child widget and lets
 * the mouse through. Some tests compare its properties with the state of the underlying QWidget,
 * some draw it into an image and read pixels, and some count paints or presses in small
 * subclasses. Paints arrive through the event loop, so the counting tests call Settle before they
 * read a counter. The widgets need a QApplication object to exist before the first test runs.
 */
#include "foundation/PatchRectangle.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The widget beneath the markers: records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    // In this widget's own coordinates, in order of arrival.
    std::vector<QPoint> presses;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        presses.push_back(event->position().toPoint());
        // Marks the press as handled, so it goes no further up the parent chain.
        event->accept();
    }
};

class CountingMarker : public PatchRectangle
{
public:
    using PatchRectangle::PatchRectangle;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        PatchRectangle::paintEvent(event);
    }
};

// Counts the presses that the toolkit delivers to the marker itself.
class PressCountingMarker : public PatchRectangle
{
public:
    using PatchRectangle::PatchRectangle;
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        PatchRectangle::mousePressEvent(event);
    }
};

// Draws the marker straight into an image, with no window or event loop. A new QImage has
// undefined contents, hence the fill first. RGB32 pixels read back as opaque, so they can be
// compared with qRgb values. The marker needs a size above zero, or the image is null.
QImage Rendered(PatchRectangle& marker)
{
    QImage image(marker.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    marker.render(&image);
    return image;
}

// Handling one event can post others, such as a repaint after a move, so several passes are made.
// It does not wait for events that have yet to arrive.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// The first position is relative to the receiver and the second to the screen; both must describe
// the same point.
QMouseEvent Press(QPointF pos, QPointF global)
{
    return QMouseEvent(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
}

} // namespace

TEST(PatchRectangleTest, StartsWhiteWithABlackOnePixelBorder)
{
    QWidget window;
    PatchRectangle marker(&window);
    EXPECT_EQ(marker.FillColor(), qRgb(255, 255, 255));
    EXPECT_EQ(marker.BorderWidth(), 1);
    EXPECT_EQ(marker.TopLeftColor(), qRgb(0, 0, 0));
    EXPECT_EQ(marker.BottomRightColor(), qRgb(0, 0, 0));
    EXPECT_EQ(marker.Width(), 0);
    EXPECT_EQ(marker.Height(), 0);
}

TEST(PatchRectangleTest, GeometryFollowsThePositionAndSizeProperties)
{
    struct Case
    {
        qint64 left, top, width, height;
        QRect geometry;
    };
    const Case cases[] = {
        {93, 43, 13, 13, QRect(93, 43, 13, 13)},
        {90, 40, 19, 19, QRect(90, 40, 19, 19)},
        {100, 50, 0, 0, QRect(100, 50, 0, 0)},
        {-5, -7, 20, 10, QRect(-5, -7, 20, 10)},
        {10, 10, -4, -4, QRect(10, 10, 0, 0)}, // kept as given, shown as nothing
    };
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.left << ", " << c.top << ", " << c.width << " x " << c.height);
        // A new marker for each case keeps values from the previous one out. The geometry is read
        // without running the event loop, so the setters must apply it at once.
        PatchRectangle marker(&window);
        marker.SetLeft(c.left);
        marker.SetTop(c.top);
        marker.SetWidth(c.width);
        marker.SetHeight(c.height);
        EXPECT_EQ(marker.Left(), c.left);
        EXPECT_EQ(marker.Top(), c.top);
        EXPECT_EQ(marker.Width(), c.width);
        EXPECT_EQ(marker.Height(), c.height);
        EXPECT_EQ(marker.geometry(), c.geometry);
    }
}

TEST(PatchRectangleTest, VisibleShowsAndHidesTheMarkerInItsWindow)
{
    QWidget window;
    window.resize(200, 200);
    // Qt calls a child visible only when its window is shown too, so this has to come before the
    // isVisible check.
    window.show();
    PatchRectangle marker(&window);
    marker.SetVisible(true);
    EXPECT_TRUE(marker.Visible());
    EXPECT_TRUE(marker.isVisible());
    marker.SetVisible(false);
    EXPECT_FALSE(marker.Visible());
    EXPECT_FALSE(marker.isVisible());
}

TEST(PatchRectangleTest, MarkerOutsideAnyWindowNeverBecomesAWindow)
{
    // A plain QWidget without a parent opens as a window of its own when shown. The marker must
    // only remember the request, so Visible() and isVisible() differ until it gets a parent.
    PatchRectangle marker;
    marker.SetVisible(true);
    EXPECT_TRUE(marker.Visible());
    EXPECT_FALSE(marker.isVisible());

    QWidget window;
    window.show();
    // Qt hides a widget when its parent changes, so the marker has to show itself again from the
    // remembered request.
    marker.setParent(&window);
    EXPECT_TRUE(marker.isVisible());
    // The window is declared later and so destroyed first, and it would delete its children. The
    // marker is a local object, so it must be detached before that.
    marker.setParent(nullptr);
}

TEST(PatchRectangleTest, PaintsFillInsideABorderOfTwoColours)
{
    PatchRectangle marker;
    marker.SetWidth(5);
    marker.SetHeight(4);
    marker.SetFillColor(qRgb(10, 20, 30));
    marker.SetTopLeftColor(qRgb(200, 0, 0));
    marker.SetBottomRightColor(qRgb(0, 0, 200));
    const QImage image = Rendered(marker);

    const QRgb fill = qRgb(10, 20, 30), topLeft = qRgb(200, 0, 0), bottomRight = qRgb(0, 0, 200);
    // The top-left colour takes the whole top row and left column, including the corners where the
    // two colours meet. The other colour gets the rest of the right and bottom edges, and 3 by 2
    // pixels remain for the fill.
    const QRgb expected[4][5] = {
        {topLeft, topLeft, topLeft, topLeft, topLeft},
        {topLeft, fill, fill, fill, bottomRight},
        {topLeft, fill, fill, fill, bottomRight},
        {topLeft, bottomRight, bottomRight, bottomRight, bottomRight},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(image.pixel(x, y), expected[y][x]) << "pixel " << x << ", " << y;
}

TEST(PatchRectangleTest, TopByteOfAColourDoesNotMakeItTransparent)
{
    PatchRectangle marker;
    marker.SetWidth(3);
    marker.SetHeight(3);
    // The top byte is zero, which Qt would read as fully transparent. In a 3 by 3 marker, pixel
    // (1, 1) is the only one inside the border.
    marker.SetFillColor(0x00123456u);
    EXPECT_EQ(Rendered(marker).pixel(1, 1), qRgb(0x12, 0x34, 0x56));
}

TEST(PatchRectangleTest, ZeroSizeMarkerIsFine)
{
    QWidget window;
    window.resize(100, 100);
    window.show();
    PatchRectangle marker(&window);
    marker.SetVisible(true);
    marker.SetFillColor(qRgb(1, 2, 3));
    Settle();
    EXPECT_TRUE(marker.geometry().isEmpty());
    // grab() draws the window together with its children, so it must cope with a visible marker
    // that has no area.
    EXPECT_TRUE(window.grab().size() == QSize(100, 100));
}

TEST(PatchRectangleTest, PropertyChangesRepaintRequestsDoNot)
{
    QWidget window;
    window.resize(200, 200);
    window.show();
    CountingMarker marker(&window);
    marker.SetLeft(10);
    marker.SetTop(10);
    marker.SetWidth(13);
    marker.SetHeight(13);
    marker.SetVisible(true);
    // The first showing causes paints of its own; they must be over before the counter is read.
    Settle();

    const int before = marker.paints;
    marker.Invalidate(true);
    marker.Refresh(false);
    marker.RefreshRect(0, 0, 13, 13, true);
    Settle();
    EXPECT_EQ(marker.paints, before);

    struct Change
    {
        const char* name;
        void (*apply)(PatchRectangle&);
    };
    // The steps run on one marker, and each value differs from the current one, such as left 10 to
    // 20 or width 13 to 19. Setting an equal value would prove nothing.
    const Change changes[] = {
        {"fill", [](PatchRectangle& m) { m.SetFillColor(qRgb(9, 9, 9)); }},
        {"left", [](PatchRectangle& m) { m.SetLeft(20); }},
        {"top", [](PatchRectangle& m) { m.SetTop(30); }},
        {"width", [](PatchRectangle& m) { m.SetWidth(19); }},
        {"height", [](PatchRectangle& m) { m.SetHeight(19); }},
        {"border colours", [](PatchRectangle& m) { m.SetTopLeftColor(qRgb(0, 255, 0)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const int paints = marker.paints;
        change.apply(marker);
        Settle();
        // One change may cause more than one paint, so the test asks for an increase and not an
        // exact number.
        EXPECT_GT(marker.paints, paints);
    }

    // Shown again after being hidden.
    marker.SetVisible(false);
    Settle();
    const int hidden = marker.paints;
    marker.SetVisible(true);
    Settle();
    EXPECT_GT(marker.paints, hidden);
}

TEST(PatchRectangleTest, RepaintRequestsLeaveThePropertiesAndPictureAlone)
{
    PatchRectangle marker;
    marker.SetWidth(6);
    marker.SetHeight(6);
    marker.SetFillColor(qRgb(50, 60, 70));
    // Taken before the requests, to compare the whole picture pixel by pixel afterwards.
    const QImage before = Rendered(marker);
    marker.Invalidate(false);
    marker.Refresh(true);
    marker.RefreshRect(1, 1, 2, 2, false);
    EXPECT_EQ(Rendered(marker), before);
    EXPECT_EQ(marker.FillColor(), qRgb(50, 60, 70));
    EXPECT_EQ(marker.Width(), 6);
}

TEST(PatchRectangleTest, TakesNoPartInPointerHandling)
{
    PatchRectangle marker;
    EXPECT_TRUE(marker.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Includes a point outside the marker, since the answer must not depend on position.
    const QPoint points[] = {{0, 0}, {6, 6}, {-3, 40}};
    for (QPoint p : points) {
        // False tells the caller that the marker does not want the press.
        EXPECT_FALSE(marker.MouseDown(p.x(), p.y()));
        marker.MouseDrag(p.x(), p.y());
        marker.MouseUp(p.x(), p.y());
    }
    marker.MouseEnter();
    marker.MouseExit();
    EXPECT_EQ(marker.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(marker.focusPolicy(), Qt::NoFocus);
}

TEST(PatchRectangleTest, PressOverAMarkerReachesTheWidgetBeneath)
{
    PressRecorder window;
    window.resize(200, 200);
    window.show();
    PressCountingMarker marker(&window);
    // The marker covers x 40 to 58 and y 30 to 48, so window point (50, 40) is its local point
    // (10, 10).
    marker.SetLeft(40);
    marker.SetTop(30);
    marker.SetWidth(19);
    marker.SetHeight(19);
    marker.SetVisible(true);
    Settle();
    // The native window exists only once the widget has been shown, and the next event is sent to
    // it.
    ASSERT_NE(window.windowHandle(), nullptr);

    // Routed as the window system would: the window finds the widget under
    // the pointer.
    QMouseEvent routed = Press(QPointF(50, 40), window.mapToGlobal(QPointF(50, 40)));
    QApplication::sendEvent(window.windowHandle(), &routed);
    EXPECT_EQ(marker.presses, 0);
    ASSERT_EQ(window.presses.size(), 1u);
    EXPECT_EQ(window.presses[0], QPoint(50, 40));

    // Sent to the marker itself: it declines and the press travels on.
    QMouseEvent direct = Press(QPointF(10, 10), marker.mapToGlobal(QPointF(10, 10)));
    // Sending to the widget itself skips the search for the widget under the pointer, so the
    // marker's handler does run. Qt passes an ignored press to the parent and shifts its position:
    // (10, 10) plus (40, 30) is (50, 40).
    QApplication::sendEvent(&marker, &direct);
    EXPECT_EQ(marker.presses, 1);
    ASSERT_EQ(window.presses.size(), 2u);
    EXPECT_EQ(window.presses[1], QPoint(50, 40));
}
