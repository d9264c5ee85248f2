#pragma once

// Input as a user would give it, through Qt Test, so the windows' own
// handlers run headless. A press that closes its window ends the input there:
// nothing is sent to a widget that is gone.

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace UserInput {

// Sends one key to the focused control of the window (or the window itself);
// a key the control ignores travels up to the window as it would on screen.
// `text` is what the key types, given as the window system would give it.
inline void PressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = {})
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QPointer<QWidget> guard(target);
    const auto code = static_cast<Qt::Key>(key);
    QTest::sendKeyEvent(QTest::Press, target, code, text, modifiers);
    if (guard)
        QTest::sendKeyEvent(QTest::Release, target, code, text, modifiers);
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
    QTest::mousePress(widget, button, {}, at);
    if (guard)
        QTest::mouseRelease(widget, button, {}, at);
}

// Two clicks in quick succession: the second press arrives as a double-click,
// as the window system delivers it.
inline void DoubleClick(QWidget* widget, QPoint at = QPoint(5, 5), Qt::MouseButton button = Qt::LeftButton)
{
    QPointer<QWidget> guard(widget);
    Click(widget, at, button);
    if (guard)
        QTest::mouseDClick(widget, button, {}, at);
    if (guard)
        QTest::mouseRelease(widget, button, {}, at);
}

// A user's choice of a popup row: Qt reports it as `activated`, which a
// change made by code does not raise.
inline void ChooseRow(QComboBox* popup, int row)
{
    popup->setCurrentIndex(row);
    emit popup->activated(row);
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

} // namespace UserInput
