#pragma once

// Reading what other clients (the program under test, the window manager)
// put on the test's X server, through Qt's own xcb connection.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>

#include <xcb/xcb.h>

namespace X11Windows {

xcb_connection_t* Connection();
xcb_window_t Root();
xcb_atom_t Atom(const QByteArray& name);

// The property's bytes, empty when the window has none.
QByteArray Property(xcb_window_t window, const QByteArray& name);
// A property of 32-bit items (CARDINAL, ATOM, WINDOW) as numbers.
QList<quint32> Property32(xcb_window_t window, const QByteArray& name);

// The client windows (those with WM_CLASS) of process pid, framed by a
// window manager or not, mapped or not.
QList<xcb_window_t> ClientWindowsOf(qint64 pid);
// True while the window is on the screen (mapped, with its parents).
bool IsViewable(xcb_window_t window);
// The window's title (_NET_WM_NAME), as UTF-8.
QByteArray Title(xcb_window_t window);

// A key pressed and let go while the window has the keyboard, as the X
// server delivers it: keysym is an X keysym (0xff0d Return).
void PressKey(xcb_window_t window, xcb_keysym_t keysym);
// What the window manager sends when the user clicks a window's close button.
void AskToClose(xcb_window_t window);

// openbox on the test's display, for the tests of what a window manager
// makes of our windows; it ends with the object.
class WindowManager
{
public:
    ~WindowManager();
    // False with the reason when openbox is missing or does not take the screen.
    bool Start(QString* why);

private:
    QProcess fProcess;
};

} // namespace X11Windows
