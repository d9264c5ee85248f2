#include "app/KorvelTarnixApp.h"
#include "app/OldPreferences.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CCurveMan.h"
#include "foundation/Globals.h"
#include "platform/LaunchKeys.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A start-up in a sandbox: an application folder of our own with its
// Support tree, and the user's folders in temporary places.
class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        saveEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
        saveEnv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")));
        saveEnv("XDG_RUNTIME_DIR", runtime.path());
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
    }

    void TearDown() override
    {
        SetCommandKeyDownOverride(std::nullopt);
        SetShiftKeyDownOverride(std::nullopt);
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
        for (const auto& [name, value] : savedEnv) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

    void saveEnv(const char* name, const QString& value)
    {
        savedEnv.emplace_back(QByteArray(name), qgetenv(name));
        qputenv(name, value.toLocal8Bit());
    }

    void AnswerNextAlertWithOk()
    {
        ModalAnswers::Push([this](QDialog* d) {
            auto* alert = qobject_cast<AlertDialog*>(d);
            ASSERT_NE(alert, nullptr);
            messages.push_back(alert->AlertText()->text());
            alert->OKButton()->click();
        });
    }

    QString prefsFolder() const
    {
        return root.filePath(QStringLiteral("config/Brannoway/KorvelTarnix"));
    }

    QTemporaryDir root;
    QTemporaryDir runtime;
    std::vector<std::pair<QByteArray, QByteArray>> savedEnv;
    QString appFolder;
    KorvelTarnixApp app;
    int quitRequests = 0;
    QStringList messages;
};

TEST_F(StartUpTest, FindsTheFoldersAndSetsTheDefaults)
{
    AnswerNextAlertWithOk(); // the hint about target modes, the last step
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("You can switch between target modes in KorvelTARNIX Preferences."));
    EXPECT_EQ(quitRequests, 0);
    ASSERT_NE(app.fCheckerDialog, nullptr);
    EXPECT_TRUE(app.fLabsLoaded) << "the first pipeline run loads the reference values";
    EXPECT_EQ(app.fSupportFolder, QDir(appFolder).filePath(QStringLiteral("Support")));
    EXPECT_EQ(app.fHelpFolder, QDir(appFolder).filePath(QStringLiteral("Support/Help Files/ENU")));
    EXPECT_EQ(app.fWorkingSpacesFolder, QDir(appFolder).filePath(QStringLiteral("Support/Resources/Defs")));
    EXPECT_EQ(app.fPreferencesFolder, prefsFolder());
    EXPECT_TRUE(QFileInfo(prefsFolder()).isDir());

    const QString supportColon = Globals::AbsolutePathRS(app.fSupportFolder);
    EXPECT_TRUE(supportColon.endsWith(QLatin1Char(':')));
    EXPECT_EQ(app.fMeasurementFilePath, supportColon + QStringLiteral("KorvelTarnix Default Measurements.txt"));
    // The user's data folder does not exist yet: its colon path still ends in ":".
    ASSERT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("data"))));
    const QString dataColon = Globals::AbsolutePathRS(root.path()) + QStringLiteral("data:");
    EXPECT_EQ(app.fLRFilePath, dataColon + QStringLiteral("Adobe:Lightroom:Develop Presets:User Presets"));
    EXPECT_EQ(app.fACRFilePath, dataColon + QStringLiteral("Adobe:CameraRaw:Settings"));
    EXPECT_EQ(app.fPhocusFilePath, dataColon + QStringLiteral("Phocus:Settings:User defined:Color Corrections"));
    EXPECT_TRUE(app.fIs48PatchVersion);
    EXPECT_FALSE(app.fIs24PatchVersion || app.fIs48MiniVersion);
    EXPECT_NE(app.fCurveMan, nullptr);
    EXPECT_EQ(app.fAboutText, QStringLiteral("About KorvelTarnix..."));
    EXPECT_EQ(app.fMyModuleNumber, 1);
}

TEST_F(StartUpTest, MissingFoldersAreReportedOneAtATime)
{
    const struct
    {
        const char* remove;
        const char* named;
    } cases[] = {
        {"Support", "\"Tools/Support\""},
        {"Support/Help Files/ENU", "\"Tools/Support/Help Files\""},
        {"Support/Resources", "\"Tools/Support/Resources\""},
        {"Support/Resources/Defs", "\"Tools/Support/Resources/Defs\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        for (const char* folder : {"Support/Help Files/ENU", "Support/Resources/Defs"})
            ASSERT_TRUE(QDir().mkpath(QDir(appFolder).filePath(QString::fromUtf8(folder))));
        ASSERT_TRUE(QDir(QDir(appFolder).filePath(QString::fromUtf8(c.remove))).removeRecursively());

        KorvelTarnixApp fresh;
        fresh.SetExecutableFolder(appFolder);
        int quits = 0;
        fresh.SetQuitRequest([&quits] { ++quits; });
        messages.clear();
        AnswerNextAlertWithOk();
        fresh.Event_Open();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("Folder %1 is missing! Please reinstall the software and try again.")
                                   .arg(QString::fromUtf8(c.named)));
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(fresh.fCurveMan, nullptr) << "nothing after the missing folder may run";
    }
}

TEST_F(StartUpTest, ASecondCopyIsToldAndLeavesTheLockAlone)
{
    QLockFile firstCopy(QDir(runtime.path()).filePath(QStringLiteral("KorvelTarnix.lock")));
    ASSERT_TRUE(firstCopy.tryLock(0));

    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("There is already a copy of KorvelTarnix running on your system.  "
                                          "Please do not launch a second copy."));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(app.fMutexEntered);
    EXPECT_TRUE(app.fSupportFolder.isEmpty());
    EXPECT_TRUE(firstCopy.isLocked());
}

TEST_F(StartUpTest, StoredSettingsAreLoadedAndTheLinearisationIsReset)
{
    ASSERT_TRUE(QDir().mkpath(prefsFolder()));
    PreferenceProperties stored;
    stored.fPresetType = 2;
    stored.fSatMode = 1;
    stored.fLinMode = 2;
    stored.fLRFilePath = QStringLiteral("Linux:home:me:presets");
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QDir(appFolder).filePath(QStringLiteral("Support")))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(prefsFolder(), QStringLiteral("KorvelTarnix"), stored));

    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    EXPECT_EQ(app.fPresetType, 2);
    EXPECT_EQ(app.fSatMode, 1);
    EXPECT_EQ(app.fLinMode, 1);
    EXPECT_EQ(app.fLRFilePath, QStringLiteral("Linux:home:me:presets"));

    PreferenceProperties reread;
    ASSERT_TRUE(OldPreferences::OldPrefsOpen(prefsFolder(), QStringLiteral("KorvelTarnix"), false, reread));
    EXPECT_EQ(reread.fLinMode, 1) << "the reset must be written back";
}

TEST_F(StartUpTest, ShiftDeletesTheStoredSettingsAndShowsTestControls)
{
    ASSERT_TRUE(QDir().mkpath(prefsFolder()));
    PreferenceProperties stored;
    stored.fPresetType = 1;
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(prefsFolder(), QStringLiteral("KorvelTarnix"), stored));

    SetShiftKeyDownOverride(true);
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    EXPECT_EQ(app.fPresetType, 0);
    EXPECT_TRUE(app.fShowTestControls);
}

} // namespace
