#pragma once

#include <QFont>
#include <QRgb>

class QDialog;
class QLabel;
class QPushButton;
class QSize;
class QString;
class QWidget;

// The shared look of the common dialogs: dark movable modal windows without
// title-bar buttons, grey text, 99 x 22 push buttons, the lozenge at the left.
// Sizes are layout points, one pixel each (fonts too take pixel sizes).
namespace DialogLook {

inline constexpr QRgb kBackground = 0xFF2F2F2F;
inline constexpr QRgb kGreyText = 0xFF9A9A9A;

// The platform's system font at the given size in points (pixels).
QFont SystemFont(int pixelSize);

// Movable, application-modal, fixed size, no close, minimise or maximise box.
void MakeModalWindow(QDialog* window, const QSize& size);

// Places the window's frame centred on the main screen.
void CentreOnMainScreen(QWidget* window);

// Fills the whole window, one point beyond each edge, with the background.
void PaintBackground(QWidget* window);

// A grey, plain-text label; `opaque` labels fill their area with the background.
void MakeGreyLabel(QLabel* label, int pixelSize, bool opaque, bool wraps);

// A push button of the common dialogs: never default by itself.
void MakePushButton(QPushButton* button, const QString& caption);

// The icon canvas with the lozenge picture; it takes no keyboard focus.
void MakeLozengeCanvas(QLabel* canvas);

} // namespace DialogLook
