// The Preferences window on nothing but WindowServices: what it reads from
// the application object, what it hands back, and when it saves.
#include "support/FakeAppServices.h"
#include "support/FakeWindowServices.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Globals.h"
#include "preferences/PathLabel.h"
#include "preferences/PreferencesDialog.h"
#include "preferences/XmlPreferences.h"
#include "support/ScopedEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Runs the real window against two fakes: app holds the settings and counts saves, pipeline runs,
// beeps and quits, while services records reported failures. PreferencesDialog takes no arguments,
// so it finds the fake through windowServices(), which is null when no such object exists.
class PreferencesWindowServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The four paths differ, so a label that shows the wrong setting is noticed.
        app.fMeasurementFilePath = QStringLiteral("Linux:home:ann:Chart.txt");
        app.fLRFilePath = QStringLiteral("Linux:home:ann:LR:");
        app.fACRFilePath = QStringLiteral("Linux:home:ann:ACR:");
        app.fPhocusFilePath = QStringLiteral("Linux:home:ann:Phocus:");
    }
    // ModalAnswers is reached through a static call, so what it holds would outlast this test and
    // reach the next.
    void TearDown() override { ModalAnswers::Clear(); }

    QTemporaryDir dir;
    FakeAppServices services;
    FakeWindowServices app;
};

