/*
 * Talks to the X server over Qt's own xcb connection, so the tests can see and prod windows as
 * another client would. The readers send a request, wait for its reply and turn a missing reply
 * into an empty, zero or false result. PressKey and AskToClose send synthetic events and flush, as
 * nothing waits for an answer there. WindowManager runs openbox and uses the same property readers
 * to find out when it is ready. All of it needs a running QGuiApplication on the xcb platform.
 */
#include "X11Windows.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace X11Windows {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they go back through free,
// not delete.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Reads a property of whatever type in one request. The length limit counts 32-bit units, so 1u <<
// 24 allows 64 MiB. When the window or the property is missing, format is left untouched, so a
// caller sets it beforehand.
QByteArray PropertyOfType(xcb_window_t window, const QByteArray& name, int* format)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        Connection(), xcb_get_property(Connection(), 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 24),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    if (format)
        *format = reply->format;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QList<xcb_window_t> Children(xcb_window_t window)
{
    Reply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(Connection(), xcb_query_tree(Connection(), window), nullptr));
    if (!reply)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return QList<xcb_window_t>(children, children + xcb_query_tree_children_length(reply.get()));
}

} // namespace

xcb_connection_t* Connection()
{
    // The interface is null when Qt runs on another platform than xcb.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t Root()
{
    // The root of the first screen in the server's list.
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

xcb_atom_t Atom(const QByteArray& name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        Connection(), xcb_intern_atom(Connection(), 0, quint16(name.size()), name.constData()), nullptr));
    // The 0 (only_if_exists) makes the server create an unknown atom, so a name can be asked for
    // before the client that uses it has started.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray Property(xcb_window_t window, const QByteArray& name)
{
    return PropertyOfType(window, name, nullptr);
}

QList<quint32> Property32(xcb_window_t window, const QByteArray& name)
{
    int format = 0;
    const QByteArray bytes = PropertyOfType(window, name, &format);
    QList<quint32> items;
    // A missing property leaves format at 0 and ends here too, so an empty list stands for both
    // "not there" and "not 32-bit items".
    if (format != 32)
        return items;
    // xcb packs 32-bit items in four bytes each, also on 64-bit systems: 8 bytes give two numbers.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        items << *reinterpret_cast<const quint32*>(bytes.constData() + i);
    return items;
}

QList<xcb_window_t> ClientWindowsOf(qint64 pid)
{
    QList<xcb_window_t> found;
    // Without a window manager the clients are children of the root; openbox
    // puts each into a frame, one or two levels down.
    QList<xcb_window_t> level = Children(Root());
    // Goes down level by level: depth 0 holds the root's children, depths 1 and 2 what a frame may
    // contain.
    for (int depth = 0; depth < 3 && !level.isEmpty(); ++depth) {
        QList<xcb_window_t> next;
        for (xcb_window_t window : level) {
            const QList<quint32> windowPid = Property32(window, "_NET_WM_PID");
            // Both properties are needed: the process id picks the process, and WM_CLASS tells its
            // client windows from helper windows. A window that goes away during the walk reads as
            // empty and is passed over.
            if (!Property(window, "WM_CLASS").isEmpty() && windowPid.size() == 1 && windowPid.first() == pid)
                found << window;
            next << Children(window);
        }
        level = next;
    }
    return found;
}

bool IsViewable(xcb_window_t window)
{
    Reply<xcb_get_window_attributes_reply_t> reply(
        xcb_get_window_attributes_reply(Connection(), xcb_get_window_attributes(Connection(), window), nullptr));
    // A window that is mapped inside an unmapped parent has the state UNVIEWABLE and gives false,
    // as does one that no longer exists.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QByteArray Title(xcb_window_t window)
{
    return Property(window, "_NET_WM_NAME");
}

namespace {

xcb_keycode_t KeycodeOf(xcb_keysym_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(Connection());
    // Both ends count: keycodes 8 to 255 make 248, which still fits the request's 8-bit count.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    Reply<xcb_get_keyboard_mapping_reply_t> reply(xcb_get_keyboard_mapping_reply(
        Connection(), xcb_get_keyboard_mapping(Connection(), setup->min_keycode, quint8(count)), nullptr));
    if (!reply)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perKeycode = reply->keysyms_per_keycode;
    // The table holds perKeycode entries for each keycode in turn. With a lowest keycode of 8 and
    // 7 entries each, index 205 belongs to 8 + 205 / 7 = 37. A match in a shifted column gives the
    // same key, without its modifier.
    for (int i = 0; i < count * perKeycode; ++i)
        if (keysyms[i] == keysym)
            return xcb_keycode_t(setup->min_keycode + i / perKeycode);
    // X keycodes start at 8, so 0 can stand for "no such key".
    return 0;
}

} // namespace

