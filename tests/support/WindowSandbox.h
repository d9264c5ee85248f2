#pragma once

// The main window in a sandbox: temporary user folders, a working-spaces
// folder holding the two profile files the window requires, a quit request
// that only counts, and every modal alert answered with OK and recorded.
// WindowSandboxOf<Services> is the part shared by whatever stands in for the
// application object; WindowSandbox gives the window SandboxServices, which
// needs nothing above the main window. What the window does with the help
// viewer, the preset writer, the menu bar and the display-profile report is
// the test's to choose.

#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Exceptions.h"
#include "mainwindow/CheckerWindow.h"
#include "mainwindow/ReferenceValuesLoad.h"
#include "platform/DisplayProfileSource.h"
#include "support/FakeMainWindowServices.h"
#include "support/Files.h"
#include "support/WindowCorrections.h"
#include "support/Recorders.h"
#include "support/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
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

// What a test lets the application's stand-in do when the window asks it to
// show help, save a preset, lend its menu bar or take the display profile.
// Left empty: there is no help viewer (asking for help is an unexpected
// error), nothing is saved (as after a cancel), no menu bar, no report.
struct WindowHooks
{
    std::function<void(const QString& pageName)> displayHelpFile;
    std::function<bool()> doSavePreset;
    std::function<void(const IccProfile& displayProfile)> updateDisplayProfileDisplay;
    std::function<QMenuBar*()> menuBar;

    void DisplayHelpFile(const QString& pageName) const
    {
        if (!displayHelpFile)
            throw NilObjectException("no help viewer");
        displayHelpFile(pageName);
    }
    bool DoSavePreset() const { return doSavePreset && doSavePreset(); }
    void DoUpdateDisplayProfileDisplay(const IccProfile& profile) const
    {
        if (updateDisplayProfileDisplay)
            updateDisplayProfileDisplay(profile);
    }
    QMenuBar* MainMenuBar() const { return menuBar ? menuBar() : nullptr; }
};

// The application's part as the main window meets it, without the
// application: the settings and the run's state are the inherited fields;
// alerts run the real message box; a write of the preferences keeps the
// settings as they stood (what the file would hold); the quit marks the run
// as quitting and asks for the end of the event loop; the reference values
// load from the file the settings name into the window's records; an
// unexpected error is recorded, and with `quit` ends the run.
class SandboxServices : public FakeMainWindowServices
{
public:
    struct HandledException
    {
        std::string type;
        std::string what;
        qint64 module;
        qint64 location;
        bool quit;
    };

    SandboxServices()
    {
        SetAppServices(this);
        SetWindowServices(this);
    }
    ~SandboxServices() override
    {
        SetAppServices(nullptr);
        SetWindowServices(nullptr);
    }
    SandboxServices(const SandboxServices&) = delete;
    SandboxServices& operator=(const SandboxServices&) = delete;

    bool PrefsWrite() override { return PrefsWrite(nullptr); }
    bool PrefsWrite(QString*) override
    {
        stored = static_cast<const PreferenceProperties&>(*this);
        return true;
    }
    bool DoAlert(const QString& text, bool showDontShow, bool withCancel) override
    {
        auto dialog = showDontShow ? std::make_unique<AlertDialog>(text, false, withCancel)
                                   : std::make_unique<AlertDialog>(text, withCancel);
        dialog->ShowModal();
        return dialog->DidCancel();
    }
    void DoQuit() override
    {
        fQuitting = true;
        if (quitRequest)
            quitRequest();
    }
    void SetQuitRequest(std::function<void()> request) { quitRequest = std::move(request); }
    void RunPipeline() override
    {
        if (window)
            window->DoEverythingToImage();
    }
    void HandleExceptionByCode(const std::exception& e, qint64 module, qint64 location, bool quit) override
    {
        handled.push_back({typeid(e).name(), e.what(), module, location, quit});
        if (quit)
            DoQuit();
    }
    bool Event_UnhandledException(const std::exception& e) override
    {
        HandleExceptionByCode(e, 0, 0, true);
        return true;
    }
    void DoPrefs() override { ++prefsRuns; }
    bool DoLoadMeasurements(bool, bool& ok) override
    {
        ok = false;
        if (!window)
            throw NilObjectException("reference values without a main window");
        return LoadReferenceValuesFromSettings(*window, *this, ok);
    }
    bool DoSavePreset() override { return hooks.DoSavePreset(); }
    void DisplayHelpFile(const QString& pageName) override { hooks.DisplayHelpFile(pageName); }
    void DoUpdateDisplayProfileDisplay(const IccProfile& profile) override
    {
        hooks.DoUpdateDisplayProfileDisplay(profile);
    }
    QMenuBar* MainMenuBar() override { return hooks.MainMenuBar(); }

    WindowHooks hooks;
    // The window whose records the reference values go to.
    CheckerWindow* window = nullptr;
    // The settings as the last write of the preferences left them.
    std::optional<PreferenceProperties> stored;
    int prefsRuns = 0;
    std::vector<HandledException> handled;
    std::function<void()> quitRequest;
};

template <class Services>
class WindowSandboxOf : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userFolders.IsValid());
        defsFolder = root.filePath(QStringLiteral("Support/Resources/Defs"));
        preferencesFolder = userFolders.PreferencesFolder();
        ASSERT_TRUE(QDir().mkpath(defsFolder));
        ASSERT_TRUE(QDir().mkpath(preferencesFolder));
        // The window only requires that these exist; it never reads them.
        for (const char* name : {"Adobe RGB (1998).icc", "Lab.icc", "ProPhotoRGB.icc", "sRGB IEC61966-2.1.icc"})
            WriteFile(QDir(defsFolder).filePath(QString::fromUtf8(name)), "profile");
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
    void SaveEnv(const char* name, const QString& value) { environment.Set(name, value); }

    static void WriteFile(const QString& path, const QByteArray& bytes) { TestFiles::Write(path, bytes); }

    // Answers the next modal alert with OK and keeps its message.
    void AnswerNextAlertWithOk() { AnswerNextAlert(messages); }

    CountingCheckerWindow& Open(WindowHooks hooks = {})
    {
        window.reset();
        app.hooks = std::move(hooks);
        window = std::make_unique<CountingCheckerWindow>(app);
        return *window;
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
    Services app;
    int quitRequests = 0;
    QStringList messages;
    std::unique_ptr<CountingCheckerWindow> window;
};

class WindowSandbox : public WindowSandboxOf<SandboxServices>
{
protected:
    // The window, with the stand-in loading its reference values into it.
    CountingCheckerWindow& Open(WindowHooks hooks = {})
    {
        CountingCheckerWindow& opened = WindowSandboxOf::Open(std::move(hooks));
        app.window = &opened;
        return opened;
    }

    // The settings as the window's last write of the preferences left them.
    PreferenceProperties StoredPreferences()
    {
        EXPECT_TRUE(app.stored) << "the preferences were not written";
        return app.stored.value_or(PreferenceProperties());
    }

    bool PreferencesWritten() const { return app.stored.has_value(); }

    void ForgetStoredPreferences() { app.stored.reset(); }
};
