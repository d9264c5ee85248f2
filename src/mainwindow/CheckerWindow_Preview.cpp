// What the preview canvas, the sampler canvas and the sampling reach of the
// main window, and the window's sampling operations, which they carry out.
#include "mainwindow/CheckerWindow.h"

#include "colour/MeasurementFile.h"
#include "colour/PictureConversion.h"
#include "colour/WorkingSpaces.h"
#include "dialogs/FileChooser.h"
#include "foundation/CCurveMan.h"
#include "foundation/Exceptions.h"
#include "mainwindow/PatchCenter.h"
#include "sampling/SamplingOperations.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QTimer>

// --- Sampling operations --------------------------------------------------------

bool CheckerWindow::DoOpenImage(const QString& path, bool unused)
{
    const bool opened = Sampling::DoOpenImage(*this, *this, path, unused);
    if (opened)
        fServices.fLastPhotoFolder = QFileInfo(path).absolutePath();
    return opened;
}

void CheckerWindow::GetAverageRGBs()
{
    Sampling::GetAverageRGBs(*this, *this);
    if (fShowMagnifier)
        UpdateAverageText();
}

void CheckerWindow::ShowPatchCenters(bool show)
{
    Sampling::ShowPatchCenters(*this, *this, show);
}

bool CheckerWindow::DoLoadLabs()
{
    return Sampling::DoLoadLabs(*this, *this);
}

QString CheckerWindow::TagProfileAbsolutePath() const
{
    return Sampling::TagProfileAbsolutePath(*this);
}

PreviewControls CheckerWindow::Controls()
{
    return PreviewControls{
        .fOurCanvas = fOurCanvas,
        .fCursorCanvas = fCursorCanvas,
        .fPositionText = fPositionText,
        .fRGBColorText = fRGBColorText,
        .fHSLColorText = fHSLColorText,
        .fLabColorText = fLabColorText,
        .fTagText = fTagText,
        .fAverageText = fAverageText,
        .fPathText = fPathText,
        .fPathText2 = fPathText2,
        .fLabFileText = fLabFileText,
        .fHandleTop = fHandleTop,
        .fHandleBottom = fHandleBottom,
        .fHandleLeft = fHandleLeft,
        .fHandleRight = fHandleRight,
        .fLeftEdgeMarker = fLeftEdgeMarker,
        .fRightEdgeMarker = fRightEdgeMarker,
        .fTopEdgeMarker = fTopEdgeMarker,
        .fBottomEdgeMarker = fBottomEdgeMarker,
        .fSaveCalibrationButton = fSaveCalibrationButton,
        .fPictureSwitch = fPictureSwitch,
        .fPatchCentersPopup = fPatchCentersPopup,
        .fLinearizeText = fLinearizeText,
        .fLinearizeBox = fLinearizeBox,
        .fColorThingsText = fColorThingsText,
        .fColorThingsBox = fColorThingsBox,
        .fLoadLabsButton = fLoadLabsButton,
    };
}

// --- Control values --------------------------------------------------------------

qint64 CheckerWindow::PatchCentersPopupListIndex() const
{
    return fPatchCentersPopup->currentIndex();
}

void CheckerWindow::SetPatchCentersPopupListIndex(qint64 index)
{
    if (index < 0 || index >= fPatchCentersPopup->count())
        throw OutOfBoundsException("no such row in PatchCentersPopup");
    {
        const QSignalBlocker blocker(fPatchCentersPopup);
        fPatchCentersPopup->setCurrentIndex(int(index));
    }
    // Selecting a row is what samples and recolours, also when it is the
    // row already selected.
    PatchCentersPopup_Change();
}

bool CheckerWindow::ShowCentersBoxValue() const
{
    return fShowCentersBox->isChecked();
}

void CheckerWindow::SetShowCentersBoxValue(bool value)
{
    fShowCentersBox->setChecked(value);
    ShowCentersBox_Action();
}

void CheckerWindow::SetColorThingsBoxValue(bool value)
{
    fColorThingsBox->setChecked(value);
    ColorThingsBox_Action();
}

// --- Services of the application object -------------------------------------------

void CheckerWindow::DoMakeSamplingPictureInPlace(QImage& picture, const QByteArray& profileData)
{
    MainWindowServices& app = fServices;
    fPreviewInWorkingSpace = false;
    // The sampled colours are read as Adobe RGB (1998) values, so that is the
    // space a tagged photo is measured in; a profile that cannot be used
    // leaves the photo untagged, unannounced. The preview as the monitor
    // shows it comes out of the same pass (see DoMakeShownPictures).
    QImage shown;
    switch (ConvertPictureToWorkingSpaceAndDisplay(picture, profileData, app.Colour().fAdobeRGBProfile,
                                                   fDisplayProfile, shown)) {
    case PictureConversionResult::Converted:
        fPreviewInWorkingSpace = true;
        if (!shown.isNull())
            fShownPreview = {shown, picture.cacheKey(), fDisplayProfile.ContentBytes()};
        break;
    case PictureConversionResult::ApplyFailed:
        app.DoAlert(kErrApplyingTransform, false, false);
        break;
    case PictureConversionResult::Unchanged:
        break;
    }
}

