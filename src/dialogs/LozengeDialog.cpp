/*
 * Builds a modal window of lozenge, message, two buttons and an optional tick box with a caption,
 * and records which button ended the run. The constructor sizes and centres the window, makes the
 * controls at the coordinates of the placement it is given, and resets the answer. ShowModal then
 * blocks until a button handler stores the answer, copies the tick into fDontShowChecked and hides
 * the window, which ends the modal loop. DontShow reads that copy, not the box itself.
 */
#include "dialogs/LozengeDialog.h"

#include "dialogs/DialogLook.h"
#include "dialogs/MessageLabel.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "platform/MouseButtons.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

LozengeDialog::LozengeDialog(const Placement& placement, const QString& messageName)
{
    Layout(placement.window);
    CreateControls(placement, messageName);
    Event_Open();
}

LozengeDialog::~LozengeDialog() = default;

void LozengeDialog::Layout(QSize size)
{
    setWindowTitle(QString());
    DialogLook::MakeModalWindow(this, size);
    DialogLook::CentreOnMainScreen(this);
}

void LozengeDialog::CreateControls(const Placement& placement, const QString& messageName)
{
    // Each group of controls is a local function so that the branch below can run them in either
    // order. They capture by reference, which holds because they are called before this method
    // returns.
    const auto createLozenge = [&] {
        fAlertCanvas = new QLabel(this);
        fAlertCanvas->setObjectName(QStringLiteral("AlertCanvas"));
        DialogLook::MakeLozengeCanvas(fAlertCanvas);
        fAlertCanvas->setGeometry(30, 26, 64, 87);
    };
    const auto createMessage = [&] {
        fMessageText = new MessageLabel(this);
        fMessageText->setObjectName(messageName);
        DialogLook::MakeGreyLabel(fMessageText, 13, true, true);
        fMessageText->setGeometry(placement.message);
    };
    const auto createButtons = [&] {
        fOKButton = new QPushButton(this);
        fOKButton->setObjectName(QStringLiteral("OKButton"));
        DialogLook::MakePushButton(fOKButton, CheckerStrings::kOK());
        fOKButton->setGeometry(placement.okButton);
        connect(fOKButton, &QPushButton::clicked, this, &LozengeDialog::OKButton_Action);

        fCancelButton = new QPushButton(this);
        fCancelButton->setObjectName(QStringLiteral("CancelButton"));
        DialogLook::MakePushButton(fCancelButton, CheckerStrings::kCancel());
        fCancelButton->setGeometry(placement.cancelButton);
        connect(fCancelButton, &QPushButton::clicked, this, &LozengeDialog::CancelButton_Action);
    };
    if (placement.buttonsFirst) {
        createButtons();
        createMessage();
        createLozenge();
    } else {
        createLozenge();
        createMessage();
        createButtons();
    }

    // Made after the three groups in either order, so the box and its caption come last among
    // these children.
    fDontShowBox = new QCheckBox(this);
    fDontShowBox->setObjectName(QStringLiteral("DontShowBox"));
    fDontShowBox->setFont(DialogLook::SystemFont(12));
    fDontShowBox->setGeometry(placement.dontShowBox);
    fDontShowBox->hide();

    fDontShowText = new QLabel(this);
    fDontShowText->setObjectName(QStringLiteral("DontShowText"));
    fDontShowText->setText(CheckerStrings::kDontShowThisAgain());
    DialogLook::MakeGreyLabel(fDontShowText, 12, false, false);
    fDontShowText->setGeometry(placement.dontShowText);
    fDontShowText->hide();
    // A QLabel has no clicked signal, so presses on the caption are caught in eventFilter and
    // toggle the box.
    fDontShowText->installEventFilter(this);
}

void LozengeDialog::Event_Open()
{
    fAnswer = Answer::None;
}

void LozengeDialog::OfferDontShow(bool offered, bool checked)
{
    // Setting both the box and the copy makes DontShow return `checked` even when no button is
    // pressed. A box that is not offered still holds this state, and the buttons copy it like any
    // other.
    fDontShowBox->setChecked(checked);
    fDontShowChecked = checked;
    fDontShowBox->setVisible(offered);
    fDontShowText->setVisible(offered);
}

void LozengeDialog::ShowModal()
{
    ModalAnswers::Exec(this);
}

bool LozengeDialog::DontShow() const
{
    return fDontShowChecked;
}

void LozengeDialog::OKButton_Action()
{
    fAnswer = Answer::OK;
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

void LozengeDialog::CancelButton_Action()
{
    fAnswer = Answer::Cancel;
    // The tick counts on Cancel too, not only on OK.
    fDontShowChecked = fDontShowBox->isChecked();
    hide();
}

bool LozengeDialog::DontShowText_MouseDown()
{
    // The box is toggled in code because the caption is a separate widget. The return value plays
    // no part in eventFilter, which consumes the press itself.
    fDontShowBox->setChecked(!fDontShowBox->isChecked());
    return false;
}

bool LozengeDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fDontShowText && IsLeftMouseDownEvent(event)) {
        DontShowText_MouseDown();
        // The press is used up here: the label wants no release or drag.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LozengeDialog::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

QLabel* LozengeDialog::AlertCanvas() const { return fAlertCanvas; }
QPushButton* LozengeDialog::OKButton() const { return fOKButton; }
QPushButton* LozengeDialog::CancelButton() const { return fCancelButton; }
QCheckBox* LozengeDialog::DontShowBox() const { return fDontShowBox; }
QLabel* LozengeDialog::DontShowText() const { return fDontShowText; }
