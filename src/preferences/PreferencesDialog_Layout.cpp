// The Preferences window's title, frame and controls.
#include "dialogs/DialogLook.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "preferences/PathLabel.h"
#include "preferences/PreferencesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Opaque light grey in QRgb order. The captions above the four path blocks take it, while the
// paths and the small captions at the bottom pass DialogLook::kGreyText instead.
constexpr QRgb kCaptionText = 0xFFDFDFDF;

// A label of the window: plain text (a path or a translation may hold "<"),
// transparent over the painted background.
void MakeLabel(QLabel* label, const QString& name, int pixelSize, QRgb colour, bool wraps,
               Qt::Alignment horizontal = Qt::AlignLeft)
{
    label->setObjectName(name);
    DialogLook::MakeGreyLabel(label, pixelSize, false, wraps);
    // The vertical part is fixed here, so a caller chooses only the horizontal side and text
    // starts at the top edge of a label taller than one line.
    label->setAlignment(horizontal | Qt::AlignTop);
    // The palette is copied, changed in one role and set back, so the other roles stay as
    // MakeGreyLabel left them. QColor built from a QRgb ignores the alpha byte, so a translucent
    // colour passed in would still come out opaque.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
}

// The font is set last, so the size given here is the one that holds, whatever font MakePushButton
// leaves: 13 for OK and Cancel, 11 for the path buttons.
void MakeButton(QPushButton* button, const QString& name, const QString& caption, int pixelSize)
{
    button->setObjectName(name);
    DialogLook::MakePushButton(button, caption);
    button->setFont(DialogLook::SystemFont(pixelSize));
}

// The order of `rows` fixes the row indices, counted from 0. It runs before the caller connects
// its handler, so filling the popup cannot reach one.
void MakePopup(QComboBox* popup, const QString& name, const QStringList& rows)
{
    popup->setObjectName(name);
    popup->addItems(rows);
    popup->setFont(DialogLook::SystemFont(12));
    popup->setCurrentIndex(0);
}

} // namespace

void PreferencesDialog::Layout()
{
    setWindowTitle(CheckerStrings::kPreferences());
    // The controls have fixed positions inside these 619 by 580 pixels and no layout manager moves
    // them. A control placed at y 580 or lower is therefore cut off from view.
    DialogLook::MakeModalWindow(this, QSize(619, 580));
    // Comes after the size is passed, because a centred position depends on how large the window
    // is.
    DialogLook::CentreOnMainScreen(this);
}

void PreferencesDialog::CreateControls()
{
    _CreateControls0();
}

