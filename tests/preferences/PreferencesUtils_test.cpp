/*
 * Checks on a real disk how the user's preferences folder is found, created and named, and what a
 * caller gets when that fails. The fixture points XDG_CONFIG_HOME at a fresh temporary directory,
 * so the calls work inside it and not in the settings of whoever runs the tests. The tests compare
 * the returned path and also list the folders on disk, which shows a stray or misplaced folder
 * that the path alone would hide. A failure is expected as an empty string, with whatever stood in
 * the way left as it was.
 */
#include "foundation/CheckerStrings.h"
#include "preferences/PreferencesUtils.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace PreferencesUtils;

namespace {

// Paths are compared as std::string so that a failed check prints them as readable text.
std::string Text(const QString& s)
{
    return s.toStdString();
}


// Each test gets its own user Preferences folder.
class PreferencesUtilsFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fWasTestMode = QStandardPaths::isTestModeEnabled();
        // In test mode QStandardPaths answers with its own test locations and ignores
        // XDG_CONFIG_HOME, so it has to be off for the override below to count.
        QStandardPaths::setTestModeEnabled(false);
        ASSERT_TRUE(QDir(fDir.path()).mkdir(QStringLiteral("config")));
        fConfigHome.emplace("XDG_CONFIG_HOME", Base());
    }

    void TearDown() override
    {
        // A test that stopped early may have left the folder without write permission, and then
        // QTemporaryDir could not delete what is inside it.
        RestoreWritable(Base());
        fConfigHome.reset();
        QStandardPaths::setTestModeEnabled(fWasTestMode);
    }

    QString Base() const { return fDir.filePath(QStringLiteral("config")); }

    // Hidden and system entries are listed too, so a leftover dot file or broken link makes a
    // comparison fail. A folder that does not exist gives an empty list, just like an empty one.
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static void RestoreWritable(const QString& folder)
    {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // False when the permission bits do not stop this user (root).
    static bool MakeUnwritable(const QString& folder)
    {
        // Reading and entering stay allowed, so the folder can still be listed while new entries
        // are refused.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // The bits alone prove nothing for root, so a file is really created. If that works, the
        // probe is removed and the permissions are put back before false is returned.
        QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.close();
        probe.remove();
        RestoreWritable(folder);
        return false;
    }

    QTemporaryDir fDir;
    bool fWasTestMode = false;
    // Optional, so that the override starts in SetUp once the folder exists and ends in TearDown
    // before the test mode is put back.
    std::optional<ScopedEnv> fConfigHome;
};

TEST_F(PreferencesUtilsFolder, UserFolderFollowsXdgConfigHome)
{
    EXPECT_EQ(Text(UserPreferencesFolder()), Text(Base()));

    // Without the variable the folder is .config under HOME, so HOME is pointed at the temporary
    // directory to make the answer predictable.
    ScopedEnv noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnv home("HOME", fDir.path());
    EXPECT_EQ(Text(UserPreferencesFolder()), Text(fDir.filePath(QStringLiteral(".config"))));
}

