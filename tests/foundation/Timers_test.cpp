/*
 * Drives three timers through their life of Init, Start, Stop and firing. Most tests call
 * Event_Action directly, which fires at once without waiting; those about real timing run the Qt
 * event loop through WaitUntil and RunEventsFor, because a started timer cannot fire unless events
 * are processed. What a firing did is read from counters: clicks on a button, close events of a
 * window, calls to a listener, or the opened images, beeps and errors recorded by FakeAppServices.
 * The mouse button is simulated through an override that the test fixture takes back afterwards.
 */
#include "foundation/ButtonPushTimer.h"
#include "foundation/Exceptions.h"
#include "foundation/OpenDocumentTimer.h"
#include "foundation/WindowMoveListener.h"
#include "foundation/WindowMovedTimer.h"
#include "platform/MouseButtons.h"

#include "support/FakeAppServices.h"
#include "support/ThrowingButtonPushTimer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Generous: these waits only end early when the awaited thing happens.
constexpr int kDeadlineMs = 5000;

// Runs the event loop until `done` holds or the deadline passes.
bool WaitUntil(const std::function<bool()>& done, int deadlineMs = kDeadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while, to give a timer the chance to misbehave.
void RunEventsFor(int ms)
{
    // The condition never holds, so the wait always runs its full time and its result, always
    // false, is of no use.
    WaitUntil([] { return false; }, ms);
}

// Counts close events rather than looking at visibility alone, so a window closed and then shown
// again still gives itself away.
class CountingWindow : public QWidget
{
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        // The base class accepts the event, which lets the close go through and hides the window.
        QWidget::closeEvent(event);
    }
};

struct ClickCounter
{
    explicit ClickCounter(QPushButton& button)
    {
        // The lambda holds the counter's address, so the counter must stay where it is for as long
        // as the button may be clicked. With the button as context, the connection ends when the
        // button is destroyed.
        QObject::connect(&button, &QPushButton::clicked, &button, [this] { ++clicks; });
    }
    int clicks = 0;
};

// ---- ButtonPushTimer ---------------------------------------------------------------

TEST(ButtonPushTimer, ConstructedButNotStartedNeverFires)
{
    QPushButton button;
    ClickCounter counter(button);
    // The arguments are the button to push, the window, the dispatch code, the flag that keeps the
    // window open, and the period. The wait of 150 below is more than seven periods long.
    ButtonPushTimer timer(&button, nullptr, ButtonPushTimer::kCloseWindow, false, 20);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.Period(), 20);
    RunEventsFor(150);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(timer.HasFinished());
}

TEST(ButtonPushTimer, ButtonTakesTheFiringAndTheWindowStays)
{
    CountingWindow window;
    window.show();
    auto* button = new QPushButton(&window);
    ClickCounter counter(*button);
    // The code asks for the window to be closed, yet with a button present the firing only pushes
    // the button. The long period keeps the timer itself out of the test, which fires by hand.
    ButtonPushTimer timer(button, &window, ButtonPushTimer::kCloseWindow, false, 1000);

    timer.Event_Action();

    EXPECT_TRUE(timer.HasFinished());
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(timer.Window(), &window);
}

TEST(ButtonPushTimer, ButtonGoneBeforeTheFiringPushesNothingAndLeavesTheWindow)
{
    CountingWindow window;
    window.show();
    auto* button = new QPushButton(&window);
    ButtonPushTimer timer(button, &window, ButtonPushTimer::kCloseWindow, false, 1000);
    // The timer has to notice the deletion and still remember that it was given a button. If a
    // vanished button were treated like no button at all, the code kCloseWindow would now close
    // the window.
    delete button;

    timer.Event_Action();

    EXPECT_TRUE(timer.HasFinished());
    EXPECT_EQ(window.closes, 0);
    EXPECT_TRUE(window.isVisible());
}

// One firing without a button. The window closes only if there is one, the dispatch code is -1 and
// keepWindowOpen is false.
struct WindowFiringCase
{
    const char* name;
    bool hasWindow;
    qint64 dispatch;
    bool keepWindowOpen;
    bool closes;
};

class ButtonPushTimerButtonlessFiring : public ::testing::TestWithParam<WindowFiringCase>
{
};

