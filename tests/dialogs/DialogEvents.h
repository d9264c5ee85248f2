#pragma once

// Input as a user would give it, delivered straight to the widgets so the
// dialogs' own handlers run headless.

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace DialogEvents {

// Sends one key to the focused control of the window (or the window itself);
// a key the control ignores travels up to the window as it would on screen.
inline void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(target, &release);
    }
}

// Types printable ASCII text into the focused control.
inline void Type(QWidget* window, const QString& text)
{
    for (QChar c : text)
        PressKey(window, c.toUpper().unicode(), Qt::NoModifier, QString(c));
}

inline void Click(QWidget* widget, QPoint at = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton)
{
    QPointer<QWidget> guard(widget);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
}

// Two clicks in quick succession: the second press arrives as a double-click,
// as the window system delivers it.
inline void DoubleClick(QWidget* widget, QPoint at = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton)
{
    Click(widget, at, button);
    QPointer<QWidget> guard(widget);
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonDblClick, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (guard) {
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
}

// Lets the event loop run for the given time.
inline void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ends every modal run still going after a few seconds, so that a dialog that
// a broken answer left open fails its test instead of hanging the suite.
class Watchdog
{
public:
    explicit Watchdog(int ms = 5000)
    {
        fTimer.setSingleShot(true);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible()) {
                    fFired = true;
                    w->hide();
                }
            }
        });
        fTimer.start(ms);
    }
    bool Fired() const { return fFired; }

private:
    QTimer fTimer;
    bool fFired = false;
};

} // namespace DialogEvents
