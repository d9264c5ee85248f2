#pragma once

#include <QImage>

// The main window's interface pictures, from the compiled-in resources. Each
// is opened on its first use and kept for the rest of the run (a failed open
// is tried again at the next use). The backdrops are opaque (Format_RGB32);
// the check mark, the grid handles and the logos keep their transparency
// (Format_ARGB32_Premultiplied) so the window shows through around them.
namespace WindowPictures {

QImage KorvelTarnixbackgroundempty(); // 998 x 676, the window's backdrop
QImage BackgroundImageTemplate();     // 570 x 422, the preview's backdrop
QImage CheckMark();                   // 96 x 94
QImage HandleTopWithTransp();         // 33 x 8
QImage HandleBottomWithTransp();      // 33 x 8
QImage HandleLeftWithTransp();        // 8 x 33
QImage HandleRightWithTransp();       // 8 x 33
QImage Brannoway_logo();              // 150 x 25
QImage KorvelTarnixLogo();            // 246 x 36

} // namespace WindowPictures
