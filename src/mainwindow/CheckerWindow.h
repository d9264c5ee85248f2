#pragma once

#include "colour/DisplayColourMap.h"
#include "colour/IccProfile.h"
#include "colour/MeasurementFile.h"
#include "colour/WorkingSpaces.h"
#include "foundation/CheckerSquare.h"
#include "foundation/LocalizedText.h"
#include "foundation/MainWindowServices.h"
#include "foundation/WindowMoveListener.h"
#include "mainwindow/CaptionLabel.h"
#include "mainwindow/ContentArea.h"
#include "mainwindow/ElidedLabel.h"
#include "mainwindow/PictureCanvas.h"
#include "correction/CorrectionSlots.h"
#include "mainwindow/RectangleControl.h"
#include "sampling/CheckerProofCanvas.h"
#include "sampling/MagnifierCanvas.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTabBar>
#include <QToolButton>
#include <QtGlobal>

#include <memory>
#include <vector>

class MarkerClip;
class LabColor;
class PatchCenter;
class QCloseEvent;
class QMoveEvent;
class WindowMovedTimer;

// The main window: the one document window of the application, and the
// holder of the whole state of a calibration: what the sampling works on
// (PreviewState: the pictures of the target photo, the grid frame, the chart
// records with their markers) and the 24 corrections.
//
// All its controls live in a content area of the fixed layout size, 998 x 676,
// at the coordinates of the layout; the menu bar, when there is one, sits
// above it. Controls parked outside that area are clipped, which is how the
// window keeps the parts of its other screen out of sight.
//
// Qt raises no signal when code sets a control's value. The handlers are
// bound to the user's actions (clicked, activated); where the window's own
// code changes a control whose handler must then run (the marker box and
// popup, the output buttons and the mode at the opening), it calls the
// handler itself.
//
// The window reaches the application object only through the
// MainWindowServices it is made with, which must outlive it.
class CheckerWindow : public QMainWindow, public PreviewState, public PreviewHost, public WindowMoveListener
{
    Q_OBJECT

public:
    explicit CheckerWindow(MainWindowServices& services, QWidget* parent = nullptr);
    ~CheckerWindow() override;

    static constexpr int kContentWidth = 998;
    static constexpr int kContentHeight = 676;
    static inline const QString kHelpPageName = QStringLiteral("Introduction.htm");

    // --- Building -----------------------------------------------------------
    // The frame: backdrop, menu bar, size, placement and title.
    void Layout();
    // The 55 controls of the layout, in their fixed order.
    void CreateControls();

