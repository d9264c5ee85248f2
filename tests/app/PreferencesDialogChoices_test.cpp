// The Choose, Use Default, update and OK paths of the Preferences window and
// what each leaves in the settings and in the preferences file.
#include "PreferencesSandbox.h"

#include "preferences/PathLabel.h"
#include "support/UserInput.h"

#include <QCheckBox>
#include <QFileDialog>

#include <functional>
#include <memory>

namespace {

// Drives the Preferences window through its real buttons while the file chooser, alerts and other
// modal windows get answers prepared beforehand. A choice goes into the application's settings at
// once, and OK then writes the preferences file and reruns the pipeline if the measurement path or
// the linearisation mode differs from what it was when the window opened. Tests therefore set the
// application's fields before constructing a window and queue an answer before the click that
// needs it. They check the setting, the label and the stored file separately, because these can
// rightly differ.
class PreferencesChoicesTest : public PreferencesSandbox
{
protected:
    // A measurement file of the user's own; its POSIX path.
    QString MakeMeasurementFile(const QString& name)
    {
        // Tests may call this more than once, as the one on letter case does, so MakeFolder has to
        // accept a folder that is already there.
        const QString folder = MakeFolder(QStringLiteral("measurements"));
        const QString path = QDir(folder).filePath(name);
        WriteTextFile(path, "52,1,2\n");
        return path;
    }
};

// OK writes the file even when nothing was touched, so the write does not depend on a change; only
// the pipeline run does.
TEST_F(PreferencesChoicesTest, OKAtOnceWritesThePreferencesAndRunsNothing)
{
    PreferencesDialog window;
    window.OKButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.Cancelled());
    EXPECT_EQ(pipelineRuns, 0);
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fMeasurementFilePath, app.fMeasurementFilePath);
    EXPECT_EQ(stored->fLRFilePath, app.fLRFilePath);
}

TEST_F(PreferencesChoicesTest, AChosenMeasurementFileIsUsedAndOKRerunsThePipeline)
{
    const QString chosen = MakeMeasurementFile(QStringLiteral("Studio.txt"));
    PreferencesDialog window;
    FileChooser::SetNextOpenFile(chosen);
    window.ChooseMeasurementsButton()->click();

    // Settings hold paths in a colon form: "Linux:" replaces the leading slash and colons separate
    // the parts, so /a/Studio.txt becomes Linux:a:Studio.txt. A final colon marks a folder, which
    // is why a file must not end in one.
    const QString colon = Globals::AbsolutePathRS(chosen);
    EXPECT_TRUE(colon.startsWith(QStringLiteral("Linux:")));
    EXPECT_FALSE(colon.endsWith(QLatin1Char(':')));
    EXPECT_EQ(app.fMeasurementFilePath, colon);
    EXPECT_EQ(window.MeasurementFilePath()->Path(), colon);
    EXPECT_FALSE(PrefsFileExists()) << "Choose alone writes nothing";

    window.OKButton()->click();
    EXPECT_EQ(pipelineRuns, 1);
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fMeasurementFilePath, colon);
}

TEST_F(PreferencesChoicesTest, TheMeasurementChooserOffersTextFilesInAnyLetterCase)
{
    PreferencesDialog window;
    // A null string stands for a cancelled chooser. The request is still recorded, so the title
    // and filter can be examined without choosing anything, and the flag checked last must be down
    // after a cancel too.
    FileChooser::SetNextOpenFile(QString());
    window.ChooseMeasurementsButton()->click();
    const FileChooser::Request request = FileChooser::LastOpenFileRequest();
    EXPECT_TRUE(request.title.isEmpty());
    // Named as people read it; the chooser matches it in any letter case.
    EXPECT_EQ(request.nameFilter, QStringLiteral("Measurement files (*.txt)"));
    EXPECT_FALSE(app.fIsDoingOpenDialog);
}

