// Switching the chart variant in the Preferences window: confirm, decline,
// and a preferences file that cannot be written.
#include "PreferencesSandbox.h"

#include "preferences/PathLabel.h"

namespace {

// The three chart-variant flags, 24, 48 and Velvra 48.
struct Flags
{
    bool is24, is48, isMini;
    // Comparing the three flags as one value catches a switch that sets the new flag but leaves
    // the old one on.
    bool operator==(const Flags&) const = default;
};

// Lets a failed comparison print the flags as digits, such as 010 when only the 48 flag is set.
std::ostream& operator<<(std::ostream& out, const Flags& f)
{
    return out << f.is24 << f.is48 << f.isMini;
}

// Picks a row in the popup of the Preferences window and checks four places that have to agree
// afterwards: the application's flags, the stored file, the popup and the window's state. The
// question opens inside the choice of a row, so its answer is queued beforehand. Unless a test
// sets other flags, it starts from 48, which is row 1.
class ChartVariantSwitchTest : public PreferencesSandbox
{
protected:
    // Rows 0, 1 and 2 stand for 24, 48 and Velvra 48, and exactly one flag is set for each. It has
    // to run before the window is built, which takes its first row from the flags.
    void UseVariant(int row)
    {
        app.fIs24PatchVersion = row == 0;
        app.fIs48PatchVersion = row == 1;
        app.fIs48MiniVersion = row == 2;
    }

    Flags AppFlags() const { return {app.fIs24PatchVersion, app.fIs48PatchVersion, app.fIs48MiniVersion}; }
};

TEST_F(ChartVariantSwitchTest, ChoosingTheVariantInUseDoesNothing)
{
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        UseVariant(row);
        PreferencesDialog window;
        ChooseRow(window.ModePopup(), row);
        EXPECT_TRUE(alerts.isEmpty());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(quits, 0);
    }
    // Checked once after the loop, so it covers all three rows.
    EXPECT_FALSE(PrefsFileExists());
}

TEST_F(ChartVariantSwitchTest, AConfirmedSwitchIsStoredAndQuits)
{
    const struct
    {
        int from, to;
        const char* named;
    } cases[] = {{1, 2, "Velvra 48"}, {1, 0, "24"}, {0, 1, "48"}, {2, 0, "24"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        // The switch confirmed in the previous case changed the application's flags, so each case
        // sets its own starting point.
        UseVariant(c.from);
        quits = 0;
        alerts.clear();
        // With the old file gone, what is read back below can only have been stored by this case.
        QFile::remove(PrefsFilePath());

        PreferencesDialog window;
        ASSERT_EQ(window.ModePopup()->currentIndex(), c.from);
        AnswerNextAlert(false);
        ChooseRow(window.ModePopup(), c.to);

        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0], QStringLiteral("KorvelTarnix needs to quit and relaunch to use the %1 patch target. "
                                            "Please relaunch KorvelTarnix to continue.")
                                 .arg(QString::fromLatin1(c.named)));
        // Going to row 2, for example, must give false, false, true, both in the application and
        // in the file.
        const Flags expected{c.to == 0, c.to == 1, c.to == 2};
        EXPECT_EQ(AppFlags(), expected);
        const auto stored = StoredPreferences();
        ASSERT_TRUE(stored);
        EXPECT_EQ((Flags{stored->fIs24PatchVersion, stored->fIs48PatchVersion, stored->fIs48MiniVersion}), expected);
        EXPECT_EQ(quits, 1);
        // A switch stores and quits without running the steps that belong to OK.
        EXPECT_EQ(pipelineRuns, 0);
        EXPECT_FALSE(window.Cancelled());
    }
}

TEST_F(ChartVariantSwitchTest, AConfirmedSwitchAlsoStoresThePathsChangedSoFar)
{
    const QString chosen = MakeFolder(QStringLiteral("LR presets"));
    PreferencesDialog window;
    FileChooser::SetNextFolder(chosen);
    // The new path is so far only chosen in the window. OK is never pressed, so the confirmed
    // switch alone has to carry it into the file.
    window.ChooseLRButton()->click();
    AnswerNextAlert(false);
    ChooseRow(window.ModePopup(), 2);
    const auto stored = StoredPreferences();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fLRFilePath, Globals::AbsolutePathRS(chosen));
    EXPECT_TRUE(stored->fIs48MiniVersion);
    EXPECT_EQ(quits, 1);
}

