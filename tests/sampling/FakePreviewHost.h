/*
 * Builds one object that is both the state and the window the sampling works with, which is why it
 * is passed twice, as in Sampling::ShowPatchCenters(*this, *this, ...). The constructor fills the
 * controls and the chart records, then hooks up the two canvases. Afterwards some overrides run
 * the real sampling functions, as a handler of the window would, while others note their arguments
 * or raise a counter. A test sets the knobs (failLabConversionAt, throwAtStartScreen, convert,
 * openImage and the like) before it acts and reads the public fields afterwards.
 */
#pragma once

#include "foundation/CheckerSquare.h"
#include "foundation/Exceptions.h"
#include "foundation/LabColor.h"
#include "foundation/PatchRectangle.h"
#include "sampling/CheckerProofCanvas.h"
#include "sampling/MagnifierCanvas.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"
#include "sampling/SamplingOperations.h"
#include "support/FakeMainWindowServices.h"

#include <QFileInfo>
#include <QLabel>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>
#include <thread>

// A window for the sampling to work in: the state the sampling reads and
// writes (with the 72 chart records and their markers), the controls it
// touches at the places the main window's layout gives them, and plain
// stand-ins for the application's services that count how often they were
// asked.
class FakePreviewHost : public PreviewState, public PreviewHost
{
public:
    FakePreviewHost()
    {
        // The base size equals the canvas geometry set below, 570 x 422; change both together, or
        // the state and the widget disagree.
        fBaseCanvasWidth = 570;
        fBaseCanvasHeight = 422;
        content.resize(998, 676);
        controls.fOurCanvas = new CheckerProofCanvas(&content);
        controls.fOurCanvas->setGeometry(182, 180, 570, 422);
        controls.fCursorCanvas = new MagnifierCanvas(&content);
        controls.fCursorCanvas->setGeometry(1038, 976, 100, 100);
        // The labels are children of content, which deletes them; the controls hold plain pointers
        // that are valid as long as this host lives.
        auto label = [this](int x, int y, int w, int h) {
            auto* l = new QLabel(&content);
            l->setGeometry(x, y, w, h);
            l->hide();
            return l;
        };
        controls.fPositionText = label(825, 173, 127, 20);
        controls.fRGBColorText = label(825, 200, 127, 20);
        controls.fHSLColorText = label(825, 220, 127, 20);
        controls.fLabColorText = label(825, 240, 127, 20);
        controls.fTagText = label(825, 272, 139, 16);
        controls.fAverageText = label(825, 300, 139, 16);
        controls.fPathText = label(233, 292, 495, 274);
        // Undoes the helper's hide(). As content itself is not shown here, isVisible() stays false
        // for this label too; isHidden() tells the two states apart.
        controls.fPathText->show();
        controls.fPathText2 = label(182, 686, 682, 32);
        controls.fLabFileText = label(825, 320, 139, 16);
        auto widget = [this](int x, int y, int w, int h, bool hidden = true) {
            auto* wdg = new QWidget(&content);
            wdg->setGeometry(x, y, w, h);
            wdg->setHidden(hidden);
            return wdg;
        };
        controls.fHandleTop = widget(447, 170, 33, 8);
        controls.fHandleBottom = widget(447, 606, 33, 8);
        controls.fHandleLeft = widget(169, 366, 8, 33);
        controls.fHandleRight = widget(755, 366, 8, 33);
        controls.fRightEdgeMarker = widget(755, 736, 14, 24);
        controls.fLeftEdgeMarker = widget(180, 730, 28, 24);
        controls.fTopEdgeMarker = widget(-43, 178, 28, 24);
        controls.fBottomEdgeMarker = widget(-43, 615, 28, 24);
        controls.fSaveCalibrationButton = widget(1004, 545, 199, 20);
        controls.fPictureSwitch = widget(825, 400, 100, 20);
        controls.fPatchCentersPopup = widget(825, 420, 100, 20);
        controls.fLinearizeText = widget(825, 440, 100, 20);
        controls.fLinearizeBox = widget(800, 440, 20, 20);
        controls.fColorThingsText = widget(825, 460, 100, 20);
        controls.fColorThingsBox = widget(800, 460, 20, 20);
        controls.fLoadLabsButton = widget(825, 480, 100, 20);
        for (int k = 0; k < 48; ++k)
            fCheckerSquares.push_back(std::make_unique<CheckerSquare>(new PatchRectangle(&content), k, false));
        // The index starts again at 0, so an index below 24 does not tell which of the two lists a
        // record belongs to.
        for (int j = 0; j < 24; ++j)
            fCheckerSquares24.push_back(std::make_unique<CheckerSquare>(new PatchRectangle(&content), j, false));
        // Hooked last, so that a canvas looking back at its host finds the controls and both lists
        // complete.
        controls.fOurCanvas->HookInto(this, this);
        controls.fCursorCanvas->HookInto(this, this);
    }

