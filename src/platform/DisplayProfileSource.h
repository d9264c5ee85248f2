#pragma once

#include <QByteArray>
#include <QRect>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

// The display services the colour management asks: which displays lie at a
// point or under a rectangle, the list of active displays, and the ICC data of
// each screen.
//
// Displays are the window system's screens in Qt's order
// (QGuiApplication::screens(), the primary screen first). A display
// identifier is the screen's position in that order plus one, so that 0 can
// stand for "no display"; the screen list is in the same order as the active
// display list. Every query answers for at most `maxDisplays` displays, as the
// callers' buffers hold no more.
//
// A screen's ICC data come from, in this order:
//  1. the file named by the environment variable KORVELTARNIX_DISPLAY_PROFILE,
//     whatever the screen, so that a run is reproducible on any machine (a
//     file that cannot be read gives empty data, which no one can open as a
//     profile, rather than silently falling back to the screen's own);
//  2. the X11 root window property _ICC_PROFILE for the first screen and
//     _ICC_PROFILE_n for screen n (the "ICC Profiles in X" convention that
//     colour daemons such as colord and xiccd follow);
//  3. nothing: no X11 connection (Wayland, offscreen) or no profile set.
class DisplayProfileSource
{
public:
    using DisplayId = quint32;

    static constexpr const char* kOverrideVariable = "KORVELTARNIX_DISPLAY_PROFILE";
    // Larger than any real display profile; guards against reading a device
    // or a wrong file without end.
    static constexpr qint64 kMaxIccBytes = 64 * 1024 * 1024;

    // A screen as the test seam describes it: where it lies in global
    // coordinates and what its window-system ICC data are.
    struct Screen
    {
        QRect geometry;
        std::optional<QByteArray> iccData;
    };

    virtual ~DisplayProfileSource() = default;

    // The displays that contain the point, in screen order.
    std::vector<DisplayId> DisplaysWithPoint(double x, double y, int maxDisplays) const;
    // The displays that the rectangle overlaps, in screen order.
    std::vector<DisplayId> DisplaysWithRect(double x, double y, double width, double height,
                                            int maxDisplays) const;
    // The active displays in screen order.
    std::vector<DisplayId> ActiveDisplayList(int maxDisplays) const;
    // How many screens the screen list holds.
    int ScreenCount() const;
    // The ICC data of the screen at `screenIndex` of the screen list (see the
    // class comment for where they come from); nothing when the index is
    // outside the list or the screen has none.
    std::optional<QByteArray> ScreenIccData(int screenIndex) const;

    // The source that the application uses: the window system's screens,
    // unless a test has put fixed screens in its place.
    static const DisplayProfileSource& Current();
    // Replaces the window system's screens with fixed ones (the override
    // variable still applies); std::nullopt returns to the window system.
    static void SetScreensForTesting(std::optional<std::vector<Screen>> screens);

protected:
    // Geometries of the screens, in global coordinates, in screen order.
    virtual std::vector<QRect> ScreenGeometries() const = 0;
    // The window system's ICC data of a screen in range.
    virtual std::optional<QByteArray> NativeIccData(int screenIndex) const = 0;
};

// The ICC data of the file named by KORVELTARNIX_DISPLAY_PROFILE: nothing when
// the variable is unset or empty, empty data when the file cannot be read or
// is larger than any profile.
std::optional<QByteArray> DisplayProfileOverrideData();
