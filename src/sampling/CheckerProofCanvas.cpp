/*
 * Draws the preview picture and turns mouse and drop events into changes of the grid frame in the
 * shared PreviewState or into calls on the PreviewHost. Hovering with no button pressed picks the
 * drag kind, a left press saves the frame and the start point, drag steps compute a new frame from
 * that saved copy, and the release hands over to the owner's processing. The press relies on the
 * kind the last hover chose, so the order of events matters. Without an owner, or while the open
 * dialog runs, the pointer handlers leave the grid alone.
 */
#include "sampling/CheckerProofCanvas.h"

#include "foundation/FileTypes.h"
#include "sampling/GridDrag.h"
#include "foundation/MainWindowServices.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QUrl>

namespace {

// The file a drag carries as its first item, or empty when the first item is
// not a local file.
QString FirstDroppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    // Later items are not searched: a web link followed by a local photo gives an empty path.
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    return urls.first().toLocalFile();
}

bool ShiftKeyDown()
{
    // Asks the window system for the keys held right now, so the answer does not depend on this
    // widget having received the key event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void SetLabelVisible(QLabel* label, bool visible)
{
    if (label)
        label->setVisible(visible);
}

} // namespace

QString CheckerProofCanvas::DroppedPhotoFile(const QMimeData* mime)
{
    const QString path = FirstDroppedFile(mime);
    // The names the Open Image dialog offers, no more and no fewer.
    return FileTypes::IsTargetImageFileName(path) ? path : QString();
}

bool CheckerProofCanvas::AcceptsDrag(const QMimeData* mime)
{
    if (!mime)
        return false;
    // File addresses outrank image data: a picture dragged together with a web address is judged
    // by the address and refused.
    if (mime->hasUrls())
        return !DroppedPhotoFile(mime).isEmpty();
    return mime->hasImage();
}

CheckerProofCanvas::CheckerProofCanvas(QWidget* parent)
    : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is down, and MouseMove could not choose
    // the drag kind before the press.
    setMouseTracking(true);
    setAcceptDrops(true);
    fHelpTag = toolTip();
}

void CheckerProofCanvas::HookInto(PreviewState* state, PreviewHost* owner)
{
    // Both lines test the parameters, so the two members end up both set or both null. The other
    // methods rely on this: they check fOwner and then use fState.
    fState = owner ? state : nullptr;
    fOwner = state ? owner : nullptr;
}

void CheckerProofCanvas::SetHelpTag(const QString& tag)
{
    // Kept apart from the widget's tooltip, which MouseEnter blanks when tooltips are off and
    // fills from this copy when they are on.
    fHelpTag = tag;
    setToolTip(tag);
}

void CheckerProofCanvas::SetBackdrop(const QImage& backdrop)
{
    fBackdrop = backdrop;
    update();
}

void CheckerProofCanvas::RemoveBackdrop()
{
    fBackdrop = QImage();
    update();
}

void CheckerProofCanvas::SetCursorIfDifferent(const QCursor& wanted)
{
    // Compares shapes only, which is enough for the standard cursors used here; two bitmap cursors
    // would count as equal.
    if (cursor().shape() != wanted.shape())
        setCursor(wanted);
}

void CheckerProofCanvas::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (!fBackdrop.isNull())
        painter.drawImage(QPoint(0, 0), fBackdrop);
    // While the open dialog runs, only the backdrop is drawn.
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog)
        return;
    // The markers are laid out when the frame, the picture or the marker mode
    // change, not here: a repaint only draws.
    if (const QImage* picture = fOwner->PictureToShow())
        painter.drawImage(QPoint(0, 0), *picture);
}

void CheckerProofCanvas::MouseEnter()
{
    if (fOwner && fOwner->Services().fIsDoingOpenDialog)
        return;
    const bool showTooltips = fOwner && fOwner->Services().fShowTooltips;
    setToolTip(showTooltips ? fHelpTag : QString());
    if (!fOwner)
        return;
    fMouseInMe = true;
    if (fState->PictureToDraw())
        ShowCanvasInfo(true);
}

void CheckerProofCanvas::MouseExit()
{
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog)
        return;
    fMouseInMe = false;
    ShowCanvasInfo(false);
    fOwner->ShowMagnifier(false);
}

void CheckerProofCanvas::MouseMove(qint64 x, qint64 y)
{
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog || !fState->PictureToDraw())
        return;
    ShowCanvasInfo(true);
    fPositionTextValue = QStringLiteral("(x,y) = %1, %2").arg(x).arg(y);
    if (QLabel* label = fOwner->Controls().fPositionText)
        label->setText(fPositionTextValue);
    // With the grid hidden the drag kind is left as it was; MouseDown refuses presses in that
    // state, so it is not used.
    if (!fState->fGridShown)
        SetCursorIfDifferent(fingerPointer);
    else
        SelectDragKind(x, y);
}

void CheckerProofCanvas::SelectDragKind(qint64 x, qint64 y)
{
    // The bands lie along the edges of the canvas, not of the grid frame. The kind stays fixed
    // during a drag because moves with the left button held go to MouseDrag instead.
    fDragKind = GridDragKindAt(x, y, width(), height());
    switch (fDragKind) {
    case kDragTopLeft:
    case kDragBottomRight:
        SetCursorIfDifferent(arrowNWSE);
        break;
    case kDragTopRight:
    case kDragBottomLeft:
        SetCursorIfDifferent(arrowNESW);
        break;
    case kDragTop:
    case kDragBottom:
        SetCursorIfDifferent(arrowNS);
        break;
    case kDragLeft:
    case kDragRight:
        SetCursorIfDifferent(arrowEW);
        break;
    default:
        SetCursorIfDifferent(arrowAllDirections);
        break;
    }
}

