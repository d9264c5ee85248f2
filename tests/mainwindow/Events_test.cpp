// The main window's own events: the magnifier key, closing and moving.
#include "support/WindowSandbox.h"

#include "foundation/WindowMovedTimer.h"
#include "mainwindow/PatchCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

using EventsTest = WindowSandbox;

// Key events go to the focus widget, or to the window when it has none.
QWidget* KeyTarget(CheckerWindow& w)
{
    // The focus widget belongs to the whole application and may be null or sit in another window,
    // so the window check makes w itself the target in both cases.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == &w ? focus : &w;
}

// sendEvent delivers at once and leaves the event with the caller, so an event on the stack will
// do and its effects can be checked on the very next line.
void Press(CheckerWindow& w, int key, const QString& text, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(KeyTarget(w), &event);
}

// With autoRepeat set this is the release half of a repeat pair; the default stands for the finger
// really leaving the key.
void Release(CheckerWindow& w, int key, const QString& text, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
    QApplication::sendEvent(KeyTarget(w), &event);
}

// The flag and the four controls must agree. A false result only says that at least one of them
// differs, so it cannot show that all of them are gone. isHidden asks for a control's own state,
// which does not depend on whether its parent is on screen.
bool MagnifierShows(CheckerWindow& w)
{
    return w.IsShowingMagnifier() && !w.CursorCanvas()->isHidden() && !w.AverageText()->isHidden() &&
           !w.SampleSizePopup()->isHidden() && !w.SampleSizeText()->isHidden();
}

// Being used and being held are separate answers: "a" away from the preview returns false and
// shows nothing, yet the key is remembered as down, so that the magnifier can still come up when
// the pointer arrives later.
TEST_F(EventsTest, TheMagnifierKeyOverThePreview)
{
    const struct
    {
        const char* name;
        QString key;
        bool pointerOver;
        bool centersTicked;
        bool used;
        bool shows;
        bool held;
    } cases[] = {
        {"a over the preview", QStringLiteral("a"), true, true, true, true, true},
        {"capital A", QStringLiteral("A"), true, false, true, true, true},
        {"a elsewhere", QStringLiteral("a"), false, true, false, false, true},
        {"another key", QStringLiteral("b"), true, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckerWindow& w = Open();
        if (c.pointerOver)
            w.OurCanvas()->MouseEnter();
        // The markers are set before the key goes down because the last check is about their
        // giving way. The first row expects true && !true, no grid; "a elsewhere" expects true &&
        // !false, so its grid stays.
        w.SetShowCentersBoxValue(c.centersTicked);
        EXPECT_EQ(w.Event_KeyDown(c.key), c.used);
        EXPECT_EQ(MagnifierShows(w), c.shows);
        EXPECT_EQ(w.MagnifierKeyDown(), c.held);
        // The markers give way to the magnifier, and only when they were on.
        EXPECT_EQ(w.fGridShown, c.centersTicked && !c.shows);
    }
}

TEST_F(EventsTest, AnyKeyUpEndsTheMagnifierAndBringsTheMarkersBack)
{
    // The release of "x" ends the magnifier just as that of "a" does, so the key-up handler must
    // not compare the key with the one that started it.
    for (const QString& released : {QStringLiteral("a"), QStringLiteral("x")}) {
        SCOPED_TRACE(released.toStdString());
        CheckerWindow& w = Open();
        w.OurCanvas()->MouseEnter();
        w.SetShowCentersBoxValue(true);
        // These two are the starting point of the case: without a magnifier up and markers gone,
        // the checks after the release would prove nothing about the way back.
        ASSERT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
        ASSERT_FALSE(w.fGridShown);
        w.Event_KeyUp(released);
        EXPECT_FALSE(w.MagnifierKeyDown());
        EXPECT_FALSE(w.IsShowingMagnifier());
        EXPECT_TRUE(w.CursorCanvas()->isHidden());
        EXPECT_TRUE(w.SampleSizePopup()->isHidden());
        EXPECT_TRUE(w.fGridShown);
    }
}

// The counterpart of the test before: ending the magnifier restores the earlier state of the
// markers and must not simply switch them on.
TEST_F(EventsTest, WithTheMarkersOffTheyStayOff)
{
    CheckerWindow& w = Open();
    w.OurCanvas()->MouseEnter();
    ASSERT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
    w.Event_KeyUp(QStringLiteral("a"));
    EXPECT_FALSE(w.fGridShown);
}

TEST_F(EventsTest, LeavingThePreviewWhileHoldingKeepsTheGridSizeWithinReach)
{
    CheckerWindow& w = Open();
    w.OurCanvas()->MouseEnter();
    ASSERT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
    // Leaving hides the sampler canvas and the average, but the popup and its label stay, so the
    // pointer can travel to the popup while the key is down.
    w.OurCanvas()->MouseExit();
    EXPECT_FALSE(w.IsShowingMagnifier());
    EXPECT_TRUE(w.CursorCanvas()->isHidden());
    EXPECT_TRUE(w.AverageText()->isHidden());
    EXPECT_FALSE(w.SampleSizePopup()->isHidden());
    EXPECT_FALSE(w.SampleSizeText()->isHidden());
    // The release then only clears the held flag.
    w.Event_KeyUp(QStringLiteral("a"));
    // With the magnifier already gone, the key-up handler takes a shorter way: the popup it would
    // hide after a normal showing is still there.
    EXPECT_FALSE(w.MagnifierKeyDown());
    EXPECT_FALSE(w.SampleSizePopup()->isHidden());
}

TEST_F(EventsTest, ARepeatWhileTheMagnifierShowsIsNotUsed)
{
    CheckerWindow& w = Open();
    w.OurCanvas()->MouseEnter();
    ASSERT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
    // The result says whether this key press did something, not whether the key is the right one:
    // the first press returns true, the second false, and the magnifier stays up.
    EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("a")));
    EXPECT_TRUE(MagnifierShows(w));
}

