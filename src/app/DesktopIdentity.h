#pragma once

#include <QString>

class QGuiApplication;

// How the program names itself to the desktop. The application id is the
// name of the installed .desktop file (and of the AppStream metainfo and the
// icon); the window class is what X11 window managers match against the
// .desktop file's StartupWMClass to group the windows under the launcher.
namespace DesktopIdentity {

QString kAppId();        // "com.brannoway.KorvelTarnix"
QString kWindowClass();  // "KorvelTarnix"
QString kIconResource(); // the icon shipped in the program

// Sets the application name (the window class), the desktop file name and
// the icon every window shows.
void Apply(QGuiApplication& application);

} // namespace DesktopIdentity
