// The Preferences window shown again for a better reference file, on a real
// X server under a window manager: the screen holds one Preferences window.
#include "X11Windows.h"

#include "app/Menu.h"
#include "support/AppSandbox.h"
#include "support/RefusedReferenceFile.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace {

using namespace X11Windows;

// Our client windows the X server shows now under `title`.
int ViewableWindowsTitled(const QString& title)
{
    int viewable = 0;
    for (xcb_window_t window : ClientWindowsOf(QCoreApplication::applicationPid())) {
        if (QString::fromUtf8(Property(window, "_NET_WM_NAME")) != title)
            continue;
        const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(Connection(), window);
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
            xcb_get_window_attributes_reply(Connection(), cookie, nullptr), &free);
        if (reply && reply->map_state == XCB_MAP_STATE_VIEWABLE)
            ++viewable;
    }
    return viewable;
}

class PreferencesWindowsTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        QString why;
        if (!windowManager.Start(&why))
            GTEST_SKIP() << qPrintable(why);
        StartUp();
    }

    WindowManager windowManager;
};

TEST_F(PreferencesWindowsTest, ARefusedReferenceFileLeavesOneWindowOnScreen)
{
    const QString refused = WriteRefusedReferenceFile(root);
    const QString good = app.fMeasurementFilePath;
    int onScreen = -1;
    AnswerRefusedThenGoodReferenceFile(refused, Globals::FolderItemFromAbsolutePath(good), messages,
                                       [&onScreen](PreferencesDialog*, PreferencesDialog* again) {
                                           ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
                                           // What the window manager has made of it settles.
                                           QTest::qWait(200);
                                           onScreen = ViewableWindowsTitled(again->windowTitle());
                                       });
    Menu::Instance()->Item(QStringLiteral("Preferences"))->trigger();

    EXPECT_EQ(onScreen, 1);
    EXPECT_EQ(messages.size(), 1) << "the loader says why the file was refused";
    EXPECT_EQ(app.fMeasurementFilePath, good);
    QTest::qWait(100);
    EXPECT_EQ(ViewableWindowsTitled(QStringLiteral("Preferences")), 0);
}

} // namespace