TEST_P(ButtonPushTimerButtonlessFiring, ClosesTheWindowOnlyWhenAskedTo)
{
    const WindowFiringCase& c = GetParam();
    // Made and shown even in the rows without a window, where it must stay open because the timer
    // was never given it.
    CountingWindow window;
    window.show();
    ButtonPushTimer timer(nullptr, c.hasWindow ? &window : nullptr, c.dispatch, c.keepWindowOpen,
                          1000);

    timer.Event_Action();

    EXPECT_TRUE(timer.HasFinished());
    EXPECT_EQ(window.closes, c.closes ? 1 : 0);
    EXPECT_EQ(window.isVisible(), !c.closes);
    if (c.closes) {
        // Closing also makes the timer let go of the window; if it stays open, the timer keeps
        // pointing to it.
        EXPECT_EQ(timer.Window(), nullptr);
    } else if (c.hasWindow) {
        EXPECT_EQ(timer.Window(), &window);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPushTimerButtonlessFiring,
    ::testing::Values(WindowFiringCase{"CloseCode", true, -1, false, true},
                      WindowFiringCase{"CodeZero", true, 0, false, false},
                      WindowFiringCase{"CodeOne", true, 1, false, false},
                      WindowFiringCase{"CodeMinusTwo", true, -2, false, false},
                      WindowFiringCase{"KeepOpenWithCloseCode", true, -1, true, false},
                      WindowFiringCase{"KeepOpenWithCodeZero", true, 0, true, false},
                      WindowFiringCase{"NoWindow", false, -1, false, false},
                      WindowFiringCase{"NoWindowKeepOpen", false, -1, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonPushTimer, ClosedWindowIsNotClosedAgainOnTheNextFiring)
{
    CountingWindow window;
    window.show();
    ButtonPushTimer timer(nullptr, &window, ButtonPushTimer::kCloseWindow, false, 1000);
    timer.Event_Action();
    // Shown again so that a second close could succeed and be counted. The timer let go of the
    // window at the first firing, so the count stays at 1.
    window.show();
    timer.Start();
    timer.Event_Action();
    EXPECT_EQ(window.closes, 1);
    EXPECT_TRUE(window.isVisible());
    timer.Stop();
}

TEST(ButtonPushTimer, FiringAfterTheWindowIsGoneDoesNothing)
{
    auto window = std::make_unique<CountingWindow>();
    ButtonPushTimer timer(nullptr, window.get(), ButtonPushTimer::kCloseWindow, false, 1000);
    // Nobody tells the timer that the window is destroyed. Window() must turn null by itself, or
    // the firing would reach a dead object.
    window.reset();
    EXPECT_EQ(timer.Window(), nullptr);
    timer.Event_Action();
    EXPECT_TRUE(timer.HasFinished());
}

TEST(ButtonPushTimer, StopBeforeThePeriodKeepsItFromFiring)
{
    QPushButton button;
    ClickCounter counter(button);
    ButtonPushTimer timer(&button, nullptr, 0, false, 100);
    timer.Start();
    EXPECT_TRUE(timer.IsActive());
    timer.Stop();
    EXPECT_FALSE(timer.IsActive());
    RunEventsFor(300);
    EXPECT_EQ(counter.clicks, 0);
    EXPECT_FALSE(timer.HasFinished());
}

TEST(ButtonPushTimer, InitStopsAndSetsThePeriod)
{
    ButtonPushTimer timer(nullptr, nullptr, 0, false, 3000);
    timer.Start();
    timer.Init(70);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.Period(), 70);
}

TEST(ButtonPushTimer, FiresOnceAndStartArmsItAgain)
{
    QPushButton button;
    ClickCounter counter(button);
    ButtonPushTimer timer(&button, nullptr, 0, false, 30);
    timer.Start();
    ASSERT_TRUE(WaitUntil([&] { return counter.clicks > 0; }));
    // More than six further periods of 30 pass, so a repeating timer would have clicked again by
    // now.
    RunEventsFor(200);
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_FALSE(timer.IsActive());

    // Start without an argument uses the period from the constructor again, and the same object
    // can fire a second time.
    timer.Start();
    EXPECT_EQ(timer.Period(), 30);
    ASSERT_TRUE(WaitUntil([&] { return counter.clicks > 1; }));
    EXPECT_EQ(counter.clicks, 2);
}

TEST(ButtonPushTimer, SplashUseClosesItsModalWindow)
{
    // The splash window waits in its own modal run until its timer closes it.
    QDialog splash;
    ButtonPushTimer timer(nullptr, &splash, ButtonPushTimer::kCloseWindow, false, 50);
    bool timedOut = false;
    // Ends the modal run if the timer fails, so the test reports an error instead of hanging. With
    // the dialog as context, a pending call is dropped when the dialog is destroyed and cannot
    // write to timedOut later.
    QTimer::singleShot(kDeadlineMs, &splash, [&] {
        timedOut = true;
        splash.reject();
    });
    // exec blocks until the dialog closes, so the start is queued and happens inside its event
    // loop, as it would for a splash window that is already showing.
    QTimer::singleShot(0, &splash, [&] { timer.Start(); });

    splash.exec();

    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(timer.HasFinished());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(timer.Window(), nullptr);
}

TEST(ButtonPushTimer, SplashPeriodIsKept)
{
    QWidget splash;
    ButtonPushTimer timer(nullptr, &splash, ButtonPushTimer::kCloseWindow, false, 3000);
    EXPECT_EQ(timer.Period(), 3000);
    timer.Start();
    EXPECT_TRUE(timer.IsActive());
    EXPECT_FALSE(timer.HasFinished());
    timer.Stop();
}

TEST(ButtonPushTimer, ErrorInThePushIsReportedAs010_005)
{
    // Must exist before the firing, because it records the errors that the timer reports. The
    // exception does not leave Event_Action; it arrives here with module 10, location 5 and the
    // request to quit.
    FakeAppServices app;
    QPushButton button;
    ThrowingButtonPushTimer timer(&button, nullptr, 0, false, 1000);
    timer.Event_Action();
    ASSERT_EQ(app.handled.size(), 1u);
    EXPECT_EQ(app.handled[0].module, 10);
    EXPECT_EQ(app.handled[0].location, 5);
    EXPECT_TRUE(app.handled[0].quit);
    EXPECT_EQ(app.handled[0].what, "push");
    // A push that failed still counts as a finished firing.
    EXPECT_TRUE(timer.HasFinished());
}

TEST(ButtonPushTimer, ErrorInTheCloseIsReportedAs010_005)
{
    FakeAppServices app;
    QWidget window;
    // Without a button the error comes from closing the window instead, and it is reported under
    // the same module and location.
    ThrowingButtonPushTimer timer(nullptr, &window, ButtonPushTimer::kCloseWindow, false, 1000);
    timer.Event_Action();
    ASSERT_EQ(app.handled.size(), 1u);
    EXPECT_EQ(app.handled[0].module, 10);
    EXPECT_EQ(app.handled[0].location, 5);
    EXPECT_TRUE(app.handled[0].quit);
}

// ---- OpenDocumentTimer -------------------------------------------------------------

TEST(OpenDocumentTimer, NewTimerIsNotRunningAndNeverFires)
{
    FakeAppServices app;
    app.openDocuments = {"/photos/target.tif"};
    app.openDocumentsCount = 1;
    OpenDocumentTimer timer;
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.DefaultPeriod(), 250);
    // Longer than the default period of 250, so a timer that started itself would have opened the
    // waiting document.
    RunEventsFor(400);
    EXPECT_TRUE(app.openedImages.empty());
    EXPECT_EQ(app.beeps, 0);
}

TEST(OpenDocumentTimer, StartFiresOnceAfterTheDefaultPeriod)
{
    FakeAppServices app;
    app.openDocuments = {"/photos/target.tif"};
    app.openDocumentsCount = 1;
    OpenDocumentTimer timer;
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.Period(), 250);

    ASSERT_TRUE(WaitUntil([&] { return !timer.IsRunning(); }));
    // Waits out another full period after the firing to show that the timer does not repeat.
    RunEventsFor(400);
    ASSERT_EQ(app.openedImages.size(), 1u);
    EXPECT_EQ(app.openedImages[0], QStringLiteral("/photos/target.tif"));
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsActive());
}

