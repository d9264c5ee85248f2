// The correction pipeline of the main window. The arithmetic lives in the
// correction folder; these members drive it over the window's records.
#include "app/KorvelTarnixApp.h"
#include "correction/ColorCorrection.h"
#include "correction/ToneLinearisation.h"
#include "foundation/CCurveMan.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/PlainMessageBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {
constexpr qint64 kAveragedPhoto = 0;
constexpr qint64 kRawMeasured = 1;
} // namespace

void CheckerWindow::DoEverythingToImage()
{
    KorvelTarnixApp* app = App();
    // The photo is sampled before the references are loaded: the loader
    // scales the reference lightness to the photo's white and black patches.
    SetPatchCentersPopupListIndex(kAveragedPhoto);

    bool ok = false;
    app->DoLoadMeasurements(false, ok);
    if (!ok) {
        app->DoBeep();
        if (!fInFailedRunPreferences) {
            fInFailedRunPreferences = true;
            app->DoPrefs();
            fInFailedRunPreferences = false;
        }
        return;
    }

    SetPatchCentersPopupListIndex(kRawMeasured);

    const bool linearise = app->fLinMode != 1;
    const bool correct = app->fLinMode != 0;
    {
        const QSignalBlocker blocker(fLinearizeBox);
        fLinearizeBox->setChecked(linearise);
    }
    if (linearise)
        DoLinearizeImage(true);
    SetColorThingsBoxValue(correct);
    if (correct)
        DoColorThingsToImage(true);
    DoUpdateAdjustments();
}

void CheckerWindow::DoUpdateAdjustments()
{
    SetPatchCentersPopupListIndex(kRawMeasured);
}

bool CheckerWindow::DoLinearizeImage(bool on)
{
    if (!HasPreviewPicture())
        return false;
    KorvelTarnixApp* app = App();
    if (!on) {
        app->fCurveMan->ClearCheckerCurve();
        fAdjustedPicture = fPrintPreviewPicture.copy();
        fLinearized = false;
        return false;
    }
    ToneLinearisation::GreyRampMeans means;
    for (std::size_t i = 0; i < ToneLinearisation::kGreyRampIndices48.size(); ++i) {
        const CheckerSquare& square = *fCheckerSquares[ToneLinearisation::kGreyRampIndices48[i]];
        means.photo[i] = square.GetMedianPhotoRGB();
        means.reference[i] = square.GetMedianMeasuredRGB(false);
    }
    const bool result = ToneLinearisation::ApplyLinearisation(
        *app->fCurveMan, ToneLinearisation::MakeLinearisationPoints(means), fPrintPreviewPicture, fAdjustedPicture);
    fLinearized = true;
    return result;
}

bool CheckerWindow::DoColorThingsToImage(bool)
{
    CorrectionValues values{};
    const qint64 entry = fPatchCentersPopup->currentIndex();
    if (entry == kAveragedPhoto) {
        AssignCorrections(values);
        ShowPlainMessage(QStringLiteral("Can't do color things from image patch centers; select either raw "
                                        "measured or stretched measured."));
        return false;
    }
    const bool raw = entry == kRawMeasured;
    ColorCorrection::ChartValues chart;
    for (std::size_t i = 0; i < chart.squares48.size(); ++i)
        chart.squares48[i] = ColorCorrection::PatchValuesFrom(*fCheckerSquares[i], raw);
    for (std::size_t i = 0; i < chart.squares24.size(); ++i)
        chart.squares24[i] = ColorCorrection::PatchValuesFrom(*fCheckerSquares24[i], raw);
    KorvelTarnixApp* app = App();
    values = ColorCorrection::ComputeCorrections(chart, fUse24Patches, app->fSatMode, app->fPresetType);
    AssignCorrections(values);
    return false;
}

void CheckerWindow::AssignCorrections(const CorrectionValues& values)
{
    std::size_t slot = 0;
#define KT_CHECKER_WINDOW_ASSIGN(Name, English) f##Name = values[slot++];
    KT_CHECKER_PRESET_KEYS(KT_CHECKER_WINDOW_ASSIGN)
#undef KT_CHECKER_WINDOW_ASSIGN
}

void CheckerWindow::DoSwitchToNewOutputType()
{
    if (HasPreviewPicture())
        DoEverythingToImage();
}

#define KT_CHECKER_WINDOW_GETTER(Name, English)                                                  \
    void CheckerWindow::Get##Name(QString& key, qint64& value) const                             \
    {                                                                                            \
        key = kLR##Name();                                                                       \
        value = f##Name;                                                                         \
    }
KT_CHECKER_PRESET_KEYS(KT_CHECKER_WINDOW_GETTER)
#undef KT_CHECKER_WINDOW_GETTER
