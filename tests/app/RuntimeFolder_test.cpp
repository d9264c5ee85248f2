// Where the single-instance lock and the hand-over socket live: only in a
// folder whose socket address Qt takes (a path of at most 106
// bytes), and never in the current folder, whatever $TMPDIR says.
#include "app/DocumentHandOver.h"
#include "support/CurrentFolder.h"
#include "support/OwnHostName.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RuntimeFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        shared = base.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkdir(shared));
    }

    static QString OwnName() { return QStringLiteral("KorvelTarnix-%1").arg(::geteuid()); }

    // A private folder (mode 700) in `parent` whose socket path is `bytes`
    // long.
    static QString FolderWithServerPathOf(const QString& parent, qsizetype bytes)
    {
        const qsizetype rest = bytes - QFile::encodeName(parent).size() - 2 - DocumentHandOver::ServerName().size();
        EXPECT_GT(rest, 0);
        const QString folder = QDir(parent).filePath(QString(rest, QLatin1Char('r')));
        EXPECT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        EXPECT_EQ(QFile::encodeName(DocumentHandOver::ServerPath(folder)).size(), bytes);
        return folder;
    }

    // Whether the program's server can listen in `folder`: what Qt
    // takes, independent of how the choice measures it.
    static bool CanListenIn(const QString& folder)
    {
        DocumentHandOver server;
        return server.Listen(DocumentHandOver::ServerPath(folder));
    }

    // Takes our folder's name in the shared temporary folder, as another
    // user would, with a file.
    void TakeOwnNameInShared()
    {
        QFile taken(QDir(shared).filePath(OwnName()));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    }

    QTemporaryDir base;
    QString shared;
    ScopedEnv tmp{"TMPDIR", std::nullopt};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnv cacheHome{"XDG_CACHE_HOME", std::nullopt};
};

TEST_F(RuntimeFolderTest, ARuntimeFolderTooLongForTheSocketIsPassedOver)
{
    ScopedEnv tmpdir("TMPDIR", shared);
    const QString longest = FolderWithServerPathOf(base.path(), DocumentHandOver::kMaxServerPathBytes);
    const QString tooLong = FolderWithServerPathOf(base.path(), DocumentHandOver::kMaxServerPathBytes + 1);
    EXPECT_TRUE(CanListenIn(longest));
    EXPECT_FALSE(CanListenIn(tooLong));

    const struct
    {
        const char* name;
        QString runtime;
        QString expected;
    } cases[] = {
        {"the longest socket path Qt takes", longest, longest},
        {"one byte longer", tooLong, QDir(shared).filePath(OwnName())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv runtimeDir("XDG_RUNTIME_DIR", c.runtime);
        const QString folder = DocumentHandOver::PrivateRuntimeFolder();
        EXPECT_EQ(folder, c.expected);
        EXPECT_TRUE(CanListenIn(folder));
    }
}

TEST_F(RuntimeFolderTest, OurOwnFolderIsMadeInTmpWhenTmpdirNamesNoFolder)
{
    const QString here = base.filePath(QStringLiteral("here"));
    ASSERT_TRUE(QDir().mkdir(here));
    ASSERT_TRUE(QDir(here).mkdir(QStringLiteral("relative")));
    {
        const CurrentFolder inHere(here);
        for (const QString& tmpdir : {base.filePath(QStringLiteral("gone")), QString(), QStringLiteral("relative")}) {
            SCOPED_TRACE(tmpdir.toStdString());
            ScopedEnv tmpdirEnv("TMPDIR", tmpdir);
            EXPECT_EQ(DocumentHandOver::PrivateRuntimeFolder(), QStringLiteral("/tmp/") + OwnName());
        }
    }
    EXPECT_EQ(QDir(here).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("relative")})
        << "nothing was made in the current folder";
    EXPECT_TRUE(QDir(QDir(here).filePath(QStringLiteral("relative"))).isEmpty());
}

// The temporary folder's name is taken, and the cache folder is so deep that
// no socket fits there, or is named by a relative path: the program runs
// without lock and hand-over rather than listen where it cannot or make its
// folder wherever it was started, and leaves no folder behind.
TEST_F(RuntimeFolderTest, ACacheFolderTooDeepForTheSocketOrRelativeIsNotUsed)
{
    ScopedEnv tmpdir("TMPDIR", shared);
    TakeOwnNameInShared();
    const QString here = base.filePath(QStringLiteral("here"));
    ASSERT_TRUE(QDir().mkdir(here));
    const QString deep = base.filePath(QString(DocumentHandOver::kMaxServerPathBytes, QLatin1Char('c')));
    {
        const CurrentFolder inHere(here);
        for (const QString& cache : {deep, QStringLiteral("cache")}) {
            SCOPED_TRACE(cache.toStdString());
            ScopedEnv caches("XDG_CACHE_HOME", cache);
            EXPECT_TRUE(DocumentHandOver::PrivateRuntimeFolder().isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(deep));
    EXPECT_TRUE(QDir(here).isEmpty());
}

// A long host name (up to 64 bytes) would make the folder in the cache too
// long a path for the socket: a short name drawn from it serves instead,
// the same for every copy on that host.
TEST_F(RuntimeFolderTest, ALongHostNameGetsAShortFolderInTheCache)
{
    ScopedEnv tmpdir("TMPDIR", shared);
    TakeOwnNameInShared();
    const QString cache = base.filePath(QStringLiteral("cache"));
    ScopedEnv caches("XDG_CACHE_HOME", cache);
    OwnHostName host;
    const std::string longName(64, 'h');
    if (!host.Set(longName))
        GTEST_SKIP() << "this process may not set its host name";
    ASSERT_FALSE(DocumentHandOver::ServerPathFits(
        QDir(cache).filePath(OwnName() + QLatin1Char('-') + QString::fromStdString(longName))));

    const QString folder = DocumentHandOver::PrivateRuntimeFolder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), cache);
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(OwnName() + QLatin1Char('-'))) << folder.toStdString();
    EXPECT_TRUE(CanListenIn(folder));
    EXPECT_EQ(DocumentHandOver::PrivateRuntimeFolder(), folder) << "a second copy finds the same folder";
    EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QFileInfo(folder).fileName()})
        << "no folder was made where the socket does not fit";

    ASSERT_TRUE(host.Set("otherhost"));
    EXPECT_NE(DocumentHandOver::PrivateRuntimeFolder(), folder) << "another host keeps a folder of its own";
}

} // namespace
