// The folder for temporary files: $TMPDIR only when it names an existing
// folder by an absolute path, else /tmp; never the current folder, where
// QDir::tempPath() leads when $TMPDIR names nothing.
#include "platform/NativeFileNames.h"
#include "platform/TemporaryFolder.h"
#include "support/CurrentFolder.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TemporaryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("sub")));
        QFile file(root.filePath(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir root;
};

TEST_F(TemporaryFolderTest, TakesOnlyAnAbsoluteExistingFolder)
{
    const QByteArray notUtf8 = QFile::encodeName(root.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(notUtf8.constData(), 0700), 0);
    const QString sub = root.filePath(QStringLiteral("sub"));
    const struct
    {
        const char* name;
        std::optional<QByteArray> tmpdir;
        QString expected;
    } cases[] = {
        {"unset", std::nullopt, QStringLiteral("/tmp")},
        {"empty", QByteArray(), QStringLiteral("/tmp")},
        {"an existing folder", QFile::encodeName(sub), sub},
        {"written with a trailing slash", QFile::encodeName(sub) + "/", sub},
        {"a missing folder", QFile::encodeName(root.filePath(QStringLiteral("gone"))), QStringLiteral("/tmp")},
        {"a file", QFile::encodeName(root.filePath(QStringLiteral("file"))), QStringLiteral("/tmp")},
        {"a relative path to a folder", "sub", QStringLiteral("/tmp")},
        {"a name that is not UTF-8", notUtf8, QStringLiteral("/tmp")},
    };
    // Relative names are looked up from here.
    const CurrentFolder here(root.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv tmpdir("TMPDIR", std::nullopt);
        if (c.tmpdir)
            qputenv("TMPDIR", *c.tmpdir);
        EXPECT_EQ(TemporaryFolder(), c.expected);
    }
}

// The stand-in for a file name that is not UTF-8 lives in a folder of its
// own in the temporary folder, even when $TMPDIR names a folder that is gone.
TEST_F(TemporaryFolderTest, StandInsForNamesThatAreNotUtf8GoInTmpWhenTmpdirIsMissing)
{
    const QByteArray photo = QFile::encodeName(root.path()) + "/caf\xe9.jpg";
    const int fd = ::open(photo.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ScopedEnv tmpdir("TMPDIR", root.filePath(QStringLiteral("gone")));
    const CurrentFolder here(root.filePath(QStringLiteral("sub")));

    const QString standIn = NativeFileNames::PathForNativePath(photo);
    ASSERT_FALSE(standIn.isEmpty());
    EXPECT_TRUE(standIn.startsWith(QStringLiteral("/tmp/korveltarnix-names-"))) << standIn.toStdString();
    EXPECT_EQ(NativeFileNames::NativePathFor(standIn), photo);
    EXPECT_TRUE(QDir(root.filePath(QStringLiteral("sub"))).isEmpty()) << "nothing is made in the current folder";
}

} // namespace
