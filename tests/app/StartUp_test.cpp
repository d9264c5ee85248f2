/*
 * Launches the application object through Event_Open in a sandbox and checks what the launch
 * leaves behind: folders found, settings loaded or reset, the single-instance lock, the exit
 * status and the messages shown. Tests prepare the disk or the environment first, queue an answer
 * for an alert they expect, and then open the fixture's own app or a fresh KorvelTarnixApp. The
 * answer has to be queued before the open, because the alert comes up while Event_Open is still
 * running. State passes from one launch to the next through the preferences file in PrefsFolder()
 * and the lock file in the runtime folder, so a test that launches twice quits the first copy
 * before it opens the next.
 */
#include "support/AppSandbox.h"
#include "app/Menu.h"
#include "preferences/OldPreferences.h"
#include "help/UniHelpEngine.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CCurveMan.h"
#include "foundation/Globals.h"
#include "platform/LaunchKeys.h"
#include "support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using StartUpTest = AppSandbox;

// No preferences are written beforehand, so the values checked here are the ones the launch works
// out for itself.
TEST_F(StartUpTest, FindsTheFoldersAndSetsTheDefaults)
{
    AnswerNextAlertWithOk(); // the hint about target modes, the last step
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("You can switch between target modes in KorvelTARNIX Preferences."));
    EXPECT_EQ(quitRequests, 0);
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_TRUE(app.fLabsLoaded) << "the first pipeline run loads the reference values";
    EXPECT_EQ(app.SupportFolder(), QDir(appFolder).filePath(QStringLiteral("Support")));
    EXPECT_EQ(app.HelpFolder(), QDir(appFolder).filePath(QStringLiteral("Support/Help Files/ENU")));
    EXPECT_EQ(app.fWorkingSpacesFolder, QDir(appFolder).filePath(QStringLiteral("Support/Resources/Defs")));
    EXPECT_EQ(app.fPreferencesFolder, PrefsFolder());
    EXPECT_TRUE(QFileInfo(PrefsFolder()).isDir());

    // The colon path of a folder ends in its separator, so a file name can be appended with
    // nothing in between.
    const QString supportColon = Globals::AbsolutePathRS(app.SupportFolder());
    EXPECT_TRUE(supportColon.endsWith(QLatin1Char(':')));
    EXPECT_EQ(app.fMeasurementFilePath, supportColon + QStringLiteral("KorvelTarnix Default Measurements.txt"));
    // The user's data folder does not exist yet: its colon path still ends in ":".
    ASSERT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("data"))));
    // The expected path is built from the parent, which does exist: a root ending in "x:" gives
    // "x:data:", and the preset folders follow directly after that.
    const QString dataColon = Globals::AbsolutePathRS(root.path()) + QStringLiteral("data:");
    EXPECT_EQ(app.fLRFilePath, dataColon + QStringLiteral("Adobe:Lightroom:Develop Presets:User Presets"));
    EXPECT_EQ(app.fACRFilePath, dataColon + QStringLiteral("Adobe:CameraRaw:Settings"));
    EXPECT_EQ(app.fPhocusFilePath, dataColon + QStringLiteral("Phocus:Settings:User defined:Color Corrections"));
    // The three patch flags are checked as a set: one is on, the other two are off.
    EXPECT_TRUE(app.fIs48PatchVersion);
    EXPECT_FALSE(app.fIs24PatchVersion || app.fIs48MiniVersion);
    EXPECT_NE(app.fCurveMan, nullptr);
    EXPECT_EQ(Menu::Instance()->Item(QStringLiteral("About"))->text(), QStringLiteral("&About KorvelTarnix..."));
    EXPECT_EQ(app.fMyModuleNumber, 1);
}

