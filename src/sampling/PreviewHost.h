#pragma once

#include "colour/IccProfile.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>
#include <QtGlobal>

#include <exception>

class CheckerProofCanvas;
class CheckerSquare;
class LabColor;
class MagnifierCanvas;
class QLabel;
class QWidget;

// What the preview canvas, the sampler canvas, the photo opening and the
// sampling need of the window they work for. The main window implements it;
// tests implement it with a small fake. Every accessor that returns a
// reference hands out the window's own field, so the free functions of this
// folder read and write the window's state directly.
//
// Control accessors may return nullptr when a window has no such control
// (a test fake); callers then skip the step that would touch it.
class PreviewHost
{
public:
    virtual ~PreviewHost() = default;

    // --- Pictures --------------------------------------------------------
    // The sampling picture, which everything that reads colours reads (the
    // patch sampling, the sampler canvas, the orientation test): the preview
    // picture, or the adjusted picture while the preview switch shows it,
    // both in the working space; nullptr while no photo is open (also for a
    // null QImage).
    virtual const QImage* PictureToDraw() const = 0;
    // What the preview canvas paints in its place: the same picture converted
    // to the monitor's profile. Nothing but painting reads it.
    virtual const QImage* PictureToShow() const = 0;
    virtual QImage& PrintPreviewPicture() = 0;       // fPrintPreviewPicture
    virtual QImage& AdjustedPicture() = 0;           // fAdjustedPicture
    virtual QString& PrintPreviewPictureName() = 0;  // fPrintPreviewPictureName
    virtual bool Linearized() const = 0;             // fLinearized
    virtual qint64 BaseCanvasWidth() const = 0;      // fBaseCanvasWidth
    virtual qint64 BaseCanvasHeight() const = 0;     // fBaseCanvasHeight

    // --- Embedded profile of the open photo -------------------------------
    virtual QByteArray& TagProfileDataString() = 0;  // fTagProfileDataString
    virtual IccProfile& ProfileMBS() = 0;            // fProfileMBS
    virtual QString& TagProfile() = 0;               // fTagProfile (a POSIX path; empty for none)

    // --- Grid frame and chart layout --------------------------------------
    virtual qint64& GridOffsetX() = 0;      // fGridOffsetX
    virtual qint64& GridOffsetY() = 0;      // fGridOffsetY
    virtual qint64& GridFrameWidth() = 0;   // fGridFrameWidth
    virtual qint64& GridFrameHeight() = 0;  // fGridFrameHeight
    virtual double& XScaleFactor() = 0;     // fXScaleFactor
    virtual double& YScaleFactor() = 0;     // fYScaleFactor
    virtual bool& GridShown() = 0;          // fGridShown
    virtual bool& Is24Patches() = 0;        // fIs24Patches
    virtual bool& Use24Patches() = 0;       // fUse24Patches
    virtual bool& IsWide() = 0;             // fIsWide
    virtual bool& IsTall() = 0;             // fIsTall
    virtual qint64& Flipped24Code() = 0;    // fFlipped24Code
    virtual qint64& Flipped48Code() = 0;    // fFlipped48Code

    // --- Chart records ----------------------------------------------------
    // Record k (0..47) of fCheckerSquares and record j (0..23) of
    // fCheckerSquares24.
    virtual CheckerSquare& CheckerSquareAt(qint64 k) = 0;
    virtual CheckerSquare& CheckerSquare24At(qint64 j) = 0;
    // 47: the last index of the 48-patch set.
    virtual qint64 GetNumGridElementsM1() const = 0;

