// The averaging window's frame and controls.
#include "averaging/AverageDialog.h"

#include "dialogs/DialogLook.h"
#include "foundation/CheckerStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Shared set-up for both prompts. The palette is read back only after the grey look is applied,
// because palette() returns a copy: the change counts once setPalette stores it.
void MakeLabel(QLabel* label, const QString& name, const QString& text)
{
    label->setObjectName(name);
    DialogLook::MakeGreyLabel(label, 13, false, true);
    // The prompt stays grey also while the label is disabled.
    QPalette palette = label->palette();
    // Only the disabled colour group is replaced here. It matters from the start for the second
    // prompt, which is created disabled.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(DialogLook::kGreyText));
    label->setPalette(palette);
    label->setText(text);
}

void MakeButton(QPushButton* button, const QString& name, const QString& caption)
{
    button->setObjectName(name);
    DialogLook::MakePushButton(button, caption);
}

// Gives the popup one placeholder row, so it has a current row before any presets are listed. Rows
// added later come after the placeholder unless the popup is cleared first.
void MakePopup(QComboBox* popup, const QString& name)
{
    popup->setObjectName(name);
    popup->addItem(CheckerStrings::kHuh());
    popup->setFont(DialogLook::SystemFont(14));
    popup->setCurrentIndex(0);
}

} // namespace

void AverageDialog::Layout()
{
    // The title follows the kind when the window opens.
    setWindowTitle(QString());
    DialogLook::MakeModalWindow(this, QSize(528, 266));
    DialogLook::CentreOnMainScreen(this);
}

void AverageDialog::CreateControls()
{
    _CreateControls0();
}

// Every control has the dialog as its parent, so Qt deletes it with the window and the member
// pointers own nothing. Positions are fixed pixels within the 528 by 266 window: the prompts and
// popups end at 130 + 369 = 499, which leaves 29 on the right.
void AverageDialog::_CreateControls0()
{
    fAlertCanvas = new QLabel(this);
    fAlertCanvas->setObjectName(QStringLiteral("AlertCanvas"));
    DialogLook::MakeLozengeCanvas(fAlertCanvas);
    fAlertCanvas->setGeometry(35, 31, 64, 87);

    fFile1Text = new QLabel(this);
    MakeLabel(fFile1Text, QStringLiteral("File1Text"), CheckerStrings::kAveragePrompt1());
    fFile1Text->setGeometry(130, 35, 369, 41);

    fOKButton = new QPushButton(this);
    MakeButton(fOKButton, QStringLiteral("OKButton"), CheckerStrings::kOK());
    fOKButton->setGeometry(349, 216, 99, 22);
    connect(fOKButton, &QPushButton::clicked, this, &AverageDialog::OKButton_Action);

    fCancelButton = new QPushButton(this);
    MakeButton(fCancelButton, QStringLiteral("CancelButton"), CheckerStrings::kCancel());
    // Cancel ends at 226 + 99 = 325, 24 pixels left of OK.
    fCancelButton->setGeometry(226, 216, 99, 22);
    connect(fCancelButton, &QPushButton::clicked, this, &AverageDialog::CancelButton_Action);

    // The popups answer the user's choice (activated) only: filling and
    // emptying them from code chooses nothing.
    fFile1Popup = new QComboBox(this);
    MakePopup(fFile1Popup, QStringLiteral("File1Popup"));
    fFile1Popup->setGeometry(130, 79, 369, 20);
    connect(fFile1Popup, &QComboBox::activated, this, &AverageDialog::File1Popup_Change);

    fFile2Text = new QLabel(this);
    MakeLabel(fFile2Text, QStringLiteral("File2Text"), CheckerStrings::kAveragePrompt2());
    fFile2Text->setGeometry(130, 116, 369, 41);
    // This prompt and its popup both start disabled, so the user cannot pick a second preset until
    // they are enabled.
    fFile2Text->setEnabled(false);

    fFile2Popup = new QComboBox(this);
    MakePopup(fFile2Popup, QStringLiteral("File2Popup"));
    fFile2Popup->setGeometry(130, 161, 369, 20);
    fFile2Popup->setEnabled(false);
    connect(fFile2Popup, &QComboBox::activated, this, &AverageDialog::File2Popup_Change);

    // Keyboard focus follows the design's order.
    QWidget::setTabOrder(fOKButton, fCancelButton);
    // Each call places its second widget after its first, so the calls must run along the chain:
    // OK, Cancel, first popup, second popup. Tab skips the second popup while it is disabled.
    QWidget::setTabOrder(fCancelButton, fFile1Popup);
    QWidget::setTabOrder(fFile1Popup, fFile2Popup);
}
