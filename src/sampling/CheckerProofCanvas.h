#pragma once

#include <QCursor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <QtGlobal>

class PreviewHost;
struct PreviewState;
class QMimeData;

// The preview: shows the window's picture at its own size, reports the
// pointer position, shows the readout labels, opens a photo dropped on it and
// lets the user fit the patch grid by dragging bands along its edges (corners
// resize, edges move one side, the interior moves the whole frame).
//
// The canvas owns neither picture nor grid; it reaches both through its
// owner. It does not sample while it paints: the grid is laid out again when
// the frame changes (every drag step asks the owner for GetAverageRGBs) and
// the owner does the same when the picture, the marker mode or the preview
// switch changes, so a repaint only draws.
class CheckerProofCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit CheckerProofCanvas(QWidget* parent = nullptr);

    // The window the canvas works for: its state and its host, both or neither.
    void HookInto(PreviewState* state, PreviewHost* owner);
    bool HasCursor() const { return fMouseInMe; }
    void ShowCanvasInfo(bool show);
    // Applies the current drag to the owner's grid frame for the pointer at
    // (x, y), lays the grid out again and repaints.
    void UpdateGridBase(qint64 x, qint64 y);
    void DoPopupMenu() {}

    // The design-time picture behind the drop prompt; the photo opening
    // removes it.
    void SetBackdrop(const QImage& backdrop);
    void RemoveBackdrop();
    bool HasBackdrop() const { return !fBackdrop.isNull(); }

    // The pointer handlers in canvas coordinates. Qt's events land here; tests
    // call them directly.
    void MouseEnter();
    void MouseExit();
    void MouseMove(qint64 x, qint64 y);
    bool MouseDown(qint64 x, qint64 y);
    void MouseDrag(qint64 x, qint64 y);
    void MouseUp(qint64 x, qint64 y);
    // A file dropped on the canvas. The opening is queued: it runs after the
    // drop has completed, so its messages never hold up the drag source.
    void DropObject(const QString& path);

    // What a drag carries for the canvas: the photo file its first item
    // names (a JPEG or TIFF file, any letter case), or empty. A drag is taken
    // when it carries such a file or a bare picture (which the drop ignores).
    static QString DroppedPhotoFile(const QMimeData* mime);
    static bool AcceptsDrag(const QMimeData* mime);

    qint64 DragKind() const { return fDragKind; }
    QString PositionTextValue() const { return fPositionTextValue; }
    // The help tag as the layout gave it.
    void SetHelpTag(const QString& tag);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void SetCursorIfDifferent(const QCursor& cursor);
    void SelectDragKind(qint64 x, qint64 y);

    PreviewState* fState = nullptr;
    PreviewHost* fOwner = nullptr;
    bool fMouseInMe = false;
    QString fPositionTextValue;
    qint64 fStartDragX = 0;
    qint64 fStartDragY = 0;
    qint64 fSavedGridOffsetX = 0;
    qint64 fSavedGridOffsetY = 0;
    qint64 fDragKind = 0;
    qint64 fSavedGridWidth = 0;
    qint64 fSavedGridHeight = 0;
    QString fHelpTag;
    QCursor fingerPointer{Qt::PointingHandCursor};
    QCursor arrowNWSE{Qt::SizeFDiagCursor};
    QCursor arrowNESW{Qt::SizeBDiagCursor};
    QCursor arrowNS{Qt::SizeVerCursor};
    QCursor arrowEW{Qt::SizeHorCursor};
    QCursor arrowAllDirections{Qt::SizeAllCursor};
    QCursor standardPointer{Qt::ArrowCursor};
    // A press the canvas accepted; only then do moves drag and the release
    // run the pipeline.
    bool fPressAccepted = false;
    QImage fBackdrop;
};
