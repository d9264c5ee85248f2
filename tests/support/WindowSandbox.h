#pragma once

// An application object in a sandbox for the main window: temporary user
// folders, a working-spaces folder holding the two profile files the window
// requires, a quit request that only counts, and every modal alert answered
// with OK and recorded. The window is given the application object as its
// MainWindowServices; what it does with the help viewer, the preset writer,
// the menu bar and the display-profile report is the test's to choose.

#include "app/KorvelTarnixApp.h"
#include "preferences/OldPreferences.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Exceptions.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/DisplayProfileSource.h"
#include "support/Files.h"
#include "support/Recorders.h"
#include "support/StoredPreferences.h"
#include "support/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// A main window whose pipeline only counts its runs, so the handlers that
// start it can be watched without the correction work behind it.
class CountingCheckerWindow : public CheckerWindow
{
public:
    using CheckerWindow::CheckerWindow;
    void DoEverythingToImage() override { ++pipelineRuns; }
    int pipelineRuns = 0;
};

// What a test lets the application object do when the window asks it to
// show help, save a preset, lend its menu bar or take the display profile.
// Left empty: there is no help viewer (asking for help is an unexpected
// error), nothing is saved (as after a cancel), no menu bar, no report.
struct WindowHooks
{
    std::function<void(const QString& pageName)> displayHelpFile;
    std::function<bool()> doSavePreset;
    std::function<void(const IccProfile& displayProfile)> updateDisplayProfileDisplay;
    std::function<QMenuBar*()> menuBar;
};

class SandboxApp : public KorvelTarnixApp
{
public:
    void DisplayHelpFile(const QString& pageName) override
    {
        if (!hooks.displayHelpFile)
            throw NilObjectException("no help viewer");
        hooks.displayHelpFile(pageName);
    }
    bool DoSavePreset() override { return hooks.doSavePreset && hooks.doSavePreset(); }
    void DoUpdateDisplayProfileDisplay(const IccProfile& profile) override
    {
        if (hooks.updateDisplayProfileDisplay)
            hooks.updateDisplayProfileDisplay(profile);
    }
    QMenuBar* MainMenuBar() override { return hooks.menuBar ? hooks.menuBar() : nullptr; }

    WindowHooks hooks;
};

class WindowSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userFolders.isValid());
        defsFolder = root.filePath(QStringLiteral("Support/Resources/Defs"));
        preferencesFolder = userFolders.preferencesFolder();
        ASSERT_TRUE(QDir().mkpath(defsFolder));
        ASSERT_TRUE(QDir().mkpath(preferencesFolder));
        // The window only requires that these exist; it never reads them.
        for (const char* name : {"Adobe RGB (1998).icc", "Lab.icc", "ProPhotoRGB.icc", "sRGB IEC61966-2.1.icc"})
            writeFile(QDir(defsFolder).filePath(QString::fromUtf8(name)), "profile");
        app.fWorkingSpacesFolder = defsFolder;
        app.fPreferencesFolder = preferencesFolder;
        app.fAppName = QStringLiteral("KorvelTarnix");
        app.SetVersionData(1, 6, 0, 3, 0);
        app.SetQuitRequest([this] { ++quitRequests; });
        DisplayProfileSource::SetScreensForTesting(std::vector<DisplayProfileSource::Screen>{
            {QRect(0, 0, 1920, 1200), std::nullopt}});
    }

    void TearDown() override
    {
        window.reset();
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
    }

    // Sets a variable for the rest of the test.
    void saveEnv(const char* name, const QString& value) { environment.Set(name, value); }

    static void writeFile(const QString& path, const QByteArray& bytes) { TestFiles::Write(path, bytes); }

    // Answers the next modal alert with OK and keeps its message.
    void AnswerNextAlertWithOk() { AnswerNextAlert(messages); }

    CountingCheckerWindow& Open(WindowHooks hooks = {})
    {
        window.reset();
        app.hooks = std::move(hooks);
        window = std::make_unique<CountingCheckerWindow>(app);
        return *window;
    }

    // The preferences as the file now holds them.
    PreferenceProperties StoredPreferences()
    {
        const std::optional<PreferenceProperties> stored = StoredPreferencesIn(preferencesFolder);
        EXPECT_TRUE(stored) << "no preferences file, or one that does not decode";
        return stored.value_or(PreferenceProperties());
    }

    bool PreferencesFileExists() const
    {
        return QFile::exists(QDir(preferencesFolder).filePath(QStringLiteral("KorvelTarnix Prefs")));
    }

    void RemovePreferencesFile() const
    {
        QFile::remove(QDir(preferencesFolder).filePath(QStringLiteral("KorvelTarnix Prefs")));
    }

    // A preview picture, as an opened photo leaves one.
    static QImage Photo(int width = 570, int height = 380)
    {
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(qRgb(120, 110, 100));
        return picture;
    }

    UserFolders userFolders;
    QTemporaryDir& root = userFolders.root;
    EnvironmentChanges environment;
    QString defsFolder;
    QString preferencesFolder;
    SandboxApp app;
    int quitRequests = 0;
    QStringList messages;
    std::unique_ptr<CountingCheckerWindow> window;
};