TEST_F(PreferencesChoicesTest, TheOpenDialogFlagIsUpExactlyWhileTheDialogRuns)
{
    const QString chosen = MakeMeasurementFile(QStringLiteral("Shown.TXT"));
    PreferencesDialog window;
    // The flag is down again by the time click() returns, so it has to be sampled inside the
    // answer, while the dialog is still running.
    bool flagWhileOpen = false;
    // No queued file: the real dialog runs, answered like any modal window.
    ModalAnswers::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        // A failed assertion here leaves only the lambda, not the test; the sampled flag then
        // stays false and the check after the click fails as well.
        ASSERT_NE(dialog, nullptr);
        flagWhileOpen = app.fIsDoingOpenDialog;
        dialog->selectFile(chosen);
        // The call goes through the public QDialog declaration, but accept() is virtual, so
        // QFileDialog's own handling of the selected file still runs.
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides accept()
    });
    window.ChooseMeasurementsButton()->click();
    EXPECT_TRUE(flagWhileOpen);
    EXPECT_FALSE(app.fIsDoingOpenDialog);
    EXPECT_EQ(app.fMeasurementFilePath, Globals::AbsolutePathRS(chosen));
}

TEST_F(PreferencesChoicesTest, ACancelledOrVanishedChoiceChangesNothing)
{
    const QString before = app.fMeasurementFilePath;
    const QString lrBefore = app.fLRFilePath;
    const QString gone = root.filePath(QStringLiteral("gone"));
    // Each answer must be turned down for its own reason. The folder is named "a folder.txt" so
    // that its ending fits the filter and only its being a folder can rule it out.
    const struct
    {
        const char* label;
        QString answer;
    } cases[] = {{"cancelled", QString()},
                 {"missing file", root.filePath(QStringLiteral("missing.txt"))},
                 {"a folder, not a file", MakeFolder(QStringLiteral("a folder.txt"))},
                 {"missing folder", gone}};
    PreferencesDialog window;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FileChooser::SetNextOpenFile(c.answer);
        window.ChooseMeasurementsButton()->click();
        // The setting and the label are compared separately, because one can change without the
        // other, as happens when the default file is missing.
        EXPECT_EQ(app.fMeasurementFilePath, before);
        EXPECT_EQ(window.MeasurementFilePath()->Path(), before);
    }
    // The folder chooser gets the same two kinds of refusal, a cancel and a folder that does not
    // exist. Neither may beep or raise an alert, unlike Use Default on a missing measurement file,
    // which beeps.
    FileChooser::SetNextFolder(QString());
    window.ChooseLRButton()->click();
    FileChooser::SetNextFolder(gone);
    window.ChooseLRButton()->click();
    EXPECT_EQ(app.fLRFilePath, lrBefore);
    EXPECT_EQ(window.LRFilePath()->Path(), lrBefore);
    EXPECT_EQ(app.fBeeps, 0);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PreferencesChoicesTest, UseDefaultMeasurementsTakesTheSupportFolderFile)
{
    app.fMeasurementFilePath = Globals::AbsolutePathRS(MakeMeasurementFile(QStringLiteral("Other.txt")));
    PreferencesDialog window;
    window.DefaultMeasurementsButton()->click();
    // The support folder exists, so its colon form ends in ":" and the file name can be appended
    // directly. The next checks reach the same path by converting the whole file path, which ties
    // the two ways of building it together.
    const QString expected = Globals::AbsolutePathRS(supportFolder) + QStringLiteral("KorvelTarnix Default Measurements.txt");
    EXPECT_EQ(app.fMeasurementFilePath, expected);
    EXPECT_EQ(app.fMeasurementFilePath, Globals::AbsolutePathRS(defaultMeasurementFile));
    EXPECT_EQ(window.MeasurementFilePath()->Path(), expected);
    EXPECT_EQ(app.fBeeps, 0);

    window.OKButton()->click();
    EXPECT_EQ(pipelineRuns, 1) << "the path changed";
    ASSERT_TRUE(StoredPreferences());
    EXPECT_EQ(StoredPreferences()->fMeasurementFilePath, expected);
}

