#include "foundation/PatchRectangle.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The top byte of a colour takes no part: markers are always opaque.
QColor OpaqueColor(QRgb c)
{
    return QColor(qRed(c), qGreen(c), qBlue(c));
}
}

PatchRectangle::PatchRectangle(QWidget* parent) : QWidget(parent)
{
    // Presses over a marker belong to the preview beneath it (the grid
    // frame is dragged there), so the marker stays out of pointer routing.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    ApplyGeometry();
}

void PatchRectangle::SetLeft(qint64 left)
{
    fLeft = left;
    ApplyGeometry();
}

void PatchRectangle::SetTop(qint64 top)
{
    fTop = top;
    ApplyGeometry();
}

void PatchRectangle::SetWidth(qint64 width)
{
    fWidth = width;
    ApplyGeometry();
}

void PatchRectangle::SetHeight(qint64 height)
{
    fHeight = height;
    ApplyGeometry();
}

void PatchRectangle::SetVisible(bool visible)
{
    fVisible = visible;
    ApplyVisibility();
}

void PatchRectangle::SetFillColor(QRgb colour)
{
    fFillColor = colour;
    update();
}

void PatchRectangle::SetBorderWidth(qint64 width)
{
    fBorderWidth = width;
    update();
}

void PatchRectangle::SetTopLeftColor(QRgb colour)
{
    fTopLeftColor = colour;
    update();
}

void PatchRectangle::SetBottomRightColor(QRgb colour)
{
    fBottomRightColor = colour;
    update();
}

void PatchRectangle::Invalidate(bool) {}

void PatchRectangle::Refresh(bool) {}

void PatchRectangle::RefreshRect(qint64, qint64, qint64, qint64, bool) {}

void PatchRectangle::MouseEnter() {}

void PatchRectangle::MouseExit() {}

void PatchRectangle::MouseDrag(qint64, qint64) {}

bool PatchRectangle::MouseDown(qint64, qint64)
{
    return false;
}

void PatchRectangle::MouseUp(qint64, qint64) {}

void PatchRectangle::ApplyGeometry()
{
    // Negative sizes are kept as given but show as nothing.
    setGeometry(ClampToInt(fLeft), ClampToInt(fTop), ClampToInt(std::max<qint64>(fWidth, 0)),
                ClampToInt(std::max<qint64>(fHeight, 0)));
    update();
}

void PatchRectangle::ApplyVisibility()
{
    // A marker outside any window must not turn into a window of its own.
    setVisible(fVisible && parentWidget() != nullptr);
}

bool PatchRectangle::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    // Moving to another parent hides a widget; the marker keeps its own flag.
    if (event->type() == QEvent::ParentChange)
        ApplyVisibility();
    return result;
}

void PatchRectangle::SetShownColour(std::shared_ptr<const ShownColour> shown)
{
    fShownColour = std::move(shown);
    update();
}

QRgb PatchRectangle::Painted(QRgb colour) const
{
    return fShownColour ? fShownColour->Shown(colour) : colour;
}

QRgb PatchRectangle::PaintedFillColor() const
{
    return Painted(fFillColor);
}

void PatchRectangle::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;

    QPainter painter(this);
    painter.fillRect(0, 0, w, h, OpaqueColor(Painted(fFillColor)));

    const int border = ClampToInt(std::clamp<qint64>(fBorderWidth, 0, std::max(w, h)));
    if (border == 0)
        return;
    const QColor topLeft = OpaqueColor(Painted(fTopLeftColor));
    const QColor bottomRight = OpaqueColor(Painted(fBottomRightColor));
    painter.fillRect(0, h - border, w, border, bottomRight);
    painter.fillRect(w - border, 0, border, h, bottomRight);
    painter.fillRect(0, 0, w, border, topLeft);
    painter.fillRect(0, 0, border, h, topLeft);
}

// The handlers below only run when an event is sent to the marker directly;
// each ignored event travels on to the parent as if the marker were not there.
void PatchRectangle::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!MouseDown(p.x(), p.y()))
        event->ignore();
}

void PatchRectangle::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseDrag(p.x(), p.y());
    event->ignore();
}

void PatchRectangle::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(p.x(), p.y());
    event->ignore();
}

void PatchRectangle::enterEvent(QEnterEvent*)
{
    MouseEnter();
}

void PatchRectangle::leaveEvent(QEvent*)
{
    MouseExit();
}
