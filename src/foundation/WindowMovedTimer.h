#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>

class WindowMoveListener;

// Waits, one period at a time, until the mouse button is up after a move of
// the window, then tells the window once. Catches nothing.
class WindowMovedTimer : public QObject
{
    Q_OBJECT

public:
    // A stopped timer with nobody to tell.
    explicit WindowMovedTimer(QObject* parent = nullptr);
    // A stopped timer that tells `window` (a QObject that implements
    // WindowMoveListener, or none) and waits `periodMs` between looks.
    WindowMovedTimer(QObject* window, qint64 periodMs, QObject* parent = nullptr);

    // Stops the timer and sets its period in milliseconds.
    void Init(qint64 periodMs);
    // One firing, one period from now.
    void Start();
    // Disarms the timer; a firing still pending does not happen.
    void Stop();

    // The timer has fired. Public so that the firing can be run on demand.
    void Event_Action();

    bool IsActive() const { return fTimer.isActive(); }
    qint64 Period() const { return fPeriod; }
    int Interval() const { return fTimer.interval(); }
    QObject* Window() const { return fCheckerWindow; }

private:
    // A timer made without a period still looks only once a second while the
    // button is held, rather than spinning on a zero interval.
    static constexpr int kUnsetInterval = 1000;

    qint64 fPeriod = 0;
    // The window belongs to the application; once it is gone, nobody is told.
    QPointer<QObject> fCheckerWindow;
    QTimer fTimer;
};
