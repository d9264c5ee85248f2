/*
 * Answers display queries from a list of screen geometries and finds the ICC data belonging to a
 * screen. The public methods hold the shared logic (numbering, limits, range check, override), and
 * two subclasses supply geometries and native data: one from Qt and X11, one from a fixed list.
 * Current() picks between them on each call. For ICC data the index is checked first, then the
 * override file is consulted, and only without an override is the subclass asked.
 */
#include "platform/DisplayProfileSource.h"

#include "platform/Logging.h"
#include "platform/RegularFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtDebug>

#include <cstdlib>
#include <mutex>

// The build defines KT_HAVE_XCB where it links libxcb; without it (or with a
// Qt built without X11 support) no screen has window-system ICC data.
#if defined(KT_HAVE_XCB) && QT_CONFIG(xcb)
#define KT_READ_X11_ICC_ATOM 1
#include <xcb/xcb.h>
#endif

namespace {

// Screens compare with half-open bounds, so that a point on the border of two
// side-by-side screens belongs to one of them only.
bool ContainsPoint(const QRect& screen, double x, double y)
{
    // With screens 1920 wide at 0 and at 1920, x = 1919.5 lies on the first and x = 1920 on the
    // second. QRect::right() would give 1919 for the first and lose that fraction.
    return x >= screen.left() && x < double(screen.left()) + screen.width() && y >= screen.top()
        && y < double(screen.top()) + screen.height();
}

bool Overlaps(const QRect& screen, double x, double y, double width, double height)
{
    // The comparisons are strict, so a rectangle that merely touches a screen's edge does not
    // overlap it: one from x = 1820 with width 100 ends at 1920 and misses a screen starting
    // there.
    return x < double(screen.left()) + screen.width() && double(screen.left()) < x + width
        && y < double(screen.top()) + screen.height() && double(screen.top()) < y + height;
}

#if defined(KT_READ_X11_ICC_ATOM)

// XCB allocates its replies with malloc, so they have to be released with free rather than delete.
template <typename T>
struct FreeDeleter
{
    void operator()(T* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter<T>>;

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    // The root of the X screen that DISPLAY names (":0.1" is X screen 1);
    // Qt connects to that one.
    int screenNumber = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screenNumber) == 0)
        screenNumber = 0;
    // The host string is allocated by a successful parse; after a failed one it is still null,
    // which free accepts.
    std::free(host);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem > 0; ++i, xcb_screen_next(&it)) {
        if (i == screenNumber)
            return it.data->root;
    }
    // Reached when the server has fewer screens than the number asked for.
    return XCB_WINDOW_NONE;
}

std::optional<QByteArray> ReadX11IccAtom(int screenIndex)
{
    // The interface is null when Qt runs on another platform, such as Wayland. The connection
    // belongs to Qt and must not be closed here.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_window_t root = RootWindow(connection);
    if (root == XCB_WINDOW_NONE)
        return std::nullopt;

    // Index 0 has no suffix, and index 1 reads _ICC_PROFILE_1.
    const QByteArray name = screenIndex == 0 ? QByteArray("_ICC_PROFILE")
                                             : "_ICC_PROFILE_" + QByteArray::number(screenIndex);
    // only_if_exists: asking must not create the atom on the server.
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, quint16(name.size()), name.constData()), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;

    // The property is CARDINAL with format 8; it is read in pieces because
    // one request is limited in length. Offsets and lengths count 32-bit units.
    constexpr quint32 kChunkUnits = 256 * 1024;
    // A piece is 256 * 1024 units of four bytes, or 1 MiB. A profile of 2.5 MiB takes three
    // requests, at offsets 0, 262144 and 524288, and the last one reports no bytes after it.
    QByteArray data;
    quint32 offsetUnits = 0;
    for (;;) {
        xcb_generic_error_t* error = nullptr;
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_CARDINAL, offsetUnits, kChunkUnits),
            &error));
        std::free(error);
        if (!reply)
            return std::nullopt;
        // A property of another type comes back empty; either way it is not
        // a profile of the convention.
        if (reply->type != XCB_ATOM_CARDINAL || reply->format != 8) {
            qCDebug(lcColour) << name << "is not CARDINAL with format 8; taken as no profile";
            return std::nullopt;
        }
        const int length = xcb_get_property_value_length(reply.get());
        // The sum of what is held, what has just come and what remains is the size of the whole
        // property, so one that is too large is refused at its first piece instead of after 64
        // MiB.
        if (length < 0 || data.size() + qint64(length) + qint64(reply->bytes_after)
                > DisplayProfileSource::kMaxIccBytes)
            return std::nullopt;
        data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            break;
        // Only the last piece may be short; a short middle piece means the
        // property changed while it was being read.
        if (quint32(length) != kChunkUnits * 4)
            return std::nullopt;
        offsetUnits += kChunkUnits;
    }
    // An empty property counts as no profile, which keeps empty data as the sign of an override
    // file that could not be used.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

#else

// Stands in where X11 support is not built, so that the classes below need no conditional code.
std::optional<QByteArray> ReadX11IccAtom(int)
{
    return std::nullopt;
}

