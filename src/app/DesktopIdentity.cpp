#include "app/DesktopIdentity.h"

#include <QGuiApplication>
#include <QIcon>

namespace DesktopIdentity {

QString kAppId()
{
    return QStringLiteral("com.brannoway.KorvelTarnix");
}

QString kWindowClass()
{
    return QStringLiteral("KorvelTarnix");
}

QString kIconResource()
{
    return QStringLiteral(":/icons/com.brannoway.KorvelTarnix.svg");
}

void Apply(QGuiApplication& application)
{
    // Qt's X11 window class is the application name; without it, it would be
    // the executable's file name, which a renamed or linked copy changes.
    QGuiApplication::setApplicationName(kWindowClass());
    // Wayland's app id and the desktop's match of windows to the launcher.
    QGuiApplication::setDesktopFileName(kAppId());
    // Qt reads SVG through its svg plug-in (Debian libqt6svg6); without it
    // the windows keep the window manager's own icon.
    application.setWindowIcon(QIcon(kIconResource()));
}

} // namespace DesktopIdentity
