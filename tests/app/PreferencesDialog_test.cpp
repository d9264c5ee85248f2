// Opening the Preferences window, its look, and the ways out that change
// nothing.
#include "PreferencesSandbox.h"

#include "preferences/PathLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QTest>

#include <memory>

namespace {

// Builds the Preferences window on the sandbox's application object and compares its controls with
// that object's fields. Settings have to be in app before the window is constructed, because the
// checks follow the constructor with no load step between. Leaving the window is judged by its
// visibility and Cancelled(), by the fields of app, and by whether a preferences file exists
// afterwards. The fixture adds nothing to PreferencesSandbox, whose SetUp prepares a fresh app for
// each test and whose TearDown fails a test that leaves a queued answer unused.
class PreferencesDialogTest : public PreferencesSandbox
{
};

TEST_F(PreferencesDialogTest, OpensWithTheStoredValues)
{
    // The four paths differ from one another, so a label filled from the wrong field shows up as a
    // mismatch. Folder paths end in a colon, the file path does not.
    app.fMeasurementFilePath = QStringLiteral("Linux:data:My Measurements.txt");
    app.fLRFilePath = QStringLiteral("Linux:presets:LR:");
    app.fACRFilePath = QStringLiteral("Linux:presets:ACR:");
    app.fPhocusFilePath = QStringLiteral("Linux:presets:Phocus:");
    app.fCheckForUpdates = false;
    app.fCheckForUpgrades = false;
    app.fLinMode = 2;
    app.fIs24PatchVersion = false;
    app.fIs48PatchVersion = false;
    app.fIs48MiniVersion = true;

    PreferencesDialog window;
    // Neither show() nor ShowModal() has been called here: construction alone leaves the window
    // visible and modal.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isModal());
    EXPECT_FALSE(window.Cancelled());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Preferences..."));
    EXPECT_EQ(window.MeasurementFileText()->text(), QString::fromUtf8("KorvelTarnix\u2122 Measurement File:"));
    EXPECT_EQ(window.MeasurementFilePath()->Path(), QStringLiteral("Linux:data:My Measurements.txt"));
    EXPECT_EQ(window.LRFilePath()->Path(), QStringLiteral("Linux:presets:LR:"));
    EXPECT_EQ(window.ACRFilePath()->Path(), QStringLiteral("Linux:presets:ACR:"));
    EXPECT_EQ(window.PhocusFilePath()->Path(), QStringLiteral("Linux:presets:Phocus:"));
    EXPECT_FALSE(window.CheckForUpdatesBox()->isChecked());
    EXPECT_EQ(window.LinPopup()->currentIndex(), 2);
    EXPECT_EQ(window.ModePopup()->currentIndex(), 2);
    // isHidden() asks whether the widget itself was hidden, which a position outside the window
    // would not cause. The popup is filled all the same, as its index 2 above shows.
    EXPECT_TRUE(window.LinText()->isHidden());
    EXPECT_TRUE(window.LinPopup()->isHidden());
}

TEST_F(PreferencesDialogTest, TheUpdateBoxIsTickedWhenEitherFlagIsOn)
{
    // One box stands for two flags, so it shows their OR: updates off with upgrades on gives a
    // ticked box.
    const struct
    {
        bool updates, upgrades, ticked;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "updates " << c.updates << ", upgrades " << c.upgrades);
        app.fCheckForUpdates = c.updates;
        app.fCheckForUpgrades = c.upgrades;
        PreferencesDialog window;
        EXPECT_EQ(window.CheckForUpdatesBox()->isChecked(), c.ticked);
        // Filling the box stores nothing.
        EXPECT_EQ(app.fCheckForUpdates, c.updates);
        EXPECT_EQ(app.fCheckForUpgrades, c.upgrades);
    }
    EXPECT_FALSE(PrefsFileExists());
}

