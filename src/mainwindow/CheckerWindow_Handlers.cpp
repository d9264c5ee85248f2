// The handlers of the main window's controls.
#include "mainwindow/CheckerWindow.h"


#include <QSignalBlocker>

// --- Workflow buttons -----------------------------------------------------------

void CheckerWindow::SaveCalibrationButton_Action()
{
    // A cancelled name or a failed write leaves the start screen.
    if (fServices.DoSavePreset())
        DoFinishScreen();
}

void CheckerWindow::BuildAnotherButton_Action()
{
    DoStartScreen();
}

void CheckerWindow::HelpButton_Action()
{
    DoHelp(false, -1);
}

void CheckerWindow::QuitButton_Action()
{
    fServices.DoQuit();
}

// --- Output and mode --------------------------------------------------------------

void CheckerWindow::OutputButtonAction(QRadioButton* own, qint64 presetType, QRadioButton* offFirst,
                                       QRadioButton* offSecond)
{
    // The settings change only while own is selected, but the call at the end runs either way. It
    // recalculates only when a preview picture exists; without one the choice is merely stored.
    if (own->isChecked()) {
        MainWindowServices& app = fServices;
        // Stored before the recalculation, because DoColorThingsToImage hands fPresetType to
        // ComputeCorrections.
        app.fPresetType = presetType;
        app.PrefsWrite();
        for (QRadioButton* other : {offFirst, offSecond}) {
            const QSignalBlocker blocker(other);
            other->setChecked(false);
        }
    }
    DoSwitchToNewOutputType();
}

void CheckerWindow::OutputButtonClicked(QRadioButton* button, void (CheckerWindow::*handler)())
{
    // A click on the output already chosen changes nothing: the handler runs
    // when its button becomes selected, once per click.
    const qint64 chosen = button == fLRPresetButton ? 0 : button == fACRPresetButton ? 1 : 2;
    // Qt has already updated the button when clicked arrives, so isChecked alone can't tell a new
    // choice from a repeated one; fPresetType still holds the previous choice. With 1 stored, a
    // click on fLRPresetButton gives chosen 0 and runs the handler, which stores 0. A second click
    // finds 0 equal to 0 and returns.
    if (fServices.fPresetType == chosen && button->isChecked())
        return;
    (this->*handler)();
}

void CheckerWindow::LRPresetButton_Action()
{
    // The 0 here, and the 1 and 2 in the next two handlers, must agree with the mapping in
    // OutputButtonClicked, or its test for a repeated click compares the wrong numbers.
    OutputButtonAction(fLRPresetButton, 0, fACRPresetButton, fPhocusPresetButton);
}

void CheckerWindow::ACRPresetButton_Action()
{
    OutputButtonAction(fACRPresetButton, 1, fLRPresetButton, fPhocusPresetButton);
}

void CheckerWindow::PhocusPresetButton_Action()
{
    OutputButtonAction(fPhocusPresetButton, 2, fLRPresetButton, fACRPresetButton);
}

void CheckerWindow::ModePopup_Change()
{
    MainWindowServices& app = fServices;
    const qint64 row = fModePopup->currentIndex();
    // The popup's activated signal also arrives when the current row is picked again; this test
    // spares the preferences write and the full recalculation.
    if (row == app.fSatMode)
        return;
    app.fSatMode = row;
    app.PrefsWrite();
    DoEverythingToImage();
}

// --- Patch-centre markers ---------------------------------------------------------

void CheckerWindow::ShowCentersBox_Action()
{
    const bool show = fShowCentersBox->isChecked();
    ShowPatchCenters(show);
    // Both conditions are needed: with the box checked but fLabsLoaded false, the popup and the
    // linearize controls stay disabled.
    const bool enable = show && fServices.fLabsLoaded;
    fPatchCentersPopup->setEnabled(enable);
    fLinearizeText->setEnabled(enable);
    fLinearizeBox->setEnabled(enable);
}

void CheckerWindow::PatchCentersPopup_Change()
{
    ShowPatchCenters(fShowCentersBox->isChecked());
}

// --- Magnifier and test controls --------------------------------------------------

void CheckerWindow::SampleSizePopup_Change()
{
    // The row number is kept, not the grid side: row n is labelled 2n+1 by 2n+1, so row 3 stands
    // for 7x7.
    fSampleSizeIndex = fSampleSizePopup->currentIndex();
}

void CheckerWindow::PictureSwitch_Change()
{
    fPictureDisplayType = fPictureSwitch->currentIndex();
    update();
    GetAverageRGBs();
}

void CheckerWindow::LoadLabsButton_Action()
{
    DoLoadLabs();
}

void CheckerWindow::LinearizeBox_Action() {}

void CheckerWindow::ColorThingsBox_Action() {}

void CheckerWindow::InteractiveHelpBox_Action()
{
    fServices.fShowTooltips = fInteractiveHelpBox->isChecked();
}

// --- Captions -------------------------------------------------------------------
// A press on a caption sets the control beside it, and the control's handler
// runs as for a click on the control itself.

bool CheckerWindow::ShowCentersText_MouseDown(qint64, qint64)
{
    // setChecked emits no clicked signal, and clicked is what BindHandlers connects, so the
    // handler is called by hand. The box is changed first because the handler reads its new state.
    fShowCentersBox->setChecked(!fShowCentersBox->isChecked());
    ShowCentersBox_Action();
    return false;
}

bool CheckerWindow::LinearizeText_MouseDown(qint64, qint64)
{
    fLinearizeBox->setChecked(!fLinearizeBox->isChecked());
    LinearizeBox_Action();
    return false;
}

bool CheckerWindow::ColorThingsText_MouseDown(qint64, qint64)
{
    fColorThingsBox->setChecked(!fColorThingsBox->isChecked());
    ColorThingsBox_Action();
    return false;
}

bool CheckerWindow::InteractiveHelpText_MouseDown(qint64, qint64)
{
    fInteractiveHelpBox->setChecked(!fInteractiveHelpBox->isChecked());
    InteractiveHelpBox_Action();
    return false;
}

bool CheckerWindow::LRPresetText_MouseDown(qint64, qint64)
{
    // A press on the caption of the selected output does nothing. Otherwise the handler is called
    // directly, without OutputButtonClicked, because this test already filters repeats.
    if (!fLRPresetButton->isChecked()) {
        fLRPresetButton->setChecked(true);
        LRPresetButton_Action();
    }
    return false;
}

bool CheckerWindow::ACRPresetText_MouseDown(qint64, qint64)
{
    if (!fACRPresetButton->isChecked()) {
        fACRPresetButton->setChecked(true);
        ACRPresetButton_Action();
    }
    return false;
}

bool CheckerWindow::PhocusPresetText_MouseDown(qint64, qint64)
{
    if (!fPhocusPresetButton->isChecked()) {
        fPhocusPresetButton->setChecked(true);
        PhocusPresetButton_Action();
    }
    return false;
}