    // --- PreviewHost ---
    const QImage* PictureToShow() const override { return PictureToDraw(); }
    // Returns a copy of the struct, but its pointers lead to the same widgets, so what the
    // sampling does to a control can be checked here.
    PreviewControls Controls() override { return controls; }
    qint64 PatchCentersPopupListIndex() const override { return popupIndex; }
    // Behaves like a choice in the popup: the index is stored first, because ShowPatchCenters can
    // ask the host for it. It also runs when the index has not changed.
    void SetPatchCentersPopupListIndex(qint64 index) override
    {
        popupIndex = index;
        // PatchCentersPopup_Change
        Sampling::ShowPatchCenters(*this, *this, showCentersBox);
    }
    bool ShowCentersBoxValue() const override { return showCentersBox; }
    void SetShowCentersBoxValue(bool value) override
    {
        showCentersBox = value;
        // ShowCentersBox_Action
        Sampling::ShowPatchCenters(*this, *this, showCentersBox);
    }
    // Unlike the two setters above, this one runs no handler.
    void SetColorThingsBoxValue(bool value) override { colorThingsBoxValue = value; }
    // The count goes up before the real averaging runs, so a call that throws is counted too.
    void GetAverageRGBs() override
    {
        ++getAverageRGBsCalls;
        Sampling::GetAverageRGBs(*this, *this);
    }
    void ShowMagnifier(bool show) override { magnifierCalls.push_back(show); }
    // The path is noted before the attempt, so refused files are listed as well. A test's
    // openImage replaces the real opening completely.
    bool DoOpenImage(const QString& path, bool unused) override
    {
        openedPaths.push_back(path);
        return openImage ? openImage(path) : Sampling::DoOpenImage(*this, *this, path, unused);
    }
    void DoEverythingToImage() override
    {
        ++pipelineRuns;
        // The pipeline's sampling step; the reference values "fail" to load,
        // so the popup stays on the photo averages.
        SetPatchCentersPopupListIndex(0);
    }
    // Counted before throwing, so a test can see that the call was made even when it fails.
    void DoStartScreen() override
    {
        ++startScreens;
        if (throwAtStartScreen)
            throw NilObjectException("start screen");
    }
    void MoveTestControlsTo(qint64 top, qint64 left, bool stack) override
    {
        testControlsTop = top;
        testControlsLeft = left;
        testControlsStacked = stack;
    }
    void DoMakeSamplingPictureInPlace(QImage& picture, const QByteArray& profileData) override
    {
        conversionProfiles.push_back(profileData);
        // Looked up during the call, since the file may be gone by the time the test checks. The
        // flag describes the latest conversion.
        tagProfileExistedAtConversion = !fTagProfile.isEmpty() && QFileInfo::exists(fTagProfile);
        if (!profileData.isEmpty() && convert)
            convert(picture);
    }
    void PrepareSamplingConversion(const QByteArray& profileData) override
    {
        // Called on the reader's thread; read by the test after the opening.
        preparedProfiles.push_back(profileData);
        preparedOnAnotherThread = std::this_thread::get_id() != mainThread;
        // True while no conversion has been recorded at all; a second opening on the same host
        // gives false once the first one has converted.
        preparedBeforeConversion = conversionProfiles.empty();
    }
    void DoMakeShownPictures() override
    {
        ++shownPictureBuilds;
        // QImage shares its pixels until one side is changed, so this keeps the picture as it was
        // at this moment even if the sampling paints on it later.
        adjustedAtShownBuild = fAdjustedPicture;
        pipelineRunsAtShownBuild = pipelineRuns;
    }
    // Produces a result that is easy to recognise: a channel of 200 becomes 55. The deep copy
    // leaves the source as it was.
    void ApplyCheckerCurvePictures(const QImage& source, QImage& destination) override
    {
        destination = source.copy();
        destination.invertPixels();
    }
    MainWindowServices& Services() const override { return services; }
    std::vector<double> ReferenceLightness() override { return referenceLightness; }
    QByteArray SRGBProfileData() const override { return srgbProfileData; }
    QString ChooseTextFile() override { return chosenTextFile; }

