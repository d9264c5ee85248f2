/*
 * Checks the conversion between POSIX paths and colon-separated paths in both directions. Two
 * tables feed parameterized tests with single cases, and the tests after them run a shared list of
 * awkward names through both functions to check rules that hold between them: a round trip gives
 * the same path, a name stays one level, and a folder's path is the start of its contents' paths.
 * The root is the volume "Linux", a folder ends in a colon, and ":" inside a POSIX name is written
 * as "/" in the colon form. A colon path that cannot be converted gives an empty string.
 */
#include "platform/ColonPath.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct ToColonCase
{
    // Becomes the last part of the test's name through the lambda that closes the table, so it
    // must be unique there and made of letters and digits.
    const char* name;
    QString posix;
    // Decides the closing colon: "/home/anna" becomes "Linux:home:anna:" as a folder and would end
    // without the colon as a file. The root has its colon either way.
    bool isFolder;
    QString colon;
};

class PosixToColonPath : public ::testing::TestWithParam<ToColonCase>
{
};

TEST_P(PosixToColonPath, GivesTheColonForm)
{
    const ToColonCase& c = GetParam();
    EXPECT_EQ(ColonPathFromPosix(c.posix, c.isFolder), c.colon);
}

// The path is cleaned before it is converted: in "/a/./b/../c" the dot goes and ".." takes "b"
// with it, leaving "Linux:a:c". In "/a/b:" the colon belongs to the name and becomes a slash, and
// then the folder's own colon follows, giving "b/:".
INSTANTIATE_TEST_SUITE_P(
    Cases, PosixToColonPath,
    ::testing::Values(
        ToColonCase{"RootFolder", "/", true, "Linux:"},
        ToColonCase{"RootAskedAsFile", "/", false, "Linux:"},
        ToColonCase{"FileAtRoot", "/vmlinuz", false, "Linux:vmlinuz"},
        ToColonCase{"FileInFolders", "/home/anna/photo.tif", false, "Linux:home:anna:photo.tif"},
        ToColonCase{"Folder", "/home/anna", true, "Linux:home:anna:"},
        ToColonCase{"FolderWithSlash", "/home/anna/", true, "Linux:home:anna:"},
        ToColonCase{"DotsCleaned", "/a/./b/../c", false, "Linux:a:c"},
        ToColonCase{"DoubleSlashes", "//a//b", false, "Linux:a:b"},
        ToColonCase{"ColonInName", "/a/10:30 shot.jpg", false, "Linux:a:10/30 shot.jpg"},
        ToColonCase{"ColonEndsFolderName", "/a/b:", true, "Linux:a:b/:"},
        ToColonCase{"SpacesAndAccents", "/x y/\u00e9t\u00e9", true, "Linux:x y:\u00e9t\u00e9:"},
        ToColonCase{"VolumeNameAsFolder", "/Linux", true, "Linux:Linux:"},
        ToColonCase{"Empty", "", false, ""},
        ToColonCase{"EmptyFolder", "", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColonPath, RelativePathIsTakenFromTheCurrentFolder)
{
    // Built from the folder the test happens to run in, so the result does not depend on where it
    // is started.
    const QString expected = ColonPathFromPosix(QDir::currentPath() + "/some/file.txt", false);
    EXPECT_EQ(ColonPathFromPosix("some/file.txt", false), expected);
    EXPECT_TRUE(expected.endsWith(":some:file.txt"));
}

TEST(ColonPath, RootVolumeHasOneFixedName)
{
    EXPECT_EQ(kRootVolumeName, QStringLiteral("Linux"));
}

struct ToPosixCase
{
    const char* name;
    QString colon;
    // Empty where the colon path must be refused.
    QString posix;
};

class ColonPathToPosix : public ::testing::TestWithParam<ToPosixCase>
{
};

TEST_P(ColonPathToPosix, GivesThePosixPath)
{
    const ToPosixCase& c = GetParam();
    EXPECT_EQ(PosixPathFromColon(c.colon), c.posix);
}

// One closing colon marks a folder, but a second one makes an empty level and is refused, as are
// "." and ".." levels, which could otherwise lead out of the path as written. The volume must
// match in case and be followed by a colon: "Linux:" is the root, "Linux" is nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColonPathToPosix,
    ::testing::Values(
        ToPosixCase{"RootFolder", "Linux:", "/"},
        ToPosixCase{"Folder", "Linux:home:anna:", "/home/anna"},
        ToPosixCase{"File", "Linux:home:anna:photo.tif", "/home/anna/photo.tif"},
        ToPosixCase{"SlashBecomesColon", "Linux:a:10/30 shot.jpg", "/a/10:30 shot.jpg"},
        ToPosixCase{"FolderJoinedWithName", QStringLiteral("Linux:cfg:") + "Preferences.xml",
                    "/cfg/Preferences.xml"},
        ToPosixCase{"EmptyText", "", ""},
        ToPosixCase{"VolumeWithoutColon", "Linux", ""},
        ToPosixCase{"OtherVolume", "Macintosh HD:Users:anna", ""},
        ToPosixCase{"VolumeNameCase", "linux:home", ""},
        ToPosixCase{"PosixPathGiven", "/home/anna", ""},
        ToPosixCase{"EmptyLevel", "Linux:a::b", ""},
        ToPosixCase{"EmptyLevelAtRoot", "Linux::", ""},
        ToPosixCase{"TwoTrailingColons", "Linux:a::", ""},
        ToPosixCase{"DotDotLevel", "Linux:..:etc", ""},
        ToPosixCase{"DotLevel", "Linux:a:.:b", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Names a user may well give files and folders; each must come back as it was.
const QStringList& AwkwardNames()
{
    // None of the names holds a "/", which a POSIX name cannot contain. "..." and "..more" are
    // ordinary names and must not be taken for the dot levels.
    static const QStringList names = {
        "plain",
        "with space",
        " leading space",
        "trailing space ",
        "a:b",
        "::",
        ":leading colon",
        "trailing colon:",
        ".hidden",
        "trailing dot.",
        "...",
        "..more",
        "Linux",
        "\u00fcn\u00efc\u00f6d\u00e9 \u5199\u771f",
        "emoji \U0001F4F7",
        "tab\tand\nnewline",
        "back\\slash",
        "#@*%?",
    };
    return names;
}

TEST(ColonPath, AwkwardNamesRoundTripExactly)
{
    for (const QString& name : AwkwardNames()) {
        // The empty parent puts the name directly under the root, as in "/plain".
        for (const QString& parent : {QStringLiteral(""), QStringLiteral("/home/anna")}) {
            const QString file = parent + "/" + name;
            const QString asFile = ColonPathFromPosix(file, false);
            EXPECT_EQ(PosixPathFromColon(asFile), file) << asFile.toStdString();

            const QString folder = parent + "/" + name + "/inner " + name;
            const QString asFolder = ColonPathFromPosix(folder, true);
            EXPECT_TRUE(asFolder.endsWith(':')) << asFolder.toStdString();
            // The folder comes back without a closing slash, just as it was given.
            EXPECT_EQ(PosixPathFromColon(asFolder), folder) << asFolder.toStdString();
        }
    }
}

TEST(ColonPath, NamesKeepTheirLevelCount)
{
    // A ":" inside a name must not add a level: the colon path of a file two
    // levels down has exactly three ":"-separated parts.
    for (const QString& name : AwkwardNames()) {
        // For "a:b" this gives "Linux:dir:a/b", which still splits into three parts.
        const QString colon = ColonPathFromPosix("/dir/" + name, false);
        EXPECT_EQ(colon.split(':').size(), 3) << colon.toStdString();
    }
}

TEST(ColonPath, FolderPathIsPrefixOfEverythingInside)
{
    for (const QString& name : AwkwardNames()) {
        const QString folder = "/data/" + name;
        const QString colonFolder = ColonPathFromPosix(folder, true);
        const QString colonChild = ColonPathFromPosix(folder + "/page.html", false);
        // This is what lets a caller append a name to a folder's colon path: "Linux:data:a/b:"
        // plus "page.html" is the file inside "/data/a:b".
        EXPECT_TRUE(colonChild.startsWith(colonFolder)) << colonChild.toStdString();
        EXPECT_EQ(colonChild.mid(colonFolder.size()), "page.html");
        EXPECT_EQ(PosixPathFromColon(colonFolder + "page.html"), folder + "/page.html");
    }
}

TEST(ColonPath, DistinctPathsGiveDistinctColonPaths)
{
    // "a:b" as one name and "a" / "b" as two levels must not meet.
    EXPECT_NE(ColonPathFromPosix("/a:b", false), ColonPathFromPosix("/a/b", false));
    // The closing colon alone keeps a folder apart from a file of the same name.
    EXPECT_NE(ColonPathFromPosix("/x/a", true), ColonPathFromPosix("/x/a", false));
}

} // namespace