// Each row takes away one folder and expects one message, one quit request and exit status 1.
TEST_F(StartUpTest, MissingFoldersAreReportedOneAtATime)
{
    const struct
    {
        // Path to delete, relative to the application folder; everything below it goes too.
        const char* remove;
        // Folder text expected in the message, quotes included. It need not be the deleted folder:
        // with ENU gone, the message names its parent, Help Files.
        const char* named;
    } cases[] = {
        {"Support", "\"Tools/Support\""},
        {"Support/Help Files/ENU", "\"Tools/Support/Help Files\""},
        {"Support/Resources", "\"Tools/Support/Resources\""},
        {"Support/Resources/Defs", "\"Tools/Support/Resources/Defs\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remove);
        // Puts back what the row before removed, so that one row's missing folder cannot cause the
        // next row's message. mkpath also makes parents, so these two deepest paths restore the
        // whole tree. The files inside do not come back, which is enough here because the launch
        // ends at the missing folder.
        for (const char* folder : {"Support/Help Files/ENU", "Support/Resources/Defs"})
            ASSERT_TRUE(QDir().mkpath(QDir(appFolder).filePath(QString::fromUtf8(folder))));
        ASSERT_TRUE(QDir(QDir(appFolder).filePath(QString::fromUtf8(c.remove))).removeRecursively());

        // A new object for each row, because the exit status and the curve manager of a failed
        // launch would otherwise carry over into the next one.
        KorvelTarnixApp fresh;
        int quits = 0;
        messages.clear();
        OpenAnotherCopy(fresh, quits);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("Folder %1 is missing! Please reinstall the software and try again.")
                                   .arg(QString::fromUtf8(c.named)));
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(fresh.ExitStatus(), 1) << "whoever started it learns that it failed";
        EXPECT_EQ(fresh.fCurveMan, nullptr) << "nothing after the missing folder may run";
    }
}

// All folders are present here and one file is not, so the launch gets past the folder checks
// before it fails.
TEST_F(StartUpTest, AMissingWorkingSpaceProfileEndsTheRunAsAFailure)
{
    ASSERT_TRUE(QFile::remove(QDir(appFolder).filePath(QStringLiteral("Support/Resources/Defs/Lab.icc"))));
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    // Only the profile's name is looked for; the rest of the wording is left open.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Lab"))) << messages[0].toStdString();
    // A lower bound: more than one quit request is accepted on this path, and the exit status
    // decides that the run failed.
    EXPECT_GE(quitRequests, 1);
    EXPECT_EQ(app.ExitStatus(), 1);
}

// Where the folder for the preferences cannot be made, start-up says which
// folder and why and ends as a failure, before anything would need it; never
// an "unexpected error" at the first read of the preferences. A file standing
// where a folder must go stops root as well as any user.
TEST_F(StartUpTest, APreferencesFolderThatCannotBeMadeIsNamedWithTheReason)
{
    // Making a folder below a regular file fails with "Not a directory" whatever rights the user
    // has, and the message quotes that text as its reason.
    const QString blocker = root.filePath(QStringLiteral("a file"));
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char* name;
        QString configHome;
        // The path element that stands in the way, not the whole folder that was wanted: with "a
        // file/config" as configuration folder, the message names "a file".
        QString named;
    } cases[] = {
        {"the configuration folder under a file", blocker + QStringLiteral("/config"), blocker},
        {"a file in place of the company folder", root.filePath(QStringLiteral("config")),
         root.filePath(QStringLiteral("config/Brannoway"))},
    };
    // For the second row the configuration folder is real, and only the entry below it is a file,
    // so the failure comes one level deeper than in the first row.
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("config"))));
    {
        QFile file(root.filePath(QStringLiteral("config/Brannoway")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the launch, since the preferences folder is derived from this variable while
        // the application opens.
        SaveEnv("XDG_CONFIG_HOME", c.configHome);
        KorvelTarnixApp fresh;
        int quits = 0;
        messages.clear();
        OpenAnotherCopy(fresh, quits);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("Your preferences cannot be kept: the folder \"%1\" could not be made "
                                              "(Not a directory). KorvelTarnix will now quit.")
                                   .arg(c.named));
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(fresh.ExitStatus(), 1);
        EXPECT_EQ(fresh.fCurveMan, nullptr) << "nothing after the folder may run";
    }
}

TEST_F(StartUpTest, ASecondCopyIsToldAndLeavesTheLockAlone)
{
    // The test itself plays the first copy. A lock held by another QLockFile object counts as
    // taken even within one process, so no second program has to be started.
    QLockFile firstCopy(QDir(runtime.path()).filePath(QStringLiteral("KorvelTarnix.lock")));
    // A timeout of 0 makes tryLock answer at once instead of waiting for the lock to come free.
    ASSERT_TRUE(firstCopy.tryLock(0));

    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("There is already a copy of KorvelTarnix running on your system.  "
                                          "Please do not launch a second copy."));
    EXPECT_EQ(quitRequests, 1);
    // An empty support folder shows that the launch stopped before it looked for any folders.
    EXPECT_TRUE(app.SupportFolder().isEmpty());
    EXPECT_TRUE(firstCopy.isLocked());
    // The lock was never this copy's: once the first copy lets go, a third
    // one takes it.
    firstCopy.unlock();
    QLockFile thirdCopy(QDir(runtime.path()).filePath(QStringLiteral("KorvelTarnix.lock")));
    EXPECT_TRUE(thirdCopy.tryLock(0));
}

