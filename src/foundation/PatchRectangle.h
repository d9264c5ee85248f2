#pragma once

#include "foundation/ShownColour.h"

#include <QRgb>
#include <QWidget>

#include <memory>
#include <utility>

// The small square that marks a chart patch on the preview. It is a pure
// display element: its look is set entirely through the properties below, it
// never takes the pointer (presses fall through to whatever lies beneath) and
// repaint requests made on it do nothing by themselves.
class PatchRectangle : public QWidget
{
    Q_OBJECT

public:
    explicit PatchRectangle(QWidget* parent = nullptr);

    qint64 Left() const { return fLeft; }
    qint64 Top() const { return fTop; }
    qint64 Width() const { return fWidth; }
    qint64 Height() const { return fHeight; }
    bool Visible() const { return fVisible; }
    QRgb FillColor() const { return fFillColor; }
    qint64 BorderWidth() const { return fBorderWidth; }
    QRgb TopLeftColor() const { return fTopLeftColor; }
    QRgb BottomRightColor() const { return fBottomRightColor; }

    void SetLeft(qint64 left);
    void SetTop(qint64 top);
    void SetWidth(qint64 width);
    void SetHeight(qint64 height);
    void SetVisible(bool visible);
    void SetFillColor(QRgb colour);
    void SetBorderWidth(qint64 width);
    void SetTopLeftColor(QRgb colour);
    void SetBottomRightColor(QRgb colour);

    // The colours above are colours of the measuring space; `shown` turns
    // them into what is painted (none: painted as they are). The owner
    // repaints the marker when the conversion changes.
    void SetShownColour(std::shared_ptr<const ShownColour> shown);
    // What the fill colour is painted as.
    QRgb PaintedFillColor() const;

    // Repaint requests: a marker repaints when one of its properties changes
    // and at no other request.
    virtual void Invalidate(bool eraseBackground);
    virtual void Refresh(bool eraseBackground);
    virtual void RefreshRect(qint64 x, qint64 y, qint64 width, qint64 height, bool eraseBackground);

    // Pointer handlers; a marker acts on none of them.
    virtual void MouseEnter();
    virtual void MouseExit();
    virtual void MouseDrag(qint64 x, qint64 y);
    virtual bool MouseDown(qint64 x, qint64 y);
    virtual void MouseUp(qint64 x, qint64 y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // A colour as it is painted: through the shown-colour map when there is one.
    QRgb Painted(QRgb colour) const;
    void ApplyGeometry();
    void ApplyVisibility();

    qint64 fLeft = 0;
    qint64 fTop = 0;
    qint64 fWidth = 0;
    qint64 fHeight = 0;
    bool fVisible = true;
    QRgb fFillColor = qRgb(255, 255, 255);
    qint64 fBorderWidth = 1;
    QRgb fTopLeftColor = qRgb(0, 0, 0);
    QRgb fBottomRightColor = qRgb(0, 0, 0);
    std::shared_ptr<const ShownColour> fShownColour;
};
