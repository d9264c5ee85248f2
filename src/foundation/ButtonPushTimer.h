#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

// A timer that acts once, a set time after Start: it pushes its button as a
// click would, or, without a button, may close its window. Each operation
// reports an error through the application's fatal-error exit under module 10.
class ButtonPushTimer : public QObject
{
    Q_OBJECT

public:
    // What a firing without a button does with the window when it is -1.
    static constexpr qint64 kCloseWindow = -1;

    ButtonPushTimer(QPushButton* button, QWidget* window, qint64 windowDispatch,
                    bool keepWindowOpen, qint64 periodMs, QObject* parent = nullptr);

    // Stops the timer and sets its period in milliseconds.
    void Init(qint64 periodMs);
    // Arms the timer for one firing, one period from now.
    void Start();
    // Disarms the timer; a firing still pending does not happen.
    void Stop();
    // The timer has fired. Public so that the firing can be run on demand.
    void Event_Action();

    bool IsActive() const { return fTimer.isActive(); }
    qint64 Period() const { return fPeriod; }
    bool HasFinished() const { return fHasFinished; }
    QWidget* Window() const { return fWindow; }
    QPushButton* Button() const { return fButton; }

protected:
    // How a firing pushes the button and closes the window.
    virtual void PushButton(QPushButton& button);
    virtual void CloseWindow(QWidget& window);

private:
    qint64 fMyModuleNumber = 10;
    QTimer fTimer;
    // The button and the window belong to their window; a firing after either
    // is gone finds none and leaves it alone.
    QPointer<QPushButton> fButton;
    // Whether a button was given: a firing meant for a button that has gone
    // since pushes nothing and still leaves the window alone.
    bool fHasButton = false;
    qint64 fPeriod = 0;
    bool fKeepWindowOpen = false;
    bool fHasFinished = false;
    QPointer<QWidget> fWindow;
    qint64 fWindowDispatch = 0;
};
