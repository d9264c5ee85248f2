#pragma once

#include <optional>

// The state of the Shift and Command keys at the moment of asking (Command is
// Ctrl on Linux). Read from the platform, not from an event, because the
// start-up asks before any window exists. Tests, and the offscreen platform
// that always answers "up", set the answers with the overrides;
// std::nullopt returns to asking the system.
bool IsShiftKeyDown();
bool IsCommandKeyDown();
void SetShiftKeyDownOverride(std::optional<bool> isDown);
void SetCommandKeyDownOverride(std::optional<bool> isDown);