// Each control is created with the dialog as parent, so Qt deletes it with the dialog and the
// member pointers own nothing. Creation order also gives the default Tab order and the stacking,
// so moving a block changes how the keyboard walks through the window.
void PreferencesDialog::_CreateControls0()
{
    fMeasurementFileText = new QLabel(this);
    MakeLabel(fMeasurementFileText, QStringLiteral("MeasurementFileText"), 13, kCaptionText, false);
    fMeasurementFileText->setText(TarnixStringsToTranslate::kTarnixMeasurementFile());
    fMeasurementFileText->setGeometry(20, 16, 276, 20);

    fMeasurementFilePath = new PathLabel(this);
    MakeLabel(fMeasurementFilePath, QStringLiteral("MeasurementFilePath"), 13, DialogLook::kGreyText, false);
    fMeasurementFilePath->setGeometry(36, 47, 559, 37);
    // Stands in until a real path is shown; it is set on the label only and touches no setting.
    fMeasurementFilePath->SetPath(QStringLiteral("Sample Measurement File Path"));

    fSeparator1 = new QFrame(this);
    fSeparator1->setObjectName(QStringLiteral("Separator1"));
    fSeparator1->setFrameShape(QFrame::HLine);
    fSeparator1->setFrameShadow(QFrame::Sunken);
    // Lies between the path blocks, whose last buttons end at 428 + 22 = 450, and the update box,
    // which starts at 493.
    fSeparator1->setGeometry(20, 470, 575, 13);

    fOKButton = new QPushButton(this);
    MakeButton(fOKButton, QStringLiteral("OKButton"), CheckerStrings::kOK(), 13);
    fOKButton->setGeometry(490, 531, 99, 22);
    // The clicked signal carries a checked flag that the handler does not take; Qt drops it. With
    // `this` as receiver, the connection ends when the dialog is destroyed.
    connect(fOKButton, &QPushButton::clicked, this, &PreferencesDialog::OKButton_Action);

    fCancelButton = new QPushButton(this);
    MakeButton(fCancelButton, QStringLiteral("CancelButton"), CheckerStrings::kCancel(), 13);
    // Ends at 377 + 99 = 476, which leaves 14 pixels before OK at 490.
    fCancelButton->setGeometry(377, 531, 99, 22);
    Globals::SetCancelButton(fCancelButton, true);
    connect(fCancelButton, &QPushButton::clicked, this, &PreferencesDialog::CancelButton_Action);

    fChooseMeasurementsButton = new QPushButton(this);
    MakeButton(fChooseMeasurementsButton, QStringLiteral("ChooseMeasurementsButton"),
               TarnixStringsToTranslate::kChoose(), 11);
    fChooseMeasurementsButton->setGeometry(36, 90, 244, 22);
    connect(fChooseMeasurementsButton, &QPushButton::clicked, this,
            &PreferencesDialog::ChooseMeasurementsButton_Action);

    fDefaultMeasurementsButton = new QPushButton(this);
    MakeButton(fDefaultMeasurementsButton, QStringLiteral("DefaultMeasurementsButton"),
               TarnixStringsToTranslate::kUseDefault(), 11);
    fDefaultMeasurementsButton->setGeometry(315, 90, 244, 22);
    connect(fDefaultMeasurementsButton, &QPushButton::clicked, this,
            &PreferencesDialog::DefaultMeasurementsButton_Action);

    // The three preset blocks repeat one pattern: caption, path, then a row with Choose on the
    // left and Use Default at x 315. The button rows sit at y 204, 316 and 428, 112 apart, so a
    // change in one block's height has to be carried into those below it.
    fDefaultLRButton = new QPushButton(this);
    MakeButton(fDefaultLRButton, QStringLiteral("DefaultLRButton"), TarnixStringsToTranslate::kUseDefault(), 11);
    fDefaultLRButton->setGeometry(315, 204, 244, 22);
    connect(fDefaultLRButton, &QPushButton::clicked, this, &PreferencesDialog::DefaultLRButton_Action);

    fChooseLRButton = new QPushButton(this);
    MakeButton(fChooseLRButton, QStringLiteral("ChooseLRButton"), TarnixStringsToTranslate::kChoose(), 11);
    fChooseLRButton->setGeometry(37, 204, 244, 22);
    connect(fChooseLRButton, &QPushButton::clicked, this, &PreferencesDialog::ChooseLRButton_Action);

    fLRFilePath = new PathLabel(this);
    MakeLabel(fLRFilePath, QStringLiteral("LRFilePath"), 13, DialogLook::kGreyText, false);
    fLRFilePath->setGeometry(36, 159, 559, 37);
    fLRFilePath->SetPath(QStringLiteral("LR Presets Folder Path"));

    fLRText = new QLabel(this);
    MakeLabel(fLRText, QStringLiteral("LRText"), 13, kCaptionText, true);
    fLRText->setText(TarnixStringsToTranslate::kLRPresetsFolder());
    // Wraps, but 21 pixels hold just one line of 13-pixel text, so the label is wider (332) than
    // the other preset captions (276), which are 33 high and have room for a second line.
    fLRText->setGeometry(17, 126, 332, 21);

    fDefaultACRButton = new QPushButton(this);
    MakeButton(fDefaultACRButton, QStringLiteral("DefaultACRButton"), TarnixStringsToTranslate::kUseDefault(), 11);
    fDefaultACRButton->setGeometry(315, 316, 244, 22);
    connect(fDefaultACRButton, &QPushButton::clicked, this, &PreferencesDialog::DefaultACRButton_Action);

    fChooseACRButton = new QPushButton(this);
    MakeButton(fChooseACRButton, QStringLiteral("ChooseACRButton"), TarnixStringsToTranslate::kChoose(), 11);
    fChooseACRButton->setGeometry(37, 316, 244, 22);
    connect(fChooseACRButton, &QPushButton::clicked, this, &PreferencesDialog::ChooseACRButton_Action);

    fACRFilePath = new PathLabel(this);
    MakeLabel(fACRFilePath, QStringLiteral("ACRFilePath"), 13, DialogLook::kGreyText, false);
    fACRFilePath->setGeometry(36, 273, 559, 37);
    fACRFilePath->SetPath(QStringLiteral("ACR Presets Folder Path"));

    fACRText = new QLabel(this);
    MakeLabel(fACRText, QStringLiteral("ACRText"), 13, kCaptionText, true);
    fACRText->setText(TarnixStringsToTranslate::kACRPresetsFolder());
    fACRText->setGeometry(17, 241, 276, 33);

    fSoftwareUpdateText = new QLabel(this);
    MakeLabel(fSoftwareUpdateText, QStringLiteral("SoftwareUpdateText"), 12, DialogLook::kGreyText, false);
    fSoftwareUpdateText->setText(CheckerStrings::kSR1_SU_AutomaticallyCheckForUpdates());
    fSoftwareUpdateText->setGeometry(48, 496, 541, 20);
    // QLabel has no click signal, so the dialog watches the label's events through its own
    // eventFilter. The box beside it carries no text of its own, and a press on this caption does
    // not reach it by itself.
    fSoftwareUpdateText->installEventFilter(this);

    fCheckForUpdatesBox = new QCheckBox(this);
    fCheckForUpdatesBox->setObjectName(QStringLiteral("CheckForUpdatesBox"));
    fCheckForUpdatesBox->setFont(DialogLook::SystemFont(12));
    // Centred on the caption to its right: 493 + 13 and 496 + 10 both give 506.
    fCheckForUpdatesBox->setGeometry(23, 493, 22, 26);
    fCheckForUpdatesBox->setChecked(false);
    // clicked, not toggled: filling the box when the window opens must not
    // store anything.
    connect(fCheckForUpdatesBox, &QCheckBox::clicked, this, &PreferencesDialog::CheckForUpdatesBox_Action);

    fLinText = new QLabel(this);
    MakeLabel(fLinText, QStringLiteral("LinText"), 12, DialogLook::kGreyText, false, Qt::AlignRight);
    fLinText->setText(CheckerStrings::kLinearization());
    // y 637 is below the window's height of 580, which is what keeps this caption and its popup
    // out of sight. Making the window taller than that would reveal them.
    fLinText->setGeometry(20, 637, 99, 20);

    // Both popups answer the user's choice (activated) only: selecting a row
    // from code, and emptying the popups when the window closes, change no
    // setting and start no chart-variant switch.
    fLinPopup = new QComboBox(this);
    MakePopup(fLinPopup, QStringLiteral("LinPopup"),
              {CheckerStrings::kLin(), TarnixStringsToTranslate::kCalibration(), CheckerStrings::kLinPlusCal()});
    fLinPopup->setGeometry(146, 639, 160, 20);
    // The signal's row number is dropped, so the handler has to read the current row from the
    // popup.
    connect(fLinPopup, &QComboBox::activated, this, &PreferencesDialog::LinPopup_Change);

    fDefaultPhocusButton = new QPushButton(this);
    MakeButton(fDefaultPhocusButton, QStringLiteral("DefaultPhocusButton"), TarnixStringsToTranslate::kUseDefault(),
               11);
    fDefaultPhocusButton->setGeometry(315, 428, 244, 22);
    connect(fDefaultPhocusButton, &QPushButton::clicked, this, &PreferencesDialog::DefaultPhocusButton_Action);

    // The Choose button of the Phocus block, counterpart of fChooseLRButton and fChooseACRButton.
    fPhocusButton = new QPushButton(this);
    MakeButton(fPhocusButton, QStringLiteral("PhocusButton"), TarnixStringsToTranslate::kChoose(), 11);
    fPhocusButton->setGeometry(40, 428, 244, 22);
    connect(fPhocusButton, &QPushButton::clicked, this, &PreferencesDialog::PhocusButton_Action);

    fPhocusFilePath = new PathLabel(this);
    MakeLabel(fPhocusFilePath, QStringLiteral("PhocusFilePath"), 13, DialogLook::kGreyText, false);
    fPhocusFilePath->setGeometry(36, 384, 559, 37);
    fPhocusFilePath->SetPath(QStringLiteral("Phocus Presets Folder Path"));

    fPhocusText = new QLabel(this);
    MakeLabel(fPhocusText, QStringLiteral("PhocusText"), 13, kCaptionText, true);
    fPhocusText->setText(Tarnix11StringsToTranslate::kPhocusPresetsFolder());
    fPhocusText->setGeometry(20, 352, 276, 33);

    fModePopup = new QComboBox(this);
    // VariantRow returns an index into these rows, so reordering or inserting one means changing
    // that method too.
    MakePopup(fModePopup, QStringLiteral("ModePopup"),
              {TarnixStringsToTranslate::kMode24Patches(), TarnixStringsToTranslate::kMode48Patches(),
               TarnixStringsToTranslate::kMode48PatchesMini()});
    fModePopup->setGeometry(136, 534, 160, 20);
    // The signal also comes when the user picks the row that is already current, so the handler
    // can run without a change of variant.
    connect(fModePopup, &QComboBox::activated, this, &PreferencesDialog::ModePopup_Change);

    fModeText = new QLabel(this);
    MakeLabel(fModeText, QStringLiteral("ModeText"), 12, DialogLook::kGreyText, false, Qt::AlignRight);
    fModeText->setText(TarnixStringsToTranslate::kMode());
    // Right-aligned, so the text ends near 23 + 99 = 122, close to the popup at 136 however long
    // the translation is.
    fModeText->setGeometry(23, 533, 99, 20);
}
