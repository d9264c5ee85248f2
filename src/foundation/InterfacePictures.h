#pragma once

#include <QImage>

// The application's interface pictures, from the compiled-in resources.
// Each is opened on its first call and kept for the rest of the run; while an
// open gives no picture, every later call tries again, so a picture that was
// briefly unavailable is not lost for good. Main thread only.

// The 64 x 87 lozenge that the common dialogs show at their left.
QImage TarnixLozenge();

// The 660 x 248 backdrop of the splash and About window.
QImage TarnixSplash2a();
