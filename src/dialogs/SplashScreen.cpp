/*
 * Shows a borderless picture window with a version line for a limited time. The constructor lays
 * out the window, makes the labels, starts the delay timer and shows the window, so it is on
 * screen before ShowModal enters the modal loop. The run ends when the timer closes the window or
 * a mouse press hides it. Escape is blocked by an empty reject(), which is why closeEvent has to
 * accept closes by itself.
 */
#include "dialogs/SplashScreen.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/ButtonPushTimer.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Guarded.h"
#include "foundation/InterfacePictures.h"
#include "foundation/TextReplace.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

SplashScreen::SplashScreen(bool onStartup, bool /*showUserName*/, qint64 delayMs,
                           const QString& title, const QString& versionText)
{
    fMyModuleNumber = 14;
    RunGuarded(fMyModuleNumber, 1, [&] {
        fDelayTimeMs = delayMs;
        fOnStartup = onStartup;
        BuildWindow(versionText);
        show();
        setWindowTitle(title);
    });
}

SplashScreen::~SplashScreen() = default;

QString SplashScreen::AboutTitle(const QString& appName)
{
    return ReplaceAllNoCase(CheckerStrings::kAboutTitle(), CheckerStrings::kAppNameSub(), appName);
}

void SplashScreen::BuildWindow(const QString& versionText)
{
    Layout();
    CreateControls();
    Event_Open(versionText);
}

void SplashScreen::Layout()
{
    setWindowTitle(CheckerStrings::kEmptyString());
    DialogLook::MakeModalWindow(this, QSize(660, 248));
    // A splash window to the window manager: no frame with close, minimise
    // and maximise buttons, which a dialog gets under most of them.
    setWindowFlags(Qt::SplashScreen | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    DialogLook::CentreOnMainScreen(this);
}

void SplashScreen::CreateControls()
{
    fUserNameText = new QLabel(this);
    fUserNameText->setObjectName(QStringLiteral("UserNameText"));
    DialogLook::MakeGreyLabel(fUserNameText, 12, false, false);
    fUserNameText->setGeometry(25, 107, 230, 20);
    fUserNameText->hide();

    fAllVersionText = new QLabel(this);
    fAllVersionText->setObjectName(QStringLiteral("AllVersionText"));
    // Only a first text: Event_Open replaces it with the finished version line before the window
    // is shown.
    fAllVersionText->setText(CheckerStrings::kAboutVersionText());
    DialogLook::MakeGreyLabel(fAllVersionText, 12, false, false);
    fAllVersionText->setGeometry(25, 77, 140, 20);

    fInitText = new QLabel(this);
    fInitText->setObjectName(QStringLiteral("InitText"));
    fInitText->setText(CheckerStrings::kInitializing());
    DialogLook::MakeGreyLabel(fInitText, 12, false, true);
    fInitText->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fInitText->setGeometry(483, 77, 147, 21);
}

void SplashScreen::Event_Open(const QString& versionText)
{
    RunGuarded(fMyModuleNumber, 3, [&] {
        // Centred across the main screen whichever screen the main window is on.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // A 660 pixel wide window on a 1920 pixel wide screen starting at 0 gets left = 630;
            // on one 1365 wide, 352.5 is cut to 352. Only the horizontal place is set here, and y
            // stays as Layout left it.
            const double left = area.left() + (area.width() - width()) / 2.0;
            move(int(left), y());
        }
        fAllVersionText->setText(versionText);
        if (!fOnStartup)
            fInitText->hide();
        fBackdrop = TarnixSplash2a();
        fDelayTimer = new ButtonPushTimer(nullptr, this, ButtonPushTimer::kCloseWindow, false,
                                          fDelayTimeMs, this);
        // Started during construction, so the display time does not wait for ShowModal.
        fDelayTimer->Start();
    });
}

void SplashScreen::ShowModal()
{
    ModalAnswers::Exec(this);
}

bool SplashScreen::Event_MouseDown()
{
    RunGuarded(fMyModuleNumber, 2, [&] {
        // The timer keeps running; its later close finds the window closed.
        hide();
        close();
    });
    // The result is not used by mousePressEvent, which accepts the event in any case.
    return false;
}

void SplashScreen::mousePressEvent(QMouseEvent* event)
{
    Event_MouseDown();
    event->accept();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fill covers what the picture leaves free, and is all that shows when the picture is
    // null.
    painter.fillRect(rect(), QColor(DialogLook::kBackground));
    if (!fBackdrop.isNull())
        painter.drawImage(0, 0, fBackdrop);
}

// Escape: the window closes only by a click or its timer.
void SplashScreen::reject() {}

// QDialog's own handler calls reject() and refuses the close if the window is still visible
// afterwards. As reject() does nothing here, a visible window could not be closed without this
// override.
void SplashScreen::closeEvent(QCloseEvent* event)
{
    // Closing by the timer or a click just ends the run; nothing is asked.
    event->accept();
}

QLabel* SplashScreen::UserNameText() const { return fUserNameText; }
QLabel* SplashScreen::AllVersionText() const { return fAllVersionText; }
QLabel* SplashScreen::InitText() const { return fInitText; }
// Held in a QPointer, so this gives nullptr once the timer object has been destroyed.
ButtonPushTimer* SplashScreen::DelayTimer() const { return fDelayTimer; }
