// The correction pipeline of the main window. The arithmetic lives in the
// correction folder; these members drive it over the window's records.
#include "correction/ColorCorrection.h"
#include "correction/ToneLinearisation.h"
#include "foundation/CCurveMan.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/PlainMessageBox.h"

#include <QCheckBox>
#include <QSignalBlocker>

#include <memory>
#include <optional>
#include <vector>

namespace {
constexpr qint64 kAveragedPhoto = 0;
constexpr qint64 kRawMeasured = 1;
} // namespace

void CheckerWindow::DoEverythingToImage()
{
    MainWindowServices* app = &fServices;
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
    MainWindowServices* app = &fServices;
    if (!on) {
        app->fCurveMan->ClearCheckerCurve();
        fAdjustedPicture = fPrintPreviewPicture;
        fLinearized = false;
        DoMakeShownPictures();
        return false;
    }
    ToneLinearisation::GreyRampMeans means;
    for (std::size_t i = 0; i < ToneLinearisation::kGreyRampIndices48.size(); ++i) {
        const CheckerSquare& square = CheckerSquareAt(ToneLinearisation::kGreyRampIndices48[i]);
        means.photo[i] = square.GetMedianPhotoRGB();
        means.reference[i] = square.GetMedianMeasuredRGB(false);
    }
    const bool result = ToneLinearisation::ApplyLinearisation(
        *app->fCurveMan, ToneLinearisation::MakeLinearisationPoints(means), fPrintPreviewPicture, fAdjustedPicture);
    fLinearized = true;
    // The curve is made from the sampled grey ramp and maps the sampled
    // picture; the adjusted picture is shown like the preview.
    DoMakeShownPictures();
    return result;
}

double CheckerWindow::DoStretchUp(qint64 index)
{
    const CheckerSquare& square = CheckerSquareAt(index);
    MainWindowServices* app = &fServices;
    LabColor lab(square.fPhotoLabColor.L, square.fPhotoLabColor.a, square.fPhotoLabColor.b);
    lab.L = ToneLinearisation::StretchUpLightness(lab.L, app->fPhotoLabBlackL, app->fPhotoLabUpStretch,
                                                  app->fPhotoLabUpOffset);
    QRgb colour = qRgb(0, 0, 0);
    app->DoMatchLabToRGB(lab, colour);
    return ToneLinearisation::GreyLevelOf(colour);
}

bool CheckerWindow::DoColorThingsToImage(bool)
{
    // The old set goes first: a run that stops early, at the popup test or on
    // a missing record, leaves zeros behind rather than values of an earlier
    // photo that a save would write as if they were current.
    AssignCorrections(CorrectionValues{});
    const qint64 entry = fPatchCentersPopup->currentIndex();
    if (entry == kAveragedPhoto) {
        ShowPlainMessage(QStringLiteral("Can't do color things from image patch centers; select either raw "
                                        "measured or stretched measured."));
        return false;
    }
    const bool raw = entry == kRawMeasured;
    ColorCorrection::ChartValues chart;
    // Through the checked accessors: a missing record throws instead of
    // being read through a null pointer.
    for (std::size_t i = 0; i < chart.squares48.size(); ++i)
        chart.squares48[i] = ColorCorrection::PatchValuesFrom(CheckerSquareAt(qint64(i)), raw);
    for (std::size_t i = 0; i < chart.squares24.size(); ++i)
        chart.squares24[i] = ColorCorrection::PatchValuesFrom(CheckerSquare24At(qint64(i)), raw);
    MainWindowServices* app = &fServices;
    const CorrectionValues values = ColorCorrection::ComputeCorrections(chart, fUse24Patches, app->fSatMode, app->fPresetType);
    AssignCorrections(values);
    return false;
}

void CheckerWindow::AssignCorrections(const CorrectionValues& values)
{
#define KT_CHECKER_WINDOW_ASSIGN(Range, Letter, English) \
    f##Range##Adjust##Letter = values[SlotIndex(CorrectionSlot::Range##Letter)];
    KT_CORRECTIONS(KT_CHECKER_WINDOW_ASSIGN)
#undef KT_CHECKER_WINDOW_ASSIGN
}

void CheckerWindow::DoSwitchToNewOutputType()
{
    if (HasPreviewPicture())
        DoEverythingToImage();
}

#define KT_CHECKER_WINDOW_GETTER(Range, Letter, English)                                         \
    void CheckerWindow::Get##Range##Adjust##Letter(QString& key, qint64& value) const            \
    {                                                                                            \
        key = kLR##Range##Adjust##Letter();                                                      \
        value = f##Range##Adjust##Letter;                                                        \
    }
KT_CORRECTIONS(KT_CHECKER_WINDOW_GETTER)
#undef KT_CHECKER_WINDOW_GETTER

// --- What the application object asks of the window -------------------------------

namespace {

std::optional<QString> FileReference(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::vector<CheckerSquare*> RecordsOf(const std::vector<std::unique_ptr<CheckerSquare>>& squares)
{
    std::vector<CheckerSquare*> records;
    records.reserve(squares.size());
    for (const auto& square : squares)
        records.push_back(square.get());
    return records;
}

} // namespace

WorkingSpaceFiles CheckerWindow::WorkingSpaceProfileFiles() const
{
    WorkingSpaceFiles files;
    files.adobeRGB = FileReference(fAdobeRGBProfile);
    files.proPhotoRGB = FileReference(fProPhotoRGBProfile);
    files.sRGB = FileReference(fSRGBProfileFolderItem);
    return files;
}

MeasurementLoadOutcome CheckerWindow::LoadReferenceValues(const MeasurementFile& file, MeasurementChart chart,
                                                          const QString& appName,
                                                          const MeasurementFile::LabToRGB& labToRGB)
{
    const std::vector<CheckerSquare*> squares48 = RecordsOf(fCheckerSquares);
    const std::vector<CheckerSquare*> squares24 = RecordsOf(fCheckerSquares24);
    const MeasurementLoadOutcome outcome = file.LoadIntoRecords(chart, appName, squares48, squares24, labToRGB);
    if (outcome.has48Patches)
        fHas48Patches = true;
    return outcome;
}