// Here the setting and the label part on purpose: the setting moves to the default path although
// no file is there, one beep tells the user, and the label stays. Code that reads the path back
// from the label would get the wrong one.
TEST_F(PreferencesChoicesTest, UseDefaultMeasurementsWhileTheFileIsMissingBeepsOnceAndKeepsTheLabel)
{
    const QString before = Globals::AbsolutePathRS(MakeMeasurementFile(QStringLiteral("Other.txt")));
    app.fMeasurementFilePath = before;
    ASSERT_TRUE(QFile::remove(defaultMeasurementFile));
    PreferencesDialog window;
    // Establishes that the label showed the old path before the click, so that the last check
    // means it was kept.
    ASSERT_EQ(window.MeasurementFilePath()->Path(), before);
    window.DefaultMeasurementsButton()->click();
    EXPECT_EQ(app.fBeeps, 1);
    // The default is in effect all the same; the label goes on showing the
    // previous path.
    EXPECT_EQ(app.fMeasurementFilePath, Globals::AbsolutePathRS(supportFolder) + KorvelTarnixApp::kDefaultMeasurementFile());
    EXPECT_EQ(window.MeasurementFilePath()->Path(), before);
}

// The three preset folders behave alike.
struct FolderRow
{
    const char* name;
    // These hold pointers to member functions, which std::function calls on the window passed in.
    // A row is thus independent of any one window and serves a new one in each round.
    std::function<QPushButton*(PreferencesDialog&)> chooseButton;
    std::function<QPushButton*(PreferencesDialog&)> defaultButton;
    std::function<PathLabel*(PreferencesDialog&)> label;
    // A pointer to a field rather than to a value: the same row reads and writes the running
    // application's setting and also picks the matching field out of the stored preferences.
    QString PreferenceProperties::*property;
    const char* prompt;
};

// The order matters: the test of the default folders pairs these rows by index with its own list
// of expected paths, so a row moved or inserted here needs the same change there.
const FolderRow kFolders[] = {
    {"Lightroom", &PreferencesDialog::ChooseLRButton, &PreferencesDialog::DefaultLRButton,
     &PreferencesDialog::LRFilePath, &PreferenceProperties::fLRFilePath, "Choose Your Lightroom Presets Folder"},
    {"Camera Raw", &PreferencesDialog::ChooseACRButton, &PreferencesDialog::DefaultACRButton,
     &PreferencesDialog::ACRFilePath, &PreferenceProperties::fACRFilePath, "Choose Your ACR Presets Folder"},
    {"Phocus", &PreferencesDialog::PhocusButton, &PreferencesDialog::DefaultPhocusButton,
     &PreferencesDialog::PhocusFilePath, &PreferenceProperties::fPhocusFilePath,
     "Choose Your Phocus Presets Folder"},
};

TEST_F(PreferencesChoicesTest, AChosenPresetFolderIsUsedAtOnceAndWrittenByOK)
{
    for (const FolderRow& row : kFolders) {
        SCOPED_TRACE(row.name);
        const QString start = MakeFolder(QStringLiteral("start/") + QString::fromLatin1(row.name));
        const QString chosen = MakeFolder(QStringLiteral("chosen/") + QString::fromLatin1(row.name));
        // Set before the window is built, so that the chooser's starting folder can be checked:
        // the setting is in colon form, and the request must carry it converted back to the plain
        // path.
        app.*row.property = Globals::AbsolutePathRS(start);
        PreferencesDialog window;

        FileChooser::SetNextFolder(chosen);
        row.chooseButton(window)->click();
        const FileChooser::Request request = FileChooser::LastFolderRequest();
        EXPECT_EQ(request.prompt, QString::fromLatin1(row.prompt));
        EXPECT_EQ(request.actionButtonText, QStringLiteral("Choose..."));
        EXPECT_EQ(request.initialFolder, start);

        const QString colon = Globals::AbsolutePathRS(chosen);
        EXPECT_TRUE(colon.endsWith(QLatin1Char(':')));
        EXPECT_EQ(app.*row.property, colon);
        EXPECT_EQ(row.label(window)->Path(), colon);

        window.OKButton()->click();
        // A new preset folder does not affect the calibration, so OK writes it without running the
        // pipeline, unlike a new measurement file.
        EXPECT_EQ(pipelineRuns, 0);
        const auto stored = StoredPreferences();
        ASSERT_TRUE(stored);
        EXPECT_EQ((*stored).*row.property, colon);
    }
}

