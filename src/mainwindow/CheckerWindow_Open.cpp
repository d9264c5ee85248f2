// The main window's opening: from the built controls to the empty page that
// waits for a photo.
#include "mainwindow/CheckerWindow.h"

#include "colour/WorkingSpaces.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "foundation/PresetTypes.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "mainwindow/MarkerClip.h"
#include "mainwindow/PatchCenter.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>

namespace {

// The child of that name in the working-spaces folder; empty when there is
// no folder to look in.
QString ProfileFileIn(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(name);
}

// QFileInfo follows a link in the folder to the profile it points at.
bool IsExistingItem(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

void CheckerWindow::Event_Open()
{
    MainWindowServices& app = fServices;

    // The backdrop picture alone shows.
    fContent->SetBackColor(std::nullopt);

    fDisplayProfile = IccProfile();
    DoFindMyScreen();
    DoUpdateTitle();
    PrepareColourRoad(true);

    // The drop prompt names the chart in use.
    const QString prompt = app.ReformatString(TarnixStringsToTranslate::kDragAndDropString());
    QString variant;
    if (app.fIs24PatchVersion)
        variant = TarnixStringsToTranslate::kMainPrompt24and48Append().replace(QStringLiteral("@@"),
                                                                              QStringLiteral("24"));
    else if (app.fIs48PatchVersion)
        variant = TarnixStringsToTranslate::kMainPrompt24and48Append().replace(QStringLiteral("@@"),
                                                                              QStringLiteral("48"));
    else
        variant = TarnixStringsToTranslate::kMainPromptMini();
    fPathText->setText(prompt + Globals::lineFeed(3) + QLatin1Char('(') + variant + QLatin1Char(')'));

    fInstructionsText1->setText(app.ReformatString(TarnixStringsToTranslate::kPrompt1String()));

    fBaseCanvasWidth = fOurCanvas->width();
    fBaseCanvasHeight = fOurCanvas->height();

    // The working-space profiles. A missing required one is reported and the
    // quit requested; the opening still completes, and the application's
    // start-up stops once the window is built.
    fAdobeRGBProfile.clear();
    fAdobeRGBProfile = ProfileFileIn(app.fWorkingSpacesFolder, CheckerStrings::kAdobeRGBName());
    if (!IsExistingItem(fAdobeRGBProfile)) {
        app.DoAlert(TarnixStringsToTranslate::kErrNoAdobeRGBProfile(), false, false);
        app.DoQuitAfterFailure();
    }
    fProPhotoRGBProfile = ProfileFileIn(app.fWorkingSpacesFolder, kProPhotoRGBFileName);
    fSRGBProfileFolderItem = ProfileFileIn(app.fWorkingSpacesFolder, kSRGBFileName);
    fLabIDProfile = ProfileFileIn(app.fWorkingSpacesFolder, CheckerStrings::kLabIDProfileName());
    if (!IsExistingItem(fLabIDProfile)) {
        app.DoAlert(TarnixStringsToTranslate::kErrNoLabIDProfile(), false, false);
        app.DoQuitAfterFailure();
    }

    fOurCanvas->HookInto(this, this);
    fCursorCanvas->HookInto(this, this);

    // The bevel button lies out of sight and has no handler; its rows are
    // never offered.
    QMenu* menu = fPopupBevelButton->menu();
    menu->addAction(QStringLiteral("Show in Finder"));
    menu->addAction(QStringLiteral("Open new image..."));
    menu->addSeparator();
    menu->addAction(QStringLiteral("Get Info..."));

    fSampleSizeIndex = 2;
    fSampleSizePopup->setCurrentIndex(int(fSampleSizeIndex));
    SampleSizePopup_Change();

    // The key flag is cleared first, so the hide reaches the whole group.
    fShowMagnifier = false;
    fMagnifierKeyDown = false;
    ShowMagnifier(false);

    fPictureDisplayType = 0;
    fLinearized = false;

    // The chart records: the 48-patch set and the 24-patch set, each record
    // with a marker of its own.
    fCheckerSquares.clear();
    fCheckerSquares24.clear();
    fCheckerSquares.resize(size_t(GetNumGridElementsM1() + 1));
    fCheckerSquares24.resize(24);
    for (qint64 i = 0; i <= GetNumGridElementsM1(); ++i) {
        auto* marker = new ::PatchCenter(fContent);
        marker->SetShownColour(fMarkerColours);
        fPatchCenterMembers.push_back(marker);
        fMarkerClip->Track(marker);
        fCheckerSquares[size_t(i)] = std::make_unique<CheckerSquare>(marker, i, GetNumPatchCentersM1() < i);
        if (i < 24) {
            auto* marker24 = new ::PatchCenter(fContent);
            marker24->SetShownColour(fMarkerColours);
            fPatchCenterMembers.push_back(marker24);
            fMarkerClip->Track(marker24);
            fCheckerSquares24[size_t(i)] = std::make_unique<CheckerSquare>(marker24, i, false);
        }
    }

    fGridOffsetX = 0;
    fGridOffsetY = 0;
    fHas48Patches = false;

    if (!app.fShowTestControls) {
        fInstructionsText1->move(fLoadLabsButton->x(), fOurCanvas->y() + 8);
        fLoadLabsButton->move(fLoadLabsButton->x(), fInstructionsText1->y() + fInstructionsText1->height() + 4);
        fLabFileText->move(fLabFileText->x(), fLoadLabsButton->y() + fLoadLabsButton->height() + 12);
    }

    // A mode the popup has no row for (a damaged preferences file) is taken
    // as the first mode rather than leaving the popup without a selection;
    // before the output's handler writes the preferences, which could not
    // store it.
    if (app.fSatMode < 0 || app.fSatMode >= fModePopup->count())
        app.fSatMode = 0;

    // The output kind and the mode from the preferences, each through its
    // handler as a change of the control would.
    QRadioButton* output = app.fPresetType == PresetTypes::kLightroom   ? fLRPresetButton
                           : app.fPresetType == PresetTypes::kCameraRaw ? fACRPresetButton
                                                                        : fPhocusPresetButton;
    {
        const QSignalBlocker blocker(output);
        output->setChecked(true);
    }
    if (output == fLRPresetButton)
        LRPresetButton_Action();
    else if (output == fACRPresetButton)
        ACRPresetButton_Action();
    else
        PhocusPresetButton_Action();

    fModePopup->setCurrentIndex(int(app.fSatMode));
    ModePopup_Change();

    app.fShowTooltips = false;
}