TEST_F(EventsTest, WhileAnOpenDialogRunsKeysAreLeftAlone)
{
    CheckerWindow& w = Open();
    w.OurCanvas()->MouseEnter();
    ASSERT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
    // The flag is raised only after the magnifier is up, so that an ignored release can be seen:
    // both the held flag and the controls must keep their state.
    app.fIsDoingOpenDialog = true;
    w.Event_KeyUp(QStringLiteral("a"));
    EXPECT_TRUE(w.MagnifierKeyDown());
    EXPECT_TRUE(MagnifierShows(w));
    EXPECT_FALSE(w.Event_KeyDown(QStringLiteral("a")));
    // A window refuses to close while this flag is set, so it is put back before the test ends.
    app.fIsDoingOpenDialog = false;
}

// Here the key travels as a real Qt event instead of a direct call to Event_KeyDown, which also
// tests that repeats are told apart from a first press and a final release.
TEST_F(EventsTest, TheKeyReachesTheWindowThroughItsFilter)
{
    CheckerWindow& w = Open();
    w.OurCanvas()->MouseEnter();
    Press(w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(MagnifierShows(w));
    // The repeats of a held key come as release and press pairs; they change
    // nothing.
    Release(w, Qt::Key_A, QStringLiteral("a"), true);
    Press(w, Qt::Key_A, QStringLiteral("a"), true);
    EXPECT_TRUE(MagnifierShows(w));
    // The same release as in the repeat pair but without the repeat mark, and only this one ends
    // the magnifier.
    Release(w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_FALSE(w.IsShowingMagnifier());
    EXPECT_FALSE(w.MagnifierKeyDown());
}

TEST_F(EventsTest, AHeldKeyShowsTheMagnifierOnceThePointerComesOverThePreview)
{
    CheckerWindow& w = Open();
    w.SetShowCentersBoxValue(true);
    Press(w, Qt::Key_A, QStringLiteral("a"));
    // The press came while the pointer was elsewhere, so the key is held with nothing shown. The
    // rest of the test builds on exactly this state.
    ASSERT_FALSE(w.IsShowingMagnifier());
    ASSERT_TRUE(w.MagnifierKeyDown());
    // Entering is followed by a repeat pair, as a held key would send it, and the check comes
    // after both. The pair must not clear the held flag on its release half, or its press half
    // would count as a new start.
    w.OurCanvas()->MouseEnter();
    Release(w, Qt::Key_A, QStringLiteral("a"), true);
    Press(w, Qt::Key_A, QStringLiteral("a"), true);
    EXPECT_TRUE(MagnifierShows(w));
    EXPECT_FALSE(w.fGridShown);
    // Leaving and coming back while the key is still held shows it again.
    w.OurCanvas()->MouseExit();
    ASSERT_FALSE(w.IsShowingMagnifier());
    w.OurCanvas()->MouseEnter();
    Release(w, Qt::Key_A, QStringLiteral("a"), true);
    Press(w, Qt::Key_A, QStringLiteral("a"), true);
    EXPECT_TRUE(MagnifierShows(w));
    Release(w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_FALSE(w.IsShowingMagnifier());
    // The markers survive two showings under one key press: leaving and coming back must not make
    // the window forget that they were on before the first.
    EXPECT_TRUE(w.fGridShown);
}

TEST_F(EventsTest, TheKeyWorksWithTheFocusInAControl)
{
    CheckerWindow& w = Open();
    // Qt gives keyboard focus only within the active window, so activation has to come before
    // setFocus.
    QApplication::setActiveWindow(&w);
    w.ModePopup()->show();
    // The opening leaves this popup outside the visible area; (829, 420) lies inside the 998 by
    // 676 content.
    w.ModePopup()->move(829, 420);
    w.ModePopup()->setFocus();
    // Without this focus, Press would fall back to the window and repeat the filter test instead
    // of sending the key through a control.
    if (QApplication::focusWidget() != w.ModePopup())
        GTEST_SKIP() << "the platform gives no focus to an inactive window";
    w.OurCanvas()->MouseEnter();
    Press(w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_TRUE(MagnifierShows(w));
    Release(w, Qt::Key_A, QStringLiteral("a"));
    EXPECT_FALSE(w.IsShowingMagnifier());
}

TEST_F(EventsTest, ClosingTheWindowQuitsTheApplication)
{
    CheckerWindow& w = Open();
    // close runs the window's close handling before it returns, and the window object outlives it,
    // so its counters and controls can still be read below.
    w.close();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(w.isVisible());
    // The popups are emptied as the window goes.
    EXPECT_EQ(w.ModePopup()->count(), 0);
    EXPECT_EQ(w.SampleSizePopup()->count(), 0);
}

TEST_F(EventsTest, AQuitStartedElsewhereIsNotRepeated)
{
    CheckerWindow& w = Open();
    app.DoQuit();
    ASSERT_EQ(quitRequests, 1);
    // The quit under way has been counted already. The close must go through without asking for a
    // second one.
    w.close();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EventsTest, ACloseDuringAnOpenDialogIsRefused)
{
    CheckerWindow& w = Open();
    app.fIsDoingOpenDialog = true;
    // A refused close must leave no trace: the window stays visible, no quit is requested and the
    // mode popup keeps its three rows, so the emptying may happen only once the close is certain.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(quitRequests, 0);
    EXPECT_EQ(w.ModePopup()->count(), 3);
    app.fIsDoingOpenDialog = false;
    // False means that the close is not cancelled. The call itself also requests the quit, which
    // is why the count rises from 0 to 1 without a call to close.
    EXPECT_FALSE(w.Event_CancelClose(false));
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(EventsTest, TheDisplayProfileFollowsTheWindowToAnotherScreen)
{
    const QString defs = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs/");
    QFile adobe(defs + QStringLiteral("Adobe RGB (1998).icc"));
    QFile srgb(defs + QStringLiteral("sRGB IEC61966-2.1.icc"));
    ASSERT_TRUE(adobe.open(QIODevice::ReadOnly));
    ASSERT_TRUE(srgb.open(QIODevice::ReadOnly));
    // Two screens side by side: x from 0 to 1919 belongs to the sRGB one, x from 1920 on to the
    // Adobe RGB one. They are set before the window opens, so that it never looks up a profile of
    // the real display.
    DisplayProfileSource::SetScreensForTesting(std::vector<DisplayProfileSource::Screen>{
        {QRect(0, 0, 1920, 1200), srgb.readAll()}, {QRect(1920, 0, 1920, 1200), adobe.readAll()}});

    std::vector<QString> told;
    WindowHooks hooks;
    // The hook records the description of each profile the window reports, so told.back() is the
    // one announced last.
    hooks.updateDisplayProfileDisplay = [&told](const IccProfile& p) { told.push_back(p.Description()); };
    CheckerWindow& w = Open(hooks);
    w.move(100, 100);
    w.Event_Moved();
    const QString first = w.CurrentDisplayProfile().Description();
    EXPECT_FALSE(first.isEmpty());
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), first);

    // At x = 2100 the 998 pixel wide window lies wholly on the second screen, as it lay wholly on
    // the first at x = 100, so the choice of screen is clear in both places.
    w.move(2100, 100);
    w.Event_Moved();
    const QString second = w.CurrentDisplayProfile().Description();
    EXPECT_NE(second, first);
    EXPECT_EQ(told.back(), second);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" (48)")));
}