// A default is computed text and has no final colon, whereas a chosen folder has one. Code that
// appends to these settings has to cope with both forms.
TEST_F(PreferencesChoicesTest, UseDefaultFolderShowsTheDefaultPathWithoutAFinalColon)
{
    const QString dataColon = Globals::AbsolutePathRS(root.filePath(QStringLiteral("data")));
    const QString defaults[] = {dataColon + QStringLiteral("Adobe:Lightroom:Develop Presets:User Presets"),
                                dataColon + QStringLiteral("Adobe:CameraRaw:Settings"), PhocusDefault()};
    for (int i = 0; i < 3; ++i) {
        const FolderRow& row = kFolders[i];
        SCOPED_TRACE(row.name);
        // A path that matches none of the defaults, and with a final colon, so that both the
        // replacement and the missing colon show up in the checks.
        app.*row.property = QStringLiteral("Linux:somewhere:else:");
        PreferencesDialog window;
        row.defaultButton(window)->click();
        EXPECT_EQ(app.*row.property, defaults[i]);
        EXPECT_FALSE((app.*row.property).endsWith(QLatin1Char(':')));
        EXPECT_EQ(row.label(window)->Path(), defaults[i]);
        EXPECT_EQ(app.fBeeps, 0) << "nobody checks that the folder exists";
    }
}

TEST_F(PreferencesChoicesTest, UseDefaultPhocusFolderFallsBackToTheApplicationSupportFolder)
{
    // With no Phocus default set, the button has to build the path from the user's data folder
    // instead.
    app.fPhocusDefault.clear();
    // Taken while the folder exists and asserted to end in ":", because the expected path is
    // appended to it. The loop has to go from true to false, since the second round deletes the
    // folder for good.
    const QString dataColon = Globals::AbsolutePathRS(root.filePath(QStringLiteral("data")));
    ASSERT_TRUE(dataColon.endsWith(QLatin1Char(':')));
    // Also before the user's data folder exists.
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "data folder exists" : "no data folder yet");
        if (!exists) {
            ASSERT_TRUE(QDir(root.filePath(QStringLiteral("data"))).removeRecursively());
        }
        PreferencesDialog window;
        window.DefaultPhocusButton()->click();
        EXPECT_EQ(app.fPhocusFilePath, dataColon + QStringLiteral("Phocus:Settings:User defined:Color Corrections"));
    }
}

