#include "preferences/PreferencesDialog.h"

#include "foundation/FileTypes.h"
#include "preferences/OldPreferences.h"
#include "dialogs/DialogLook.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/Guarded.h"
#include "foundation/LocalizedText.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "foundation/TextReplace.h"
#include "foundation/WindowServices.h"
#include "platform/ColonPath.h"
#include "preferences/PathLabel.h"
#include "platform/MouseButtons.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr qint64 kConstructorLocation = 1;
constexpr qint64 kEventOpenLocation = 2;

// The text that stands for each chart variant in the relaunch message.
QString VariantName(int row)
{
    switch (row) {
    case 0:
        return QStringLiteral("24");
    case 1:
        return QStringLiteral("48");
    default:
        return QStringLiteral("Velvra 48");
    }
}

// Tells the application an open dialog is running (SetDoingOpenDialog) for
// exactly as long as it runs, also when the dialog throws.
class OpenDialogFlag
{
public:
    explicit OpenDialogFlag(WindowServices& application) : fApp(application) { fApp.SetDoingOpenDialog(true); }
    ~OpenDialogFlag() { fApp.SetDoingOpenDialog(false); }
    OpenDialogFlag(const OpenDialogFlag&) = delete;
    OpenDialogFlag& operator=(const OpenDialogFlag&) = delete;

private:
    WindowServices& fApp;
};

} // namespace

PreferencesDialog::PreferencesDialog()
{
    fMyModuleNumber = 2;
    RunGuarded(fMyModuleNumber, kConstructorLocation, [this] {
        Layout();
        CreateControls();
        Event_Open();
        HideOtherPreferencesWindows();
        show();
        fBuilt = true;
    });
}

void PreferencesDialog::HideOtherPreferencesWindows()
{
    // The pipeline asks for the Preferences again from inside the OK of an
    // open window whose reference file it could not load. That window steps
    // aside (hiding ends its modal run; its OK finishes once this one has
    // closed), so the user meets one Preferences window, not two stacked.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* other = qobject_cast<PreferencesDialog*>(window);
        if (other && other != this && other->isVisible())
            other->hide();
    }
}

PreferencesDialog::~PreferencesDialog()
{
    Event_Close();
}

void PreferencesDialog::ShowModal()
{
    if (fBuilt)
        ModalAnswers::ExecUnlessQuitting(this);
}

int PreferencesDialog::VariantRow(const PreferenceProperties& application)
{
    if (application.fIs24PatchVersion)
        return 0;
    if (application.fIs48PatchVersion)
        return 1;
    return 2;
}

void PreferencesDialog::Event_Open()
{
    RunGuarded(fMyModuleNumber, kEventOpenLocation, [this] {
        const WindowServices& application = CheckedWindowServices();
        fLinText->hide();
        fLinPopup->hide();
        fMeasurementFileText->setText(
            fMeasurementFileText->text().replace(QLatin1Char('#'), CheckerStrings::kTMChar()));
        fCancelled = false;

        fMeasurementFilePath->SetPath(application.fMeasurementFilePath);
        fLRFilePath->SetPath(application.fLRFilePath);
        fACRFilePath->SetPath(application.fACRFilePath);
        fPhocusFilePath->SetPath(application.fPhocusFilePath);

        fCheckForUpdatesBox->setChecked(application.fCheckForUpdates || application.fCheckForUpgrades);
        // A mode outside the popup's rows leaves it showing no row.
        fLinPopup->setCurrentIndex(application.fLinMode >= 0 && application.fLinMode < fLinPopup->count()
                                       ? int(application.fLinMode)
                                       : -1);

        fSavedLinMode = application.fLinMode;
        fSavedMeasurementFilePath = application.fMeasurementFilePath;

        fModePopup->setCurrentIndex(VariantRow(application));
    });
}

void PreferencesDialog::Event_Close()
{
    Globals::ClearAllPopups(this);
}

void PreferencesDialog::OKButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    fCancelled = false;
    // Exact comparison: on Linux two paths that differ in case name two files.
    const bool rerun = application.fLinMode != fSavedLinMode
                       || application.fMeasurementFilePath != fSavedMeasurementFilePath;
    if (rerun)
        application.RunPipeline();
    application.PrefsWrite();
    hide();
}

void PreferencesDialog::CancelButton_Action()
{
    fCancelled = true;
    hide();
}

void PreferencesDialog::ChooseMeasurementsButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    QString chosen;
    {
        OpenDialogFlag flag(application);
        chosen = FileChooser::ChooseOpenFile(QString(), FileTypes::MeasurementFileNameFilter());
    }
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    TakePath(application.fMeasurementFilePath, fMeasurementFilePath, Globals::AbsolutePathRS(chosen));
}

void PreferencesDialog::DefaultMeasurementsButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    // The property takes the default whether the file is there or not; the
    // label shows it only when it is, else one beep tells the user that it
    // is missing and the label goes on showing the previous path.
    application.fMeasurementFilePath = application.DefaultMeasurementFilePath();
    const QString file = Globals::FolderItemFromAbsolutePath(application.fMeasurementFilePath);
    if (!file.isEmpty() && QFileInfo(file).isFile())
        fMeasurementFilePath->SetPath(application.fMeasurementFilePath);
    else
        application.DoBeep();
}

void PreferencesDialog::ChoosePresetFolder(QString& pathProperty, PathLabel* pathLabel, const QString& prompt)
{
    const QString chosen = FileChooser::ChooseFolder(prompt, TarnixStringsToTranslate::kChoose(),
                                                     Globals::FolderItemFromAbsolutePath(pathProperty));
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
        return;
    TakePath(pathProperty, pathLabel, Globals::AbsolutePathRS(chosen));
}

