#pragma once

// An application object in a sandbox for the Preferences window and the XML
// preferences: the user's folders in a temporary place, a Support folder
// with the default measurement file, quits and pipeline runs counted, and
// every chooser and modal dialog answered by the test.

#include "app/KorvelTarnixApp.h"
#include "preferences/OldPreferences.h"
#include "preferences/PreferencesUtils.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/FileChooser.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "platform/PlainMessageBox.h"
#include "preferences/PreferencesDialog.h"
#include "support/Files.h"
#include "support/BeepCountingApp.h"
#include "support/Recorders.h"
#include "support/StoredPreferences.h"
#include "support/UserFolders.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

// The beep counter of the tests, which also stands in for the pipeline and
// the Phocus default the Preferences window asks the application for.
class PreferencesApp : public BeepCountingApp
{
public:
    void RunPipeline() override
    {
        if (fPipeline)
            fPipeline();
    }
    // The application's own default when empty.
    QString DefaultPhocusFolderPath() const override
    {
        return fPhocusDefault.isEmpty() ? KorvelTarnixApp::DefaultPhocusFolderPath() : fPhocusDefault;
    }
    std::function<void()> fPipeline;
    QString fPhocusDefault;
};

class PreferencesSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userFolders.IsValid());
        ASSERT_TRUE(QDir().mkpath(userFolders.DataHome()));

        app.fAppName = QStringLiteral("KorvelTarnix");
        app.fPreferencesFolder = PreferencesUtils::GetFolderItemForPreferencesFolder(
            CheckerStrings::kCompanyName(), app.fAppName);
        ASSERT_FALSE(app.fPreferencesFolder.isEmpty());

        supportFolder = root.filePath(QStringLiteral("Tools/Support"));
        ASSERT_TRUE(QDir().mkpath(supportFolder));
        defaultMeasurementFile = QDir(supportFolder).filePath(KorvelTarnixApp::kDefaultMeasurementFile());
        WriteTextFile(defaultMeasurementFile, "50,0,0\n");
        app.SetSupportFolder(supportFolder);

        app.fMeasurementFilePath = Globals::AbsolutePathRS(defaultMeasurementFile);
        app.fLRFilePath = app.DefaultLRFolderPath();
        app.fACRFilePath = app.DefaultACRFolderPath();
        app.fPhocusFilePath = PhocusDefault();
        app.SetQuitRequest([this] { ++quits; });

        app.fPipeline = [this] { ++pipelineRuns; };
        app.fPhocusDefault = PhocusDefault();
        SetPlainMessageHandler([this](const QString& text) { plainMessages << text; });
    }

    void TearDown() override
    {
        SetPlainMessageHandler(nullptr);
        EXPECT_EQ(ModalAnswers::Pending(), 0) << "a queued answer was never used";
        EXPECT_EQ(FileChooser::PendingOpenFiles(), 0) << "a queued file was never asked for";
        EXPECT_EQ(FileChooser::PendingFolders(), 0) << "a queued folder was never asked for";
        ModalAnswers::Clear();
        FileChooser::Clear();
    }

    // Sets a variable for the rest of the test.
    void SaveEnv(const char* name, const QString& value) { environment.Set(name, value); }

    static void WriteTextFile(const QString& path, const QByteArray& bytes) { TestFiles::Write(path, bytes); }

    // A new folder (with its parents) under the sandbox; its POSIX path.
    QString MakeFolder(const QString& relative)
    {
        const QString path = root.filePath(relative);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QString PrefsFilePath() const
    {
        return QDir(app.fPreferencesFolder).filePath(app.fAppName + QStringLiteral(" Prefs"));
    }

    bool PrefsFileExists() const { return QFileInfo::exists(PrefsFilePath()); }

    // What the binary preferences file holds now; nothing when it is missing
    // or does not decode.
    std::optional<PreferenceProperties> StoredPreferences() const
    {
        return StoredPreferencesIn(app.fPreferencesFolder, app.fAppName);
    }

    // Makes the preferences file impossible to write: a folder takes its name.
    void BlockPrefsFile() { ASSERT_TRUE(QDir().mkpath(PrefsFilePath())); }

    // Answers the next modal run, which must be the application's message
    // box, with OK or Cancel, noting its text.
    void AnswerNextAlert(bool pressCancel) { ::AnswerNextAlert(alerts, pressCancel); }

    static void ChooseRow(QComboBox* popup, int row) { UserInput::ChooseRow(popup, row); }

    static void PressMouseOn(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, 4)); }

    static QString PhocusDefault()
    {
        return QStringLiteral("Linux:sandbox:Phocus:Settings:User defined:Color Corrections");
    }

    UserFolders userFolders;
    QTemporaryDir& root = userFolders.root;
    EnvironmentChanges environment;
    PreferencesApp app;
    QString supportFolder;
    QString defaultMeasurementFile;
    int quits = 0;
    int pipelineRuns = 0;
    QStringList alerts;
    QStringList plainMessages;
};
