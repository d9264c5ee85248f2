#pragma once

#include "foundation/ButtonPushTimer.h"
#include "foundation/Exceptions.h"

#include <QPushButton>
#include <QWidget>

// A button push timer whose work on the button ("push") or on the window
// ("close") fails, to see where such a failure is reported.
class ThrowingButtonPushTimer : public ButtonPushTimer
{
public:
    using ButtonPushTimer::ButtonPushTimer;

protected:
    void PushButton(QPushButton&) override { throw OutOfBoundsException("push"); }
    void CloseWindow(QWidget&) override { throw NilObjectException("close"); }
};
