/*
 * Checks that Write either stores the complete data under the path or reports an error and leaves
 * the folder as it was. The tests provoke success, refused targets and a write that breaks off
 * midway, each in a temporary folder. After a failure they look at both the old content and the
 * folder listing, because a leftover temporary file would count as a change.
 */
#include "presets/PresetFileWriter.h"
#include "support/Files.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Hidden entries are included, since a temporary file may have a name starting with a dot. Sorting
// by name keeps the comparison stable.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

TEST(PresetFileWriter, WritesANewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Studio.xmp"));
    QString error;
    EXPECT_TRUE(PresetFileWriter::Write(path, "line 1\nline 2\n", &error)) << error.toStdString();
    EXPECT_EQ(TestFiles::Read(path), QByteArray("line 1\nline 2\n"));
    EXPECT_EQ(Entries(dir.path()), QStringList{"Studio.xmp"});
}

TEST(PresetFileWriter, ReplacesTheWholeOfAnOlderFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Studio.xml"));
    // The old file is far longer than the new data, so a write without truncation would leave a
    // tail of o's.
    TestFiles::Write(path, QByteArray(10000, 'o'));
    EXPECT_TRUE(PresetFileWriter::Write(path, "short\n"));
    EXPECT_EQ(TestFiles::Read(path), QByteArray("short\n"));
}

TEST(PresetFileWriter, RefusedTargetsAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Folder.lrtemplate/inside")));
    const struct
    {
        const char* name;
        QString path;
    } cases[] = {
        {"no such folder", dir.filePath(QStringLiteral("missing/Studio.lrtemplate"))},
        {"the name is a folder", dir.filePath(QStringLiteral("Folder.lrtemplate"))},
        {"no name", QString()},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PresetFileWriter::Write(c.path, "data\n", &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        // The listing shows that the missing folder was not created and that the folder bearing
        // the preset's name was neither removed nor emptied.
        EXPECT_EQ(Entries(dir.path()), QStringList{"Folder.lrtemplate"}) << c.name;
        EXPECT_EQ(Entries(dir.filePath(QStringLiteral("Folder.lrtemplate"))), QStringList{"inside"}) << c.name;
    }
}

// A preset is small: it fits in the write buffer, so the write that fails is
// the one made just before the rename, not one made by write().
TEST(PresetFileWriter, AWriteThatFailsHalfWayLeavesTheOlderFileIntact)
{
    // Both sizes exceed the 1024 byte limit set below, but they fail at different moments: 1500
    // bytes when the buffer is flushed, 64 KiB already while writing.
    const struct
    {
        const char* name;
        qsizetype size;
    } cases[] = {
        {"a preset's size", 1500},
        {"larger than the write buffer", 64 * 1024},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Studio.lrtemplate"));
        const QByteArray old("s = {\n\tid = \"old\",\n}\n");
        TestFiles::Write(path, old);

        // Starts as true so that the later check can pass just through a false result from Write.
        bool written = true;
        QString error;
        {
            // The inner block ends the limit before the checks, so reading back and reporting do
            // not run under it.
            FileSizeLimit limit(1024);
            if (!limit.IsActive())
                GTEST_SKIP() << "cannot limit the file size";
            written = PresetFileWriter::Write(path, QByteArray(c.size, 'n'), &error);
        }
        EXPECT_FALSE(written) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(TestFiles::Read(path), old) << c.name;
        // No temporary file is left beside it.
        EXPECT_EQ(Entries(dir.path()), QStringList{"Studio.lrtemplate"}) << c.name;
    }
}

} // namespace