TEST_F(ChartVariantSwitchTest, ADeclinedSwitchClosesTheWindowAndChangesNothing)
{
    const QString chosen = MakeFolder(QStringLiteral("measure"));
    const QString file = QDir(chosen).filePath(QStringLiteral("m.txt"));
    WriteTextFile(file, "1,2,3\n");

    PreferencesDialog window;
    FileChooser::SetNextOpenFile(file);
    // This leaves a pending change in the window, so the checks below show that declining drops it
    // as well as the switch.
    window.ChooseMeasurementsButton()->click();
    AnswerNextAlert(true);
    ChooseRow(window.ModePopup(), 0);

    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.Cancelled());
    EXPECT_EQ(AppFlags(), (Flags{false, true, false}));
    EXPECT_EQ(window.ModePopup()->currentIndex(), 0) << "the popup keeps the row chosen";
    EXPECT_FALSE(PrefsFileExists());
    EXPECT_EQ(pipelineRuns, 0) << "OK's steps do not run";
    EXPECT_EQ(quits, 0);
}

TEST_F(ChartVariantSwitchTest, AModalRunEndsAtOnceWhenTheSwitchIsDeclined)
{
    auto window = std::make_unique<PreferencesDialog>();
    ModalAnswers::Push([this](QDialog* d) {
        // Queued from within the window's own answer, just before the choice that opens the
        // question. ShowModal returns only once the window has closed, so a decline that left it
        // open would hang here.
        AnswerNextAlert(true);
        ChooseRow(static_cast<PreferencesDialog*>(d)->ModePopup(), 2);
    });
    window->ShowModal();
    EXPECT_TRUE(window->Cancelled());
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(ChartVariantSwitchTest, AnUnwritablePreferencesFileKeepsTheVariantAndTheApplication)
{
    BlockPrefsFile();
    PreferencesDialog window;
    AnswerNextAlert(false); // yes, switch
    AnswerNextAlert(false); // the message that it could not be done
    ChooseRow(window.ModePopup(), 0);

    ASSERT_EQ(alerts.size(), 2);
    // One message, which also names the file and the reason.
    EXPECT_TRUE(alerts[1].startsWith(
        QStringLiteral("KorvelTarnix keeps using the current target: it could not store the change.\n\n")))
        << alerts[1].toStdString();
    // The file's path shortened in the middle, the reason and what it means,
    // all of it in the box (which the recorder checks).
    EXPECT_TRUE(alerts[1].contains(QStringLiteral(" Prefs\" could not be saved: "))) << alerts[1].toStdString();
    EXPECT_TRUE(alerts[1].endsWith(QStringLiteral("Your settings stay in effect until you quit.")))
        << alerts[1].toStdString();
    EXPECT_EQ(AppFlags(), (Flags{false, true, false}));
    // Unlike a declined switch, which closes the window and leaves the popup as chosen, a failed
    // one keeps the window open, so the popup must again show what is in use.
    EXPECT_EQ(window.ModePopup()->currentIndex(), 1) << "back on the variant in use";
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(window.isVisible()) << "the user may go on in the window";
    EXPECT_FALSE(window.Cancelled());
}

// The popup shows row 0, yet picking row 1 asks nothing, because that row's own flag is already
// set. A check against the row shown would see 1 instead of 0 and ask to switch.
TEST_F(ChartVariantSwitchTest, WithTwoFlagsSetTheFirstWinsAndTheSecondsRowDoesNothing)
{
    app.fIs24PatchVersion = true;
    app.fIs48PatchVersion = true;
    app.fIs48MiniVersion = false;
    PreferencesDialog window;
    EXPECT_EQ(window.ModePopup()->currentIndex(), 0);
    ChooseRow(window.ModePopup(), 1);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(quits, 0);
}

} // namespace