TEST_F(PreferencesDialogTest, TheChartPopupShowsTheFirstVariantWhoseFlagIsSet)
{
    // The flags are asked in the order 24, 48, and row 2 is what remains. With both 24 and 48 set
    // the row is 0; with 48 and mini set it is 1; with none set it is 2, so row 2 does not prove
    // that the mini flag is on.
    const struct
    {
        bool is24, is48, isMini;
        int row;
    } cases[] = {
        {true, false, false, 0}, {false, true, false, 1}, {false, false, true, 2},
        {true, true, false, 0},  {false, true, true, 1},  {false, false, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.is24 << c.is48 << c.isMini);
        app.fIs24PatchVersion = c.is24;
        app.fIs48PatchVersion = c.is48;
        app.fIs48MiniVersion = c.isMini;
        PreferencesDialog window;
        EXPECT_EQ(window.ModePopup()->currentIndex(), c.row);
    }
}

TEST_F(PreferencesDialogTest, OpeningAndClosingChangeNoSetting)
{
    // A copy by value, so whatever the window does to app cannot reach the values compared below.
    const PreferenceProperties before = app;
    {
        // The inner block destroys the window before the checks, so a write made during
        // destruction is caught as well.
        PreferencesDialog window;
        // Closing empties the popups; that is no choice of the user's.
        EXPECT_EQ(window.LinPopup()->count(), 3);
    }
    EXPECT_EQ(app.fLinMode, before.fLinMode);
    EXPECT_EQ(app.fIs48PatchVersion, before.fIs48PatchVersion);
    // Compared with false and not with before: a fresh app has neither flag on, so one that is set
    // here was written back from the popup.
    EXPECT_EQ(app.fIs24PatchVersion || app.fIs48MiniVersion, false);
    EXPECT_EQ(app.fCheckForUpdates, before.fCheckForUpdates);
    EXPECT_EQ(app.fMeasurementFilePath, before.fMeasurementFilePath);
    EXPECT_FALSE(PrefsFileExists());
    EXPECT_EQ(pipelineRuns, 0);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(PreferencesDialogTest, ControlsStandWhereTheLayoutPutsThem)
{
    PreferencesDialog window;
    EXPECT_EQ(window.size(), QSize(619, 580));
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window cannot be resized";
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);

    // The rows stand in the order in which the window creates its controls, and the loop below
    // pairs them by index. A new control needs its row at the same place in this table. Creation
    // order matters to users too, since Qt takes it as the tab order unless told otherwise.
    const struct
    {
        QWidget* control;
        const char* name;
        QRect geometry;
    } controls[] = {
        {window.MeasurementFileText(), "MeasurementFileText", {20, 16, 276, 20}},
        {window.MeasurementFilePath(), "MeasurementFilePath", {36, 47, 559, 37}},
        {window.Separator1(), "Separator1", {20, 470, 575, 13}},
        {window.OKButton(), "OKButton", {490, 531, 99, 22}},
        {window.CancelButton(), "CancelButton", {377, 531, 99, 22}},
        {window.ChooseMeasurementsButton(), "ChooseMeasurementsButton", {36, 90, 244, 22}},
        {window.DefaultMeasurementsButton(), "DefaultMeasurementsButton", {315, 90, 244, 22}},
        {window.DefaultLRButton(), "DefaultLRButton", {315, 204, 244, 22}},
        {window.ChooseLRButton(), "ChooseLRButton", {37, 204, 244, 22}},
        {window.LRFilePath(), "LRFilePath", {36, 159, 559, 37}},
        {window.LRText(), "LRText", {17, 126, 332, 21}},
        {window.DefaultACRButton(), "DefaultACRButton", {315, 316, 244, 22}},
        {window.ChooseACRButton(), "ChooseACRButton", {37, 316, 244, 22}},
        {window.ACRFilePath(), "ACRFilePath", {36, 273, 559, 37}},
        {window.ACRText(), "ACRText", {17, 241, 276, 33}},
        {window.SoftwareUpdateText(), "SoftwareUpdateText", {48, 496, 541, 20}},
        {window.CheckForUpdatesBox(), "CheckForUpdatesBox", {23, 493, 22, 26}},
        {window.LinText(), "LinText", {20, 637, 99, 20}},
        {window.LinPopup(), "LinPopup", {146, 639, 160, 20}},
        {window.DefaultPhocusButton(), "DefaultPhocusButton", {315, 428, 244, 22}},
        {window.PhocusButton(), "PhocusButton", {40, 428, 244, 22}},
        {window.PhocusFilePath(), "PhocusFilePath", {36, 384, 559, 37}},
        {window.PhocusText(), "PhocusText", {20, 352, 276, 33}},
        {window.ModePopup(), "ModePopup", {136, 534, 160, 20}},
        {window.ModeText(), "ModeText", {23, 533, 99, 20}},
    };
    // Direct children only, because a combo box has child widgets of its own that a deep search
    // would add to the list.
    QList<QWidget*> created = window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    created.removeIf([](QWidget* w) { return w->objectName().isEmpty(); });
    // Must stop the test on a mismatch: the loop runs to created.size() and would read past the
    // end of controls if the window had more children than the table has rows.
    ASSERT_EQ(created.size(), qsizetype(std::size(controls)));
    for (qsizetype i = 0; i < created.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        EXPECT_EQ(created[i], controls[i].control) << "created in this place of the order";
        EXPECT_EQ(controls[i].control->objectName(), QString::fromLatin1(controls[i].name));
        EXPECT_EQ(controls[i].control->geometry(), controls[i].geometry);
    }
    // The linearisation line lies wholly below the window's bottom edge.
    EXPECT_GE(window.LinText()->geometry().top(), window.height());
    // The popup's top is 639 and the window is 580 high. Coordinates start at 0, so a top equal to
    // the height would already be outside.
    EXPECT_GE(window.LinPopup()->geometry().top(), window.height());
}

