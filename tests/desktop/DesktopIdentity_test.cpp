// How the running program names itself on a real X server, under a window
// manager: its windows' class is the launcher's StartupWMClass and they
// carry the icon; the splash and About window is a window the user cannot
// close, minimise or maximise.
#include "ProgramHome.h"
#include "X11Windows.h"
#include "dialogs/SplashScreen.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace X11Windows;

QString DesktopEntry(const QString& key)
{
    QFile file(QStringLiteral(KT_LINUX_RESOURCES_DIR "/com.brannoway.KorvelTarnix.desktop"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

class DesktopIdentityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!windowManager.Start(&why))
            GTEST_SKIP() << qPrintable(why);
    }

    WindowManager windowManager;
};

TEST_F(DesktopIdentityTest, TheProgramsWindowsCarryTheLaunchersClassAndTheIcon)
{
    ProgramHome home;
    ASSERT_TRUE(home.Make());
    ASSERT_TRUE(home.WriteQuietPreferences());

    QProcess program;
    program.setProcessEnvironment(home.Environment());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // Under another file name, as a linked or renamed copy runs.
    const QString renamed = home.FilePath(QStringLiteral("chart-tool"));
    ASSERT_TRUE(QFile::link(QStringLiteral(KT_APP_EXECUTABLE), renamed));
    program.start(renamed, {});
    ASSERT_TRUE(program.waitForStarted(10000));

    // Qt sets a new window's properties one request after another: the class
    // can be there a moment before the icon.
    QList<xcb_window_t> windows;
    const bool shown = QTest::qWaitFor(
        [&] {
            windows = ClientWindowsOf(program.processId());
            return !windows.isEmpty() && std::all_of(windows.begin(), windows.end(), [](xcb_window_t window) {
                return !Property32(window, "_NET_WM_ICON").isEmpty();
            });
        },
        20000);
    ASSERT_FALSE(windows.isEmpty());
    // Without an icon on every window the checks below say which one lacks it.
    Q_UNUSED(shown);
    const QString wmClass = DesktopEntry(QStringLiteral("StartupWMClass"));
    ASSERT_FALSE(wmClass.isEmpty());
    for (xcb_window_t window : windows) {
        // WM_CLASS holds the instance name and the class, each ended by a NUL.
        const QList<QByteArray> names = Property(window, "WM_CLASS").split('\0');
        ASSERT_GE(names.size(), 2);
        EXPECT_EQ(QString::fromUtf8(names.at(1)), wmClass);
        // _NET_WM_ICON: width, height, then width × height pixels, for each size.
        const QList<quint32> icon = Property32(window, "_NET_WM_ICON");
        ASSERT_GE(icon.size(), 2 + 16 * 16) << "window " << window << " has no icon";
        EXPECT_GE(icon.at(0), 16u);
        EXPECT_EQ(quint64(icon.size()) >= 2 + quint64(icon.at(0)) * icon.at(1), true);
    }
    EndCopy(program);
}

TEST_F(DesktopIdentityTest, TheSplashAndAboutWindowHasNoCloseMinimiseOrMaximiseButton)
{
    for (const bool onStartup : {true, false}) {
        SCOPED_TRACE(onStartup ? "splash" : "About");
        SplashScreen window(onStartup, false, 60000, QStringLiteral("About KorvelTarnix"), QStringLiteral("1.6.0"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        const xcb_window_t id = xcb_window_t(window.winId());
        // The window manager says what it allows once it manages the window.
        QList<quint32> allowed;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(allowed = Property32(id, "_NET_WM_ALLOWED_ACTIONS")).isEmpty(); },
                                    20000));
        for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                   "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"})
            EXPECT_FALSE(allowed.contains(Atom(action))) << action;
        window.close();
    }
}

} // namespace