    // --- Controls -----------------------------------------------------------
    ContentArea* Content() const { return fContent; }
    CheckerProofCanvas* OurCanvas() { return fOurCanvas; }
    QLabel* PathText() { return fPathText; }
    QLabel* PrintTargetTexta() { return fPrintTargetTexta; }
    QLabel* PageTitle() { return fPageTitle; }
    QPushButton* QuitButton() { return fQuitButton; }
    QLabel* RGBColorText() { return fRGBColorText; }
    QLabel* PositionText() { return fPositionText; }
    QToolButton* PopupBevelButton() { return fPopupBevelButton; }
    ElidedLabel* TagText() { return fTagText; }
    QLabel* AverageText() { return fAverageText; }
    MagnifierCanvas* CursorCanvas() { return fCursorCanvas; }
    QComboBox* SampleSizePopup() { return fSampleSizePopup; }
    QLabel* SampleSizeText() { return fSampleSizeText; }
    QCheckBox* ShowAvgBox() { return fShowAvgBox; }
    QCheckBox* ShowCentersBox() { return fShowCentersBox; }
    CaptionLabel* ShowCentersText() { return fShowCentersText; }
    // The member of the marker array with that index (the design member for
    // 0), or nullptr.
    PatchRectangle* PatchCenter(qint64 index);
    QLabel* LabColorText() { return fLabColorText; }
    QPushButton* LoadLabsButton() { return fLoadLabsButton; }
    ElidedLabel* LabFileText() { return fLabFileText; }
    QTabBar* PictureSwitch() { return fPictureSwitch; }
    CaptionLabel* LinearizeText() { return fLinearizeText; }
    QCheckBox* LinearizeBox() { return fLinearizeBox; }
    CaptionLabel* ColorThingsText() { return fColorThingsText; }
    QCheckBox* ColorThingsBox() { return fColorThingsBox; }
    QLabel* HSLColorText() { return fHSLColorText; }
    QComboBox* PatchCentersPopup() { return fPatchCentersPopup; }
    QLabel* InstructionsText1() { return fInstructionsText1; }
    PictureCanvas* CheckMarkCanvas() { return fCheckMarkCanvas; }
    ElidedLabel* CalibrationSavedText2() { return fCalibrationSavedText2; }
    QLabel* CalibrationSavedText3() { return fCalibrationSavedText3; }
    QPushButton* SaveCalibrationButton() { return fSaveCalibrationButton; }
    CaptionLabel* ACRPresetText() { return fACRPresetText; }
    QRadioButton* ACRPresetButton() { return fACRPresetButton; }
    CaptionLabel* LRPresetText() { return fLRPresetText; }
    QRadioButton* LRPresetButton() { return fLRPresetButton; }
    QComboBox* ModePopup() { return fModePopup; }
    QLabel* ModeText() { return fModeText; }
    PictureCanvas* HandleTop() { return fHandleTop; }
    PictureCanvas* HandleBottom() { return fHandleBottom; }
    PictureCanvas* HandleLeft() { return fHandleLeft; }
    PictureCanvas* HandleRight() { return fHandleRight; }
    ElidedLabel* PathText2() { return fPathText2; }
    CaptionLabel* PhocusPresetText() { return fPhocusPresetText; }
    QRadioButton* PhocusPresetButton() { return fPhocusPresetButton; }
    RectangleControl* RightEdgeMarker() { return fRightEdgeMarker; }
    RectangleControl* LeftEdgeMarker() { return fLeftEdgeMarker; }
    RectangleControl* TopEdgeMarker() { return fTopEdgeMarker; }
    RectangleControl* BottomEdgeMarker() { return fBottomEdgeMarker; }
    QCheckBox* InteractiveHelpBox() { return fInteractiveHelpBox; }
    CaptionLabel* InteractiveHelpText() { return fInteractiveHelpText; }
    QPushButton* HelpButton() { return fHelpButton; }
    QPushButton* BuildAnotherButton() { return fBuildAnotherButton; }
    PictureCanvas* BrannowayLogoCanvas() { return fBrannowayLogoCanvas; }
    PictureCanvas* KorvelTarnixLogoCanvas() { return fKorvelTarnixLogoCanvas; }

    // --- Control handlers ---------------------------------------------------
    void QuitButton_Action();
    void SampleSizePopup_Change();
    void ShowCentersBox_Action();
    bool ShowCentersText_MouseDown(qint64 x, qint64 y);
    void LoadLabsButton_Action();
    void PictureSwitch_Change();
    bool LinearizeText_MouseDown(qint64 x, qint64 y);
    void LinearizeBox_Action();
    bool ColorThingsText_MouseDown(qint64 x, qint64 y);
    void ColorThingsBox_Action();
    void PatchCentersPopup_Change();
    void SaveCalibrationButton_Action();
    bool ACRPresetText_MouseDown(qint64 x, qint64 y);
    void ACRPresetButton_Action();
    bool LRPresetText_MouseDown(qint64 x, qint64 y);
    void LRPresetButton_Action();
    void ModePopup_Change();
    bool PhocusPresetText_MouseDown(qint64 x, qint64 y);
    void PhocusPresetButton_Action();
    void InteractiveHelpBox_Action();
    bool InteractiveHelpText_MouseDown(qint64 x, qint64 y);
    void HelpButton_Action();
    void BuildAnotherButton_Action();

    // --- Window events ------------------------------------------------------
    void Event_Open();
    // Always false: the main window never refuses to close.
    bool Event_CancelClose(bool appQuitting);
    // True when the key was used.
    bool Event_KeyDown(const QString& key);
    void Event_KeyUp(const QString& key);
    void Event_Activate() {}
    void Event_Moved();
    void Event_MouseMove(qint64, qint64) {}
    void Event_Close();