// Two halves: a copy that holds the lock gives it up on quitting, and a copy that was refused
// leaves the other's lock in place.
TEST_F(StartUpTest, QuitLeavesTheSingleInstanceLockOnlyWhenTaken)
{
    const QString lockPath = QDir(runtime.path()).filePath(QStringLiteral("KorvelTarnix.lock"));
    StartUp();
    ASSERT_TRUE(QFileInfo::exists(lockPath));
    QLockFile other(lockPath);
    ASSERT_FALSE(other.tryLock(0)) << "the running copy holds the lock";
    app.DoQuit();
    // Unlocking a QLockFile deletes its file, so the missing file is the proof that the lock was
    // released.
    EXPECT_FALSE(QFileInfo::exists(lockPath));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(app.ExitStatus(), 0) << "an orderly quit is no failure";

    // A second copy never entered the lock: quitting must not touch it.
    QLockFile firstCopy(lockPath);
    // Succeeds only because DoQuit above released the lock; from here on the test is the running
    // copy.
    ASSERT_TRUE(firstCopy.tryLock(0));
    KorvelTarnixApp second;
    int secondQuits = 0;
    OpenAnotherCopy(second, secondQuits); // another copy is running: OK
    EXPECT_EQ(secondQuits, 1);
    // Being refused is not counted as a failure: the status stays 0, unlike the 1 of a missing
    // folder.
    EXPECT_EQ(second.ExitStatus(), 0);
    second.DoQuit();
    // The refused launch asked to quit once and DoQuit asks again, which makes two.
    EXPECT_EQ(secondQuits, 2);
    EXPECT_TRUE(QFileInfo::exists(lockPath));
    EXPECT_TRUE(firstCopy.isLocked());
}

TEST_F(StartUpTest, StoredSettingsAreLoadedAndTheLinearisationIsReset)
{
    // Made by hand because the file has to be there before the first launch, which would otherwise
    // create the folder.
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    PreferenceProperties stored;
    stored.fPresetType = 2;
    stored.fSatMode = 1;
    // The one stored value that must not survive: 2 goes in and 1 is expected after the launch,
    // while the preset type and the saturation mode keep their stored values.
    stored.fLinMode = 2;
    stored.fLRFilePath = QStringLiteral("Linux:home:me:presets");
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QDir(appFolder).filePath(QStringLiteral("Support")))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(PrefsFolder(), QStringLiteral("KorvelTarnix"), stored));

    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    EXPECT_EQ(app.fPresetType, 2);
    EXPECT_EQ(app.fSatMode, 1);
    EXPECT_EQ(app.fLinMode, 1);
    EXPECT_EQ(app.fLRFilePath, QStringLiteral("Linux:home:me:presets"));

    // Read from the file and not from the app, since a reset held only in memory would pass the
    // check above as well.
    PreferenceProperties reread;
    ASSERT_TRUE(OldPreferences::OldPrefsOpen(PrefsFolder(), QStringLiteral("KorvelTarnix"), false, reread));
    EXPECT_EQ(reread.fLinMode, 1) << "the reset must be written back";
}

TEST_F(StartUpTest, ShiftDeletesTheStoredSettingsAndShowsTestControls)
{
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    PreferenceProperties stored;
    // Differs from the 0 expected below; if the stored file were still used, the launch would show
    // 1.
    stored.fPresetType = 1;
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(PrefsFolder(), QStringLiteral("KorvelTarnix"), stored));

    // Has to be set before the launch, which looks at the key while it opens.
    SetShiftKeyDownOverride(true);
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    EXPECT_EQ(app.fPresetType, 0);
    EXPECT_TRUE(app.fShowTestControls);
}

