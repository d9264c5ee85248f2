#pragma once

#include "app/KorvelTarnixApp.h"
#include "mainwindow/CheckerWindow.h"
#include "preferences/OldPreferences.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CCurveMan.h"
#include "foundation/Globals.h"
#include "platform/LaunchKeys.h"
#include "update/SoftwareUpdateCheck.h"
#include "support/Recorders.h"
#include "support/ScopedEnv.h"
#include "support/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// An update server that cannot be reached: the check at launch ends quietly
// before its window runs (so it takes none of the answers a test queued for
// the dialogs that follow), and no test reaches the network.
class OfflineUpdateRequest : public UpdateRequest
{
public:
    using UpdateRequest::UpdateRequest;
    void Get(const QString&) override
    {
        ++gets;
        emit Error(3); // host not found
    }
    void Abort() override {}

    inline static int gets = 0;
};

// A start-up in a sandbox: an application folder of our own with its
// Support tree, and the user's folders in temporary places.
class AppSandbox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(userFolders.IsValid());
        ASSERT_TRUE(runtime.isValid());
        appFolder = root.filePath(QStringLiteral("Tools"));
        for (const char* folder : {"Support/Help Files/ENU", "Support/Resources/Defs"})
            ASSERT_TRUE(QDir().mkpath(QDir(appFolder).filePath(QString::fromUtf8(folder))));
        // The working-space profiles and the reference values, as built.
        const QDir built(QStringLiteral(KT_BUILD_SUPPORT_DIR));
        for (const char* file : {"Resources/Defs/Adobe RGB (1998).icc", "Resources/Defs/Lab.icc",
                                 "Resources/Defs/ProPhotoRGB.icc", "Resources/Defs/sRGB IEC61966-2.1.icc",
                                 "KorvelTarnix Default Measurements.txt"}) {
            const QString name = QString::fromUtf8(file);
            ASSERT_TRUE(QFile::copy(built.filePath(name), QDir(appFolder).filePath(QStringLiteral("Support/") + name)))
                << file;
        }
        app.SetExecutableFolder(appFolder);
        app.SetQuitRequest([this] { ++quitRequests; });
        SetCommandKeyDownOverride(true); // no splash unless a test asks for it
        SetShiftKeyDownOverride(false);
        OfflineUpdateRequest::gets = 0;
        SoftwareUpdateCheck::SetRequestMaker([](QObject* parent) { return new OfflineUpdateRequest(parent); });
    }

    void TearDown() override
    {
        SetCommandKeyDownOverride(std::nullopt);
        SetShiftKeyDownOverride(std::nullopt);
        SoftwareUpdateCheck::SetRequestMaker({});
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
    }

    // Sets a variable for the rest of the test.
    void SaveEnv(const char* name, const QString& value) { environment.Set(name, value); }

    void AnswerNextAlertWithOk() { AnswerNextAlert(messages); }

    // A start-up that has run to its end: the target-modes hint answered, the
    // main window open, the messages so far dropped.
    void StartUp()
    {
        AnswerNextAlertWithOk(); // the hint about target modes
        app.Event_Open();
        ASSERT_NE(app.CheckerDialog(), nullptr);
        messages.clear();
    }

    // Starts `copy`, another launch of the program from the same application
    // folder, with its next alert answered OK; each quit it asks for is
    // counted in `quits`.
    void OpenAnotherCopy(KorvelTarnixApp& copy, int& quits)
    {
        copy.SetExecutableFolder(appFolder);
        copy.SetQuitRequest([&quits] { ++quits; });
        AnswerNextAlertWithOk();
        copy.Event_Open();
    }

    QString PrefsFolder() const { return userFolders.PreferencesFolder(); }

    UserFolders userFolders;
    QTemporaryDir& root = userFolders.root;
    EnvironmentChanges environment;
    // The single-instance lock goes here.
    QTemporaryDir runtime;
    ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.path()};
    QString appFolder;
    KorvelTarnixApp app;
    int quitRequests = 0;
    QStringList messages;
};