bool PreferencesDialog::TakePath(QString& pathProperty, PathLabel* pathLabel, const QString& colonPath,
                                 bool isDefault)
{
    // The file's format is kept: a longer chosen path would make every later
    // write of the preferences fail, so it is refused here, where the user can
    // still choose another.
    if (!isDefault && !OldPreferences::FitsTextField(colonPath)) {
        // The limit holds for the stored form; the user reads the shown one,
        // so both numbers are given for that: the limit less what the stored
        // form adds to this path (the volume name, a folder's closing ":").
        const QString shown = ShownPathFromColon(colonPath);
        const qsizetype shownBytes = shown.toUtf8().size();
        const qsizetype storedExtra = colonPath.toUtf8().size() - shownBytes;
        CheckedWindowServices().DoAlert(
            FillPlaceholders(kErrPathTooLong(),
                             {{QStringLiteral("#1"), shown},
                              {QStringLiteral("#2"), QString::number(shownBytes)},
                              {QStringLiteral("#3"), QString::number(OldPreferences::kMaxStringBytes - storedExtra)}}),
            false, false);
        return false;
    }
    pathProperty = colonPath;
    pathLabel->SetPath(pathProperty);
    return true;
}

void PreferencesDialog::ChooseLRButton_Action()
{
    ChoosePresetFolder(CheckedWindowServices().fLRFilePath, fLRFilePath, TarnixStringsToTranslate::kChooseLRPresetsFolder());
}

void PreferencesDialog::ChooseACRButton_Action()
{
    ChoosePresetFolder(CheckedWindowServices().fACRFilePath, fACRFilePath, TarnixStringsToTranslate::kChooseACRPresetsFolder());
}

void PreferencesDialog::PhocusButton_Action()
{
    ChoosePresetFolder(CheckedWindowServices().fPhocusFilePath, fPhocusFilePath,
                       Tarnix11StringsToTranslate::kChoosePhocusPresetsFolder());
}

void PreferencesDialog::DefaultLRButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    TakePath(application.fLRFilePath, fLRFilePath, application.DefaultLRFolderPath(), true);
}

void PreferencesDialog::DefaultACRButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    TakePath(application.fACRFilePath, fACRFilePath, application.DefaultACRFolderPath(), true);
}

void PreferencesDialog::DefaultPhocusButton_Action()
{
    WindowServices& application = CheckedWindowServices();
    TakePath(application.fPhocusFilePath, fPhocusFilePath, application.DefaultPhocusFolderPath(), true);
}

void PreferencesDialog::CheckForUpdatesBox_Action()
{
    WindowServices& application = CheckedWindowServices();
    application.fCheckForUpdates = fCheckForUpdatesBox->isChecked();
    application.fCheckForUpgrades = application.fCheckForUpdates;
    application.PrefsWrite();
}

bool PreferencesDialog::SoftwareUpdateText_MouseDown(int, int)
{
    fCheckForUpdatesBox->setChecked(!fCheckForUpdatesBox->isChecked());
    // setChecked is not a click: store the new state as a click on the box does.
    CheckForUpdatesBox_Action();
    return false;
}

void PreferencesDialog::LinPopup_Change()
{
    const int row = fLinPopup->currentIndex();
    if (row < 0)
        return;
    WindowServices& application = CheckedWindowServices();
    application.fLinMode = row;
    application.PrefsWrite();
}

void PreferencesDialog::ModePopup_Change()
{
    WindowServices& application = CheckedWindowServices();
    const int row = fModePopup->currentIndex();
    const bool flags[] = {application.fIs24PatchVersion, application.fIs48PatchVersion,
                          application.fIs48MiniVersion};
    if (row < 0 || row > 2 || flags[row])
        return;

    QString message = ReplaceAllNoCase(TarnixStringsToTranslate::kMustCloseApplicationToSwitchTargets(),
                                       CheckerStrings::kAppNameSub(), application.AppName());
    message.replace(QLatin1Char('#'), VariantName(row));
    if (application.DoAlert(message, false, true)) {
        fCancelled = true;
        hide();
        return;
    }

    application.fIs24PatchVersion = row == 0;
    application.fIs48PatchVersion = row == 1;
    application.fIs48MiniVersion = row == 2;
    // This failure has a message of its own, which says what it means here.
    QString failure;
    if (application.PrefsWrite(&failure)) {
        application.DoQuit();
        return;
    }

    // The new variant would only apply after a relaunch that reads it from
    // the file: quitting without it would silently keep the old target.
    application.fIs24PatchVersion = flags[0];
    application.fIs48PatchVersion = flags[1];
    application.fIs48MiniVersion = flags[2];
    fModePopup->setCurrentIndex(VariantRow(application));
    if (application.Quitting())
        return; // the write failed unexpectedly and the error exit already spoke
    QString refusal =
        ReplaceAllNoCase(kErrCantSaveTargetSwitch(), CheckerStrings::kAppNameSub(), application.AppName());
    if (!failure.isEmpty())
        refusal += QStringLiteral("\n\n") + failure;
    application.DoAlert(refusal, false, false);
}

bool PreferencesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fSoftwareUpdateText && IsLeftMouseDownEvent(event)) {
        const auto* press = static_cast<QMouseEvent*>(event);
        const QPoint at = press->position().toPoint();
        SoftwareUpdateText_MouseDown(at.x(), at.y());
        // The press is used up here: the label wants no release.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void PreferencesDialog::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

// Escape pushes Cancel.
void PreferencesDialog::reject()
{
    Globals::PushNormalButton(this, Globals::kCancelButton);
}

void PreferencesDialog::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // No close box: a close forced by the window manager is Cancel.
    if (!Globals::PushNormalButton(this, Globals::kCancelButton))
        event->ignore();
}