TEST_F(PreferencesChoicesTest, CancelKeepsChangedPathsInEffectUntilTheNextWrite)
{
    const QString chosen = MakeMeasurementFile(QStringLiteral("Kept.txt"));
    {
        // The inner scope destroys the first window before the next one is built. Cancel only
        // closes it: the chosen path stays in the application but is not yet in any file.
        PreferencesDialog window;
        FileChooser::SetNextOpenFile(chosen);
        window.ChooseMeasurementsButton()->click();
        window.CancelButton()->click();
        EXPECT_TRUE(window.Cancelled());
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(app.fMeasurementFilePath, Globals::AbsolutePathRS(chosen));
    EXPECT_FALSE(PrefsFileExists());
    EXPECT_EQ(pipelineRuns, 0);

    // The next window shows it; any later write stores it.
    PreferencesDialog next;
    EXPECT_EQ(next.MeasurementFilePath()->Path(), Globals::AbsolutePathRS(chosen));
    next.OKButton()->click();
    // The next window opened with Kept.txt already in effect, so its OK compares Kept.txt with
    // Kept.txt and runs nothing, although the pipeline has never seen that file. It still writes
    // the path.
    EXPECT_EQ(pipelineRuns, 0) << "unchanged since this window opened";
    ASSERT_TRUE(StoredPreferences());
    EXPECT_EQ(StoredPreferences()->fMeasurementFilePath, Globals::AbsolutePathRS(chosen));
}

TEST_F(PreferencesChoicesTest, OKComparesMeasurementPathsExactly)
{
    // Linux file names are case-sensitive: these are two files.
    const QString lower = MakeMeasurementFile(QStringLiteral("target.txt"));
    const QString upper = MakeMeasurementFile(QStringLiteral("TARGET.txt"));
    app.fMeasurementFilePath = Globals::AbsolutePathRS(lower);
    PreferencesDialog window;
    FileChooser::SetNextOpenFile(upper);
    window.ChooseMeasurementsButton()->click();
    window.OKButton()->click();
    // A comparison that ignores letter case would take target.txt and TARGET.txt for the same file
    // and give 0 here, leaving the old measurements in use.
    EXPECT_EQ(pipelineRuns, 1);
}

// What counts is the resulting path, not that the chooser was used: the same file gives the same
// text, so OK finds no change.
TEST_F(PreferencesChoicesTest, ChoosingTheSameMeasurementFileAgainRunsNoPipeline)
{
    const QString same = MakeMeasurementFile(QStringLiteral("Same.txt"));
    app.fMeasurementFilePath = Globals::AbsolutePathRS(same);
    PreferencesDialog window;
    FileChooser::SetNextOpenFile(same);
    window.ChooseMeasurementsButton()->click();
    window.OKButton()->click();
    EXPECT_EQ(pipelineRuns, 0);
}

TEST_F(PreferencesChoicesTest, TheLinearisationPopupStoresAndWritesAtOnce)
{
    const struct
    {
        std::vector<int> rows;
        int finalMode;
        // Every case starts from mode 1, and only the net change counts. Row 2 ends on 2 and runs
        // once; rows 2 then 1 end where they began and run nothing, though both choices were
        // written to the file.
        int runs;
    } cases[] = {{{0}, 0, 1}, {{2}, 2, 1}, {{1}, 1, 0}, {{2, 1}, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "last row " << c.rows.back());
        app.fLinMode = 1;
        pipelineRuns = 0;
        PreferencesDialog window;
        for (int row : c.rows) {
            // Removing the file before each choice makes its presence afterwards proof that this
            // very choice wrote it. The case that picks row 1 while mode 1 is set shows that even
            // an unchanged row is written.
            QFile::remove(PrefsFilePath());
            ChooseRow(window.LinPopup(), row);
            EXPECT_EQ(app.fLinMode, row);
            ASSERT_TRUE(StoredPreferences()) << "written at once";
            EXPECT_EQ(StoredPreferences()->fLinMode, row);
        }
        window.OKButton()->click();
        EXPECT_EQ(app.fLinMode, c.finalMode);
        EXPECT_EQ(pipelineRuns, c.runs);
    }
}

TEST_F(PreferencesChoicesTest, TheUpdateBoxAndItsLabelStoreBothFlagsAtOnce)
{
    const struct
    {
        const char* how;
        bool byLabel;
        bool updates, upgrades;
        // The state after one toggle. For the mixed case the flags are false and true, so the box
        // starts on, the click turns it off, and both flags become false.
        bool expected;
    } cases[] = {
        {"box, on to off", false, true, true, false},
        {"box, off to on", false, false, false, true},
        {"label, on to off", true, true, true, false},
        {"label, off to on", true, false, false, true},
        // The box shows on when either flag is; both follow the box.
        {"label, mixed flags", true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        app.fCheckForUpdates = c.updates;
        app.fCheckForUpgrades = c.upgrades;
        // The file left by the previous case would otherwise pass for one written by this click.
        QFile::remove(PrefsFilePath());
        PreferencesDialog window;
        if (c.byLabel)
            PressMouseOn(window.SoftwareUpdateText());
        else
            window.CheckForUpdatesBox()->click();
        EXPECT_EQ(window.CheckForUpdatesBox()->isChecked(), c.expected);
        EXPECT_EQ(app.fCheckForUpdates, c.expected);
        EXPECT_EQ(app.fCheckForUpgrades, c.expected);
        const auto stored = StoredPreferences();
        ASSERT_TRUE(stored) << "written at once";
        EXPECT_EQ(stored->fCheckForUpdates, c.expected);
        EXPECT_EQ(stored->fCheckForUpgrades, c.expected);
        window.CancelButton()->click();
        EXPECT_EQ(app.fCheckForUpdates, c.expected) << "Cancel undoes nothing";
    }
}

TEST_F(PreferencesChoicesTest, OnlyTheLeftButtonOnTheUpdateLabelTogglesTheBox)
{
    app.fCheckForUpdates = true;
    app.fCheckForUpgrades = true;
    PreferencesDialog window;
    QWidget* label = window.SoftwareUpdateText();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        UserInput::DoubleClick(label, QPoint(4, 4), button);
    EXPECT_TRUE(window.CheckForUpdatesBox()->isChecked());
    EXPECT_TRUE(app.fCheckForUpdates);
    // This catches what the box alone could hide: two toggles from one double-click would leave
    // the box on again, but they would have written the file.
    EXPECT_FALSE(PrefsFileExists()) << "nothing changed, nothing written";
}

TEST_F(PreferencesChoicesTest, ADoubleClickOnTheUpdateLabelCountsAsTwoClicks)
{
    // Qt reports the second press of a double-click as a double-click event,
    // not as a press; the box takes it as a press, and so must its label.
    app.fCheckForUpdates = true;
    // Both flags start on, so the box goes from on to off with the first click and back to on with
    // the second. Losing the second press would leave it off.
    app.fCheckForUpgrades = true;
    PreferencesDialog window;
    QWidget* label = window.SoftwareUpdateText();
    const QPoint at(4, 4);
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
    EXPECT_FALSE(window.CheckForUpdatesBox()->isChecked()) << "the first click";
    // mouseClick has already sent the first press and release; this event stands for the second
    // press, and the release after it completes the gesture.
    QTest::mouseDClick(label, Qt::LeftButton, {}, at);
    QTest::mouseRelease(label, Qt::LeftButton, {}, at);
    EXPECT_TRUE(window.CheckForUpdatesBox()->isChecked()) << "the second click";
    EXPECT_TRUE(app.fCheckForUpdates);
    EXPECT_TRUE(app.fCheckForUpgrades);
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->fCheckForUpdates) << "the second click was written too";
    EXPECT_TRUE(stored->fCheckForUpgrades);
}

TEST_F(PreferencesChoicesTest, AnOKWhosePipelineCannotLoadOpensASecondWindowAndFinishesAfterIt)
{
    // The pipeline's own reaction to a measurement file it cannot read: a
    // beep and the Preferences window again, nested inside the first one's OK.
    std::vector<QString> pathsTheNestedWindowShowed;
    int loaded = 0;
    // This takes the place of the sandbox's own pipeline, so it has to count its runs itself. It
    // captures locals by reference and must not be called after the test ends.
    app.fPipeline = [&] {
        ++pipelineRuns;
        const QString file = Globals::FolderItemFromAbsolutePath(app.fMeasurementFilePath);
        if (!QFileInfo(file).isFile()) {
            app.DoBeep();
            auto nested = std::make_unique<PreferencesDialog>();
            // Recorded before ShowModal, because the path changes once the nested window is being
            // answered.
            pathsTheNestedWindowShowed.push_back(nested->MeasurementFilePath()->Path());
            // ShowModal returns only when the nested window is done, and that window's OK has by
            // then run the pipeline itself. The outer run therefore just returns and does not try
            // to load again.
            nested->ShowModal();
            return;
        }
        ++loaded;
    };

    const QString good = MakeMeasurementFile(QStringLiteral("Good.txt"));
    app.fMeasurementFilePath = Globals::AbsolutePathRS(good);
    // The first window opens on a good file and its default is missing, so Use Default both
    // changes the path, which makes OK run the pipeline, and makes that run fail.
    ASSERT_TRUE(QFile::remove(defaultMeasurementFile));

    auto window = std::make_unique<PreferencesDialog>();
    // Answers are used in the order the windows open: this one for the first window, the next for
    // the window that opens while the first one's OK is still at work.
    ModalAnswers::Push([](QDialog* d) {
        auto* first = static_cast<PreferencesDialog*>(d);
        first->DefaultMeasurementsButton()->click(); // missing: one beep
        first->OKButton()->click();                  // the path changed: the pipeline runs
    });
    // The nested window: the user picks a file that loads.
    ModalAnswers::Push([good](QDialog* d) {
        auto* nested = static_cast<PreferencesDialog*>(d);
        FileChooser::SetNextOpenFile(good);
        nested->ChooseMeasurementsButton()->click();
        nested->OKButton()->click();
    });
    window->ShowModal();

    EXPECT_EQ(app.fBeeps, 2) << "Use Default on a missing file, then the failed load";
    ASSERT_EQ(pathsTheNestedWindowShowed.size(), 1u);
    EXPECT_EQ(pathsTheNestedWindowShowed[0], Globals::AbsolutePathRS(supportFolder) + KorvelTarnixApp::kDefaultMeasurementFile());
    // The first OK runs the pipeline on the missing default and fails; the nested OK sees the path
    // change to Good.txt and runs it again, this time loading.
    EXPECT_EQ(pipelineRuns, 2);
    EXPECT_EQ(loaded, 1) << "the nested OK reached a working calibration";
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(StoredPreferences());
    // The first window's OK finishes last, so this also makes sure that it does not put the
    // missing default back over the nested choice.
    EXPECT_EQ(StoredPreferences()->fMeasurementFilePath, Globals::AbsolutePathRS(good));
}

// Each text of the preferences file holds at most 255 bytes: a longer path,
// taken, would make every later write of the settings fail.
TEST_F(PreferencesChoicesTest, APathThePreferencesFileCannotHoldIsRefusedWhenChosen)
{
    // 85 CJK characters take 255 bytes of UTF-8, before the rest of the path.
    const QString longName = QString(43, QChar(0x5199)) + QLatin1Char('/') + QString(42, QChar(0x771F));
    // The slash makes two nested folders, of 43 x 3 = 129 and 42 x 3 = 126 bytes. Only 85
    // characters are involved, so a limit counted in characters would let the path through.
    const QString folder = MakeFolder(longName);
    const QString file = QDir(folder).filePath(QStringLiteral("Studio.txt"));
    WriteTextFile(file, "52,1,2\n");

    PreferencesDialog window;
    // The rows point into one window and the application, so the window must outlive the loop, and
    // a refusal that changed anything would remain visible.
    const struct
    {
        const char* name;
        QPushButton* button;
        QString* property;
        PathLabel* label;
        bool choosesFile;
    } cases[] = {
        {"measurement file", window.ChooseMeasurementsButton(), &app.fMeasurementFilePath,
         window.MeasurementFilePath(), true},
        {"Lightroom folder", window.ChooseLRButton(), &app.fLRFilePath, window.LRFilePath(), false},
        {"Camera Raw folder", window.ChooseACRButton(), &app.fACRFilePath, window.ACRFilePath(), false},
        {"Phocus folder", window.PhocusButton(), &app.fPhocusFilePath, window.PhocusFilePath(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        const QString before = *c.property;
        if (c.choosesFile)
            FileChooser::SetNextOpenFile(file);
        else
            FileChooser::SetNextFolder(folder);
        // Queued before the click, because the alert comes up while the click is being handled.
        AnswerNextAlert(false);
        c.button->click();

        ASSERT_EQ(alerts.size(), 1);
        // The reason first, in numbers of the path as shown: its bytes, and
        // the most that a path of this kind (a file, or a folder, whose
        // stored form ends in one more ":") may take.
        const QString refused = QDir::cleanPath(c.choosesFile ? file : folder);
        // The limits follow from the stored form. "Linux:" takes 6 bytes in place of the 1-byte
        // slash, so a file path grows by 5 and 250 + 5 = 255; a folder also gains its final colon,
        // so 249 + 6 = 255.
        const QString numbers = QStringLiteral("it takes %1 bytes, and at most %2 can be kept")
                                    .arg(refused.toUtf8().size())
                                    .arg(c.choosesFile ? 250 : 249);
        EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("This path is too long for the preferences: ") + numbers))
            << alerts[0].toStdString();
        // Then the path, shortened in the middle: its start and its end.
        const QString shownPath = alerts[0].section(QLatin1Char('\n'), -1);
        EXPECT_TRUE(shownPath.contains(QChar(0x2026))) << shownPath.toStdString();
        EXPECT_TRUE(shownPath.startsWith(QLatin1Char('"') + refused.left(8))) << shownPath.toStdString();
        EXPECT_TRUE(shownPath.endsWith(refused.right(6) + QLatin1Char('"'))) << shownPath.toStdString();
        EXPECT_EQ(*c.property, before) << "the previous choice stays";
        EXPECT_EQ(c.label->Path(), before);
    }

    // The settings can still be saved.
    window.OKButton()->click();
    // The list was last cleared at the start of the final case, so the one alert is that case's
    // refusal and OK has added none.
    EXPECT_TRUE(alerts.size() == 1) << "no message about the preferences file";
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fLRFilePath, app.fLRFilePath);
}