TEST_F(PreferencesUtilsFolder, MissingFoldersAreCreatedCompanyFirst)
{
    const QString folder = GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"));
    EXPECT_EQ(Text(folder), Text(Base() + QStringLiteral("/Brannoway/KorvelTarnix")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(Entries(Base()), QStringList{QStringLiteral("Brannoway")});
}

TEST_F(PreferencesUtilsFolder, PresentFoldersAreReturnedAsTheyAre)
{
    const QString app = Base() + QStringLiteral("/Brannoway/KorvelTarnix");
    ASSERT_TRUE(QDir().mkpath(app));
    {
        // This file is the witness: if the folder were deleted and made again, its name would be
        // missing from the last listing.
        QFile kept(app + QStringLiteral("/KorvelTarnix Prefs"));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("kept");
    }
    EXPECT_EQ(Text(GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"))),
              Text(app));
    EXPECT_EQ(Entries(Base()), QStringList{QStringLiteral("Brannoway")});
    EXPECT_EQ(Entries(Base() + QStringLiteral("/Brannoway")), QStringList{QStringLiteral("KorvelTarnix")});
    EXPECT_EQ(Entries(app), QStringList{QStringLiteral("KorvelTarnix Prefs")});
}

TEST_F(PreferencesUtilsFolder, NamesComeFromTheApplicationTexts)
{
    // The literal names used in the other tests must match the application's own texts. A changed
    // text would move the preferences to another folder, and this check would show it.
    const QString folder = GetFolderItemForPreferencesFolder(CheckerStrings::kCompanyName(), CheckerStrings::kAppName());
    EXPECT_EQ(Text(folder), Text(Base() + QStringLiteral("/Brannoway/KorvelTarnix")));
}

TEST_F(PreferencesUtilsFolder, MissingUserFolderIsCreatedForItsOwnerOnly)
{
    // Two levels are missing here, fresh and config below it, so a plain mkdir of the last one
    // would fail.
    const QString fresh = fDir.filePath(QStringLiteral("fresh/config"));
    ScopedEnv configHome("XDG_CONFIG_HOME", fresh);
    const QString folder = GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"));
    EXPECT_EQ(Text(folder), Text(fresh + QStringLiteral("/Brannoway/KorvelTarnix")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // One bit for group or others is enough to fail. A folder made with 0755, for example, still
    // has 055 left after the mask.
    EXPECT_FALSE(QFileInfo(fresh).permissions() & others);
}

TEST_F(PreferencesUtilsFolder, CompanyFolderThatCannotBeMadeGivesNoFolder)
{
    {
        // A plain file occupies the company name, so no folder can be made there. It must still be
        // a file afterwards.
        QFile blocker(Base() + QStringLiteral("/Brannoway"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix")).isEmpty());
    EXPECT_TRUE(QFileInfo(Base() + QStringLiteral("/Brannoway")).isFile());
}

TEST_F(PreferencesUtilsFolder, UnwritableUserFolderGivesNoFolder)
{
    if (!MakeUnwritable(Base()))
        GTEST_SKIP() << "permissions do not bind this user (running as root)";
    const QString folder = GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"));
    RestoreWritable(Base());
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_TRUE(Entries(Base()).isEmpty());
}

TEST_F(PreferencesUtilsFolder, AppFolderThatCannotBeMadeGivesNoFolder)
{
    const QString company = Base() + QStringLiteral("/Brannoway");
    // The company folder is made beforehand so that the second step, the app folder, is the one
    // that fails.
    ASSERT_TRUE(QDir().mkdir(company));
    if (!MakeUnwritable(company))
        GTEST_SKIP() << "permissions do not bind this user (running as root)";
    const QString folder = GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"));
    // TearDown restores Base() but not this folder, so the test has to do it itself.
    RestoreWritable(company);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_TRUE(Entries(company).isEmpty());
}

TEST_F(PreferencesUtilsFolder, NamesThatLeadNowhereGiveNoFolder)
{
    // An empty name or a dot would mean the parent folder itself, and two dots the one above:
    // Base()/Brannoway/.. is Base() again. The first three cases must be refused before anything
    // is made, the last three after the company folder.
    const struct
    {
        const char* company;
        const char* app;
    } cases[] = {{"", "KorvelTarnix"}, {".", "KorvelTarnix"}, {"..", "KorvelTarnix"},
                 {"Brannoway", ""},    {"Brannoway", "."},     {"Brannoway", ".."}};
    for (const auto& c : cases) {
        EXPECT_TRUE(GetFolderItemForPreferencesFolder(QString::fromUtf8(c.company), QString::fromUtf8(c.app)).isEmpty())
            << "'" << c.company << "' / '" << c.app << "'";
    }
    // Only the sound company name of the last three cases made a folder.
    EXPECT_EQ(Entries(Base()), QStringList{QStringLiteral("Brannoway")});
    EXPECT_TRUE(Entries(Base() + QStringLiteral("/Brannoway")).isEmpty());
}

TEST_F(PreferencesUtilsFolder, SlashInANameStaysOneLevel)
{
    const QString folder = GetFolderItemForPreferencesFolder(QStringLiteral("Brannoway/Labs"), QStringLiteral("KorvelTarnix"));
    // The slash turns into a colon. Kept as it is, it would give a folder Labs inside Brannoway,
    // one level too deep.
    EXPECT_EQ(Text(folder), Text(Base() + QStringLiteral("/Brannoway:Labs/KorvelTarnix")));
    EXPECT_EQ(Entries(Base()), QStringList{QStringLiteral("Brannoway:Labs")});
}

TEST_F(PreferencesUtilsFolder, PreferencesFileEndsInXml)
{
    const QString folder = Base() + QStringLiteral("/Brannoway/KorvelTarnix/");
    // The ending is added unless the name already has it in upper or lower case. Settings.xml.bak
    // ends in .bak and so gets another .xml, and an empty name leaves the bare ending.
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        {"Settings", "Settings.xml"},
        {"Settings.xml", "Settings.xml"},
        {"Settings.XML", "Settings.XML"},
        {"Settings.xml.bak", "Settings.xml.bak.xml"},
        {"", ".xml"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(GetFolderItemForPreferencesFile(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"),
                                                       QString::fromUtf8(c.name))),
                  Text(folder + QString::fromUtf8(c.file)))
            << c.name;
    }
    // The file itself is only named, never created.
    EXPECT_TRUE(Entries(folder).isEmpty());
}

} // namespace