TEST(OpenDocumentTimer, StopBeforeAGivenPeriodKeepsItFromFiring)
{
    FakeAppServices app;
    OpenDocumentTimer timer;
    timer.Start(1000);
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(timer.Period(), 1000);
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsActive());
    RunEventsFor(100);
    EXPECT_EQ(app.beeps, 0);
}

TEST(OpenDocumentTimer, InitStops)
{
    FakeAppServices app;
    OpenDocumentTimer timer;
    timer.Start();
    timer.Init();
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.IsActive());
}

// What is pending before a firing and what it should cause. The count decides, not the length of
// the list: exactly 1 opens the first document, and any other count in these rows beeps.
struct PendingCase
{
    const char* name;
    QStringList documents;
    qint64 count;
    QStringList opened;
    int beeps;
};

class OpenDocumentTimerFiring : public ::testing::TestWithParam<PendingCase>
{
};

TEST_P(OpenDocumentTimerFiring, OpensTheOnePendingDocumentOrBeeps)
{
    const PendingCase& c = GetParam();
    FakeAppServices app;
    app.openDocuments = c.documents;
    app.openDocumentsCount = c.count;
    OpenDocumentTimer timer;
    timer.Start();

    timer.Event_Action();
    // The timer was started and then fired by hand, so the scheduled firing is still to be called
    // off.
    timer.Stop();

    EXPECT_EQ(QStringList(app.openedImages.begin(), app.openedImages.end()), c.opened);
    EXPECT_EQ(app.beeps, c.beeps);
    // A firing only reads the pending list and its count; clearing them is left to others.
    EXPECT_EQ(app.openDocuments, c.documents);
    EXPECT_EQ(app.openDocumentsCount, c.count);
}