TEST_F(EventsTest, TheEndOfAMoveTimerRunsTheMoveOnceAndIsReleased)
{
    // The window never makes this timer itself; one is set here so that the
    // end of a move finds a running timer to stop and drop, both when the
    // timer's own firing (the button is up) reports the end and when the end
    // is reported directly.
    struct Case
    {
        const char* name;
        bool throughTheTimer;
    };
    for (const Case& c : {Case{"timer fires", true}, Case{"direct call", false}}) {
        SCOPED_TRACE(c.name);
        int told = 0;
        WindowHooks hooks;
        hooks.updateDisplayProfileDisplay = [&told](const IccProfile&) { ++told; };
        CheckerWindow& w = Open(hooks);
        w.fWindowMovedTimer = std::make_unique<WindowMovedTimer>(&w, 100);
        // A QPointer turns null when its object is destroyed, so it can still be asked about the
        // timer after the window has dropped it.
        const QPointer<WindowMovedTimer> timer = w.fWindowMovedTimer.get();
        timer->Start();
        ASSERT_TRUE(timer->IsActive());
        // Opening the window may already have called the hook; counting starts anew so that only
        // the end of the move is measured.
        told = 0;
        // Event_Action is called directly, so the case needs neither an event loop nor a wait for
        // the interval.
        if (c.throughTheTimer)
            timer->Event_Action();
        else
            w.DoWindowsWindowMovedMouseUp();
        EXPECT_EQ(told, 1);
        EXPECT_EQ(w.fWindowMovedTimer, nullptr);
        EXPECT_TRUE(timer.isNull()) << "the window released the timer";
        // Nothing fires later: a second report only runs the move again.
        w.DoWindowsWindowMovedMouseUp();
        EXPECT_EQ(told, 2);
    }
}

