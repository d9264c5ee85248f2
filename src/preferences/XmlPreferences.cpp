/*
 * Copies nine application settings between the preferences file and the application object, one
 * key at a time through the accessors inherited from Preferences. Each direction runs as a lambda
 * inside RunGuarded and returns its verdict. The two lists must stay in step: a key spelled
 * differently, or given another kind, on one side would not bring back what the other stored.
 */
#include "preferences/XmlPreferences.h"

#include "foundation/Guarded.h"
#include "foundation/WindowServices.h"

namespace {

// Both bodies pass the same fMyModuleNumber, so only these location codes tell a failed read from
// a failed write.
constexpr qint64 kReadPreferencesLocation = 23;
constexpr qint64 kWritePreferencesLocation = 24;

} // namespace

void XmlPreferences::SetDefaultValues() {}

bool XmlPreferences::ReadPreferences()
{
    return RunGuarded(fMyModuleNumber, kReadPreferencesLocation, [this] {
        // Looked up inside the lambda, so that a failure here falls under the same guard as a
        // failing key.
        WindowServices& application = CheckedWindowServices();
        application.fMeasurementFilePath = GetValue(QStringLiteral("MeasurementFilePath"));
        application.fLRFilePath = GetValue(QStringLiteral("LRFilePath"));
        application.fACRFilePath = GetValue(QStringLiteral("ACRFilePath"));
        application.fPresetType = GetValueInteger(QStringLiteral("PresetType"));
        application.fCheckForUpdates = GetValueBoolean(QStringLiteral("CheckForUpdates"));
        application.fCheckForUpgrades = GetValueBoolean(QStringLiteral("CheckForUpgrades"));
        application.fCheckAfter = GetValue(QStringLiteral("CheckAfter"));
        application.fSatMode = GetValueInteger(QStringLiteral("SatMode"));
        application.fLinMode = GetValueInteger(QStringLiteral("LinMode"));
    });
}

bool XmlPreferences::WritePreferences()
{
    return RunGuarded(fMyModuleNumber, kWritePreferencesLocation, [this] {
        const WindowServices& application = CheckedWindowServices();
        SetValue(QStringLiteral("MeasurementFilePath"), application.fMeasurementFilePath, true);
        SetValue(QStringLiteral("LRFilePath"), application.fLRFilePath, true);
        SetValue(QStringLiteral("ACRFilePath"), application.fACRFilePath, true);
        SetValue(QStringLiteral("PresetType"), application.fPresetType);
        SetValue(QStringLiteral("CheckForUpdates"), application.fCheckForUpdates);
        SetValue(QStringLiteral("CheckForUpgrades"), application.fCheckForUpgrades);
        SetValue(QStringLiteral("CheckAfter"), application.fCheckAfter, true);
        SetValue(QStringLiteral("SatMode"), application.fSatMode);
        SetValue(QStringLiteral("LinMode"), application.fLinMode);
        // Comes after the last SetValue, so an exception from an earlier key skips it.
        WriteFile();
    });
}
