/*
 * Asks a yes-or-no question in a fixed-size modal window and keeps two results: the answer and the
 * state of the don't-show-again box. Both constructors build the controls, decide whether the box
 * is visible and show the window; GetResponse then runs it and returns what the pressed button
 * stored. Escape and a window-manager close are routed through the cancel button, so answering no
 * has a single path. The box state is copied only when a button is pressed; until then DontShow
 * gives the starting state.
 */
#include "dialogs/YesOrNoDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "platform/MouseButtons.h"
#include "dialogs/MessageLabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

YesOrNoDialog::YesOrNoDialog()
{
    // BuildWindow must come first, since it creates the box and label hidden below. The box starts
    // unchecked, which matches the false stored here.
    BuildWindow();
    fDontShowChecked = false;
    fDontShowBox->hide();
    fDontShowText->hide();
    show();
}

YesOrNoDialog::YesOrNoDialog(bool dontShowInitially)
{
    BuildWindow();
    // CreateControls leaves the box hidden and unchecked, so its state is set before it is shown.
    // The flag gets the same value, so DontShow agrees with the box before a button is pressed.
    fDontShowBox->setChecked(dontShowInitially);
    fDontShowBox->show();
    fDontShowText->show();
    fDontShowChecked = dontShowInitially;
    show();
}

YesOrNoDialog::~YesOrNoDialog() = default;

void YesOrNoDialog::BuildWindow()
{
    Layout();
    CreateControls();
    Event_Open();
}

void YesOrNoDialog::Layout()
{
    setWindowTitle(QString());
    DialogLook::MakeModalWindow(this, QSize(540, 180));
    DialogLook::CentreOnMainScreen(this);
}

// Positions are in window coordinates. The prompt and the OK button share a right edge at 513 (120
// + 393 and 414 + 99), and the don't-show label ends at 279, 12 short of the Cancel button at 291.
void YesOrNoDialog::CreateControls()
{
    fOKButton = new QPushButton(this);
    fOKButton->setObjectName(QStringLiteral("OKButton"));
    DialogLook::MakePushButton(fOKButton, CheckerStrings::kOK());
    fOKButton->setGeometry(414, 139, 99, 22);
    connect(fOKButton, &QPushButton::clicked, this, &YesOrNoDialog::OKButton_Action);

    fCancelButton = new QPushButton(this);
    fCancelButton->setObjectName(QStringLiteral("CancelButton"));
    DialogLook::MakePushButton(fCancelButton, CheckerStrings::kCancel());
    fCancelButton->setGeometry(291, 139, 99, 22);
    Globals::SetCancelButton(fCancelButton, true);
    connect(fCancelButton, &QPushButton::clicked, this, &YesOrNoDialog::CancelButton_Action);

    fPromptText = new MessageLabel(this);
    fPromptText->setObjectName(QStringLiteral("PromptText"));
    fPromptText->setText(CheckerStrings::kHuh());
    DialogLook::MakeGreyLabel(fPromptText, 13, true, true);
    fPromptText->setGeometry(120, 25, 393, 100);

    fAlertCanvas = new QLabel(this);
    fAlertCanvas->setObjectName(QStringLiteral("AlertCanvas"));
    DialogLook::MakeLozengeCanvas(fAlertCanvas);
    fAlertCanvas->setGeometry(30, 26, 64, 87);

    fDontShowBox = new QCheckBox(this);
    fDontShowBox->setObjectName(QStringLiteral("DontShowBox"));
    fDontShowBox->setFont(DialogLook::SystemFont(12));
    fDontShowBox->setGeometry(12, 139, 18, 20);
    fDontShowBox->hide();

    fDontShowText = new QLabel(this);
    fDontShowText->setObjectName(QStringLiteral("DontShowText"));
    fDontShowText->setText(CheckerStrings::kDontShowThisAgain());
    DialogLook::MakeGreyLabel(fDontShowText, 12, false, false);
    fDontShowText->setGeometry(40, 141, 239, 20);
    // A QLabel has no clicked signal, so presses reach DontShowText_MouseDown through eventFilter.
    fDontShowText->installEventFilter(this);
}

void YesOrNoDialog::Event_Open()
{
    // A run that ends without either button therefore reads as no.
    fResponse = false;
}

void YesOrNoDialog::SetPrompt(const QString& question)
{
    fPromptText->setText(question);
}

void YesOrNoDialog::SetNoYesButtons(const QString& noCaption, const QString& yesCaption)
{
    fCancelButton->setText(noCaption);
    fOKButton->setText(yesCaption);
}

bool YesOrNoDialog::GetResponse()
{
    ShowModal();
    return fResponse;
}

bool YesOrNoDialog::DontShow() const
{
    return fDontShowChecked;
}

void YesOrNoDialog::ShowModal()
{
    ModalAnswers::Exec(this);
}

void YesOrNoDialog::OKButton_Action()
{
    fResponse = true;
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

void YesOrNoDialog::CancelButton_Action()
{
    fResponse = false;
    // The box counts after a no as well, so the user can decline and still ask not to see the
    // question again.
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

bool YesOrNoDialog::DontShowText_MouseDown()
{
    // Toggles only the box; fDontShowChecked follows when a button is pressed.
    fDontShowBox->setChecked(!fDontShowBox->isChecked());
    return false;
}

bool YesOrNoDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fDontShowText && IsLeftMouseDownEvent(event)) {
        DontShowText_MouseDown();
        // The press is used up here: the label wants no release or drag.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void YesOrNoDialog::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

// Escape pushes the cancel button, which answers no.
void YesOrNoDialog::reject()
{
    Globals::PushNormalButton(this, Globals::kCancelButton);
}

void YesOrNoDialog::closeEvent(QCloseEvent* event)
{
    // A window already hidden has its answer, so the close goes through without pushing the cancel
    // button, which would turn a yes into a no.
    if (!isVisible()) {
        event->accept();
        return;
    }
    // No close box: a close forced by the window manager answers no, as Escape does.
    if (!Globals::PushNormalButton(this, Globals::kCancelButton))
        event->ignore();
}

QPushButton* YesOrNoDialog::OKButton() const { return fOKButton; }
QPushButton* YesOrNoDialog::CancelButton() const { return fCancelButton; }
QLabel* YesOrNoDialog::PromptText() const { return fPromptText; }
QLabel* YesOrNoDialog::AlertCanvas() const { return fAlertCanvas; }
QCheckBox* YesOrNoDialog::DontShowBox() const { return fDontShowBox; }
QLabel* YesOrNoDialog::DontShowText() const { return fDontShowText; }
