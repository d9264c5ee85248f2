#pragma once

#include <optional>

class QEvent;

// Whether a mouse button is held down right now. Tests cannot press a button
// under the offscreen platform, so they set the answer with the override;
// std::nullopt returns to asking the system.
bool IsMouseButtonDown();
void SetMouseButtonDownOverride(std::optional<bool> isDown);

// Whether the event is a press of a mouse button on a widget. Qt reports the
// second press of a quick double click as a double-click event instead of a
// press; for a control that reacts to each press (a label that works a check
// box, a disclosure label) it is a press like the first.
bool IsMouseDownEvent(const QEvent* event);

// The same for the left button only: a label that ticks or clears a check
// box does so for the click that would work the box itself, not for the
// right button (a context menu) or the middle one (a paste).
bool IsLeftMouseDownEvent(const QEvent* event);
