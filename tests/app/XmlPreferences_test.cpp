// The application's settings in the XML preferences file.
#include "PreferencesSandbox.h"

#include "preferences/PreferencesXml.h"
#include "preferences/XmlPreferences.h"

namespace {

// StoreFile spells both names out again inside its path, so a change here must be made there too.
const QString kCompany = QStringLiteral("Brannoway");
const QString kProduct = QStringLiteral("Xml Tests");

// Each test drives a real XmlPreferences object against one file below the sandbox's root. Reading
// fills the fields of app and writing saves them, so a test sets app, makes the call, then looks
// at app, at the file, or at the messages, alerts and quits the sandbox has gathered.
class XmlPreferencesTest : public PreferencesSandbox
{
protected:
    QString StoreFile() const { return root.filePath(QStringLiteral("config/Brannoway/Xml Tests/Settings.xml")); }
    // A new object on each call. A test that opens twice has a writer and a reader that share
    // nothing but the file and app.
    std::unique_ptr<XmlPreferences> Open()
    {
        return Preferences::Create<XmlPreferences>(kCompany, kProduct, QStringLiteral("Settings"));
    }
    // Call it before Open, which already reads the file. A failed ASSERT_TRUE leaves only this
    // helper, not the test that called it.
    void WriteStore(const QByteArray& document)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(StoreFile()).path()));
        WriteTextFile(StoreFile(), document);
    }
    void SetDistinctValues()
    {
        // The ampersand and angle brackets come back intact only if the writer escapes them and
        // the reader undoes it.
        app.fMeasurementFilePath = QStringLiteral("Linux:m:Measurements & <More>.txt");
        app.fLRFilePath = QStringLiteral("Linux:lr:");
        app.fACRFilePath = QString(); // an empty text comes back empty
        app.fPresetType = 2;
        app.fCheckForUpdates = false;
        app.fCheckForUpgrades = true;
        app.fCheckAfter = QStringLiteral("20240131");
        app.fSatMode = 1;
        app.fLinMode = 2;
    }
};

TEST_F(XmlPreferencesTest, ReadingAnEmptyStoreGivesEmptyValues)
{
    // Values are put in first so that the zeros and empty texts below must come from the read,
    // which resets a setting whose key is absent.
    SetDistinctValues();
    auto prefs = Open();
    EXPECT_TRUE(prefs->ReadPreferences());
    EXPECT_EQ(app.fMeasurementFilePath, QString());
    EXPECT_EQ(app.fLRFilePath, QString());
    EXPECT_EQ(app.fACRFilePath, QString());
    EXPECT_EQ(app.fCheckAfter, QString());
    EXPECT_FALSE(app.fCheckForUpdates);
    EXPECT_FALSE(app.fCheckForUpgrades);
    EXPECT_EQ(app.fPresetType, 0);
    EXPECT_EQ(app.fSatMode, 0);
    EXPECT_EQ(app.fLinMode, 0);
}

TEST_F(XmlPreferencesTest, WriteThenReadGivesEverySettingBack)
{
    SetDistinctValues();
    auto writer = Open();
    ASSERT_TRUE(writer->WritePreferences());
    // A copy by value, taken before app is overwritten; the comparisons at the end need the values
    // as they were saved.
    const PreferenceProperties written = app;

    // Every field now differs from what was saved, both flags included, so a key that is not read
    // back shows up as a mismatch.
    app.fMeasurementFilePath = QStringLiteral("changed");
    app.fLRFilePath = QStringLiteral("changed");
    app.fACRFilePath = QStringLiteral("changed");
    app.fPresetType = 0;
    app.fCheckForUpdates = true;
    app.fCheckForUpgrades = false;
    app.fCheckAfter = QStringLiteral("changed");
    app.fSatMode = 0;
    app.fLinMode = 1;

    auto reader = Open();
    ASSERT_TRUE(reader->ReadPreferences());
    EXPECT_EQ(app.fMeasurementFilePath, written.fMeasurementFilePath);
    EXPECT_EQ(app.fLRFilePath, written.fLRFilePath);
    EXPECT_EQ(app.fACRFilePath, written.fACRFilePath);
    EXPECT_EQ(app.fPresetType, written.fPresetType);
    EXPECT_EQ(app.fCheckForUpdates, written.fCheckForUpdates);
    EXPECT_EQ(app.fCheckForUpgrades, written.fCheckForUpgrades);
    EXPECT_EQ(app.fCheckAfter, written.fCheckAfter);
    EXPECT_EQ(app.fSatMode, written.fSatMode);
    EXPECT_EQ(app.fLinMode, written.fLinMode);
    EXPECT_TRUE(plainMessages.isEmpty());
}

