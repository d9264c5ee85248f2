/*
 * Checks the window that serves both as start-up splash and as About box: its texts and layout,
 * its backdrop, and the ways it closes. The delay timer already runs once the window is built;
 * ShowModal then waits until that timer or a mouse click hides it. Tests that click queue the
 * click as an answer first, because ShowModal does not return before the window is closed. Tests
 * of a click or of keys use a display time too long to expire, so the timer cannot be what closed
 * the window.
 */
#include "dialogs/ModalAnswers.h"
#include "dialogs/SplashScreen.h"
#include "foundation/ButtonPushTimer.h"
#include "foundation/InterfacePictures.h"

#include "support/FakeAppServices.h"
#include "support/UserInput.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

#include <optional>

using UserInput::Click;
using UserInput::PressKey;

namespace {

const QString kTitle = QStringLiteral("About KorvelTarnix");
// The leading blank is part of the text: the label is expected to show the string unchanged.
const QString kVersion = QStringLiteral(" Version 1.6b");

// Long enough that only a click can end a run within a test.
constexpr qint64 kNeverMs = 600000;
// Short enough to keep the tests fast.
constexpr qint64 kShortMs = 50;

class SplashScreenTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override
    {
        // An answer still queued here means that a run the test counted on never took it.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        EXPECT_TRUE(fServices.handled.empty());
        ModalAnswers::Clear();
    }

    // A fixture member is built before the test body and destroyed after it, so it outlives the
    // splash screens, which are locals of the tests.
    FakeAppServices fServices;
};

TEST_F(SplashScreenTest, TheAboutTitleCarriesTheApplicationsName)
{
    EXPECT_EQ(SplashScreen::AboutTitle(QStringLiteral("KorvelTarnix")), kTitle);
    // An empty name still leaves the blank after "About".
    EXPECT_EQ(SplashScreen::AboutTitle(QString()), QStringLiteral("About "));
}

TEST_F(SplashScreenTest, BuiltItShowsTheTitleAndTheReadyVersionText)
{
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.windowTitle(), kTitle);
    EXPECT_EQ(splash.size(), QSize(660, 248));
    EXPECT_EQ(splash.AllVersionText()->text(), kVersion);
    EXPECT_EQ(splash.AllVersionText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(splash.AllVersionText()->geometry(), QRect(25, 77, 140, 20));
    EXPECT_TRUE(splash.AllVersionText()->isVisible());
}

