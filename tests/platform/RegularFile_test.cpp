/*
 * Checks that a regular file is read whole within a size limit and that anything else is refused
 * with a reason. The first test reads one file by its name and through a link, with the one-call
 * Read() and with an opened object. The second runs a table of bad paths through Read() and
 * compares the reported problem.
 */
#include "platform/RegularFile.h"
#include "support/Files.h"
#include "support/NonRegularFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(RegularFile, ReadsAFileWholeUpToItsLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file"));
    const QByteArray content(100'000, 'r');
    TestFiles::Write(path, content);
    // Through a link too: what counts is what was opened.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(NonRegularFiles::MakeLink(path, link));
    for (const QString& name : {path, link}) {
        // The limit equals the file's size, so a file that just reaches the limit is still
        // accepted.
        EXPECT_EQ(RegularFile::Read(name, content.size()), content);
        RegularFile file(name, RegularFile::kNoLimit);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(file.Size(), content.size());
        EXPECT_EQ(file.ReadStart(10), QByteArray(10, 'r'));
        // Reading the start first must not use up those bytes: the whole content is still expected
        // here.
        EXPECT_EQ(file.ReadAll(), content);
    }
}

// Everything a reader must not read: each refused at once with its reason.
TEST(RegularFile, RefusesAllButARegularFileOfItsSize)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("file"));
    TestFiles::Write(file, QByteArray(11, 'x'));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe that has no writer normally blocks, so a reader that did not guard against
    // this would hang here.
    ASSERT_TRUE(NonRegularFiles::MakePipe(pipe));
    const QString pipeLink = dir.filePath(QStringLiteral("pipe link"));
    ASSERT_TRUE(NonRegularFiles::MakeLink(pipe, pipeLink));
    const QString device = dir.filePath(QStringLiteral("zero"));
    // Making a device node takes root rights; without them the system's own /dev/zero stands in.
    const bool root = ::geteuid() == 0;
    if (root)
        ASSERT_TRUE(NonRegularFiles::MakeZeroDevice(device));
    const struct
    {
        const char* name;
        QString path;
        RegularFile::Problem problem;
    } cases[] = {
        {"no name", QString(), RegularFile::Problem::NoName},
        {"nothing there", dir.filePath(QStringLiteral("missing")), RegularFile::Problem::Missing},
        {"a folder", dir.path(), RegularFile::Problem::Folder},
        {"a pipe", pipe, RegularFile::Problem::NotRegular},
        {"a link to a pipe", pipeLink, RegularFile::Problem::NotRegular},
        {"a device", root ? device : QStringLiteral("/dev/zero"), RegularFile::Problem::NotRegular},
        {"one byte over the limit", file, RegularFile::Problem::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // Starts as None, so the comparison below passes only if Read() has filled in the reason.
        RegularFile::Problem problem = RegularFile::Problem::None;
        // The limit of 10 matters to the 11-byte file alone; the other paths are refused for what
        // they are.
        EXPECT_FALSE(RegularFile::Read(c.path, 10, &error, &problem));
        EXPECT_EQ(problem, c.problem);
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
