#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

class ButtonPushTimer;
class QLabel;

// The splash picture with the version text: at start-up it also says
// "Initializing...", from the menu it serves as the About box. It closes
// itself when its display time is over, through its ButtonPushTimer, or at
// once when clicked. It has no buttons and gives its opener no answer;
// Escape, Return and Enter do nothing.
//
// The texts that need the application object come ready-made from the
// opener, since this folder sits below the application: `title` is the
// finished window title (AboutTitle makes it from the application's name) and
// `versionText` the version line made from kAboutVersionText without a stage
// word. Errors in its operations go to the application's fatal-error exit
// under module 14.
class SplashScreen : public QDialog
{
    Q_OBJECT

public:
    // `showUserName` is accepted for the opener's sake and not used.
    SplashScreen(bool onStartup, bool showUserName, qint64 delayMs, const QString& title,
                 const QString& versionText);
    ~SplashScreen() override;

    // The About title with the application's name in place of "{appname}".
    static QString AboutTitle(const QString& appName);

    // Runs the window modally until its timer or a click closes it.
    void ShowModal();

    QLabel* UserNameText() const;
    QLabel* AllVersionText() const;
    QLabel* InitText() const;
    ButtonPushTimer* DelayTimer() const;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow(const QString& versionText);
    void Layout();
    void CreateControls();
    void Event_Open(const QString& versionText);
    bool Event_MouseDown();

    QPointer<ButtonPushTimer> fDelayTimer;
    qint64 fDelayTimeMs = 0;
    bool fOnStartup = false;
    qint64 fMyModuleNumber = 14;
    QImage fBackdrop;

    QLabel* fUserNameText = nullptr;
    QLabel* fAllVersionText = nullptr;
    QLabel* fInitText = nullptr;
};
