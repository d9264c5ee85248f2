#pragma once

#include <QObject>
#include <QTimer>
#include <QtGlobal>

// Opens the one document handed to the application, a moment after Start, or
// beeps when there is not exactly one. Errors of the set-up operations go to
// the application's fatal-error exit under module 291; the firing itself
// catches nothing.
class OpenDocumentTimer : public QObject
{
    Q_OBJECT

public:
    explicit OpenDocumentTimer(QObject* parent = nullptr);

    // Stops the timer.
    void Init();
    // One firing after the default period, or after `periodMs`.
    void Start();
    void Start(qint64 periodMs);
    // Disarms the timer; a firing still pending does not happen.
    void Stop();
    // Whether a firing is pending, as this class recorded it.
    bool IsRunning() const { return fIsRunning; }

    // The timer has fired. Public so that the firing can be run on demand.
    void Event_Action();

    bool IsActive() const { return fTimer.isActive(); }
    qint64 Period() const { return fTimer.interval(); }
    qint64 DefaultPeriod() const { return fDefaultPeriod; }

private:
    void Arm(qint64 periodMs);

    qint64 fMyModuleNumber = 291;
    qint64 fDefaultPeriod = 250;
    bool fIsRunning = false;
    QTimer fTimer;
};
