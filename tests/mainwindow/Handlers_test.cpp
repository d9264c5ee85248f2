// The handlers of the main window's controls, driven as the user drives
// them: clicks, choices in popups and presses on captions.
#include "support/WindowSandbox.h"

#include "foundation/Exceptions.h"
#include "support/UserInput.h"

#include <QApplication>

#include <string>

namespace {

using HandlersTest = WindowSandbox;

// The point is in the widget's own coordinates, close to its top left corner, so it falls inside
// even a low caption.
void PressOn(QWidget* widget)
{
    UserInput::Click(widget, QPoint(3, 3));
}

void Choose(QComboBox* popup, int row)
{
    UserInput::ChooseRow(popup, row);
}

struct OutputCase
{
    const char* name;
    // Pointers to member functions let one table serve each newly opened window; (w.*c.button)()
    // fetches the control from the window at hand.
    QRadioButton* (CheckerWindow::*button)();
    CaptionLabel* (CheckerWindow::*caption)();
    // The number kept in fPresetType and in the stored preferences. FinishScreenText::EditorName
    // uses the same order.
    qint64 value;
};

const OutputCase kOutputs[] = {
    {"Lightroom", &CheckerWindow::LRPresetButton, &CheckerWindow::LRPresetText, 0},
    {"Camera Raw", &CheckerWindow::ACRPresetButton, &CheckerWindow::ACRPresetText, 1},
    {"Phocus", &CheckerWindow::PhocusPresetButton, &CheckerWindow::PhocusPresetText, 2},
};

// Starts on another output than the one the case chooses.
qint64 OtherThan(qint64 value)
{
    // Steps round the three outputs: 0 gives 1, 1 gives 2 and 2 gives 0, so the result never
    // equals the argument and the choice is a real change.
    return (value + 1) % 3;
}

// The button and its caption are two ways to the same choice.
struct OutputWay
{
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; window
    // and case come in as arguments.
    void (*choose)(CheckerWindow& w, const OutputCase& c);
};

const OutputWay kOutputWays[] = {
    {"click on the button", [](CheckerWindow& w, const OutputCase& c) { (w.*c.button)()->click(); }},
    {"press on the caption", [](CheckerWindow& w, const OutputCase& c) { PressOn((w.*c.caption)()); }},
};

TEST_F(HandlersTest, AClickOnAnOutputOrItsCaptionStoresItAndRunsThePipelineOnce)
{
    for (const OutputWay& way : kOutputWays) {
        for (const OutputCase& c : kOutputs) {
            SCOPED_TRACE(std::string(c.name) + ", " + way.name);
            // Set before Open, so that the window comes up with this other output chosen and the
            // click below has something to change.
            app.fPresetType = OtherThan(c.value);
            CountingCheckerWindow& w = Open();
            w.fPrintPreviewPicture = Photo();
            // Clears what the opening may have stored; what is read back below then comes from the
            // choice itself.
            ForgetStoredPreferences();

            way.choose(w, c);

            EXPECT_EQ(app.fPresetType, c.value);
            EXPECT_EQ(StoredPreferences().fPresetType, c.value);
            // Choosing one radio button also switches another off. Two buttons change state, yet
            // the pipeline may run only once.
            EXPECT_EQ(w.pipelineRuns, 1);
            // The output chosen must be the only one ticked, also when the press was on a caption,
            // which is no part of the button group.
            for (const OutputCase& other : kOutputs)
                EXPECT_EQ((w.*other.button)()->isChecked(), other.value == c.value) << other.name;
        }
    }
}

// Clicking a radio button that is already on still sends a click, so the handler has to compare
// with the current value before it stores or runs anything.
TEST_F(HandlersTest, ChoosingTheOutputAlreadyChosenChangesNothing)
{
    app.fPresetType = 1;
    CountingCheckerWindow& w = Open();
    w.fPrintPreviewPicture = Photo();
    ForgetStoredPreferences();
    w.ACRPresetButton()->click();
    PressOn(w.ACRPresetText());
    EXPECT_EQ(w.pipelineRuns, 0);
    EXPECT_FALSE(PreferencesWritten());
    EXPECT_TRUE(w.ACRPresetButton()->isChecked());
}

TEST_F(HandlersTest, WithoutAPhotoTheOutputIsStoredButNothingRuns)
{
    app.fPresetType = 0;
    CountingCheckerWindow& w = Open();
    ForgetStoredPreferences();
    w.PhocusPresetButton()->click();
    EXPECT_EQ(app.fPresetType, 2);
    EXPECT_EQ(StoredPreferences().fPresetType, 2);
    // Storing does not depend on the photo, running does: the same click with a picture loaded
    // gives one run.
    EXPECT_EQ(w.pipelineRuns, 0);
}

TEST_F(HandlersTest, ANewModeIsStoredAndRunsThePipelineWithOrWithoutAPhoto)
{
    const struct
    {
        bool withPhoto;
        int row;
    } cases[] = {{false, 1}, {false, 2}, {true, 2}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Picks a starting mode that differs from the row: row 0 starts from mode 1, rows 1 and 2
        // start from mode 0. An equal mode would change nothing, as the next test shows.
        app.fSatMode = c.row == 0 ? 1 : 0;
        CountingCheckerWindow& w = Open();
        if (c.withPhoto)
            w.fPrintPreviewPicture = Photo();
        ForgetStoredPreferences();
        Choose(w.ModePopup(), c.row);
        EXPECT_EQ(app.fSatMode, c.row);
        EXPECT_EQ(StoredPreferences().fSatMode, c.row);
        // Unlike a new output, a new mode starts the pipeline even when no picture is loaded, so
        // the two handlers cannot share one photo check.
        EXPECT_EQ(w.pipelineRuns, 1);
    }
}

TEST_F(HandlersTest, ChoosingTheModeAlreadyInForceChangesNothing)
{
    app.fSatMode = 2;
    CountingCheckerWindow& w = Open();
    ForgetStoredPreferences();
    Choose(w.ModePopup(), 2);
    EXPECT_EQ(w.pipelineRuns, 0);
    EXPECT_FALSE(PreferencesWritten());
}

TEST_F(HandlersTest, SaveCalibrationShowsTheFinishScreenOnlyWhenThePresetWasWritten)
{
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written);
        int saves = 0;
        WindowHooks hooks;
        // The hook takes the place of the preset writer, and its result decides whether the finish
        // screen follows.
        hooks.doSavePreset = [&, written] {
            ++saves;
            // On success the file and its display name are filled in before returning, as the
            // finish screen comes up right after the hook. On failure they stay untouched.
            if (written) {
                app.fPresetFile = root.filePath(QStringLiteral("My Camera.lrtemplate"));
                app.fPresetFileName = QStringLiteral("My Camera");
            }
            return written;
        };
        CheckerWindow& w = Open(hooks);
        w.SaveCalibrationButton()->click();
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(w.PageTitle()->text(), written ? QStringLiteral("Process Complete") : QStringLiteral("Camera Utility"));
        // This button belongs to the finish screen, so its visibility tells the two screens apart
        // along with the title.
        EXPECT_EQ(w.BuildAnotherButton()->isHidden(), !written);
    }
}

