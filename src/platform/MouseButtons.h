#pragma once

#include <optional>

// Whether a mouse button is held down right now. Tests cannot press a button
// under the offscreen platform, so they set the answer with the override;
// std::nullopt returns to asking the system.
bool IsMouseButtonDown();
void SetMouseButtonDownOverride(std::optional<bool> isDown);