TEST_F(PreferencesDialogTest, TextsAndRowsAreTheLocalisedOnes)
{
    PreferencesDialog window;
    EXPECT_EQ(window.OKButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("Cancel"));
    // PhocusButton() belongs with the choosers, although its name does not say so.
    for (QPushButton* choose : {window.ChooseMeasurementsButton(), window.ChooseLRButton(),
                                window.ChooseACRButton(), window.PhocusButton()})
        EXPECT_EQ(choose->text(), QStringLiteral("Choose..."));
    for (QPushButton* useDefault : {window.DefaultMeasurementsButton(), window.DefaultLRButton(),
                                    window.DefaultACRButton(), window.DefaultPhocusButton()})
        EXPECT_EQ(useDefault->text(), QStringLiteral("Use Default"));
    EXPECT_EQ(window.LRText()->text(), QStringLiteral("Lightroom Presets Folder"));
    EXPECT_EQ(window.ACRText()->text(), QStringLiteral("ACR Presets Folder"));
    EXPECT_EQ(window.PhocusText()->text(), QStringLiteral("Phocus Presets Folder"));
    EXPECT_EQ(window.SoftwareUpdateText()->text(),
              QStringLiteral("Automatically check for software updates on launch"));
    // The box's words are a separate label: the box covers x 23 to 44 and SoftwareUpdateText
    // starts at 48.
    EXPECT_TRUE(window.CheckForUpdatesBox()->text().isEmpty());
    EXPECT_EQ(window.ModeText()->text(), QStringLiteral("Mode:"));
    EXPECT_EQ(window.LinText()->text(), QStringLiteral("Linearization:"));
    EXPECT_TRUE(window.ModeText()->alignment() & Qt::AlignRight);
    EXPECT_TRUE(window.LinText()->alignment() & Qt::AlignRight);

    // The row order is part of the contract, since settings are matched to rows by index: row 0
    // goes with fIs24PatchVersion, row 1 with fIs48PatchVersion, and fLinMode is the row of the
    // other popup. Reordering the texts alone would put the wrong name on a setting.
    const QStringList modeRows = {QStringLiteral("KorvelTarnix 24"), QStringLiteral("KorvelTarnix 48"),
                                  QStringLiteral("Korvel Tarnix Velvra")};
    const QStringList linRows = {QStringLiteral("Lin"), QStringLiteral("Calibration"),
                                 QStringLiteral("Lin + Calibration")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.ModePopup()->itemText(i), modeRows[i]);
        EXPECT_EQ(window.LinPopup()->itemText(i), linRows[i]);
    }
}