// No hook is given here. The click has to cope with that and stay on the first screen, the same
// outcome as a writer that returns false.
TEST_F(HandlersTest, WithoutAPresetWriterSaveCalibrationSavesNothing)
{
    CheckerWindow& w = Open();
    w.SaveCalibrationButton()->click();
    EXPECT_TRUE(w.BuildAnotherButton()->isHidden());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(HandlersTest, HelpOpensTheIntroductionPage)
{
    QStringList pages;
    WindowHooks hooks;
    hooks.displayHelpFile = [&](const QString& page) { pages << page; };
    CheckerWindow& w = Open(hooks);
    w.HelpButton()->click();
    EXPECT_EQ(pages, QStringList({"Introduction.htm"}));
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(HandlersTest, HelpReportsAMissingPageAndCarriesOn)
{
    // The help service tells the user itself; that is no error of the window.
    WindowHooks hooks;
    hooks.displayHelpFile = [this](const QString& page) {
        app.DoAlert(QStringLiteral("Couldn't locate Help file named ENU/") + page + QLatin1Char('.'), false, false);
    };
    CheckerWindow& w = Open(hooks);
    // Arranged before the click, because the alert comes up while the click is still being
    // handled.
    AnswerNextAlertWithOk();
    w.HelpButton()->click();
    EXPECT_EQ(messages, QStringList({"Couldn't locate Help file named ENU/Introduction.htm."}));
    EXPECT_EQ(quitRequests, 0);
    // An alert about a missing page must not start the shutdown that an error of the window itself
    // might.
    EXPECT_FALSE(app.fQuitting);
}

TEST_F(HandlersTest, QuitAsksNothing)
{
    CheckerWindow& w = Open();
    w.QuitButton()->click();
    EXPECT_EQ(quitRequests, 1);
    // No message was put up, so the click leads to the quit without a question in between.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(HandlersTest, BuildAnotherCalibrationReturnsToTheStartScreen)
{
    WindowHooks hooks;
    hooks.doSavePreset = [this] {
        app.fPresetFile = root.filePath(QStringLiteral("A.xmp"));
        app.fPresetFileName = QStringLiteral("A");
        return true;
    };
    CheckerWindow& w = Open(hooks);
    // Moves the controls from their opening place first; the x of 769 given here is the one the
    // save button must have again after the return.
    w.MoveTestControlsTo(573, 769, true);
    w.DoStartScreen();
    w.SaveCalibrationButton()->click();
    ASSERT_FALSE(w.BuildAnotherButton()->isHidden());
    w.BuildAnotherButton()->click();
    EXPECT_TRUE(w.BuildAnotherButton()->isHidden());
    EXPECT_TRUE(w.CheckMarkCanvas()->isHidden());
    EXPECT_FALSE(w.OurCanvas()->isHidden());
    EXPECT_FALSE(w.SaveCalibrationButton()->isHidden());
    EXPECT_EQ(w.SaveCalibrationButton()->x(), 769);
    // The start screen ticks the marker box by itself; nothing in this test ticks it.
    EXPECT_TRUE(w.ShowCentersBox()->isChecked());
    EXPECT_EQ(w.PageTitle()->text(), QStringLiteral("Camera Utility"));
}

TEST_F(HandlersTest, MarkerControlsAreEnabledOnlyOnceTheReferenceValuesAreLoaded)
{
    for (const bool loaded : {false, true}) {
        SCOPED_TRACE(loaded);
        // Set before Open and before the box is ticked, since ticking is the moment at which the
        // other controls are enabled or left disabled.
        app.fLabsLoaded = loaded;
        CheckerWindow& w = Open();
        w.SetShowCentersBoxValue(true);
        // The markers appear in both rounds. Only the popup and the linearize controls wait for
        // the reference values.
        EXPECT_TRUE(w.fGridShown);
        EXPECT_EQ(w.PatchCentersPopup()->isEnabled(), loaded);
        EXPECT_EQ(w.LinearizeText()->isEnabled(), loaded);
        EXPECT_EQ(w.LinearizeBox()->isEnabled(), loaded);
        w.SetShowCentersBoxValue(false);
        EXPECT_FALSE(w.fGridShown);
        // Unticking disables the popup even in the round where the values are loaded: it needs
        // both conditions.
        EXPECT_FALSE(w.PatchCentersPopup()->isEnabled());
    }
}

TEST_F(HandlersTest, TheGridSizeIsStoredAndNothingElse)
{
    CheckerWindow& w = Open();
    // The popup has seven rows, from 1x1 to 13x13, and the window keeps the row, not the grid
    // width: row 6 stands for 13x13 and reads back as 6.
    for (int row = 0; row < 7; ++row) {
        Choose(w.SampleSizePopup(), row);
        EXPECT_EQ(w.SampleSizeIndex(), row);
    }
}

TEST_F(HandlersTest, TheInteractiveHelpCaptionTurnsTheHelpTagsOnAndOff)
{
    CheckerWindow& w = Open();
    // The presses toggle, so the outcome depends on the help tags being off at the start.
    ASSERT_FALSE(app.fShowTooltips);
    PressOn(w.InteractiveHelpText());
    EXPECT_TRUE(app.fShowTooltips);
    EXPECT_TRUE(w.InteractiveHelpBox()->isChecked());
    PressOn(w.InteractiveHelpText());
    EXPECT_FALSE(app.fShowTooltips);
}

TEST_F(HandlersTest, TheCheckBoxCaptionsToggleTheirBoxes)
{
    CheckerWindow& w = Open();
    PressOn(w.ShowCentersText());
    EXPECT_TRUE(w.ShowCentersBox()->isChecked());
    EXPECT_TRUE(w.fGridShown);
    // Disabled until the reference values are loaded, so the press is lost.
    PressOn(w.LinearizeText());
    EXPECT_FALSE(w.LinearizeBox()->isChecked());
    PressOn(w.ColorThingsText());
    EXPECT_TRUE(w.ColorThingsBox()->isChecked());
    // The second press on the same caption undoes the first, and the grid follows the box both
    // ways.
    PressOn(w.ShowCentersText());
    EXPECT_FALSE(w.ShowCentersBox()->isChecked());
    EXPECT_FALSE(w.fGridShown);
}

TEST_F(HandlersTest, ThePictureSwitchChoosesWhichPictureIsDrawn)
{
    CheckerWindow& w = Open();
    w.fPrintPreviewPicture = Photo();
    w.fAdjustedPicture = Photo(300, 200);
    // The comparison is by address: PictureToDraw must return the window's own member and not a
    // copy.
    EXPECT_EQ(w.PictureToDraw(), &w.fPrintPreviewPicture);
    // Row 1 is the Linearized tab and row 0 the Original. Changing the row alone must be enough,
    // without a further call.
    w.PictureSwitch()->setCurrentIndex(1);
    EXPECT_EQ(w.PictureToDraw(), &w.fAdjustedPicture);
    EXPECT_TRUE(w.IsAdjustedPicture());
    w.PictureSwitch()->setCurrentIndex(0);
    EXPECT_EQ(w.PictureToDraw(), &w.fPrintPreviewPicture);
    EXPECT_TRUE(w.IsOriginalPicture());
}

} // namespace
