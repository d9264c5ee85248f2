#pragma once

#include "colour/IccProfile.h"

#include <QRect>
#include <QString>

#include <optional>
#include <utility>

class DisplayProfileSource;
class QWidget;

// Finding the ICC profile of the monitor that shows a window, and the test of
// a display profile for the maker's calibration tags. The application object
// keeps the results; these functions take and give values only.

// What WindowProfile answers instead of a profile name.
inline const QString kCannotIdentifyMonitor = QStringLiteral("(Cannot identify the monitor)");
inline const QString kProfileCannotBeOpened = QStringLiteral("(profile cannot be opened)");

// Every display query asks for at most this many displays.
inline constexpr int kMaxDisplays = 32;

// The profile of the display under the window whose frame is (left, top,
// width, height) in global coordinates: the display that holds the window's
// centre, else the first one the frame overlaps. A display whose screen
// carries no ICC data (no colour daemon, Wayland, the offscreen platform) is
// taken to be sRGB, lcms2's built-in profile.
//
// Returns the profile's description and sets `profile`; or returns
// kProfileCannotBeOpened and sets `profile` to nothing when the screen's data
// do not open as an RGB profile that can describe a display; or returns
// kCannotIdentifyMonitor and leaves `profile` as it was when no display lies
// under the window or the display is not among the first kMaxDisplays.
QString WindowProfile(const DisplayProfileSource& displays, int left, int top, int width, int height,
                      IccProfile& profile);

// The profile of the display under the window frame, or nothing. With no
// window nothing is asked of the display services.
IccProfile DisplayProfileOf(const DisplayProfileSource& displays, const std::optional<QRect>& windowFrame);

// A window's frame as the display queries take it: the top-left corner of its
// contents in global coordinates and their size. Nothing for no window.
std::optional<QRect> WindowFrameOf(const QWidget* window);

// Result of the display-profile test.
struct DisplayProfileFlags
{
    bool isBrannoway = false;
    bool isVireloq = false;
};

// Tests a display profile for the maker's calibration: the 'cprt' tag, read as
// ASCII, holds `companyName` in any letter case, and the profile carries the
// tags 'vcgt' and 'TCPt' (isBrannoway) or 'vcgt' and 'BW03' (isVireloq).
// Nothing is tested for no profile: the result is then nothing, and the
// caller keeps its flags.
std::optional<DisplayProfileFlags> TestForBrannowayDisplayProfile(const IccProfile& profile,
                                                                 const QString& companyName);

// The refresh of the application's display profile on activation. With a
// profile given, only tests it. Without one, replaces `displayProfile` with
// the profile under the main window when there is a main window (it may
// become nothing), then tests `displayProfile`. Flags change only when a
// profile is tested.
void UpdateDisplayProfileDisplay(const DisplayProfileSource& displays, const IccProfile& given,
                                 const std::optional<QRect>& mainWindowFrame, const QString& companyName,
                                 IccProfile& displayProfile, bool& isBrannoway, bool& isVireloq);