// CountOneOfLongerList opens only a.tif although two are listed. CountAheadOfEmptyList has a count
// of 1 with nothing to open, so it neither opens nor beeps.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenDocumentTimerFiring,
    ::testing::Values(PendingCase{"One", {"/p/a.tif"}, 1, {"/p/a.tif"}, 0},
                      PendingCase{"None", {}, 0, {}, 1},
                      PendingCase{"Two", {"/p/a.tif", "/p/b.tif"}, 2, {}, 1},
                      PendingCase{"CountOneOfLongerList", {"/p/a.tif", "/p/b.tif"}, 1, {"/p/a.tif"}, 0},
                      PendingCase{"CountAheadOfEmptyList", {}, 1, {}, 0},
                      PendingCase{"NegativeCount", {"/p/a.tif"}, -1, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpenDocumentTimer, FiringClearsTheRunningFlag)
{
    FakeAppServices app;
    OpenDocumentTimer timer;
    timer.Start();
    timer.Event_Action();
    EXPECT_FALSE(timer.IsRunning());
    timer.Stop();
}

TEST(OpenDocumentTimer, FiringTwiceOpensTwice)
{
    FakeAppServices app;
    app.openDocuments = {"/p/a.tif"};
    app.openDocumentsCount = 1;
    OpenDocumentTimer timer;
    timer.Event_Action();
    // The first firing left the pending document in place, so the second opens it again.
    timer.Event_Action();
    EXPECT_EQ(app.openedImages.size(), 2u);
    EXPECT_EQ(app.beeps, 0);
}

// ---- WindowMovedTimer ------------------------------------------------------------------

class FakeMovedWindow : public QObject, public WindowMoveListener
{
public:
    void DoWindowsWindowMovedMouseUp() override
    {
        ++calls;
        // Calling an empty std::function throws, so tests that only count calls can leave onCall
        // unset.
        if (onCall)
            onCall();
    }
    int calls = 0;
    std::function<void()> onCall;
};

class WindowMovedTimerTest : public ::testing::Test
{
protected:
    // The override outlives the test that sets it. Taking it back here, which also happens after a
    // failed ASSERT, keeps a simulated button from reaching the next test.
    void TearDown() override { SetMouseButtonDownOverride(std::nullopt); }
};

TEST_F(WindowMovedTimerTest, BuiltWithAWindowIsStoppedWithThatPeriod)
{
    FakeMovedWindow window;
    WindowMovedTimer timer(&window, 100);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.Period(), 100);
    EXPECT_EQ(timer.Interval(), 100);
    EXPECT_EQ(timer.Window(), &window);
}