    // --- Controls -----------------------------------------------------------
    // Positions are those of the window's content area, in which all of
    // these controls (and the patch-centre markers) are placed.
    virtual CheckerProofCanvas* OurCanvas() = 0;
    virtual MagnifierCanvas* CursorCanvas() = 0;
    virtual QLabel* PositionText() = 0;
    virtual QLabel* RGBColorText() = 0;
    virtual QLabel* HSLColorText() = 0;
    virtual QLabel* LabColorText() = 0;
    virtual QLabel* TagText() = 0;
    virtual QLabel* AverageText() = 0;
    virtual QLabel* PathText() = 0;
    virtual QLabel* PathText2() = 0;
    virtual QLabel* LabFileText() = 0;
    virtual QWidget* HandleTop() = 0;
    virtual QWidget* HandleBottom() = 0;
    virtual QWidget* HandleLeft() = 0;
    virtual QWidget* HandleRight() = 0;
    virtual QWidget* LeftEdgeMarker() = 0;
    virtual QWidget* RightEdgeMarker() = 0;
    virtual QWidget* TopEdgeMarker() = 0;
    virtual QWidget* BottomEdgeMarker() = 0;
    virtual QWidget* SaveCalibrationButton() = 0;
    virtual QWidget* PictureSwitch() = 0;
    virtual QWidget* PatchCentersPopup() = 0;
    virtual QWidget* LinearizeText() = 0;
    virtual QWidget* LinearizeBox() = 0;
    virtual QWidget* ColorThingsText() = 0;
    virtual QWidget* ColorThingsBox() = 0;
    virtual QWidget* LoadLabsButton() = 0;

    // Control values. The setters act as a click on the control would: they
    // change the value and then run the control's handler
    // (ShowCentersBox_Action, PatchCentersPopup_Change, ColorThingsBox_Action).
    virtual qint64 PatchCentersPopupListIndex() const = 0;
    virtual void SetPatchCentersPopupListIndex(qint64 index) = 0;
    virtual bool ShowCentersBoxValue() const = 0;
    virtual void SetShowCentersBoxValue(bool value) = 0;
    virtual void SetColorThingsBoxValue(bool value) = 0;

    // --- Operations of the window -----------------------------------------
    // Lays the grid out again (and samples in "Averaged Photo"); normally
    // SamplingOperations' GetAverageRGBs(*this).
    virtual void GetAverageRGBs() = 0;
    virtual void ShowMagnifier(bool show) = 0;
    virtual bool DoOpenImage(const QString& path, bool unused) = 0;
    virtual void DoEverythingToImage() = 0;
    virtual void DoStartScreen() = 0;
    virtual void MoveTestControlsTo(qint64 top, qint64 left, bool stackReadouts) = 0;
    // Converts a tagged preview from its embedded profile into the working
    // space, making it the sampling picture; leaves it unchanged when that
    // cannot be done (the photo then counts as untagged), and tells the user
    // when the conversion itself failed.
    virtual void DoMakeSamplingPictureInPlace(QImage& picture, const QByteArray& profileData) = 0;
    // Makes the shown pictures from the preview and adjusted pictures: for a
    // photo that reached the working space, converted to the window's display
    // profile (fDisplayProfile); otherwise the same pictures.
    virtual void DoMakeShownPictures() = 0;
    // Maps `source` through the application's master tone curve into
    // `destination`.
    virtual void ApplyCheckerCurvePictures(const QImage& source, QImage& destination) = 0;

    // --- Services of the application object ------------------------------
    virtual bool IsDoingOpenDialog() const = 0;  // fIsDoingOpenDialog
    virtual bool ShowTooltips() const = 0;       // fShowTooltips
    virtual bool ShowColorCoords() const = 0;    // fShowColorCoords
    virtual bool ShowTestControls() const = 0;   // fShowTestControls
    virtual bool Is24PatchVersion() const = 0;   // fIs24PatchVersion
    virtual bool Is48MiniVersion() const = 0;    // fIs48MiniVersion
    // The application's preferences folder (POSIX path).
    virtual QString PreferencesFolder() const = 0;
    virtual bool DoMatchRGBtoLab(const QRgb& colour, LabColor& lab) = 0;
    virtual bool DoMatchLabToRGB(const LabColor& lab, QRgb& colour) = 0;
    virtual bool DoAlert(const QString& text, bool withDontShow, bool withCancel) = 0;
    virtual void HandleExceptionByCode(const std::exception& e, qint64 moduleNumber, qint64 location,
                                       bool quit) = 0;
    // The open-file dialog for a plain-text file, with fIsDoingOpenDialog set
    // around it; empty when the user cancelled.
    virtual QString ChooseTextFile() = 0;
};
