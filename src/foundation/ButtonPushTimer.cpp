/*
 * Runs a single-shot timer whose firing either clicks a button or, when none was given, closes a
 * window if the dispatch code and keep-open flag allow it. The constructor only sets the period;
 * Start arms the timer, and Init or Stop disarms it. QPointers let a firing notice targets deleted
 * in the meantime.
 */
#include "foundation/ButtonPushTimer.h"

#include "foundation/Guarded.h"

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace {

// QTimer takes an int and refuses negative intervals.
int TimerInterval(qint64 periodMs)
{
    // A period of -5 becomes 0, and one above INT_MAX is held there instead of being changed by
    // the cast.
    return int(std::clamp<qint64>(periodMs, 0, INT_MAX));
}

} // namespace

ButtonPushTimer::ButtonPushTimer(QPushButton* button, QWidget* window, qint64 windowDispatch,
                                 bool keepWindowOpen, qint64 periodMs, QObject* parent)
    : QObject(parent)
{
    fMyModuleNumber = 10;
    RunGuarded(fMyModuleNumber, 1, [&] {
        fTimer.setSingleShot(true);
        connect(&fTimer, &QTimer::timeout, this, &ButtonPushTimer::Event_Action);
        fButton = button;
        fHasButton = button != nullptr;
        fKeepWindowOpen = keepWindowOpen;
        fHasFinished = false;
        fWindow = window;
        fWindowDispatch = windowDispatch;
        Init(periodMs);
    });
}

void ButtonPushTimer::Init(qint64 periodMs)
{
    RunGuarded(fMyModuleNumber, 2, [&] {
        fTimer.stop();
        fPeriod = periodMs;
        fTimer.setInterval(TimerInterval(periodMs));
    });
}

void ButtonPushTimer::Start()
{
    RunGuarded(fMyModuleNumber, 3, [&] { fTimer.start(); });
}

void ButtonPushTimer::Stop()
{
    RunGuarded(fMyModuleNumber, 4, [&] { fTimer.stop(); });
}

void ButtonPushTimer::Event_Action()
{
    RunGuarded(fMyModuleNumber, 5, [&] {
        // Set before acting, so code run by the click or close already sees it; Start and Init do
        // not clear it.
        fHasFinished = true;
        if (fHasButton) {
            // A button takes the firing alone: the window stays as it is.
            if (fButton)
                PushButton(*fButton);
            return;
        }
        if (fKeepWindowOpen)
            return;
        if (fWindow && fWindowDispatch == kCloseWindow) {
            // fWindow is cleared before the close, so a later firing cannot close the same window
            // again.
            QPointer<QWidget> window = fWindow;
            fWindow = nullptr;
            CloseWindow(*window);
        }
    });
}

void ButtonPushTimer::PushButton(QPushButton& button)
{
    button.click();
}

void ButtonPushTimer::CloseWindow(QWidget& window)
{
    window.close();
}
