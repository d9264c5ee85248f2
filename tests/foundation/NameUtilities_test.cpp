/*
 * Runs the name helpers over tables of inputs and expected results, then checks the ones that
 * depend on the file system, the event loop or the open windows. The cleaning functions edit their
 * argument in place and return whether it changed, so those loops work on a copy and check both
 * outcomes. One test chains cleaning, the usability check and path building, the order that keeps
 * a typed name inside its folder.
 */
#include "foundation/NameUtilities.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Builds text with a NUL in the middle. A C string ends at its first NUL, so the halves are
// converted separately and joined around QChar(0). Two empty halves still give a string of length
// one.
QString WithNul(const char* before, const char* after)
{
    return QString::fromLatin1(before) + QChar(0) + QString::fromLatin1(after);
}

TEST(NameUtilities, FixNameForCharRemovesEveryOccurrence)
{
    // The second column is removed as a whole string, so "::" turns "a::b" into "ab". An empty one
    // removes nothing and reports no change.
    const struct
    {
        QString name;
        QString ch;
        QString fixed;
        bool changed;
    } cases[] = {
        {"My Preset", "/", "My Preset", false},
        {"a/b/c", "/", "abc", true},
        {"//", "/", "", true},
        {"a:b", "/", "a:b", false},
        {"", "/", "", false},
        {"a::b", "::", "ab", true},
        {"abc", "", "abc", false},
    };
    for (const auto& c : cases) {
        QString name = c.name;
        EXPECT_EQ(NameUtilities::DoFixNameForChar(name, c.ch), c.changed) << c.name.toStdString();
        EXPECT_EQ(name, c.fixed) << c.name.toStdString();
    }
}

TEST(NameUtilities, StripIllegalCharsCleansTypedNames)
{
    // Separators go first and the dot names are judged on what is left: "/.." becomes ".." and
    // then empty, while "../../.bashrc" only loses its slashes and keeps five dots. A name of
    // three dots is an ordinary file name and stays.
    const struct
    {
        QString name;
        QString cleaned;
        bool changed;
    } cases[] = {
        {"Studio Daylight", "Studio Daylight", false},
        {"Studio/Daylight: 5500K", "StudioDaylight 5500K", true},
        {"a/b:c/d:", "abcd", true},
        {"/:/:", "", true},
        {"", "", false},
        {"...", "...", false},
        {".hidden", ".hidden", false},
        // Names that would lead the file out of the chosen folder.
        {"../../.bashrc", ".....bashrc", true},
        {"/etc/passwd", "etcpasswd", true},
        {"..", "", true},
        {".", "", true},
        {"/..", "", true},
        {"./", "", true},
        {".:.", "", true},
        {WithNul("name", ".lrtemplate"), "name.lrtemplate", true},
        {WithNul("", ""), "", true},
    };
    for (const auto& c : cases) {
        QString name = c.name;
        EXPECT_EQ(NameUtilities::DoStripIllegalChars(name), c.changed) << c.name.toStdString();
        EXPECT_EQ(name, c.cleaned) << c.name.toStdString();
    }
}

