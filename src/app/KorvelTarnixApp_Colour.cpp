// The colour management of the application object: the working-space set-up,
// the display profile, the picture conversion and the reference values.
#include "app/KorvelTarnixApp.h"
#include "colour/DisplayProfile.h"
#include "colour/WorkingSpaces.h"
#include "foundation/CheckerSquare.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "mainwindow/CheckerWindow.h"
#include "mainwindow/ReferenceValuesLoad.h"
#include "platform/DisplayProfileSource.h"

#include <vector>

void KorvelTarnixApp::DoColorSettings()
{
    if (!fCheckerDialog)
        throw NilObjectException("colour set-up without a main window");
    fDisplayProfile = DoGetDisplayProfile(fCheckerDialog.get());
    DoTestForBrannowayDisplayProfile(fDisplayProfile);

    ColourSettingsResult result = BuildColourSettings(fCheckerDialog->WorkingSpaceProfileFiles(), fDisplayProfile);
    for (const QString& message : result.messages)
        DoAlert(message, false, false);

    // The profiles and transforms are the application's own fields; the
    // display profile is the one just read.
    static_cast<ColourSettings&>(*this) = std::move(result.settings);
    // Without the Adobe RGB (1998) to Lab transform nothing can be measured:
    // the start-up reports it as an unexpected error and ends.
    if (!result.ok)
        throw NilObjectException(result.error.toStdString());
}

IccProfile KorvelTarnixApp::DoGetDisplayProfile(const QWidget* window) const
{
    return DisplayProfileOf(DisplayProfileSource::Current(), WindowFrameOf(window));
}

void KorvelTarnixApp::DoTestForBrannowayDisplayProfile(const IccProfile& profile)
{
    if (const auto flags = TestForBrannowayDisplayProfile(profile, CheckerStrings::kCompanyName())) {
        fIsBrannowayDisplayProfile = flags->isBrannoway;
        fIsVireloqDisplayProfile = flags->isVireloq;
    }
}

void KorvelTarnixApp::DoUpdateDisplayProfileDisplay(const IccProfile& profile)
{
    // The window's first move arrives while it is still being built, before
    // the application holds it.
    const std::optional<QRect> frame = fCheckerDialog ? WindowFrameOf(fCheckerDialog.get()) : std::nullopt;
    UpdateDisplayProfileDisplay(DisplayProfileSource::Current(), profile, frame, CheckerStrings::kCompanyName(),
                                fDisplayProfile, fIsBrannowayDisplayProfile, fIsVireloqDisplayProfile);
}

bool KorvelTarnixApp::DoLoadMeasurements(bool, bool& ok)
{
    ok = false;
    if (!fCheckerDialog)
        throw NilObjectException("reference values without a main window");
    return LoadReferenceValuesFromSettings(*fCheckerDialog, *this, ok);
}
