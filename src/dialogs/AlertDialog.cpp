#include "dialogs/AlertDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "platform/MouseButtons.h"
#include "dialogs/MessageLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

AlertDialog::AlertDialog(const QString& message, bool withCancel)
{
    BuildWindow();
    fCancelled = false;
    fDontShowChecked = false;
    fDontShowBox->hide();
    fDontShowText->hide();
    fAlertText->setText(message);
    fCancelButton->setVisible(withCancel);
    fOKButton->setDefault(true);
    show();
}

AlertDialog::AlertDialog(const QString& message, bool dontShowInitially, bool withCancel)
{
    BuildWindow();
    fCancelled = false;
    fAlertText->setText(message);
    fDontShowBox->setChecked(dontShowInitially);
    fDontShowBox->show();
    fDontShowChecked = dontShowInitially;
    fDontShowText->show();
    fCancelButton->setVisible(withCancel);
    fOKButton->setDefault(true);
    show();
}

AlertDialog::~AlertDialog() = default;

void AlertDialog::BuildWindow()
{
    Layout();
    CreateControls();
    Event_Open();
}

void AlertDialog::Layout()
{
    setWindowTitle(QString());
    DialogLook::MakeModalWindow(this, QSize(540, 230));
    DialogLook::CentreOnMainScreen(this);
}

void AlertDialog::CreateControls()
{
    fAlertCanvas = new QLabel(this);
    fAlertCanvas->setObjectName(QStringLiteral("AlertCanvas"));
    DialogLook::MakeLozengeCanvas(fAlertCanvas);
    fAlertCanvas->setGeometry(30, 26, 64, 87);

    fAlertText = new MessageLabel(this);
    fAlertText->setObjectName(QStringLiteral("AlertText"));
    DialogLook::MakeGreyLabel(fAlertText, 13, true, true);
    fAlertText->setGeometry(120, 25, 386, 100);

    fOKButton = new QPushButton(this);
    fOKButton->setObjectName(QStringLiteral("OKButton"));
    DialogLook::MakePushButton(fOKButton, CheckerStrings::kOK());
    fOKButton->setGeometry(413, 183, 99, 22);
    connect(fOKButton, &QPushButton::clicked, this, &AlertDialog::OKButton_Action);

    fCancelButton = new QPushButton(this);
    fCancelButton->setObjectName(QStringLiteral("CancelButton"));
    DialogLook::MakePushButton(fCancelButton, CheckerStrings::kCancel());
    fCancelButton->setGeometry(290, 183, 99, 22);
    connect(fCancelButton, &QPushButton::clicked, this, &AlertDialog::CancelButton_Action);

    fDontShowBox = new QCheckBox(this);
    fDontShowBox->setObjectName(QStringLiteral("DontShowBox"));
    fDontShowBox->setFont(DialogLook::SystemFont(12));
    fDontShowBox->setGeometry(14, 183, 20, 20);
    fDontShowBox->hide();

    fDontShowText = new QLabel(this);
    fDontShowText->setObjectName(QStringLiteral("DontShowText"));
    fDontShowText->setText(CheckerStrings::kDontShowThisAgain());
    DialogLook::MakeGreyLabel(fDontShowText, 12, false, false);
    fDontShowText->setGeometry(38, 185, 236, 20);
    fDontShowText->hide();
    fDontShowText->installEventFilter(this);
}

void AlertDialog::Event_Open()
{
    fCancelled = false;
}

void AlertDialog::ShowModal()
{
    ModalAnswers::Exec(this);
}

bool AlertDialog::DidCancel() const
{
    return fCancelled;
}

bool AlertDialog::DontShow() const
{
    return fDontShowChecked;
}

void AlertDialog::OKButton_Action()
{
    fCancelled = false;
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

void AlertDialog::CancelButton_Action()
{
    fCancelled = true;
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

bool AlertDialog::DontShowText_MouseDown()
{
    fDontShowBox->setChecked(!fDontShowBox->isChecked());
    return false;
}

bool AlertDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fDontShowText && IsLeftMouseDownEvent(event)) {
        DontShowText_MouseDown();
        // The press is used up here: the label wants no release or drag.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AlertDialog::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

// Escape: no button of this window is the cancel button.
void AlertDialog::reject() {}

void AlertDialog::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // The window has no close box; a close forced by the window manager must
    // never pass for OK, so it is Cancel where Cancel is offered.
    if (fCancelButton->isVisibleTo(this))
        CancelButton_Action();
    else
        event->ignore();
}

QLabel* AlertDialog::AlertCanvas() const { return fAlertCanvas; }
QLabel* AlertDialog::AlertText() const { return fAlertText; }
QPushButton* AlertDialog::OKButton() const { return fOKButton; }
QPushButton* AlertDialog::CancelButton() const { return fCancelButton; }
QCheckBox* AlertDialog::DontShowBox() const { return fDontShowBox; }
QLabel* AlertDialog::DontShowText() const { return fDontShowText; }