void CheckerProofCanvas::ShowCanvasInfo(bool show)
{
    if (!fOwner)
        return;
    const PreviewControls controls = fOwner->Controls();
    QLabel* rgbText = controls.fRGBColorText;
    // Once the RGB readout is up, further calls to show change nothing, so it stays after Shift is
    // released until a call with false hides it. While it is hidden, every move gets past this
    // line and tests Shift again.
    if (show && rgbText && !rgbText->isHidden())
        return;
    // With the grid shown, the cursor belongs to SelectDragKind and must not be overwritten here.
    if (!fState->fGridShown)
        SetCursorIfDifferent(show ? fingerPointer : standardPointer);

    const bool coords = show && fOwner->Services().fShowColorCoords;
    SetLabelVisible(rgbText, coords && ShiftKeyDown());
    SetLabelVisible(controls.fHSLColorText, coords && ShiftKeyDown());
    SetLabelVisible(controls.fLabColorText, coords && ShiftKeyDown());

    const bool testReadouts = show && fOwner->Services().fShowTestControls;
    SetLabelVisible(controls.fPositionText, testReadouts);
    SetLabelVisible(controls.fTagText, testReadouts);
}

bool CheckerProofCanvas::MouseDown(qint64 x, qint64 y)
{
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog)
        return false;
    // Returning false makes mousePressEvent pass the press on, and the moves and release that
    // follow do no grid work.
    if (!fState->fGridShown)
        return false;
    fStartDragX = x;
    fStartDragY = y;
    fSavedGridOffsetX = fState->fGridOffsetX;
    fSavedGridOffsetY = fState->fGridOffsetY;
    fSavedGridWidth = fState->fGridFrameWidth;
    fSavedGridHeight = fState->fGridFrameHeight;
    return true;
}

void CheckerProofCanvas::MouseDrag(qint64 x, qint64 y)
{
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog || !fState->fGridShown)
        return;
    UpdateGridBase(x, y);
}

void CheckerProofCanvas::UpdateGridBase(qint64 x, qint64 y)
{
    if (!fOwner)
        return;
    // Measured from the press, not from the previous step, so steps do not add up. With a saved
    // width of 300 and a right-edge drag, moves of 10 and then 25 from the press give 310 and then
    // 325, not 335.
    const qint64 dx = x - fStartDragX;
    const qint64 dy = y - fStartDragY;
    const GridFrame saved{fSavedGridOffsetX, fSavedGridOffsetY, fSavedGridWidth, fSavedGridHeight};
    // Supplies the values that the drag kind leaves untouched.
    const GridFrame current{fState->fGridOffsetX, fState->fGridOffsetY, fState->fGridFrameWidth,
                            fState->fGridFrameHeight};
    const GridFrame frame = ApplyGridDrag(fDragKind, saved, current, dx, dy);
    fState->fGridOffsetX = frame.offsetX;
    fState->fGridOffsetY = frame.offsetY;
    fState->fGridFrameWidth = frame.width;
    fState->fGridFrameHeight = frame.height;
    // The markers follow the frame now, not at the next paint.
    if (!(frame == current))
        fOwner->GetAverageRGBs();
    update();
}

void CheckerProofCanvas::MouseUp(qint64 /*x*/, qint64 /*y*/)
{
    if (!fOwner || fOwner->Services().fIsDoingOpenDialog)
        return;
    // Drag steps ask only for GetAverageRGBs; the full processing waits for the release. A click
    // without movement gets here too, since its press was accepted.
    fOwner->DoEverythingToImage();
}

void CheckerProofCanvas::DropObject(const QString& path)
{
    if (!fOwner || path.isEmpty())
        return;
    // The opening may show a modal message; run it once the drop is over so
    // the drag source is not held up meanwhile.
    QPointer<CheckerProofCanvas> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, path]() {
            // The owner is tested again because HookInto may have detached the canvas between the
            // drop and this call.
            if (self && self->fOwner)
                self->fOwner->DoOpenImage(path, true);
        },
        Qt::QueuedConnection);
}

void CheckerProofCanvas::enterEvent(QEnterEvent* /*event*/)
{
    MouseEnter();
}

void CheckerProofCanvas::leaveEvent(QEvent* /*event*/)
{
    MouseExit();
}

void CheckerProofCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A move with only some other button held matches neither branch, so it cannot drag or change
    // the drag kind.
    if (fPressAccepted && (event->buttons() & Qt::LeftButton))
        MouseDrag(p.x(), p.y());
    else if (event->buttons() == Qt::NoButton)
        MouseMove(p.x(), p.y());
}

void CheckerProofCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    fPressAccepted = MouseDown(p.x(), p.y());
    // An unaccepted press travels on to the parent widget, as Qt does with ignored mouse events.
    event->setAccepted(fPressAccepted);
}

void CheckerProofCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !fPressAccepted)
        return;
    // Cleared before MouseUp, so a move handled while the owner is working cannot count as part of
    // this drag.
    fPressAccepted = false;
    const QPoint p = event->position().toPoint();
    MouseUp(p.x(), p.y());
}

void CheckerProofCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (AcceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CheckerProofCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (AcceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CheckerProofCanvas::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    // Only the first item counts; a picture without a file carries nothing
    // to open.
    const QString path = DroppedPhotoFile(event->mimeData());
    if (!path.isEmpty())
        DropObject(path);
}