void PressKey(xcb_window_t window, xcb_keysym_t keysym)
{
    const xcb_keycode_t keycode = KeycodeOf(keysym);
    // Press and release share one event layout in xcb, so a single struct serves both; the type
    // and the mask differ.
    for (const quint8 type : {quint8(XCB_KEY_PRESS), quint8(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = keycode;
        event.time = XCB_CURRENT_TIME;
        event.root = Root();
        event.event = window;
        event.child = XCB_NONE;
        event.same_screen = 1;
        xcb_send_event(Connection(), 0, window,
                       type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    // xcb keeps requests in a buffer, and without the flush the events could stay there while the
    // test waits for their effect.
    xcb_flush(Connection());
}

void AskToClose(xcb_window_t window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    // The window is asked, not destroyed: its program receives the message and may refuse. With an
    // empty event mask the server sends it to the client that created the window.
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(Connection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
}

WindowManager::~WindowManager()
{
    // Ends openbox politely first, so that it can release the screen, and kills it when it takes
    // longer than 5 seconds.
    if (fProcess.state() != QProcess::NotRunning) {
        fProcess.terminate();
        if (!fProcess.waitForFinished(5000)) {
            fProcess.kill();
            fProcess.waitForFinished(5000);
        }
    }
    // openbox leaves its supporting-window property behind only while it runs.
    QTest::qWait(100);
}

// Works in stages: find openbox, clear old marks, start it, wait for its own marks, then prove it
// with a probe window. why must not be null; it is written on failure alone. After a failure the
// process may still run, and the destructor ends it.
bool WindowManager::Start(QString* why)
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) {
        *why = QStringLiteral("openbox is not installed (scripts/install-deps installs it)");
        return false;
    }
    // What an earlier manager left on the root must not pass for this one.
    for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_OB_THEME"})
        xcb_delete_property(Connection(), Root(), Atom(name));
    // The deletions have to leave before openbox starts, or they could remove the properties it
    // has just set.
    xcb_flush(Connection());
    // Its notes (no menu file, …) are of no interest; a pipe nobody reads could stall it.
    fProcess.setStandardOutputFile(QProcess::nullDevice());
    fProcess.setStandardErrorFile(QProcess::nullDevice());
    fProcess.start(openbox, {QStringLiteral("--sm-disable")});
    if (!fProcess.waitForStarted(5000)) {
        *why = fProcess.errorString();
        return false;
    }
    const bool managing = QTest::qWaitFor(
        [] {
            // openbox names its theme on the root once it has read its
            // configuration, after it has taken the screen.
            return !Property32(Root(), "_NET_SUPPORTING_WM_CHECK").isEmpty()
                   && !Property(Root(), "_OB_THEME").isEmpty();
        },
        20000);
    if (!managing) {
        *why = QStringLiteral("openbox did not take the screen");
        return false;
    }
    // Naming its theme is not yet managing new windows: a window mapped in
    // between stays unframed. Ready when a probe window gets its frame; a
    // probe it missed is mapped again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Each attempt makes a new window and destroys it at the end of the round. The property
        // waited for is one a window manager sets on windows it manages. Ten rounds of 1500 ms
        // limit the wait to about 15 seconds.
        QWidget probe;
        probe.resize(20, 20);
        probe.show();
        const auto id = xcb_window_t(probe.winId());
        if (QTest::qWaitFor([id] { return !Property32(id, "_NET_WM_ALLOWED_ACTIONS").isEmpty(); }, 1500))
            return true;
    }
    *why = QStringLiteral("openbox does not frame new windows");
    return false;
}

} // namespace X11Windows