#endif

// Asks Qt for the screens at each call and keeps no copy, so a screen added or removed shows in
// the next query. Identifiers are positions, and may then name a different screen.
class WindowSystemDisplays final : public DisplayProfileSource
{
protected:
    std::vector<QRect> ScreenGeometries() const override
    {
        std::vector<QRect> geometries;
        if (!qGuiApp)
            return geometries;
        for (const QScreen* screen : QGuiApplication::screens())
            geometries.push_back(screen->geometry());
        return geometries;
    }

    std::optional<QByteArray> NativeIccData(int screenIndex) const override
    {
        return ReadX11IccAtom(screenIndex);
    }
};

class FixedDisplays final : public DisplayProfileSource
{
public:
    explicit FixedDisplays(std::vector<Screen> screens)
        : fScreens(std::move(screens))
    {
    }

protected:
    std::vector<QRect> ScreenGeometries() const override
    {
        std::vector<QRect> geometries;
        for (const Screen& screen : fScreens)
            geometries.push_back(screen.geometry);
        return geometries;
    }

    std::optional<QByteArray> NativeIccData(int screenIndex) const override
    {
        // Not checked here: ScreenIccData, the caller, has already refused an index outside the
        // list.
        return fScreens[size_t(screenIndex)].iccData;
    }

private:
    std::vector<Screen> fScreens;
};

// Holds the fixed screens of a test; null means that the window system is in use.
std::unique_ptr<DisplayProfileSource>& TestSource()
{
    static std::unique_ptr<DisplayProfileSource> source;
    return source;
}

} // namespace

std::vector<DisplayProfileSource::DisplayId> DisplayProfileSource::DisplaysWithPoint(double x, double y,
                                                                                     int maxDisplays) const
{
    std::vector<DisplayId> found;
    const std::vector<QRect> screens = ScreenGeometries();
    // A limit of zero or less gives an empty list. Otherwise the search stops once the limit is
    // reached, so the earliest screens win.
    for (size_t i = 0; i < screens.size() && int(found.size()) < maxDisplays; ++i) {
        if (ContainsPoint(screens[i], x, y))
            found.push_back(DisplayId(i + 1));
    }
    return found;
}

std::vector<DisplayProfileSource::DisplayId> DisplayProfileSource::DisplaysWithRect(
    double x, double y, double width, double height, int maxDisplays) const
{
    std::vector<DisplayId> found;
    const std::vector<QRect> screens = ScreenGeometries();
    for (size_t i = 0; i < screens.size() && int(found.size()) < maxDisplays; ++i) {
        if (Overlaps(screens[i], x, y, width, height))
            found.push_back(DisplayId(i + 1));
    }
    return found;
}

std::vector<DisplayProfileSource::DisplayId> DisplayProfileSource::ActiveDisplayList(int maxDisplays) const
{
    std::vector<DisplayId> active;
    const int count = ScreenCount();
    for (int i = 0; i < count && i < maxDisplays; ++i)
        active.push_back(DisplayId(i + 1));
    return active;
}

int DisplayProfileSource::ScreenCount() const
{
    return int(ScreenGeometries().size());
}

std::optional<QByteArray> DisplayProfileSource::ScreenIccData(int screenIndex) const
{
    if (screenIndex < 0 || screenIndex >= ScreenCount())
        return std::nullopt;
    // The optional is tested, not its content: an unusable override file gives empty data, which
    // still counts as present and is returned here.
    if (std::optional<QByteArray> overridden = DisplayProfileOverrideData())
        return overridden;
    return NativeIccData(screenIndex);
}

// The reference to a test source lasts only until the next SetScreensForTesting, so ask again
// rather than keep it.
const DisplayProfileSource& DisplayProfileSource::Current()
{
    if (const std::unique_ptr<DisplayProfileSource>& test = TestSource())
        return *test;
    static const WindowSystemDisplays system;
    return system;
}

void DisplayProfileSource::SetScreensForTesting(std::optional<std::vector<Screen>> screens)
{
    if (screens)
        TestSource() = std::make_unique<FixedDisplays>(std::move(*screens));
    else
        TestSource().reset();
}

std::optional<QByteArray> DisplayProfileOverrideData()
{
    // Read at each call, so a changed variable or file takes effect at the next query.
    const QString path = qEnvironmentVariable(DisplayProfileSource::kOverrideVariable);
    if (path.isEmpty())
        return std::nullopt;
    // Never a pipe, which would hold the window while it waits for a writer.
    const QByteArray data = RegularFile::Read(path, DisplayProfileSource::kMaxIccBytes).value_or(QByteArray());
    if (data.isEmpty()) {
        // One warning per run is enough, as this is reached again with each query for a screen's
        // data.
        static std::once_flag warned;
        std::call_once(warned, [&] {
            qCWarning(lcColour).noquote() << DisplayProfileSource::kOverrideVariable << "names" << path
                                 << "which cannot be read as a display profile";
        });
        return QByteArray();
    }
    return data;
}