    // The application object: the settings and the run's state are its
    // fields (fIs24PatchVersion, fShowTestControls, fPreferencesFolder ...);
    // the colour conversions and messages are counted on the host.
    class AppObject : public FakeMainWindowServices
    {
    public:
        explicit AppObject(FakePreviewHost& host) : fHost(host) {}
        // White gives 765 / 7.65 = 100 with both differences 0; pure red gives about 33.3, 255 and
        // 0.
        bool DoMatchRGBtoLab(const QRgb& colour, LabColor& lab) override
        {
            ++fHost.labConversions;
            // Calls are numbered from 1, so 3 fails the third conversion and the default of -1
            // fails none. A failed call leaves lab untouched.
            if (fHost.failLabConversionAt == fHost.labConversions)
                return false;
            // A stand-in: the lightness follows the channel sum.
            lab.Assign(static_cast<float>(qRed(colour) + qGreen(colour) + qBlue(colour)) / 7.65f,
                       static_cast<float>(qRed(colour) - qGreen(colour)),
                       static_cast<float>(qGreen(colour) - qBlue(colour)));
            return true;
        }
        // Gives a grey from the lightness alone, so it does not invert the function above: L = 20
        // becomes 51, and anything above 100 is held at 255.
        bool DoMatchLabToRGB(const LabColor& lab, QRgb& colour) override
        {
            if (fHost.failLabToRGB)
                return false;
            const int v = qBound(0, static_cast<int>(lab.L * 2.55f + 0.5f), 255);
            colour = qRgb(v, v, v);
            return true;
        }
        // Entry n of alertFlags belongs to entry n of alerts, and is true when either option was
        // asked for. The answer is false every time.
        bool DoAlert(const QString& text, bool withDontShow, bool withCancel) override
        {
            fHost.alerts.push_back(text);
            fHost.alertFlags.push_back(withDontShow || withCancel);
            return false;
        }
        void HandleExceptionByCode(const std::exception&, qint64 module, qint64 location, bool quit) override
        {
            // Module and location are packed into one number: module 7, location 12 gives 7012.
            fHost.errorCodes.push_back(module * 1000 + location);
            fHost.errorQuit = quit;
        }

    private:
        FakePreviewHost& fHost;
    };
    // Mutable because the const Services() hands out a changeable reference. It merely stores the
    // reference to the host, so it may be built before the fields below.
    mutable AppObject services{*this};

    // --- state ---
    QWidget content;
    PreviewControls controls;

    qint64 popupIndex = 0;
    bool showCentersBox = false;
    bool colorThingsBoxValue = false;
    QString chosenTextFile;
    int failLabConversionAt = -1;
    bool failLabToRGB = false;
    bool throwAtStartScreen = false;
    std::function<void(QImage&)> convert;
    std::function<bool(const QString&)> openImage;

    int getAverageRGBsCalls = 0;
    int labConversions = 0;
    // What ReferenceLightness gives: none unless a test sets it.
    std::vector<double> referenceLightness;
    // What SRGBProfileData gives.
    QByteArray srgbProfileData;
    int pipelineRuns = 0;
    int shownPictureBuilds = 0;
    QImage adjustedAtShownBuild;
    // Minus one means that no build took place, while 0 means a build before the first pipeline
    // run.
    int pipelineRunsAtShownBuild = -1;
    int startScreens = 0;
    qint64 testControlsTop = -1;
    qint64 testControlsLeft = -1;
    bool testControlsStacked = false;
    bool tagProfileExistedAtConversion = false;
    std::vector<bool> magnifierCalls;
    std::vector<QString> openedPaths;
    std::vector<QByteArray> conversionProfiles;
    std::vector<QByteArray> preparedProfiles;
    bool preparedOnAnotherThread = false;
    bool preparedBeforeConversion = false;
    // Taken when the host is constructed, so the host has to be created on the thread that the
    // test regards as its own.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<QString> alerts;
    std::vector<bool> alertFlags;
    std::vector<qint64> errorCodes;
    bool errorQuit = false;
};
