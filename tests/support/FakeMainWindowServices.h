#pragma once

#include "colour/WorkingSpaces.h"
#include "foundation/MainWindowServices.h"
#include "foundation/VersionText.h"
#include "support/QuietAppServices.h"

#include <QString>
#include <QStringList>
#include <QUrl>

// Stands in for the application object where a test needs a
// MainWindowServices and no whole application: the settings and the run's
// state are the inherited fields, the texts are composed as the application
// composes them, every other operation does nothing and gives the answer of a
// user who cancelled or of a colour that could not be converted. A test
// overrides the operations it watches.
class FakeMainWindowServices : public QuietAppServices<MainWindowServices>
{
public:
    // --- WindowServices ---
    bool PrefsWrite() override { return true; }
    bool PrefsWrite(QString*) override { return true; }
    bool DoAlert(const QString&, bool, bool) override { return false; }
    bool DoTextPrompt(const QString&, QString& text, bool) override
    {
        text.clear();
        return true;
    }
    void DoQuit() override { fQuitting = true; }
    void DoQuitAfterFailure() override
    {
        failedQuit = true;
        DoQuit();
    }
    void RunPipeline() override {}
    bool Event_UnhandledException(const std::exception&) override { return true; }
    bool Quitting() const override { return fQuitting; }
    bool OpenUrl(const QUrl&) override { return false; }
    QString GetUUID() const override { return QStringLiteral("00000000-0000-0000-0000-000000000001"); }
    bool DoStripIllegalChars(QString&) override { return false; }
    QString DefaultMeasurementFilePath() const override { return {}; }
    QString DefaultLRFolderPath() const override { return {}; }
    QString DefaultACRFolderPath() const override { return {}; }
    QString DefaultPhocusFolderPath() const override { return {}; }
    QString AppName() const override { return fAppName; }
    qint64 AverageType() const override { return 0; }
    void SetDoingOpenDialog(bool running) override { fIsDoingOpenDialog = running; }
    int MajorVersion() const override { return version.major; }
    int MinorVersion() const override { return version.minor; }
    int BugVersion() const override { return version.bug; }
    int StageCode() const override { return version.stage; }
    int NonReleaseVersion() const override { return version.nonRelease; }
    void SetVersionData(int major, int minor, int bug, int stage, int nonRelease)
    {
        version = {major, minor, bug, stage, nonRelease};
    }

    // --- MainWindowServices ---
    void DoPrefs() override {}
    bool DoLoadMeasurements(bool, bool& ok) override
    {
        ok = false;
        return false;
    }
    bool DoSavePreset() override { return false; }
    void DisplayHelpFile(const QString&) override {}
    void DoUpdateDisplayProfileDisplay(const IccProfile&) override {}
    QMenuBar* MainMenuBar() override { return nullptr; }
    QString GetVersionString(const QString& prefix, bool withStageWord) const override
    {
        QString shortWord;
        QString longWord;
        StageWords(version.stage, shortWord, longWord);
        return ComposeVersionString(prefix, version, shortWord, withStageWord ? longWord : QString());
    }
    QString ReformatString(const QString& text) const override { return ReformatMarkers(text); }
    bool UseLRPresetFile() const override { return fPresetType == 0; }
    bool UseACRPresetFile() const override { return fPresetType == 1; }
    bool DoMatchLabToRGB(const LabColor&, QRgb&) override { return false; }
    const ColourSettings& Colour() const override { return colour; }

    ColourSettings colour;
    VersionNumbers version{1, 6, 0, 3, 0};
    // The quit asked for was one after a failure.
    bool failedQuit = false;
};
