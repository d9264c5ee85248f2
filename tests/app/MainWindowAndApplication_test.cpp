// What the application does with what the main window asks of it: the
// preferences file the window's settings come from and go to, the error exit
// of a failing help viewer, the Preferences window after a reference file
// that cannot be read.
#include "AppWindowSandbox.h"

#include "app/Menu.h"
#include "foundation/Globals.h"
#include "preferences/OldPreferences.h"
#include "preferences/PreferencesDialog.h"
#include "support/AppSandbox.h"
#include "support/RefusedReferenceFile.h"
#include "support/StoredPreferences.h"

#include <QComboBox>

#include <vector>

namespace {

using MainWindowAndApplicationTest = AppWindowSandbox;

// Drives the application object and its main window together and checks what passes between them:
// error exits, settings loaded and saved, and the Preferences window that a bad reference file
// brings up. Answers to modal windows are queued before the action that opens them, because that
// action returns only when the window has closed. Messages are collected and quit requests counted
// for the checks that follow. Saved settings are read back from the file, not from memory.
TEST_F(MainWindowAndApplicationTest, AFailingHelpViewerEndsTheApplicationWithLocation21)
{
    const struct
    {
        const char* name;
        bool withViewer;
    } cases[] = {{"viewer throws", true}, {"no viewer", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowHooks hooks;
        if (c.withViewer)
            hooks.displayHelpFile = [](const QString&) { throw NilObjectException("no help engine"); };
        // Both cases share one application and the first ends in a quit request; without the reset
        // the second would count 2.
        app.fQuitting = false;
        quitRequests = 0;
        messages.clear();
        CheckerWindow& w = Open(hooks);
        AnswerNextAlertWithOk();
        w.HelpButton()->click();
        ASSERT_EQ(messages.size(), 1);
        // In the second case nothing here throws, yet the missing viewer must end with the same
        // exception name and location.
        EXPECT_TRUE(messages[0].contains(QStringLiteral("NilObjectException")));
        EXPECT_TRUE(messages[0].contains(QStringLiteral("[000:021]")));
        EXPECT_EQ(quitRequests, 1);
    }
}

TEST_F(MainWindowAndApplicationTest, OutputAndModeComeFromThePreferencesFile)
{
    PreferenceProperties stored;
    stored.fPresetType = 1;
    stored.fSatMode = 2;
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(preferencesFolder, app.fAppName, stored));
    // Loaded before the window opens, since it has to come up with these settings: type 1 checks
    // the ACR button and mode 2 shows Portrait.
    ASSERT_TRUE(app.DoLoadPreferences());
    CountingCheckerWindow& w = Open();
    EXPECT_TRUE(w.ACRPresetButton()->isChecked());
    EXPECT_FALSE(w.LRPresetButton()->isChecked());
    EXPECT_FALSE(w.PhocusPresetButton()->isChecked());
    EXPECT_EQ(w.ModePopup()->currentText(), QStringLiteral("Portrait"));
    // Setting the controls while opening must neither change the file nor run the pipeline.
    EXPECT_EQ(StoredPreferences().fPresetType, 1);
    EXPECT_EQ(StoredPreferences().fSatMode, 2);
    EXPECT_EQ(w.pipelineRuns, 0);
}

TEST_F(MainWindowAndApplicationTest, AChoiceOnTheWindowIsWrittenToThePreferencesFile)
{
    // Type 0 makes the click a real change, to 2 for Phocus.
    app.fPresetType = 0;
    CountingCheckerWindow& w = Open();
    w.PhocusPresetButton()->click();
    EXPECT_EQ(StoredPreferences().fPresetType, 2);
}

// Builds on the plain sandbox, because these tests need the application's own start-up and the
// window it makes.
class ReferenceFileTroubleTest : public AppSandbox
{
};

TEST_F(ReferenceFileTroubleTest, AnUnreadableReferenceFileStopsTheRunAtThePreferences)
{
    StartUp();
    CheckerWindow& w = *app.CheckerDialog();
    app.fMeasurementFilePath = Globals::AbsolutePathRS(root.filePath(QStringLiteral("missing.txt")));
    app.fLinMode = 1;
    // Sevens mark all 24 corrections, so a run that went on to compute new ones would show.
    CorrectionValues sevens;
    sevens.fill(7);
    w.AssignCorrections(sevens);
    AnswerNextAlertWithOk(); // the loader's message
    bool preferencesShown = false;
    // Second in the queue, after the loader's message. A failed ASSERT leaves only this lambda,
    // but preferencesShown then stays false and the check after the run fails as well.
    ModalAnswers::Push([&preferencesShown](QDialog* d) {
        auto* preferences = qobject_cast<PreferencesDialog*>(d);
        ASSERT_NE(preferences, nullptr);
        preferencesShown = true;
        preferences->CancelButton()->click();
    });
    w.DoEverythingToImage();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(preferencesShown);
    EXPECT_EQ(w.PatchCentersPopup()->currentIndex(), 0);
    EXPECT_EQ(EveryCorrection(w), std::vector<qint64>(24, 7));
}

// A reference file chosen in the Preferences that the pipeline cannot use
// brings the Preferences back for a better one, after the loader's message:
// one window, never a second stacked on the first.
TEST_F(ReferenceFileTroubleTest, ARefusedReferenceFileLeavesOnePreferencesWindow)
{
    StartUp();
    const QString refused = WriteRefusedReferenceFile(root);
    // Kept before the dialog can change it: the reference file from the start-up serves as the
    // good one.
    const QString good = app.fMeasurementFilePath;
    // Neither starting value can pass the checks below, so a second window that never comes fails
    // the test.
    int shownWithTheSecond = -1;
    bool firstShownWithTheSecond = true;
    AnswerRefusedThenGoodReferenceFile(refused, Globals::FolderItemFromAbsolutePath(good), messages,
                                       [&](PreferencesDialog* first, PreferencesDialog*) {
                                           shownWithTheSecond = PreferencesWindowsShown();
                                           firstShownWithTheSecond = first && first->isVisible();
                                       });
    // Returns only after both windows are answered, so the checks below see the final state.
    Menu::Instance()->Item(QStringLiteral("Preferences"))->trigger();

    EXPECT_EQ(shownWithTheSecond, 1);
    EXPECT_FALSE(firstShownWithTheSecond);
    EXPECT_EQ(PreferencesWindowsShown(), 0);
    ASSERT_EQ(messages.size(), 1) << "the loader says why the file was refused";
    EXPECT_EQ(app.fMeasurementFilePath, good);
    const std::optional<PreferenceProperties> stored = StoredPreferencesIn(PrefsFolder());
    // Stops the test here when no file was written, as the next line dereferences the optional.
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fMeasurementFilePath, good);
}

} // namespace