// A default is taken however long it is: the application stores a default
// too long for the file in a form that the next start computes again.
TEST_F(PreferencesChoicesTest, ADefaultFolderTooLongForThePreferencesFileIsTakenToo)
{
    PreferencesDialog window;
    // A data folder deep enough that the default Lightroom folder below it
    // no longer fits a field of the file.
    SaveEnv("XDG_DATA_HOME", root.filePath(QString(90, QChar(0x771F))));
    // Confirms that the setup works: the folder name alone takes 90 x 3 = 270 bytes, over the 255
    // of a field. The variable is set after the window was built, so the default has to be worked
    // out at the click.
    ASSERT_FALSE(OldPreferences::FitsTextField(app.DefaultLRFolderPath()));
    window.DefaultLRButton()->click();
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(app.fLRFilePath, app.DefaultLRFolderPath());
    EXPECT_EQ(window.LRFilePath()->Path(), app.fLRFilePath);

    // The other settings are still saved.
    window.CheckForUpdatesBox()->click();
    // Toggling the box forces a write while the overlong default is in effect, which shows that
    // one such path does not block the rest of the settings.
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('\n')).toStdString();
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fCheckForUpdates, app.fCheckForUpdates);
}

TEST_F(PreferencesChoicesTest, APreferencesFileThatCannotBeWrittenIsReportedOnce)
{
    BlockPrefsFile();
    PreferencesDialog window;
    // One answer is queued for the one alert expected; the later clicks fail to write in the same
    // way and must stay silent.
    AnswerNextAlert(false);
    window.CheckForUpdatesBox()->click();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("KorvelTarnix Prefs"))) << alerts[0].toStdString();
    EXPECT_TRUE(alerts[0].contains(QStringLiteral("could not be saved"))) << alerts[0].toStdString();
    // The same failure again: nothing new to say.
    window.CheckForUpdatesBox()->click();
    window.OKButton()->click();
    EXPECT_EQ(alerts.size(), 1);
}

} // namespace
