#pragma once

#include <QList>

class QWidget;

// Keyboard use of the windows with fixed designs, whose controls stand where
// the design puts them and move between screens (the main window's
// information column). Tab and Shift+Tab go through the window's controls as
// they stand on the screen at that moment, row by row from the top and from
// left to right in a row, whatever order they were made in; and a bright ring
// around the control with the keyboard focus shows where it is on the dark
// background, also on a radio button or box without a caption, which the
// style draws no focus frame for.
namespace KeyboardFocus {

// Turns both on for `window` (a top-level widget).
void Install(QWidget* window);

// The controls of `window` that Tab reaches, in the order it reaches them:
// shown, enabled, taking focus by Tab, and at least partly inside the
// window.
QList<QWidget*> TabOrder(QWidget* window);

// The colour of the ring: light enough for the dark windows.
inline constexpr unsigned kRingColour = 0xff5aaaff;

} // namespace KeyboardFocus