TEST_F(XmlPreferencesTest, WritingKeepsForeignKeysAndAddsEveryKeyOfTheTable)
{
    WriteStore("<Preferences App=\"x\"><Foreign>kept</Foreign></Preferences>");
    SetDistinctValues();
    auto prefs = Open();
    ASSERT_TRUE(prefs->WritePreferences());
    QFile file(StoreFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray document = file.readAll();
    QStringList keys;
    // ACRFilePath is not in the expected list, because the parser gives no entry for an element
    // without text. That is why the raw bytes are searched for it afterwards.
    for (const auto& entry : PreferencesXml::ParseEntries(document).entries)
        keys << entry.first;
    // The sort goes by character code, capitals first, which puts LRFilePath before LinMode.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"CheckAfter", "CheckForUpdates", "CheckForUpgrades", "Foreign", "LRFilePath",
                                 "LinMode", "MeasurementFilePath", "PresetType", "SatMode"}));
    EXPECT_TRUE(document.contains("<ACRFilePath/>") || document.contains("<ACRFilePath></ACRFilePath>"))
        << "an empty text is an empty element";
}

TEST_F(XmlPreferencesTest, ValuesAreConvertedButNotChecked)
{
    WriteStore("<Preferences>"
               "<PresetType>2.7</PresetType><SatMode>abc</SatMode><LinMode>-7</LinMode>"
               "<CheckForUpdates>yes</CheckForUpdates><CheckForUpgrades>tRUE</CheckForUpgrades>"
               "</Preferences>");
    auto prefs = Open();
    ASSERT_TRUE(prefs->ReadPreferences());
    // The fraction is cut off, not rounded: 2.7 gives 2. Text that is no number, such as abc,
    // gives 0.
    EXPECT_EQ(app.fPresetType, 2);
    EXPECT_EQ(app.fSatMode, 0);
    EXPECT_EQ(app.fLinMode, -7) << "no range check";
    EXPECT_FALSE(app.fCheckForUpdates);
    EXPECT_TRUE(app.fCheckForUpgrades);
}

TEST_F(XmlPreferencesTest, AnUnreadableStoreIsReportedAndReadingGoesOn)
{
    WriteStore("not xml at all");
    auto prefs = Open();
    // The message is there before ReadPreferences is called, so it comes from opening the store.
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_TRUE(plainMessages[0].startsWith(QStringLiteral("Preferences.ReadPrefs\n")));
    EXPECT_TRUE(plainMessages[0].endsWith(QStringLiteral("where=4\nname=Settings.xml\n")));
    // The opening write replaced it with a readable file.
    plainMessages.clear();
    EXPECT_TRUE(prefs->ReadPreferences());
    EXPECT_TRUE(plainMessages.isEmpty());
}

TEST_F(XmlPreferencesTest, AnUnexpectedErrorGoesToTheErrorExitWithModule115)
{
    const struct
    {
        const char* what;
        bool reading;
        const char* code;
    } cases[] = {{"ReadPreferences", true, "[115:023]"}, {"WritePreferences", false, "[115:024]"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Opened while the settings folder is still usable, so that the failure falls in the read
        // or write under test and not in Open.
        auto prefs = Open();
        const QString blocker = root.filePath(QStringLiteral("not-a-folder"));
        // A plain file stands where a parent folder is expected, so nothing below it can be opened
        // or created.
        WriteTextFile(blocker, "x");
        SaveEnv("XDG_CONFIG_HOME", blocker + QStringLiteral("/config"));
        // The first round leaves an alert, a quit and possibly the quitting flag behind; the
        // counts below hold only from a clean start.
        alerts.clear();
        quits = 0;
        app.fQuitting = false;
        // The answer has to be queued beforehand, since the alert appears during the call.
        AnswerNextAlert(false);
        EXPECT_FALSE(c.reading ? prefs->ReadPreferences() : prefs->WritePreferences());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].contains(QString::fromLatin1(c.code))) << alerts[0].toStdString();
        EXPECT_EQ(quits, 1);
        // Back to the usable folder, which the next round's Open relies on.
        SaveEnv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")));
    }
}

} // namespace