TEST_F(PreferencesDialogTest, NoButtonPressesItselfAndCancelIsTheCancelButton)
{
    PreferencesDialog window;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Qt turns autoDefault on for push buttons inside a dialog, so the window has to switch it
        // off. Otherwise the focused button would become the default and Return would press it.
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
        EXPECT_EQ(Globals::IsCancelButton(button), button == window.CancelButton());
    }
    // A QLabel guesses the format by default and would render text that looks like HTML.
    for (QLabel* label : window.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST_F(PreferencesDialogTest, PathsAreShownAsPlainTextAndLongOnesLoseTheirMiddle)
{
    // The folder name holds markup, which a label that guesses its format would show as bold, and
    // a slash, which cannot stay a slash in a POSIX name.
    app.fMeasurementFilePath = QStringLiteral("Linux:<b>bold</b>:file.txt");
    // The finished path has 367 characters, far more than a label 559 pixels wide can show.
    QString longPath = QStringLiteral("Linux:");
    for (int i = 0; i < 40; ++i)
        longPath += QStringLiteral("folder%1:").arg(i);
    longPath += QStringLiteral("The End.txt");
    app.fLRFilePath = longPath;

    PreferencesDialog window;
    // Shown as the POSIX path: the "/" inside a colon path's name is a ":".
    EXPECT_EQ(window.MeasurementFilePath()->text(), QStringLiteral("/<b>bold<:b>/file.txt"));
    // Path() still gives the whole path while text() is shortened, so code that needs the setting
    // has to ask Path().
    EXPECT_EQ(window.LRFilePath()->Path(), longPath);
    // Where the cut falls depends on the font, so the checks cover just the two ends and the
    // ellipsis between them.
    const QString shown = window.LRFilePath()->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/folder0/")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("The End.txt")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
}

TEST_F(PreferencesDialogTest, EscapeAndAWindowManagerCloseAreCancel)
{
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Escape" : "close");
        PreferencesDialog window;
        // A change made before leaving stays in effect; Cancel only closes.
        ChooseRow(window.LinPopup(), 0);
        // Succeeds only if choosing the row has already written the file. Removing it also means
        // that a file found after leaving was written by the leaving itself.
        ASSERT_TRUE(QFile::remove(PrefsFilePath()));
        if (byEscape) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            window.close();
        }
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(window.Cancelled());
        EXPECT_EQ(app.fLinMode, 0);
        EXPECT_FALSE(PrefsFileExists()) << "Cancel writes nothing";
        EXPECT_EQ(pipelineRuns, 0);
        // The next window then opens on row 1, which makes choosing row 0 a real change again.
        app.fLinMode = 1;
    }
}

TEST_F(PreferencesDialogTest, ReturnPressesNothing)
{
    PreferencesDialog window;
    // Focus on OK is the hard case, as an autoDefault button would react to Return here.
    window.OKButton()->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(&window, key);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(PrefsFileExists());
}

TEST_F(PreferencesDialogTest, AModalRunEndsWithTheButtonThatHidesTheWindow)
{
    auto window = std::make_unique<PreferencesDialog>();
    // Queued before ShowModal(), which does not return until the window is hidden; the click has
    // to come from inside the modal run.
    ModalAnswers::Push([](QDialog* d) { static_cast<PreferencesDialog*>(d)->OKButton()->click(); });
    window->ShowModal();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Cancelled());
    EXPECT_TRUE(PrefsFileExists());
}

TEST_F(PreferencesDialogTest, NoModalRunStartsOnceTheApplicationIsQuitting)
{
    auto window = std::make_unique<PreferencesDialog>();
    // Set after construction, so it is ShowModal() itself that has to notice the flag. No answer
    // is queued, and the test passes by getting past the call.
    app.fQuitting = true;
    window->ShowModal(); // would wait for a user if it ran
    EXPECT_EQ(ModalAnswers::Pending(), 0);
}

} // namespace