TEST_F(StartUpTest, TheUpdateCheckAtLaunchFollowsTheStoredChoice)
{
    // The stored file keeps one choice for both kinds of check.
    const struct
    {
        bool updates;
        bool upgrades;
        // Requests expected during the launch: 1 when the stored choice is on, 0 when it is off.
        int gets;
    } cases[] = {{true, true, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.updates << c.upgrades);
        // Clears the file of the row before. On a folder that does not exist, removeRecursively
        // does nothing and reports success.
        QDir(PrefsFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
        PreferenceProperties stored;
        stored.fCheckForUpdates = c.updates;
        stored.fCheckForUpgrades = c.upgrades;
        // With the hint off, a normal launch shows no alert, so any message recorded below comes
        // from the update check.
        stored.fDSATargetTypeNag = false;
        stored.fMeasurementFilePath = Globals::AbsolutePathRS(QDir(appFolder).filePath(QStringLiteral("Support")))
                                      + QStringLiteral("KorvelTarnix Default Measurements.txt");
        ASSERT_TRUE(OldPreferences::OldPrefsWrite(PrefsFolder(), QStringLiteral("KorvelTarnix"), stored));

        // The counter is static and outlives each application object, so it starts again from 0
        // for every row.
        OfflineUpdateRequest::gets = 0;
        KorvelTarnixApp launch;
        // Set up by hand instead of with OpenAnotherCopy, which queues an OK that nothing in this
        // launch would use up.
        launch.SetExecutableFolder(appFolder);
        launch.SetQuitRequest([] {});
        launch.Event_Open();
        ASSERT_NE(launch.CheckerDialog(), nullptr);
        EXPECT_EQ(OfflineUpdateRequest::gets, c.gets);
        // An unreachable server at launch says nothing.
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_NE(UniHelpGlobals::UniHelp, nullptr) << "the start-up goes on after the check";
        // Frees the single-instance lock; without this the next row's launch would be refused as a
        // second copy.
        launch.DoQuit();
    }
}

TEST_F(StartUpTest, TheHintTurnedOffStaysOffAtTheNextLaunch)
{
    // Answers the hint by hand instead of with the plain OK helper, because the box has to be
    // ticked before OK ends the dialog.
    ModalAnswers::Push([this](QDialog* d) {
        auto* alert = qobject_cast<AlertDialog*>(d);
        ASSERT_NE(alert, nullptr);
        messages.push_back(alert->AlertText()->text());
        alert->DontShowBox()->click();
        alert->OKButton()->click();
    });
    app.Event_Open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_FALSE(app.fDSATargetTypeNag);
    app.DoQuit(); // leaves the single-instance lock to the next launch

    // Drops the first launch's hint, so an empty list afterwards speaks for the second launch
    // alone.
    messages.clear();
    KorvelTarnixApp next;
    int nextQuits = 0;
    OpenAnotherCopy(next, nextQuits); // the OK is taken only if the hint wrongly shows again
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    // The OK that OpenAnotherCopy queued is still waiting, which confirms that no dialog came up
    // to take it.
    EXPECT_EQ(ModalAnswers::Pending(), 1);
    // An answer left in the queue would be given to the first dialog of a later test.
    ModalAnswers::Clear();
    EXPECT_EQ(nextQuits, 0);
    EXPECT_NE(next.CheckerDialog(), nullptr);
    EXPECT_FALSE(next.fDSATargetTypeNag);
}

// The preferences a launch finds and what it would write are the same: the
// file is left as it is, so a launch on a full disk cannot harm it.
TEST_F(StartUpTest, ALaunchThatChangesNoSettingLeavesTheFileAlone)
{
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    PreferenceProperties stored;
    stored.fPresetType = 1;
    // The same default the launch computes for itself, so this field gives it no reason to write.
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QDir(appFolder).filePath(QStringLiteral("Support")))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(PrefsFolder(), QStringLiteral("KorvelTarnix"), stored));
    const QString file = QDir(PrefsFolder()).filePath(QStringLiteral("KorvelTarnix Prefs"));
    // Gives an empty array when the file cannot be opened, which the assertion below catches. The
    // content is used only to show that there is a file to protect.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(before.isEmpty());
    // Replaced files get a new inode: an old time stamp on this one shows
    // that nothing took its place.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        // setFileTime works only on an open file; the block closes it again before the launch
        // reads it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }

    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    // An hour lies between the old stamp and the launch, so even a rewrite with identical content
    // would show here.
    EXPECT_EQ(QFileInfo(file).lastModified(), old);
}