void CheckerWindow::PrepareColourRoad(bool untaggedToo)
{
    // Building a transform takes lcms2 from a few to some twenty
    // milliseconds (the monitor's tone curves are inverted point by point),
    // more than converting a preview with it: done here, while the window
    // waits for a photo, the first photo opens as fast as the next.
    QTimer::singleShot(0, this, [this, untaggedToo] {
        if (fServices.fQuitting || HasPreviewPicture())
            return;
        try {
            const ColourSettings& colour = fServices.Colour();
            PrepareConversionToDisplay(colour.fAdobeRGBProfile, fDisplayProfile);
            if (untaggedToo)
                PrepareConversionToWorkingSpace(SRGBProfileData(), colour.fAdobeRGBProfile);
        } catch (const std::exception&) {
            // Nothing prepared: the opening builds what it needs itself.
        }
    });
}

void CheckerWindow::PrepareSamplingConversion(const QByteArray& profileData)
{
    // On the photo reader's thread: nothing here may throw past it.
    try {
        PrepareConversionToWorkingSpace(profileData, fServices.Colour().fAdobeRGBProfile);
    } catch (const std::exception&) {
        // Nothing prepared: the conversion builds what it needs itself.
    }
}

void CheckerWindow::DoMakeShownPictures()
{
    MainWindowServices& app = fServices;
    // The markers are painted over the preview in its colours.
    if (fPreviewInWorkingSpace)
        fMarkerColours->Use(app.Colour().fAdobeRGBProfile, fDisplayProfile);
    else
        fMarkerColours->Clear();
    for (const auto& marker : fPatchCenterMembers) {
        if (marker)
            marker->update();
    }
    // A shown picture made from the same picture for the same monitor is
    // kept: the opening makes the preview's in the pass that converts the
    // photo, and a new tone curve changes the adjusted picture alone.
    const QByteArray display = fDisplayProfile.ContentBytes();
    bool failed = false;
    auto show = [&](const QImage& picture, ShownPicture& shown) {
        if (!shown.picture.isNull() && shown.source == picture.cacheKey() && shown.display == display)
            return;
        shown = {picture, picture.cacheKey(), display};
        // Without a display profile the working-space picture is shown as it
        // is; an untagged photo always is.
        if (fPreviewInWorkingSpace &&
            ConvertPictureToDisplay(shown.picture, app.Colour().fAdobeRGBProfile, fDisplayProfile) ==
                PictureConversionResult::ApplyFailed) {
            failed = true;
            shown.source = 0; // tried again next time
        }
    };
    show(fPrintPreviewPicture, fShownPreview);
    // Until the grey ramp is linearised the adjusted picture is the preview,
    // pixels and all: it is shown as the preview is, without a second
    // conversion.
    if (fAdjustedPicture.cacheKey() == fPrintPreviewPicture.cacheKey())
        fShownAdjusted = fShownPreview;
    else
        show(fAdjustedPicture, fShownAdjusted);
    if (failed)
        app.DoAlert(kErrApplyingTransform, false, false);
}

void CheckerWindow::ApplyCheckerCurvePictures(const QImage& source, QImage& destination)
{
    const auto& curveMan = fServices.fCurveMan;
    if (!curveMan)
        throw NilObjectException("no curve manager");
    curveMan->ApplyCheckerCurvePictures(source, destination);
}

std::vector<double> CheckerWindow::ReferenceLightness()
{
    // The reference values as the measurement file was loaded into the
    // records, by patch index: the sampling runs at every release of the
    // grid, and the file need not be read again for it.
    if (!fServices.fLabsLoaded)
        return {};
    const auto& squares = fServices.fIs24PatchVersion ? fCheckerSquares24 : fCheckerSquares;
    std::vector<double> lightness;
    lightness.reserve(squares.size());
    for (const auto& square : squares)
        lightness.push_back(square->fRawMeasuredLabColor.L);
    return lightness;
}

QByteArray CheckerWindow::SRGBProfileData() const
{
    // The profile file of the working spaces, as sRGB photos are saved with
    // it; lcms2's own when that did not open.
    const MainWindowServices& app = fServices;
    const ColourSettings& colour = app.Colour();
    return colour.fSRGBProfileFromFile ? colour.fSRGBProfileFromFile.ContentBytes() : colour.fSRGBProfile.ContentBytes();
}

QString CheckerWindow::ChooseTextFile()
{
    MainWindowServices& app = fServices;
    app.fIsDoingOpenDialog = true;
    const QString path = FileChooser::ChooseOpenFile(QString(), QStringLiteral("Text (*.[tT][xX][tT])"));
    app.fIsDoingOpenDialog = false;
    return path;
}