TEST_F(PreferencesWindowServicesTest, TheWindowShowsTheSettingsAndTakesTheApplicationsDefaults)
{
    // The file is empty; that it exists is what decides about the beep further down.
    const QString present = dir.filePath(QStringLiteral("Defaults.txt"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    PreferencesDialog window;
    EXPECT_EQ(window.MeasurementFilePath()->Path(), app.fMeasurementFilePath);
    EXPECT_EQ(window.LRFilePath()->Path(), app.fLRFilePath);
    EXPECT_EQ(window.ACRFilePath()->Path(), app.fACRFilePath);
    EXPECT_EQ(window.PhocusFilePath()->Path(), app.fPhocusFilePath);

    // Each click has to change the setting and its label together, so both sides are compared with
    // the default.
    window.DefaultLRButton()->click();
    window.DefaultACRButton()->click();
    window.DefaultPhocusButton()->click();
    EXPECT_EQ(app.fLRFilePath, app.defaultLRFolder);
    EXPECT_EQ(app.fACRFilePath, app.defaultACRFolder);
    EXPECT_EQ(app.fPhocusFilePath, app.defaultPhocusFolder);
    EXPECT_EQ(window.LRFilePath()->Path(), app.defaultLRFolder);
    EXPECT_EQ(window.ACRFilePath()->Path(), app.defaultACRFolder);
    EXPECT_EQ(window.PhocusFilePath()->Path(), app.defaultPhocusFolder);

    // The default measurement file is taken also when it is missing; the
    // beep says so.
    const struct
    {
        QString file;
        int beeps;
    } cases[] = {{dir.filePath(QStringLiteral("gone.txt")), 1}, {present, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Reset for each case, so the count belongs to one click.
        app.beeps = 0;
        app.defaultMeasurementFile = Globals::AbsolutePathRS(c.file);
        window.DefaultMeasurementsButton()->click();
        EXPECT_EQ(app.fMeasurementFilePath, app.defaultMeasurementFile);
        EXPECT_EQ(app.beeps, c.beeps);
    }

    // The buttons change the settings only; OK saves them, once, and runs
    // the pipeline again for the new measurement file.
    EXPECT_EQ(app.prefsWrites, 0);
    EXPECT_EQ(app.pipelineRuns, 0);
    window.OKButton()->click();
    EXPECT_EQ(app.prefsWrites, 1);
    EXPECT_EQ(app.pipelineRuns, 1);
    EXPECT_FALSE(window.isVisible());
    // A successful OK is silent: no alert, and no failure reported to services.
    EXPECT_TRUE(app.alerts.isEmpty());
    EXPECT_TRUE(services.handled.empty());
}

TEST_F(PreferencesWindowServicesTest, TheUpdateBoxSavesBothSwitchesAtOnce)
{
    // The two switches start out different on purpose. Unticking must set both to false; flipping
    // each one separately would give true and false.
    app.fCheckForUpdates = false;
    app.fCheckForUpgrades = true; // either switch shows the box ticked
    PreferencesDialog window;
    ASSERT_TRUE(window.CheckForUpdatesBox()->isChecked());
    window.CheckForUpdatesBox()->click();
    EXPECT_FALSE(app.fCheckForUpdates);
    EXPECT_FALSE(app.fCheckForUpgrades);
    // This box saves on the click itself, whereas the default buttons leave saving to OK.
    EXPECT_EQ(app.prefsWrites, 1);
}

TEST_F(PreferencesWindowServicesTest, AVariantSwitchThatCannotBeSavedKeepsTheVariantAndSaysWhy)
{
    // A reason that is not empty makes the fake's save fail; clearing it further down lets the
    // save succeed.
    app.prefsWriteFailure = QStringLiteral("The disk is full.");
    PreferencesDialog window;
    ASSERT_EQ(window.ModePopup()->currentIndex(), 1);
    window.ModePopup()->setCurrentIndex(0);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test sends
    // it by hand. The index is set first because a real choice already shows in the box when the
    // signal arrives.
    emit window.ModePopup()->activated(0);

    EXPECT_EQ(app.prefsWrites, 1);
    EXPECT_EQ(app.quits, 0);
    // The failed save must be undone in the flags and in the box: index 1, the 48 patch variant,
    // stays selected and the program keeps running.
    EXPECT_FALSE(app.fIs24PatchVersion);
    EXPECT_TRUE(app.fIs48PatchVersion);
    EXPECT_FALSE(app.fIs48MiniVersion);
    EXPECT_EQ(window.ModePopup()->currentIndex(), 1);
    // The question, then the refusal with the reason.
    ASSERT_EQ(app.alerts.size(), 2);
    EXPECT_TRUE(app.alerts[1].startsWith(QStringLiteral("KorvelTarnix keeps using the current target")))
        << app.alerts[1].toStdString();
    EXPECT_TRUE(app.alerts[1].endsWith(QStringLiteral("\n\nThe disk is full.")));

    // Saved, the switch ends the run.
    app.prefsWriteFailure.clear();
    app.alerts.clear();
    window.ModePopup()->setCurrentIndex(2);
    emit window.ModePopup()->activated(2);
    EXPECT_EQ(app.quits, 1);
    EXPECT_TRUE(app.fIs48MiniVersion);
    // One alert this time: the question, with no refusal after it.
    EXPECT_EQ(app.alerts.size(), 1);
}

// Without an application object each operation that needs one reports the
// failure at its own code location and quits.
TEST(WindowServicesWithoutTheApplication, EachOperationReportsItsOwnLocation)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const ScopedEnv configHome("XDG_CONFIG_HOME", config.path());
    // No fixture is used, so no FakeWindowServices has been created; the cases mean nothing unless
    // this holds.
    ASSERT_EQ(windowServices(), nullptr);

    // Makes a new preferences object for each call, so the reading and writing cases share no
    // state.
    const auto xml = [] {
        return Preferences::Create<XmlPreferences>(QStringLiteral("Brannoway"), QStringLiteral("No App"),
                                                   QStringLiteral("Settings"));
    };
    struct Case
    {
        const char* operation;
        std::function<void()> run;
        // Module and location together identify the reporting place. Reading and writing share
        // module 115 and differ in location, 23 against 24.
        qint64 module;
        qint64 location;
    };
    const std::vector<Case> cases = {
        {"opening the Preferences window",
         [] {
             // Opening and closing together may report once, so closing must not add a second
             // failure.
             PreferencesDialog window;
             window.close();
         },
         2, 2},
        {"reading the XML preferences", [&] { EXPECT_FALSE(xml()->ReadPreferences()); }, 115, 23},
        {"writing the XML preferences", [&] { EXPECT_FALSE(xml()->WritePreferences()); }, 115, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // A new recorder for each case starts empty, which lets the check below demand exactly one
        // report per operation.
        FakeAppServices services;
        c.run();
        ASSERT_EQ(services.handled.size(), 1u);
        EXPECT_EQ(services.handled[0].what, "no application object");
        EXPECT_EQ(services.handled[0].module, c.module);
        EXPECT_EQ(services.handled[0].location, c.location);
        EXPECT_TRUE(services.handled[0].quit);
    }
}

} // namespace