TEST_F(WindowMovedTimerTest, FiringWhileTheButtonIsHeldOnlyArmsItAgain)
{
    FakeMovedWindow window;
    WindowMovedTimer timer(&window, 100);
    SetMouseButtonDownOverride(true);
    timer.Start();
    // A held button means the window is still being dragged, so the firing puts off the call and
    // leaves the timer running for another look.
    timer.Event_Action();
    EXPECT_TRUE(timer.IsActive());
    EXPECT_EQ(window.calls, 0);
    timer.Stop();
}

TEST_F(WindowMovedTimerTest, WaitsForTheButtonThenTellsTheWindowOnce)
{
    FakeMovedWindow window;
    WindowMovedTimer timer(&window, 100);
    SetMouseButtonDownOverride(true);
    timer.Start();

    // About three periods of 100 pass with the button down, so the timer must arm itself again
    // more than once.
    RunEventsFor(350);
    EXPECT_EQ(window.calls, 0);
    EXPECT_TRUE(timer.IsActive());

    SetMouseButtonDownOverride(false);
    ASSERT_TRUE(WaitUntil([&] { return window.calls > 0; }));
    EXPECT_FALSE(timer.IsActive());
    RunEventsFor(300);
    EXPECT_EQ(window.calls, 1);
}

TEST_F(WindowMovedTimerTest, WithoutAWindowItOnlyStops)
{
    SetMouseButtonDownOverride(false);
    WindowMovedTimer timer;
    EXPECT_EQ(timer.Window(), nullptr);
    EXPECT_EQ(timer.Period(), 0);
    // The period of 0 is kept as given, but the interval in use is above 0. A QTimer with interval
    // 0 would fire on each pass of the event loop.
    EXPECT_GT(timer.Interval(), 0);
    timer.Start();
    EXPECT_TRUE(timer.IsActive());
    timer.Event_Action();
    EXPECT_FALSE(timer.IsActive());
}

TEST_F(WindowMovedTimerTest, InitStopsAndSetsThePeriod)
{
    WindowMovedTimer timer(nullptr, 100);
    timer.Start();
    timer.Init(40);
    EXPECT_FALSE(timer.IsActive());
    EXPECT_EQ(timer.Period(), 40);
    EXPECT_EQ(timer.Interval(), 40);
}

TEST_F(WindowMovedTimerTest, WindowGoneOrNotAListenerIsNotTold)
{
    SetMouseButtonDownOverride(false);
    auto window = std::make_unique<FakeMovedWindow>();
    WindowMovedTimer timerOfGoneWindow(window.get(), 100);
    window.reset();
    timerOfGoneWindow.Start();
    timerOfGoneWindow.Event_Action();
    EXPECT_FALSE(timerOfGoneWindow.IsActive());

    // The timer accepts any QObject, so it has to find out at run time whether the object can be
    // told. This one cannot, and the timer just stops.
    QObject notAListener;
    WindowMovedTimer timerOfPlainObject(&notAListener, 100);
    timerOfPlainObject.Start();
    timerOfPlainObject.Event_Action();
    EXPECT_FALSE(timerOfPlainObject.IsActive());
}

TEST_F(WindowMovedTimerTest, WindowMayDropTheTimerWhenTold)
{
    // The main window stops and releases its timer from inside the call.
    SetMouseButtonDownOverride(false);
    FakeMovedWindow window;
    auto* timer = new WindowMovedTimer(&window, 20);
    // Turns null when the timer is destroyed, which lets the test see the deletion without
    // touching the dead object.
    QPointer<WindowMovedTimer> watch = timer;
    // Deletes the timer while its own firing is still on the call stack. Event_Action must
    // therefore finish its work before it tells the window and not use its members afterwards.
    window.onCall = [&] { delete timer; };
    timer->Start();
    ASSERT_TRUE(WaitUntil([&] { return watch.isNull(); }));
    EXPECT_EQ(window.calls, 1);
}

} // namespace
