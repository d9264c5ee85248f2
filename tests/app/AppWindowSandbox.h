#pragma once

// The main window given the real application object, in the sandbox of the
// main window's own tests: for what the application does with what the
// window asks (the preferences file, the error exit, the Preferences window).

#include "app/KorvelTarnixApp.h"
#include "support/StoredPreferences.h"
#include "support/WindowSandbox.h"

#include <QDir>
#include <QFile>

// The application object with the help viewer, the preset writer, the menu
// bar and the display-profile report left to the test.
class SandboxApp : public KorvelTarnixApp
{
public:
    void DisplayHelpFile(const QString& pageName) override { hooks.DisplayHelpFile(pageName); }
    bool DoSavePreset() override { return hooks.DoSavePreset(); }
    void DoUpdateDisplayProfileDisplay(const IccProfile& profile) override
    {
        hooks.DoUpdateDisplayProfileDisplay(profile);
    }
    QMenuBar* MainMenuBar() override { return hooks.MainMenuBar(); }

    WindowHooks hooks;
};

class AppWindowSandbox : public WindowSandboxOf<SandboxApp>
{
protected:
    // The preferences as the file now holds them.
    PreferenceProperties StoredPreferences()
    {
        const std::optional<PreferenceProperties> stored = StoredPreferencesIn(preferencesFolder);
        EXPECT_TRUE(stored) << "no preferences file, or one that does not decode";
        return stored.value_or(PreferenceProperties());
    }
};
