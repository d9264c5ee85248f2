#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

class CheckerProofCanvas;
class MagnifierCanvas;
class MainWindowServices;
class QImage;
class QLabel;
class QWidget;

// The controls of the window that the sampling places, fills, shows or hides,
// by the window's names for them; nullptr where a window has no such control
// (a test fake), and the step that would touch it is skipped. Positions are
// those of the window's content area, in which all of these controls (and
// the patch-centre markers) are placed.
struct PreviewControls
{
    CheckerProofCanvas* fOurCanvas = nullptr;
    MagnifierCanvas* fCursorCanvas = nullptr;
    QLabel* fPositionText = nullptr;
    QLabel* fRGBColorText = nullptr;
    QLabel* fHSLColorText = nullptr;
    QLabel* fLabColorText = nullptr;
    QLabel* fTagText = nullptr;
    QLabel* fAverageText = nullptr;
    QLabel* fPathText = nullptr;
    QLabel* fPathText2 = nullptr;
    QLabel* fLabFileText = nullptr;
    QWidget* fHandleTop = nullptr;
    QWidget* fHandleBottom = nullptr;
    QWidget* fHandleLeft = nullptr;
    QWidget* fHandleRight = nullptr;
    QWidget* fLeftEdgeMarker = nullptr;
    QWidget* fRightEdgeMarker = nullptr;
    QWidget* fTopEdgeMarker = nullptr;
    QWidget* fBottomEdgeMarker = nullptr;
    QWidget* fSaveCalibrationButton = nullptr;
    QWidget* fPictureSwitch = nullptr;
    QWidget* fPatchCentersPopup = nullptr;
    QWidget* fLinearizeText = nullptr;
    QWidget* fLinearizeBox = nullptr;
    QWidget* fColorThingsText = nullptr;
    QWidget* fColorThingsBox = nullptr;
    QWidget* fLoadLabsButton = nullptr;
};

// What the preview canvas, the sampler canvas, the photo opening and the
// sampling need of the window they work for beyond its PreviewState: its
// controls, its own operations, and the application object it was made with
// (Services), for the settings, the run's state and the shared messages. The
// main window implements it; tests implement it with a small fake.
class PreviewHost
{
public:
    virtual ~PreviewHost() = default;

    // What the preview canvas paints in place of the sampling picture
    // (PreviewState::PictureToDraw): the same picture converted to the
    // monitor's profile. Nothing but painting reads it.
    virtual const QImage* PictureToShow() const = 0;

    // The window's controls as they are now.
    virtual PreviewControls Controls() = 0;

    // Control values: the marker popup, the show-centres box and the
    // correction box. The setters act as a click on the control would: they
    // change the value and then run what the window does on that click.
    virtual qint64 PatchCentersPopupListIndex() const = 0;
    virtual void SetPatchCentersPopupListIndex(qint64 index) = 0;
    virtual bool ShowCentersBoxValue() const = 0;
    virtual void SetShowCentersBoxValue(bool value) = 0;
    virtual void SetColorThingsBoxValue(bool value) = 0;

    // --- Operations of the window -----------------------------------------
    // Lays the grid out again (and samples in "Averaged Photo"); normally
    // SamplingOperations' GetAverageRGBs(state, host).
    virtual void GetAverageRGBs() = 0;
    virtual void ShowMagnifier(bool show) = 0;
    virtual bool DoOpenImage(const QString& path, bool unused) = 0;
    virtual void DoEverythingToImage() = 0;
    virtual void DoStartScreen() = 0;
    virtual void MoveTestControlsTo(qint64 top, qint64 left, bool stackReadouts) = 0;
    // Converts a tagged preview from its embedded profile into the working
    // space, making it the sampling picture; leaves it unchanged when that
    // cannot be done (the photo then counts as untagged), and tells the user
    // when the conversion itself failed. A window may make the shown preview
    // in the same pass, which DoMakeShownPictures then keeps.
    virtual void DoMakeSamplingPictureInPlace(QImage& picture, const QByteArray& profileData) = 0;
    // Builds ahead what DoMakeSamplingPictureInPlace will convert with from
    // the photo's embedded profile `profileData`, while the photo is still
    // being read: called from the reader's own thread, while the window's
    // thread waits for the reading (nothing else of the window runs
    // meanwhile). Nothing to build by default.
    virtual void PrepareSamplingConversion(const QByteArray& profileData) { Q_UNUSED(profileData); }
    // Makes the shown pictures from the preview and adjusted pictures: for a
    // photo that reached the working space, converted to the profile of the
    // monitor the window stands on; otherwise the same pictures.
    virtual void DoMakeShownPictures() = 0;
    // Maps `source` through the application's master tone curve into
    // `destination`.
    virtual void ApplyCheckerCurvePictures(const QImage& source, QImage& destination) = 0;

    // --- The application object and what the window makes of it -------------
    // The application object the window was made with.
    virtual MainWindowServices& Services() const = 0;
    // The application's sRGB profile as ICC bytes (the one a photo tagged
    // sRGB is measured through); empty when there is none.
    virtual QByteArray SRGBProfileData() const = 0;
    // The reference lightness (L*) of the patches of the chart in use, by
    // chart index, from the application's measurement file; empty when it
    // gives none.
    virtual std::vector<double> ReferenceLightness() = 0;
    // The open-file dialog for a plain-text file, with the application's
    // open-dialog flag set around it; empty when the user cancelled.
    virtual QString ChooseTextFile() = 0;
};
