#include "foundation/WindowMovedTimer.h"

#include "foundation/WindowMoveListener.h"
#include "platform/MouseButtons.h"

#include <algorithm>
#include <climits>

WindowMovedTimer::WindowMovedTimer(QObject* parent)
    : QObject(parent)
{
    fTimer.setSingleShot(true);
    fTimer.setInterval(kUnsetInterval);
    connect(&fTimer, &QTimer::timeout, this, &WindowMovedTimer::Event_Action);
    fCheckerWindow = nullptr;
    Stop();
}

WindowMovedTimer::WindowMovedTimer(QObject* window, qint64 periodMs, QObject* parent)
    : QObject(parent)
{
    fTimer.setSingleShot(true);
    connect(&fTimer, &QTimer::timeout, this, &WindowMovedTimer::Event_Action);
    fCheckerWindow = window;
    Init(periodMs);
}

void WindowMovedTimer::Init(qint64 periodMs)
{
    Stop();
    fPeriod = periodMs;
    // QTimer takes an int and refuses negative intervals.
    fTimer.setInterval(int(std::clamp<qint64>(periodMs, 0, INT_MAX)));
}

void WindowMovedTimer::Start()
{
    fTimer.start();
}

void WindowMovedTimer::Stop()
{
    fTimer.stop();
}

void WindowMovedTimer::Event_Action()
{
    if (IsMouseButtonDown()) {
        // Still dragging: look again one period later.
        fTimer.start();
        return;
    }
    Stop();
    // The window may drop this timer while it handles the call, so nothing
    // of the timer is touched afterwards.
    if (auto* listener = dynamic_cast<WindowMoveListener*>(fCheckerWindow.data()))
        listener->DoWindowsWindowMovedMouseUp();
}