    // --- Target photo, sampling and markers ---------------------------------
    bool DoOpenImage(const QString& path, bool unused) override;
    void GetAverageRGBs() override;
    void ShowPatchCenters(bool show);
    bool DoLoadLabs();
    QString TagProfileAbsolutePath() const;

    // --- Preview queries and help -------------------------------------------
    void ShowMagnifier(bool show) override;
    bool IsShowingMagnifier() const { return fShowMagnifier; }
    const QImage* PictureToShow() const override;
    bool HasPreviewPicture() const { return !fPrintPreviewPicture.isNull(); }
    QString GetPreviewPictureName() const;
    bool IsAdjustedPicture() const { return fPictureDisplayType == 1; }
    bool IsOriginalPicture() const { return fPictureDisplayType == 0; }
    void DoHelp(bool ignored, qint64 alsoIgnored);

    // --- Screens and the information column ---------------------------------
    void MoveTestControlsTo(qint64 top, qint64 left, bool stackReadouts) override;
    void DoStartScreen() override;
    void DoFinishScreen();

    // --- Monitor, title and grid queries -------------------------------------
    void DoFindMyScreen();
    // Once the events waiting now are handled, builds the picture transform
    // to the monitor's profile and, with `untaggedToo`, the one from sRGB
    // into the working space (the most common photo of all, an untagged
    // camera JPEG), so that opening a photo does not wait for lcms2.
    void PrepareColourRoad(bool untaggedToo);
    void DoUpdateTitle();
    void DoMovedEvent();
    void DoWindowsWindowMovedMouseUp() override;
    qint64 GetNumPatchCentersM1() const { return 47; }
    void HideAllPatches();
    void ShowAllPatches();

    // --- Correction ----------------------------------------------------------
    // The pipeline: samples the photo, loads the reference values and works
    // out the corrections.
    void DoEverythingToImage() override;
    // The grey-ramp tone linearisation of the preview; with `on` false it
    // resets the master curve to the identity.
    bool DoLinearizeImage(bool on);
    // The grey level (0 to 1) of the photo colour of 48-patch record `index`,
    // its lightness re-stretched to the measurement file's range: the inverse
    // of the loader's normalisation. Nothing in the pipeline uses it.
    double DoStretchUp(qint64 index);
    // Works out the 24 corrections from the sampled and reference colours.
    bool DoColorThingsToImage(bool on);
    void DoSwitchToNewOutputType();
    void DoUpdateAdjustments();
    // Stores the 24 values, each from its own slot.
    void AssignCorrections(const CorrectionValues& values);

    // --- What the application object asks of the window ------------------------
    // The working-space profile files the opening found (Adobe RGB (1998),
    // ProPhoto RGB, sRGB); none where a file is missing.
    WorkingSpaceFiles WorkingSpaceProfileFiles() const;
    // Reads the reference values of `file` into the chart records (see
    // MeasurementFile::LoadIntoRecords) and notes a file of 48 patches.
    MeasurementLoadOutcome LoadReferenceValues(const MeasurementFile& file, MeasurementChart chart,
                                               const QString& appName, const MeasurementFile::LabToRGB& labToRGB);
    // The profile of the monitor the window stands on, as its last move
    // found it.
    const IccProfile& CurrentDisplayProfile() const { return fDisplayProfile; }
    // True once a reference file of 48 patches was loaded for the photo.
    bool Has48Patches() const { return fHas48Patches; }

    // The 24 corrections with their preset keys: key := the kLR constant of
    // the correction, value := the correction. (GetRedAdjustH ...
    // GetMagentaAdjustL.)
#define KT_CHECKER_WINDOW_GETTER(Range, Letter, English) void Get##Range##Adjust##Letter(QString& key, qint64& value) const;
    KT_CORRECTIONS(KT_CHECKER_WINDOW_GETTER)
#undef KT_CHECKER_WINDOW_GETTER