TEST_F(EventsTest, MarkersNeverTakeThePointer)
{
    CheckerWindow& w = Open();
    // With this attribute Qt hands mouse events to the widget beneath, so a marker cannot cut off
    // the pointer from what it covers.
    for (PatchCenter* marker : w.Content()->findChildren<PatchCenter*>())
        EXPECT_TRUE(marker->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace

namespace {

TEST_F(EventsTest, TheMagnifierShowsTheAverageSampledLast)
{
    CheckerWindow& w = Open();
    w.fPrintPreviewPicture = Photo(570, 380);
    w.OurCanvas()->MouseEnter();
    w.SetShowCentersBoxValue(true);
    // Reads the canvas's average at the moment of the call, not when the lambda is made, so each
    // use compares the label with the latest sampling.
    const auto averageShown = [&w] {
        const QRgb c = w.CursorCanvas()->AveragedColor();
        return QStringLiteral("Avg = (%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
    };

    EXPECT_TRUE(w.Event_KeyDown(QStringLiteral("a")));
    ASSERT_TRUE(MagnifierShows(w));
    // The sampler canvas lies outside the window and never paints; the label
    // shows the average all the same.
    EXPECT_EQ(w.AverageText()->text(), averageShown());

    // A sampling while the magnifier shows brings the label up to date.
    w.fPrintPreviewPicture.fill(qRgb(30, 60, 90));
    // The picture is now one flat colour, so the average over a grid inside it is exactly (30, 60,
    // 90), with no rounding to allow for.
    w.CursorCanvas()->GetAveragedRGB(200, 200, 13);
    ASSERT_EQ(w.CursorCanvas()->AveragedColor(), qRgb(30, 60, 90));
    // Sampling changes the average held by the canvas; this call carries it over to the label.
    w.GetAverageRGBs();
    EXPECT_EQ(w.AverageText()->text(), averageShown());

    // Shown again later, it still names the last average.
    w.CursorCanvas()->GetAveragedRGB(200, 200, 13);
    // Hiding and showing again must refill the label from the last average instead of bringing
    // back an older text.
    w.ShowMagnifier(false);
    w.ShowMagnifier(true);
    EXPECT_EQ(w.AverageText()->text(), QStringLiteral("Avg = (30, 60, 90)"));
}

} // namespace
