// The start and finish screens, and the information column beside the
// preview.
#include "mainwindow/CheckerWindow.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "mainwindow/FinishScreenText.h"

namespace {
// Where the finish screen puts the top of its check mark.
constexpr int kCheckMarkTop = 186;
} // namespace

// Puts the controls of the information column on a common left edge, each keeping its own height
// unless stackReadouts is set. With stackReadouts false, top is not used. fTagText takes the new
// left edge but is not part of the stack, so its height stays as it was in both cases.
void CheckerWindow::MoveTestControlsTo(qint64 top, qint64 left, bool stackReadouts)
{
    const int x = int(left);
    auto setLeft = [](QWidget* control, int newLeft) { control->move(newLeft, control->y()); };
    setLeft(fPositionText, x);
    setLeft(fRGBColorText, x);
    setLeft(fHSLColorText, x);
    setLeft(fLabColorText, x);
    setLeft(fTagText, x);
    setLeft(fLinearizeBox, x);
    // A caption's place is read back from its box, so the box has to be moved first. With left at
    // 500 the box lands at 500 and its caption at 524.
    setLeft(fLinearizeText, fLinearizeBox->x() + 24);
    setLeft(fColorThingsBox, x);
    setLeft(fColorThingsText, fColorThingsBox->x() + 24);
    setLeft(fShowCentersBox, x);
    setLeft(fShowCentersText, fShowCentersBox->x() + 24);
    setLeft(fPatchCentersPopup, x);
    setLeft(fInstructionsText1, x);
    setLeft(fLoadLabsButton, x);
    setLeft(fLabFileText, x);
    setLeft(fPictureSwitch, x + 8);

    if (!stackReadouts)
        return;
    // Each readout goes under the one above it, as tall as that one is.
    auto setTop = [](QWidget* control, int newTop) { control->move(control->x(), newTop); };
    // The order matters: each line reads the position the line before has just set. With top at
    // 100 and an RGB readout 20 high, the Lab readout starts at 126.
    setTop(fRGBColorText, int(top));
    setTop(fLabColorText, fRGBColorText->y() + fRGBColorText->height() + 6);
    setTop(fHSLColorText, fLabColorText->y() + fLabColorText->height() + 6);
    setTop(fPositionText, fHSLColorText->y() + fHSLColorText->height() + 6);
}

// Brings back what DoFinishScreen hides and hides what it shows. It can run again at any time: the
// column shift happens once, and the other steps only set texts and visibility.
void CheckerWindow::DoStartScreen()
{
    // SetShowCentersBoxValue runs the box's handler even when the value stays the same, so the
    // call is left out when the box is already ticked.
    if (!fShowCentersBox->isChecked())
        SetShowCentersBoxValue(true);

    fPageTitle->setText(TarnixStringsToTranslate::kCameraUtility());
    fPrintTargetTexta->setText(TarnixStringsToTranslate::kUseCameraUtility());

    for (QWidget* control : {static_cast<QWidget*>(fCheckMarkCanvas), static_cast<QWidget*>(fCalibrationSavedText2),
                             static_cast<QWidget*>(fCalibrationSavedText3),
                             static_cast<QWidget*>(fBuildAnotherButton)})
        control->hide();
    fOurCanvas->show();
    fInstructionsText1->show();

    const QList<QWidget*> outputGroup = {fModeText,         fModePopup,          fLRPresetButton,
                                         fLRPresetText,     fACRPresetButton,    fACRPresetText,
                                         fPhocusPresetButton, fPhocusPresetText, fSaveCalibrationButton};
    // The output column comes to the left edge of the instructions once,
    // keeping its inner arrangement.
    if (!fControlsMoved) {
        // Measured before the loop, since the loop moves the save button too. With the button at
        // 700 and the instructions at 500, d is 200 and a control at 730 goes to 530.
        const int d = fSaveCalibrationButton->x() - fInstructionsText1->x();
        for (QWidget* control : outputGroup)
            control->move(control->x() - d, control->y());
        // Without this flag a later call would shift the column again if the instructions had been
        // moved in between.
        fControlsMoved = true;
    }
    for (QWidget* control : outputGroup)
        control->show();

    // The top handle stands for all four.
    if (fHandleTop->isHidden()) {
        // isHidden() reads the handle's own state, not whether the window is on screen, so the
        // test also holds before the window is shown.
        fHandleTop->show();
        fHandleLeft->show();
        fHandleRight->show();
        fHandleBottom->show();
    }
    fPathText2->show();
}

// Hides the working controls without moving them, so that DoStartScreen need only show them. The
// preset's name and path are read from the services, so they have to be set before this runs.
void CheckerWindow::DoFinishScreen()
{
    MainWindowServices& app = fServices;

    SetShowCentersBoxValue(false);

    fPageTitle->setText(CheckerStrings::kProcessComplete());
    fPrintTargetTexta->setText(TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedAndSaved());

    fOurCanvas->hide();
    fInstructionsText1->hide();
    for (QWidget* control : {static_cast<QWidget*>(fModeText), static_cast<QWidget*>(fModePopup),
                             static_cast<QWidget*>(fLRPresetButton), static_cast<QWidget*>(fLRPresetText),
                             static_cast<QWidget*>(fACRPresetButton), static_cast<QWidget*>(fACRPresetText),
                             static_cast<QWidget*>(fPhocusPresetButton), static_cast<QWidget*>(fPhocusPresetText),
                             static_cast<QWidget*>(fSaveCalibrationButton)})
        control->hide();

    if (!fHandleTop->isHidden()) {
        fHandleTop->hide();
        fHandleLeft->hide();
        fHandleRight->hide();
        fHandleBottom->hide();
    }

    // The finish group comes up from below the window, keeping its spacing.
    const int d = fCheckMarkCanvas->y() - kCheckMarkTop;
    // On a second visit the check mark is already at its height, d is 0 and nothing moves, so no
    // flag is needed here. From a start at 986, d is 800 and a text at 1010 goes to 210.
    // fBuildAnotherButton is not in the group and keeps its place.
    for (QWidget* control : {static_cast<QWidget*>(fCheckMarkCanvas), static_cast<QWidget*>(fCalibrationSavedText2),
                             static_cast<QWidget*>(fCalibrationSavedText3)})
        control->move(control->x(), control->y() - d);

    fCheckMarkCanvas->show();
    fBuildAnotherButton->show();

    fCalibrationSavedText2->setText(
        FinishScreenText::SavedTo(TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTexta(),
                                  app.fPresetFileName, Globals::ShownPathOf(app.fPresetFile)));
    fCalibrationSavedText2->show();

    // The numbers are those EditorName takes. The Lightroom test comes first and wins should both
    // hold; 2 stands for neither.
    const qint64 editor = app.UseLRPresetFile() ? 0 : app.UseACRPresetFile() ? 1 : 2;
    fCalibrationSavedText3->setText(FinishScreenText::RelaunchNote(
        TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTextb(), FinishScreenText::EditorName(editor)));
    fCalibrationSavedText3->show();

    fPathText2->hide();
}