TEST_F(StartUpTest, APreferencesFileThatCannotBeWrittenIsReportedOnceAndKept)
{
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    PreferenceProperties stored;
    stored.fLinMode = 2; // reset at launch, and written back
    // Turns the hint off, so the failed write is the only alert and takes the one queued answer.
    stored.fDSATargetTypeNag = false;
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QDir(appFolder).filePath(QStringLiteral("Support")))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(PrefsFolder(), QStringLiteral("KorvelTarnix"), stored));
    const QString file = QDir(PrefsFolder()).filePath(QStringLiteral("KorvelTarnix Prefs"));
    // Called once before the launch and once after the failed write, to compare the bytes on disk.
    const auto content = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = content();

    {
        // Room for the small single-instance lock file, not for the preferences.
        FileSizeLimit limit(before.size() - 1);
        // The limit is one byte below the present size: were the file 1000 bytes long, writing
        // would stop at 999, so a rewrite of the same length cannot finish.
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        AnswerNextAlertWithOk(); // the failed write
        app.Event_Open();
        ASSERT_NE(app.CheckerDialog(), nullptr);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QStringLiteral("KorvelTarnix Prefs"))) << messages[0].toStdString();
        // The failed write must leave the old file whole, neither shortened nor replaced by a
        // partial one.
        EXPECT_EQ(content(), before);

        // Every later change fails the same way; the user has been told.
        app.fPresetType = 2;
        // The failure still reaches the caller through the return value, although no second
        // message appears.
        EXPECT_FALSE(app.PrefsWrite());
        EXPECT_EQ(messages.size(), 1);
    }
    // The limit ended with the block above, so the same call now succeeds.
    EXPECT_TRUE(app.PrefsWrite());
    PreferenceProperties reread;
    ASSERT_TRUE(OldPreferences::OldPrefsOpen(PrefsFolder(), QStringLiteral("KorvelTarnix"), false, reread));
    // Both changes were held in the application while writing failed: the new preset type and the
    // reset of the linearisation made at launch.
    EXPECT_EQ(reread.fPresetType, 2);
    EXPECT_EQ(reread.fLinMode, 1);
}

} // namespace

namespace {

// A data folder so deep that the default preset folders below it do not fit
// a field of the preferences file: they are stored empty, the next start
// computes them again, and every other setting is kept.
TEST_F(StartUpTest, ADefaultFolderTooLongForTheFileIsComputedAgainAtTheNextStart)
{
    // Ninety characters of three UTF-8 bytes each make a name of 270 bytes. The variable stays set
    // for both launches, so both compute the same default folders.
    ScopedEnv data("XDG_DATA_HOME", root.filePath(QString(90, QChar(0x771F))));
    const QString file = QDir(PrefsFolder()).filePath(QStringLiteral("KorvelTarnix Prefs"));
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    // Guards the premise: if the path did fit, the empty fields expected below would never come
    // about.
    ASSERT_FALSE(OldPreferences::FitsTextField(app.fLRFilePath));
    // A setting unrelated to the long paths, changed to show that the rest of the file is still
    // stored.
    app.fSatMode = 2;
    // Leaving out a default that is too long counts as success, and the message count stays at the
    // one hint.
    EXPECT_TRUE(app.PrefsWrite());
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    // Gives up the single-instance lock, so that the launch below is not turned away.
    app.DoQuit();
    app.Event_Close();

    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    PreferenceProperties stored;
    // Decodes the bytes on disk directly, since a launch would already have filled the empty
    // folders in again.
    ASSERT_TRUE(OldPreferences::DecodePreferences(written.readAll(), stored));
    EXPECT_EQ(stored.fSatMode, 2);
    EXPECT_TRUE(stored.fLRFilePath.isEmpty());
    EXPECT_TRUE(stored.fACRFilePath.isEmpty());
    // A default that fits is stored as it is.
    EXPECT_FALSE(stored.fMeasurementFilePath.isEmpty());

    KorvelTarnixApp next;
    int nextQuits = 0;
    messages.clear();
    OpenAnotherCopy(next, nextQuits);
    ASSERT_NE(next.CheckerDialog(), nullptr) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(next.fLRFilePath, next.DefaultLRFolderPath());
    EXPECT_EQ(next.fACRFilePath, next.DefaultACRFolderPath());
    EXPECT_EQ(next.fSatMode, 2);
    // The one message is the hint about target modes, which was never turned off in the first
    // launch.
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    next.DoQuit();
    next.Event_Close();
}

} // namespace