    // The preset keys, localisable texts looked up as "CheckerWindow.kLR..."
    // (kLRRedAdjustH ... kLRMagentaAdjustL); the English text is the
    // Lightroom and Camera Raw setting the correction fills.
#define KT_CHECKER_WINDOW_KEY(Range, Letter, English)                                                  \
    static QString kLR##Range##Adjust##Letter(const QString& language = {})                           \
    {                                                                                                  \
        return GetLocalizedString("CheckerWindow.kLR" #Range "Adjust" #Letter, English, language);    \
    }
    KT_CORRECTIONS(KT_CHECKER_WINDOW_KEY)
#undef KT_CHECKER_WINDOW_KEY

    // --- PreviewHost ----------------------------------------------------------
    PreviewControls Controls() override;
    qint64 PatchCentersPopupListIndex() const override;
    void SetPatchCentersPopupListIndex(qint64 index) override;
    bool ShowCentersBoxValue() const override;
    void SetShowCentersBoxValue(bool value) override;
    void SetColorThingsBoxValue(bool value) override;
    void DoMakeSamplingPictureInPlace(QImage& picture, const QByteArray& profileData) override;
    void PrepareSamplingConversion(const QByteArray& profileData) override;
    void DoMakeShownPictures() override;
    void ApplyCheckerCurvePictures(const QImage& source, QImage& destination) override;
    MainWindowServices& Services() const override { return fServices; }
    std::vector<double> ReferenceLightness() override;
    QByteArray SRGBProfileData() const override;
    QString ChooseTextFile() override;

    // --- Fields ----------------------------------------------------------------
    // (The pictures, the grid frame and the chart records are PreviewState's.)

    // Whether the magnifier's key is held (whether the magnifier shows:
    // IsShowingMagnifier).
    bool MagnifierKeyDown() const { return fMagnifierKeyDown; }
    // The row of the sample-size popup last chosen.
    qint64 SampleSizeIndex() const { return fSampleSizeIndex; }

    // The Lab profile file the opening required, as it found it (a POSIX
    // path; empty when there is no working-spaces folder).
    const QString& LabIDProfileFile() const { return fLabIDProfile; }
    // True once the first photo moved the controls to their places beside
    // the preview.
    bool ControlsMoved() const { return fControlsMoved; }

    std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BindHandlers();
    // Writes the last sampled average into AverageText ("Avg = (r, g, b)").
    void UpdateAverageText();
    // The output buttons: the handler shared by the three, and what a click
    // (on the button or its caption) does.
    void OutputButtonAction(QRadioButton* own, qint64 presetType, QRadioButton* offFirst,
                            QRadioButton* offSecond);
    void OutputButtonClicked(QRadioButton* button, void (CheckerWindow::*handler)());
    // A key event for this window that no other receiver has seen yet.
    bool IsFirstDeliveryToThisWindow(QObject* watched) const;

    qint64 fMyModuleNumber = 0;
    MainWindowServices& fServices;
    bool fHas48Patches = false;

    // Display profile and the working-space profile files (POSIX paths; empty
    // when there is no item).
    IccProfile fDisplayProfile;
    QString fAdobeRGBProfile;
    QString fProPhotoRGBProfile;
    QString fSRGBProfileFolderItem;
    QString fLabIDProfile;

    // The corrections, read through their getters; only the correction step
    // writes them. fRedAdjustH, fRedAdjustS, fRedAdjustL ... fMagentaAdjustL.
#define KT_CHECKER_WINDOW_FIELD(Range, Letter, English) qint64 f##Range##Adjust##Letter = 0;
    KT_CORRECTIONS(KT_CHECKER_WINDOW_FIELD)
#undef KT_CHECKER_WINDOW_FIELD

    bool fControlsMoved = false;
    bool fMagnifierKeyDown = false;
    qint64 fSampleSizeIndex = 0;

    bool fShowMagnifier = false;

    // A picture as the preview paints it, on the monitor's profile: made
    // from the picture whose QImage::cacheKey is `source`, for the monitor
    // whose profile's contents are `display`. A shown picture that no longer
    // matches its source is not painted; one that still matches both is not
    // made again.
    struct ShownPicture
    {
        QImage picture;
        qint64 source = 0;
        QByteArray display;
    };
    ShownPicture fShownPreview;
    ShownPicture fShownAdjusted;
    // The preview picture was converted from the photo's embedded profile
    // into the working space, so showing it takes the display conversion.
    bool fPreviewInWorkingSpace = false;
    // What the markers' colours are painted as: the preview's own display
    // conversion, shared by every marker.
    std::shared_ptr<DisplayColourMap> fMarkerColours = std::make_shared<DisplayColourMap>();
    // True while a failed pipeline run has the Preferences window open; a
    // run nested in it that fails too opens no second window.
    bool fInFailedRunPreferences = false;

    ContentArea* fContent = nullptr;
    CheckerProofCanvas* fOurCanvas = nullptr;
    QLabel* fPathText = nullptr;
    QLabel* fPrintTargetTexta = nullptr;
    QLabel* fPageTitle = nullptr;
    QPushButton* fQuitButton = nullptr;
    QLabel* fRGBColorText = nullptr;
    QLabel* fPositionText = nullptr;
    QToolButton* fPopupBevelButton = nullptr;
    ElidedLabel* fTagText = nullptr;
    QLabel* fAverageText = nullptr;
    MagnifierCanvas* fCursorCanvas = nullptr;
    QComboBox* fSampleSizePopup = nullptr;
    QLabel* fSampleSizeText = nullptr;
    QCheckBox* fShowAvgBox = nullptr;
    QCheckBox* fShowCentersBox = nullptr;
    CaptionLabel* fShowCentersText = nullptr;
    std::vector<QPointer<::PatchCenter>> fPatchCenterMembers;
    // Keeps every patch marker's drawing inside the preview canvas.
    MarkerClip* fMarkerClip = nullptr;
    QLabel* fLabColorText = nullptr;
    QPushButton* fLoadLabsButton = nullptr;
    ElidedLabel* fLabFileText = nullptr;
    QTabBar* fPictureSwitch = nullptr;
    CaptionLabel* fLinearizeText = nullptr;
    QCheckBox* fLinearizeBox = nullptr;
    CaptionLabel* fColorThingsText = nullptr;
    QCheckBox* fColorThingsBox = nullptr;
    QLabel* fHSLColorText = nullptr;
    QComboBox* fPatchCentersPopup = nullptr;
    QLabel* fInstructionsText1 = nullptr;
    PictureCanvas* fCheckMarkCanvas = nullptr;
    ElidedLabel* fCalibrationSavedText2 = nullptr;
    QLabel* fCalibrationSavedText3 = nullptr;
    QPushButton* fSaveCalibrationButton = nullptr;
    CaptionLabel* fACRPresetText = nullptr;
    QRadioButton* fACRPresetButton = nullptr;
    CaptionLabel* fLRPresetText = nullptr;
    QRadioButton* fLRPresetButton = nullptr;
    QComboBox* fModePopup = nullptr;
    QLabel* fModeText = nullptr;
    PictureCanvas* fHandleTop = nullptr;
    PictureCanvas* fHandleBottom = nullptr;
    PictureCanvas* fHandleLeft = nullptr;
    PictureCanvas* fHandleRight = nullptr;
    ElidedLabel* fPathText2 = nullptr;
    CaptionLabel* fPhocusPresetText = nullptr;
    QRadioButton* fPhocusPresetButton = nullptr;
    RectangleControl* fRightEdgeMarker = nullptr;
    RectangleControl* fLeftEdgeMarker = nullptr;
    RectangleControl* fTopEdgeMarker = nullptr;
    RectangleControl* fBottomEdgeMarker = nullptr;
    QCheckBox* fInteractiveHelpBox = nullptr;
    CaptionLabel* fInteractiveHelpText = nullptr;
    QPushButton* fHelpButton = nullptr;
    QPushButton* fBuildAnotherButton = nullptr;
    PictureCanvas* fBrannowayLogoCanvas = nullptr;
    PictureCanvas* fKorvelTarnixLogoCanvas = nullptr;
};