TEST(NameUtilities, UsableFileNames)
{
    // The check takes a name as it stands and repairs nothing, so "a/b" is refused here although
    // cleaning would turn it into the usable "ab".
    const struct
    {
        QString name;
        bool usable;
    } cases[] = {
        {"Studio Daylight", true}, {"...", true},        {".hidden", true},
        {"", false},               {".", false},         {"..", false},
        {"a/b", false},            {"a:b", false},       {WithNul("a", "b"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameUtilities::IsUsableFileName(c.name), c.usable) << c.name.toStdString();
}

// Whatever the user types, a cleaned name that passes the check names a file
// directly inside the chosen folder.
TEST(NameUtilities, CleanedNamesStayInsideTheirFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The canonical path is absolute and free of links and dot segments, so it can be compared as
    // text with absolutePath() below.
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString typed[] = {
        "Preset",     "../Preset", "../../x", "..",      ".",       "/",          "a/../../b",
        "~/Preset",   "/tmp/x",    "./.",     ":..:",    "..//..",  "sub/Preset", WithNul("..", "/x"),
    };
    for (const QString& t : typed) {
        QString name = t;
        NameUtilities::DoStripIllegalChars(name);
        // Inputs such as "/", ".." and ":..:" clean to an empty name, which names no file, and are
        // skipped. "../Preset" goes on as "..Preset", a plain name in the folder.
        if (!NameUtilities::IsUsableFileName(name))
            continue;
        const QFileInfo target(QDir(folder).filePath(name));
        EXPECT_EQ(target.absolutePath(), folder) << t.toStdString();
        EXPECT_EQ(target.fileName(), name) << t.toStdString();
    }
}

TEST(NameUtilities, UuidHasTheRfcFormInUpperCase)
{
    const QString uuid = NameUtilities::GetUUID();
    // This has to stop the test on failure, because positions up to 23 are read below without a
    // further length check.
    ASSERT_EQ(uuid.size(), 36);
    for (qsizetype i = 0; i < uuid.size(); ++i) {
        const QChar c = uuid[i];
        // Hyphens at these positions give the groups of 8, 4, 4, 4 and 12 digits.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(c, u'-') << i;
        else
            EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << i;
    }
    // A random (version 4) UUID of the RFC 4122 variant, read in the byte
    // order the standard writes it.
    EXPECT_EQ(uuid[14], u'4');
    // The variant sits in the top two bits of this digit, which are 1 and 0. The two free bits
    // leave 8, 9, A or B.
    EXPECT_TRUE(QStringLiteral("89AB").contains(uuid[19]));
    const QUuid parsed = QUuid::fromString(uuid);
    // QUuid gives a null value for text it cannot parse, so this must hold before version and
    // variant mean anything.
    EXPECT_FALSE(parsed.isNull());
    EXPECT_EQ(parsed.version(), QUuid::Random);
    EXPECT_EQ(parsed.variant(), QUuid::DCE);
}

TEST(NameUtilities, EachUuidIsNew)
{
    const QString first = NameUtilities::GetUUID();
    const QString second = NameUtilities::GetUUID();
    EXPECT_NE(first, second);
    EXPECT_EQ(second.size(), first.size());
}

TEST(NameUtilities, TwoByteHex)
{
    // One zero goes in front when the length is odd, whatever the length: "7" becomes "07" and
    // "ABC" becomes "0ABC". Even lengths pass unchanged, and empty input gives a single "0", not
    // two.
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"7", "07"}, {"F", "0F"}, {"", "0"}, {"A0", "A0"}, {"00", "00"}, {"ABC", "0ABC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameUtilities::Get2ByteHex(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(NameUtilities, PresetKind)
{
    // The two answers are not opposites: type 2 is neither kind, so one cannot be worked out by
    // negating the other.
    const struct
    {
        qint64 presetType;
        bool lightroom;
        bool cameraRaw;
    } cases[] = {
        {0, true, false},
        {1, false, true},
        {2, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameUtilities::UseLRPresetFile(c.presetType), c.lightroom) << c.presetType;
        EXPECT_EQ(NameUtilities::UseACRPresetFile(c.presetType), c.cameraRaw) << c.presetType;
    }
}

TEST(NameUtilities, NoNameIsInvisible)
{
    // Leading dots, an empty name and a trailing carriage return are included because they are the
    // likeliest to be taken for hidden files.
    for (const char* name : {"Preset.lrtemplate", ".hidden", "", "Icon\r", ".DS_Store"})
        EXPECT_FALSE(NameUtilities::IsInvisible(QString::fromLatin1(name))) << name;
}

TEST(NameUtilities, PresetFileAndSidecarTests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    // Opening for writing creates each file, and empty ones are enough since only existence and
    // name are tested.
    for (const char* file : {"Preset.xmp", "Preset.XMP", ".xmp", "Preset.lrtemplate", "Presetxmp"}) {
        QFile f(folder.filePath(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(folder.mkdir(QStringLiteral("Folder.xmp")));

    // A sidecar must exist and have "xmp" after a dot, in either case, with something before that
    // dot. So "Missing.xmp", "Presetxmp" and ".xmp" all fail, while the directory "Folder.xmp"
    // passes both tests.
    const struct
    {
        QString item;
        bool exists;
        bool sidecar;
    } cases[] = {
        {"", false, false},
        {folder.filePath("Missing.xmp"), false, false},
        {folder.filePath("Preset.xmp"), true, true},
        {folder.filePath("Preset.XMP"), true, true},
        {folder.filePath(".xmp"), true, false},
        {folder.filePath("Presetxmp"), true, false},
        {folder.filePath("Preset.lrtemplate"), true, false},
        {folder.filePath("Folder.xmp"), true, true},
        {folder.path(), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameUtilities::HasPresetFile(c.item), c.exists) << c.item.toStdString();
        EXPECT_EQ(NameUtilities::IsFileSidecar(c.item), c.sidecar) << c.item.toStdString();
    }
}

TEST(NameUtilities, LineFeedsAreReplacedAndRestored)
{
    // Each line feed becomes one U+0001 character, so the length stays the same. A carriage return
    // is left alone: "a\r\nb" keeps its "\r" and only the "\n" is swapped.
    const struct
    {
        QString text;
        QString replaced;
    } cases[] = {
        {"no breaks", "no breaks"},
        {"", ""},
        {"a\nb", QString("a") + QChar(1) + "b"},
        {"\n\n", QString(QChar(1)) + QChar(1)},
        {"a\r\nb", QString("a\r") + QChar(1) + "b"},
    };
    for (const auto& c : cases) {
        const QString replaced = NameUtilities::ReplaceLineFeeds(c.text);
        EXPECT_EQ(replaced, c.replaced) << c.text.toStdString();
        EXPECT_FALSE(replaced.contains(u'\n'));
        // The round trip is exact for these texts, none of which contains U+0001 to begin with.
        EXPECT_EQ(NameUtilities::RestoreLineFeeds(replaced), c.text) << c.text.toStdString();
    }
}

TEST(NameUtilities, AllowEventsForHandlesEventsWhileItWaits)
{
    bool fired = false;
    // A zero timer fires only when events are processed, and AllowEventsFor is the only call here
    // that can do that.
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    NameUtilities::AllowEventsFor(3); // three sixtieths of a second: 50 ms
    EXPECT_TRUE(fired);
    // 3 × 1000 / 60 is 50 ms. Only the lower limit is checked, because a busy machine may take
    // longer.
    EXPECT_GE(clock.elapsed(), 50);
}

TEST(NameUtilities, FirstVisibleWindowSkipsHiddenFloatingAndFramelessWindows)
{
    // These five windows stay as they are to the end of the test, so the later checks also prove
    // that they are passed over when a proper window is open.
    QWidget hidden;
    QWidget tool(nullptr, Qt::Tool);
    tool.show();
    QWidget sheet(nullptr, Qt::Sheet);
    sheet.show();
    QWidget frameless(nullptr, Qt::Window | Qt::FramelessWindowHint);
    frameless.show();
    QWidget splash(nullptr, Qt::SplashScreen);
    splash.show();
    EXPECT_EQ(NameUtilities::FirstVisibleWindow(), nullptr);

    QDialog dialog;
    dialog.show();
    EXPECT_EQ(NameUtilities::FirstVisibleWindow(), &dialog);
    // Hidden before the next window opens, so that only one candidate exists at a time and the
    // result does not depend on window order.
    dialog.hide();

    QWidget document;
    document.show();
    EXPECT_EQ(NameUtilities::FirstVisibleWindow(), &document);
    document.hide();
    EXPECT_EQ(NameUtilities::FirstVisibleWindow(), nullptr);
}

TEST(NameUtilities, MachineProbesGiveTheLinuxAnswers)
{
    EXPECT_FALSE(NameUtilities::IsRosetta());
    EXPECT_FALSE(NameUtilities::GetWindowsInfo());
    EXPECT_TRUE(NameUtilities::DoParseLauncher());
}

} // namespace
