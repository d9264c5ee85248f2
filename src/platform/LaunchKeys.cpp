/*
 * Answers whether Shift or Command is held, preferring an override kept for the whole process over
 * a fresh query of the keyboard.
 */
#include "platform/LaunchKeys.h"

#include <QGuiApplication>

namespace {
std::optional<bool> gShiftOverride;
std::optional<bool> gCommandOverride;

bool IsModifierDown(Qt::KeyboardModifier modifier)
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}
} // namespace

bool IsShiftKeyDown()
{
    // The test is for presence, so an override of false answers "up" without asking the system.
    return gShiftOverride ? *gShiftOverride : IsModifierDown(Qt::ShiftModifier);
}

bool IsCommandKeyDown()
{
    return gCommandOverride ? *gCommandOverride : IsModifierDown(Qt::ControlModifier);
}

void SetShiftKeyDownOverride(std::optional<bool> isDown)
{
    gShiftOverride = isDown;
}

void SetCommandKeyDownOverride(std::optional<bool> isDown)
{
    gCommandOverride = isDown;
}
