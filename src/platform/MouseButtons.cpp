#include "platform/MouseButtons.h"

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