TEST_F(SplashScreenTest, InitializingShowsOnlyAtStartUpAndTheUserNameNever)
{
    struct Case
    {
        const char* name;
        bool onStartup;
        bool showUserName;
        // Follows onStartup alone; showUserName makes no difference to it, and the user name label
        // stays hidden and empty in all four cases.
        bool initShown;
    };
    const Case cases[] = {
        {"start-up", true, false, true},
        {"start-up asking for the user name", true, true, true},
        {"About box", false, true, false},
        {"About box without the user name", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashScreen splash(c.onStartup, c.showUserName, kNeverMs, kTitle, kVersion);
        EXPECT_EQ(splash.InitText()->isVisible(), c.initShown);
        EXPECT_FALSE(splash.UserNameText()->isVisible());
        EXPECT_TRUE(splash.UserNameText()->text().isEmpty());
    }
}

TEST_F(SplashScreenTest, InitializingStandsRightAlignedAtTheRight)
{
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    EXPECT_EQ(splash.InitText()->text(), QStringLiteral("Initializing..."));
    EXPECT_EQ(splash.InitText()->geometry(), QRect(483, 77, 147, 21));
    EXPECT_TRUE(splash.InitText()->alignment() & Qt::AlignRight);
    EXPECT_EQ(splash.UserNameText()->geometry(), QRect(25, 107, 230, 20));
}

TEST_F(SplashScreenTest, ItClosesByItselfWhenItsTimeIsOver)
{
    UserInput::Watchdog watchdog;
    QElapsedTimer clock;
    // Started before the window is built, because the constructor starts the delay timer. Started
    // later, the clock could read less than the lower bound, which is 50 * 9 / 10 = 45 ms.
    clock.start();
    SplashScreen splash(true, false, kShortMs, kTitle, kVersion);
    splash.ShowModal();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(splash.isVisible());
    // Closed by the timer, not at once: allow the timer's coarse early firing.
    EXPECT_GE(clock.elapsed(), kShortMs * 9 / 10);
    // ASSERT rather than EXPECT: the next line dereferences the pointer.
    ASSERT_NE(splash.DelayTimer(), nullptr);
    EXPECT_TRUE(splash.DelayTimer()->HasFinished());
}

TEST_F(SplashScreenTest, TheTimerIsStartedWithTheDisplayTime)
{
    // ShowModal is not called here, so an active timer proves that building the window is enough
    // to start it.
    SplashScreen splash(false, true, 15000, kTitle, kVersion);
    ASSERT_NE(splash.DelayTimer(), nullptr);
    EXPECT_EQ(splash.DelayTimer()->Period(), 15000);
    EXPECT_TRUE(splash.DelayTimer()->IsActive());
    EXPECT_EQ(splash.DelayTimer()->Window(), &splash);
    EXPECT_EQ(splash.DelayTimer()->Button(), nullptr);
}

TEST_F(SplashScreenTest, AClickClosesItAtOnce)
{
    UserInput::Watchdog watchdog;
    SplashScreen splash(false, true, kNeverMs, kTitle, kVersion);
    // The point lies on the bare backdrop: the lowest label starts at y 107 and is 20 high, so y
    // 200 is well below it.
    ModalAnswers::Push([](QDialog* d) { Click(d, QPoint(300, 200)); });
    splash.ShowModal();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashScreenTest, AClickOnALabelClosesItToo)
{
    UserInput::Watchdog watchdog;
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    // Delivered to the child label instead of the window, which must close all the same.
    ModalAnswers::Push([](QDialog* d) { Click(qobject_cast<SplashScreen*>(d)->AllVersionText()); });
    splash.ShowModal();
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashScreenTest, TheTimersFiringAfterAClickHasNoEffect)
{
    SplashScreen splash(true, false, kShortMs, kTitle, kVersion);
    ModalAnswers::Push([](QDialog* d) { Click(d); });
    splash.ShowModal();
    ASSERT_FALSE(splash.isVisible());
    // Three display times, 150 ms, let the 50 ms timer run out after the click has closed the
    // window. HasFinished then shows that it did fire, so the window staying hidden is a real
    // result.
    UserInput::RunEventsFor(int(kShortMs) * 3);
    EXPECT_TRUE(splash.DelayTimer()->HasFinished());
    EXPECT_FALSE(splash.isVisible());
}

TEST_F(SplashScreenTest, EscapeReturnAndEnterDoNothing)
{
    UserInput::Watchdog watchdog;
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    // Stays empty if the answer never runs, so the comparison with true below fails in that case
    // as well as when a key closed the window.
    std::optional<bool> openAfterKeys;
    ModalAnswers::Push([&](QDialog* d) {
        // A plain QDialog rejects itself on Escape, so staying open takes handling by the splash
        // screen.
        PressKey(d, Qt::Key_Escape);
        PressKey(d, Qt::Key_Return);
        PressKey(d, Qt::Key_Enter, Qt::KeypadModifier);
        openAfterKeys = d->isVisible();
        // The keys leave the window open, so the answer has to end the run itself.
        Click(d);
    });
    splash.ShowModal();
    EXPECT_EQ(openAfterKeys, true);
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(SplashScreenTest, ItIsCentredAcrossTheMainScreen)
{
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Half the spare width, the fraction dropped: 800 wide gives 70.
    const int spare = screen.width() - 660;
    EXPECT_EQ(splash.x(), screen.left() + spare / 2);
}

TEST_F(SplashScreenTest, ItIsAModalWindowWithoutTitleBarButtons)
{
    SplashScreen splash(true, false, kNeverMs, kTitle, kVersion);
    EXPECT_TRUE(splash.isModal());
    const Qt::WindowFlags flags = splash.windowFlags();
    // A splash window to the window manager, which then gives it no frame.
    EXPECT_EQ(splash.windowType(), Qt::SplashScreen);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(splash.minimumSize(), splash.maximumSize());
}

TEST_F(SplashScreenTest, TheBackdropIsTheSplashPicture)
{
    const QImage picture = TarnixSplash2a();
    // The picture has exactly the window's size, so a pixel of the grabbed window can be compared
    // with the pixel at the same place in the picture.
    ASSERT_EQ(picture.size(), QSize(660, 248));
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    // Equal cache keys mean that both calls return the same shared image data, not a picture built
    // anew.
    EXPECT_EQ(TarnixSplash2a().cacheKey(), picture.cacheKey());
    SplashScreen splash(false, false, kNeverMs, kTitle, kVersion);
    // Brought to the picture's own format, so that pixel() returns values that compare directly.
    const QImage shot = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // A corner that no label covers shows the picture itself.
    EXPECT_EQ(shot.pixel(650, 5), picture.pixel(650, 5));
    EXPECT_EQ(shot.pixel(5, 240), picture.pixel(5, 240));
}

} // namespace
