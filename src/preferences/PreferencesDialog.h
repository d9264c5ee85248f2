#pragma once

#include "foundation/LocalizedText.h"

#include <QDialog>
#include <QString>

class PathLabel;
struct PreferenceProperties;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The Preferences window: the reference measurement file, the Lightroom,
// Camera Raw and Phocus preset folders, the update check at launch and the
// chart variant.
//
// The window works on the application object's settings in place: each
// control changes its setting at once. The update box, the (hidden)
// linearisation popup and a confirmed chart-variant switch also save the
// preferences file at once; the Choose and Use Default buttons change their
// paths only, and OK saves. OK re-runs the pipeline when the measurement file
// or the linearisation mode is no longer what it was when the window opened.
// Cancel, Escape and a close from the window manager only close the window:
// what the buttons changed stays in effect.
//
// A new window takes the place of one already on screen (the pipeline opens
// the Preferences again from an OK that gave it an unusable reference file):
// the user meets one Preferences window at a time.
//
// Use (the opener):
//     auto window = std::make_unique<PreferencesDialog>();   // shows itself
//     window->ShowModal();                                    // until OK or Cancel
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    PreferencesDialog();
    ~PreferencesDialog() override;

    // Runs the window modally until a button hides it (or the application
    // quits). Does nothing once the application is quitting.
    void ShowModal();
    // True after Cancel and after a declined chart-variant switch.
    bool Cancelled() const { return fCancelled; }

    // Shown when the preferences file cannot be written during a chart-variant
    // switch; the variant then stays as it was and the application goes on.
    // The message of the failed write, which names the file and the reason,
    // follows it in the same box.
    static KT_LOCALIZED_TEXT(PreferencesDialog, kErrCantSaveTargetSwitch,
                      "{appname} keeps using the current target: it could not store the change.")

    // Shown when a chosen file or folder has a path longer than the
    // preferences file can store: #1 the path as shown, #2 the bytes it takes,
    // #3 the most such a path may take (the file stores each path in a field
    // of its own form, which is a few bytes longer). The previous choice stays.
    static KT_LOCALIZED_TEXT(PreferencesDialog, kErrPathTooLong,
                      "This path is too long for the preferences: it takes #2 bytes, and at most #3 can be kept "
                      "(a letter with an accent or from another script takes two to four bytes). "
                      "Please choose a file or folder with a shorter path.\n\"#1\"")

    // The controls, in the order they are created.
    QLabel* MeasurementFileText() const { return fMeasurementFileText; }
    PathLabel* MeasurementFilePath() const { return fMeasurementFilePath; }
    QFrame* Separator1() const { return fSeparator1; }
    QPushButton* OKButton() const { return fOKButton; }
    QPushButton* CancelButton() const { return fCancelButton; }
    QPushButton* ChooseMeasurementsButton() const { return fChooseMeasurementsButton; }
    QPushButton* DefaultMeasurementsButton() const { return fDefaultMeasurementsButton; }
    QPushButton* DefaultLRButton() const { return fDefaultLRButton; }
    QPushButton* ChooseLRButton() const { return fChooseLRButton; }
    PathLabel* LRFilePath() const { return fLRFilePath; }
    QLabel* LRText() const { return fLRText; }
    QPushButton* DefaultACRButton() const { return fDefaultACRButton; }
    QPushButton* ChooseACRButton() const { return fChooseACRButton; }
    PathLabel* ACRFilePath() const { return fACRFilePath; }
    QLabel* ACRText() const { return fACRText; }
    QLabel* SoftwareUpdateText() const { return fSoftwareUpdateText; }
    QCheckBox* CheckForUpdatesBox() const { return fCheckForUpdatesBox; }
    QLabel* LinText() const { return fLinText; }
    QComboBox* LinPopup() const { return fLinPopup; }
    QPushButton* DefaultPhocusButton() const { return fDefaultPhocusButton; }
    QPushButton* PhocusButton() const { return fPhocusButton; }
    PathLabel* PhocusFilePath() const { return fPhocusFilePath; }
    QLabel* PhocusText() const { return fPhocusText; }
    QComboBox* ModePopup() const { return fModePopup; }
    QLabel* ModeText() const { return fModeText; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window (PreferencesDialog_Layout.cpp).
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // The control handlers.
    void OKButton_Action();
    void CancelButton_Action();
    void ChooseMeasurementsButton_Action();
    void DefaultMeasurementsButton_Action();
    void DefaultLRButton_Action();
    void ChooseLRButton_Action();
    void DefaultACRButton_Action();
    void ChooseACRButton_Action();
    bool SoftwareUpdateText_MouseDown(int x, int y);
    void CheckForUpdatesBox_Action();
    void LinPopup_Change();
    void DefaultPhocusButton_Action();
    void PhocusButton_Action();
    void ModePopup_Change();

    // The window events.
    void Event_Open();
    void Event_Activate() {}
    void Event_Close();

    // Hides any other Preferences window on screen: one is shown at a time.
    void HideOtherPreferencesWindows();
    // The three preset folders share their Choose steps.
    void ChoosePresetFolder(QString& pathProperty, PathLabel* pathLabel, const QString& prompt);
    // The popup row of the chart variant in use: the first flag set wins.
    static int VariantRow(const PreferenceProperties& settings);
    // Stores `colonPath` in `pathProperty` and shows it, unless the
    // preferences file cannot hold it; then says so and keeps the old one.
    // A default path is always taken: the file stores a default too long for
    // it in a form that the next start computes again.
    bool TakePath(QString& pathProperty, PathLabel* pathLabel, const QString& colonPath, bool isDefault = false);

    bool fCancelled = false;
    qint64 fMyModuleNumber = 2;
    // False when building the window failed; such a window is never run.
    bool fBuilt = false;
    qint64 fSavedLinMode = 0;
    QString fSavedMeasurementFilePath;

    QLabel* fMeasurementFileText = nullptr;
    PathLabel* fMeasurementFilePath = nullptr;
    QFrame* fSeparator1 = nullptr;
    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QPushButton* fChooseMeasurementsButton = nullptr;
    QPushButton* fDefaultMeasurementsButton = nullptr;
    QPushButton* fDefaultLRButton = nullptr;
    QPushButton* fChooseLRButton = nullptr;
    PathLabel* fLRFilePath = nullptr;
    QLabel* fLRText = nullptr;
    QPushButton* fDefaultACRButton = nullptr;
    QPushButton* fChooseACRButton = nullptr;
    PathLabel* fACRFilePath = nullptr;
    QLabel* fACRText = nullptr;
    QLabel* fSoftwareUpdateText = nullptr;
    QCheckBox* fCheckForUpdatesBox = nullptr;
    QLabel* fLinText = nullptr;
    QComboBox* fLinPopup = nullptr;
    QPushButton* fDefaultPhocusButton = nullptr;
    QPushButton* fPhocusButton = nullptr;
    PathLabel* fPhocusFilePath = nullptr;
    QLabel* fPhocusText = nullptr;
    QComboBox* fModePopup = nullptr;
    QLabel* fModeText = nullptr;
};
