/*
 * Answers whether a mouse button is held, from an override or Qt's own state, and tells press
 * events from others.
 */
#include "platform/MouseButtons.h"

#include <QEvent>
#include <QMouseEvent>

#include <QGuiApplication>

namespace {
std::optional<bool> gOverride;
}

bool IsMouseButtonDown()
{
    if (gOverride)
        return *gOverride;
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

void SetMouseButtonDownOverride(std::optional<bool> isDown)
{
    gOverride = isDown;
}

bool IsMouseDownEvent(const QEvent* event)
{
    return event
           && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick);
}

bool IsLeftMouseDownEvent(const QEvent* event)
{
    // The first test must stay first: it rules out null and other event types before the cast.
    return IsMouseDownEvent(event) && static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}
