// The names the program gives itself agree with the files installed for the
// desktop: the .desktop file, its icon and window class, and the AppStream
// description.
#include "app/DesktopIdentity.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString kLinux = QStringLiteral(KT_LINUX_RESOURCES_DIR);

TEST(DesktopIdentity, TheDesktopFileMetainfoAndIconCarryTheAppId)
{
    const QString id = DesktopIdentity::kAppId();
    const QString desktopPath = kLinux + QLatin1Char('/') + id + QStringLiteral(".desktop");
    ASSERT_TRUE(QFileInfo::exists(desktopPath)) << qPrintable(desktopPath);
    EXPECT_TRUE(QFileInfo::exists(kLinux + QLatin1Char('/') + id + QStringLiteral(".svg")));

    QSettings desktop(desktopPath, QSettings::IniFormat);
    desktop.beginGroup(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(desktop.value(QStringLiteral("Icon")).toString(), id);
    EXPECT_EQ(desktop.value(QStringLiteral("StartupWMClass")).toString(), DesktopIdentity::kWindowClass());

    // The configured copy, with the program's version filled in.
    QFile metainfo(QStringLiteral(KT_BUILD_DIR "/") + id + QStringLiteral(".metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&metainfo));
    const QDomElement component = document.documentElement();
    EXPECT_EQ(component.firstChildElement(QStringLiteral("id")).text(), id);
    EXPECT_EQ(component.firstChildElement(QStringLiteral("launchable")).text(), id + QStringLiteral(".desktop"));
    EXPECT_EQ(component.firstChildElement(QStringLiteral("provides")).firstChildElement(QStringLiteral("binary")).text(),
              QStringLiteral("KorvelTarnix"));
    EXPECT_FALSE(component.firstChildElement(QStringLiteral("releases"))
                     .firstChildElement(QStringLiteral("release"))
                     .attribute(QStringLiteral("version"))
                     .contains(QLatin1Char('@')));
}

TEST(DesktopIdentity, ApplyNamesTheApplicationAndGivesEveryWindowTheIcon)
{
    const QString name = QCoreApplication::applicationName();
    const QString desktopFileName = QGuiApplication::desktopFileName();
    const QIcon icon = QApplication::windowIcon();

    DesktopIdentity::Apply(*qApp);
    EXPECT_EQ(QGuiApplication::desktopFileName(), DesktopIdentity::kAppId());
    EXPECT_EQ(QCoreApplication::applicationName(), DesktopIdentity::kWindowClass());
    // The icon is drawn from the SVG at the sizes a desktop asks for.
    for (const int size : {16, 48, 256}) {
        const QImage drawn = QApplication::windowIcon().pixmap(size, size).toImage();
        ASSERT_FALSE(drawn.isNull()) << "size " << size << ": is Qt's svg plug-in (libqt6svg6) installed?";
        EXPECT_EQ(drawn.width(), size);
        // The chart's dark frame is drawn, not an empty picture.
        EXPECT_EQ(qAlpha(drawn.pixel(size / 2, size / 2)), 255);
    }

    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setWindowIcon(icon);
}

} // namespace
