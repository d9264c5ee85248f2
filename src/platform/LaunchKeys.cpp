#include "platform/LaunchKeys.h"

#include <QGuiApplication>

namespace {
std::optional<bool> gShiftOverride;
std::optional<bool> gCommandOverride;

bool isModifierDown(Qt::KeyboardModifier modifier)
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}
} // namespace

bool IsShiftKeyDown()
{
    return gShiftOverride ? *gShiftOverride : isModifierDown(Qt::ShiftModifier);
}

bool IsCommandKeyDown()
{
    return gCommandOverride ? *gCommandOverride : isModifierDown(Qt::ControlModifier);
}

void SetShiftKeyDownOverride(std::optional<bool> isDown)
{
    gShiftOverride = isDown;
}

void SetCommandKeyDownOverride(std::optional<bool> isDown)
{
    gCommandOverride = isDown;
}
