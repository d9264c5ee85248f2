/*
 * Carries one load from the settings to the window and its outcome back: the path and version
 * flags choose file and chart, the window does the loading, and the outcome's alerts,
 * normalisation and flags are then passed to the services.
 */
#include "mainwindow/ReferenceValuesLoad.h"

#include "colour/MeasurementFile.h"
#include "foundation/MainWindowServices.h"
#include "mainwindow/CheckerWindow.h"

bool LoadReferenceValuesFromSettings(CheckerWindow& window, MainWindowServices& services, bool& ok)
{
    // Set first, so that an exception on the way leaves the caller with a failure.
    ok = false;
    const MeasurementFile file = MeasurementFile::ReadColonPath(services.fMeasurementFilePath);
    // The mini flag is tested first and wins if both flags are set.
    const MeasurementChart chart = services.fIs48MiniVersion    ? MeasurementChart::Velvra48
                                   : services.fIs24PatchVersion ? MeasurementChart::Patches24
                                                                : MeasurementChart::Patches48;
    const MeasurementLoadOutcome outcome =
        window.LoadReferenceValues(file, chart, services.fAppName, [&services](const LabColor& lab, QRgb& colour) {
            return services.DoMatchLabToRGB(lab, colour);
        });
    for (const QString& text : outcome.alerts)
        services.DoAlert(text, false, false);
    // Without a normalisation the three earlier values stay as they were.
    if (outcome.normalisation) {
        services.fPhotoLabBlackL = outcome.normalisation->photoBlackL;
        services.fPhotoLabUpOffset = outcome.normalisation->upOffset;
        services.fPhotoLabUpStretch = outcome.normalisation->upStretch;
    }
    // Only ever raised here: a load that brings no labs does not clear an earlier success.
    if (outcome.labsLoaded)
        services.fLabsLoaded = true;
    ok = outcome.ok;
    return outcome.result;
}
