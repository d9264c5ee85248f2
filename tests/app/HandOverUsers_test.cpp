// Another local user must not be able to take the single-instance lock or the
// hand-over socket, receive the photos a second copy hands over, or hand
// photos to the running copy. The other user is a child process that drops
// to uid 65534; the tests skip where the process may not change its uid.
#include "app/DocumentHandOver.h"
#include "support/LogCapture.h"
#include "support/OtherThread.h"
#include "support/OtherUser.h"
#include "support/ScopedEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using namespace OtherUserCalls;

// Lays out a private base folder holding a shared "tmp", a place for the cache and one photo. The
// tests point TMPDIR and XDG_CACHE_HOME at these, so the real folders of whoever runs them stay
// out of play.
class HandOverUsersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(base.isValid());
        // The other user must reach the shared folder, as it reaches /tmp.
        shared = base.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(MakeSharedFolder(Native(base.path()), Native(shared)));
        cache = base.filePath(QStringLiteral("cache"));
        photo = base.filePath(QStringLiteral("chart.jpg"));
        QFile file(photo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not looked into here");
        file.close();
        // Others may read the photo, so a refused hand-over cannot be explained by the photo's own
        // permissions.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
    }

    static std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

    // The per-user folder name carries the effective uid: uid 1000 gives "KorvelTarnix-1000"
    // inside the given folder.
    QString OwnFolderIn(const QString& folder) const
    {
        return QDir(folder).filePath(QStringLiteral("KorvelTarnix-%1").arg(::geteuid()));
    }

    // A failing ASSERT in here leaves only this helper, and the calling test goes on.
    static void ExpectPrivate(const QString& folder)
    {
        struct stat info {};
        // lstat does not follow a symbolic link, so a link to a private folder fails the directory
        // check below.
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0) << folder.toStdString();
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, ::geteuid());
        // The mask keeps the set-id and sticky bits as well as the permissions, so nothing but
        // plain 0700 passes.
        EXPECT_EQ(info.st_mode & 07777, 0700u);
    }

    QTemporaryDir base;
    QString shared;
    QString cache;
    QString photo;
    // As under ssh, su or cron: no runtime folder; /tmp shared with others.
    ScopedEnv noRuntime{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedEnv temporary{"TMPDIR", std::nullopt};
    ScopedEnv cacheHome{"XDG_CACHE_HOME", std::nullopt};
};

TEST_F(HandOverUsersTest, ALockAndSocketLaidOutByAnotherUserAreNeverUsed)
{
    ScopedEnv tmp("TMPDIR", shared);
    ScopedEnv caches("XDG_CACHE_HOME", cache);
    // The other user takes every name we might use in the shared folder: our
    // own folder's (open to all), and the lock and socket in it and beside it,
    // listening.
    const std::string theirFolder = Native(OwnFolderIn(shared));
    // The names must be taken before PrivateRuntimeFolder is first called; otherwise our own
    // folder would already stand in the shared one and the fallback would not be tried.
    NameHolder attacker(theirFolder, {theirFolder + "/KorvelTarnix.lock", Native(shared) + "/KorvelTarnix.lock"},
                        {theirFolder + "/KorvelTarnix.socket", Native(shared) + "/KorvelTarnix.socket"});
    ASSERT_TRUE(attacker.Started());
    if (!attacker.Dropped())
        GTEST_SKIP() << "this process may not change its uid";

    const QString folder = DocumentHandOver::PrivateRuntimeFolder();
    ASSERT_FALSE(folder.isEmpty());
    // With its name in the shared folder owned by another user, the folder has to come from the
    // cache location instead, and be private there.
    EXPECT_FALSE(folder.startsWith(shared)) << folder.toStdString();
    EXPECT_TRUE(folder.startsWith(cache)) << folder.toStdString();
    ExpectPrivate(folder);
    EXPECT_EQ(DocumentHandOver::RuntimeFilePath(folder, QStringLiteral("KorvelTarnix.lock")),
              QDir(folder).filePath(QStringLiteral("KorvelTarnix.lock")));

    // The program's own lock and hand-over work there.
    QLockFile lock(DocumentHandOver::RuntimeFilePath(folder, QStringLiteral("KorvelTarnix.lock")));
    // A wait of 0 makes tryLock answer at once, so a lock held elsewhere fails the test rather
    // than delaying it.
    EXPECT_TRUE(lock.tryLock(0));
    const QString serverPath = DocumentHandOver::RuntimeFilePath(folder, QStringLiteral("KorvelTarnix.socket"));
    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    QStringList received;
    QObject::connect(&server, &DocumentHandOver::DocumentsReceived, [&](const QStringList& paths) { received = paths; });
    // Sender and server live in the same process. Sending from another thread leaves this one,
    // which owns the server, able to serve the connection.
    EXPECT_TRUE(RunOnAnotherThread([&] { return DocumentHandOver::Send(serverPath, {photo}); }));
    // Waits for the signal for up to 100 rounds of 10 ms, about one second, and stops as soon as
    // the paths arrive.
    for (int i = 0; i < 100 && received.isEmpty(); ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(received, QStringList{photo});

    EXPECT_EQ(attacker.Release(), 0) << "connections the other user received";
}

TEST_F(HandOverUsersTest, TheRuntimeFolderIsUsedOnlyWhenItIsTheUsersAlone)
{
    ScopedEnv tmp("TMPDIR", shared);
    ScopedEnv caches("XDG_CACHE_HOME", cache);
    const QString theirs = QDir(shared).filePath(QStringLiteral("theirs"));
    const std::string theirsNative = Native(theirs);
    // The child makes the folder after it has changed its uid, so the folder belongs to the other
    // user although its mode is a proper 0700. Exit code 10 means that mkdir failed.
    OtherUser attacker([&](int ready) {
        if (::mkdir(theirsNative.c_str(), 0700) != 0)
            return 10;
        OtherUser::SayReady(ready);
        return 0;
    });
    if (!attacker.Dropped())
        GTEST_SKIP() << "this process may not change its uid";
    // Waits for the child to end, so the foreign folder surely exists before the first row uses
    // it.
    ASSERT_EQ(attacker.Wait(10000), 0);

    const QString mine = base.filePath(QStringLiteral("mine"));
    const QString open = base.filePath(QStringLiteral("open"));
    const QString link = base.filePath(QStringLiteral("link"));
    ASSERT_EQ(::mkdir(QFile::encodeName(mine).constData(), 0700), 0);
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0777), 0);
    // mkdir's mode is reduced by the umask, for example 0777 to 0755 under 022. Only chmod makes
    // the folder really open to everyone.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(mine).constData(), QFile::encodeName(link).constData()), 0);
    const QString ownInShared = OwnFolderIn(shared);

    // Just the first row keeps the folder XDG_RUNTIME_DIR names; in the others the per-user folder
    // under TMPDIR takes its place. The value nullopt stands for an unset variable.
    const struct
    {
        const char* name;
        std::optional<QString> runtime;
        QString expected;
    } cases[] = {
        {"the user's own folder, mode 700", mine, mine},
        {"another user's folder", theirs, ownInShared},
        {"a folder open to everyone", open, ownInShared},
        {"a symbolic link to the user's folder", link, ownInShared},
        {"a relative path", QStringLiteral("mine"), ownInShared},
        {"none at all", std::nullopt, ownInShared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one row only, so the next row starts without this value.
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.runtime);
        const QString folder = DocumentHandOver::PrivateRuntimeFolder();
        EXPECT_EQ(folder, c.expected);
        ExpectPrivate(folder);
    }

    // A folder of our own that someone widened is narrowed again.
    ASSERT_EQ(::chmod(QFile::encodeName(ownInShared).constData(), 0755), 0);
    EXPECT_EQ(DocumentHandOver::PrivateRuntimeFolder(), ownInShared);
    ExpectPrivate(ownInShared);
}

TEST_F(HandOverUsersTest, AServerOfAnotherUserIsHandedNothing)
{
    const std::string socket = Native(shared) + "/KorvelTarnix.socket";
    // The exit code tells how far the child came: 10 could not listen, 11 saw no connection within
    // 10 seconds, 12 could not accept, 1 received bytes, 0 received none.
    OtherUser attacker([&](int ready) {
        const int listening = ListenAt(socket);
        if (listening < 0)
            return 10;
        OtherUser::SayReady(ready);
        pollfd wait{listening, POLLIN, 0};
        if (::poll(&wait, 1, 10000) != 1)
            return 11;
        const int peer = ::accept(listening, nullptr, nullptr);
        if (peer < 0)
            return 12;
        // Confirms at once, as if it had taken the photos.
        (void)!::send(peer, "K", 1, MSG_NOSIGNAL);
        char buffer[256];
        ssize_t total = 0;
        // Adds up what arrives until the peer closes, an error occurs or a read gets nothing
        // within its limit. A single byte is enough for exit code 1.
        for (ssize_t got; (got = ReadWithin(peer, buffer, sizeof buffer, 1000)) > 0;)
            total += got;
        return total > 0 ? 1 : 0;
    });
    if (!attacker.Dropped())
        GTEST_SKIP() << "this process may not change its uid";

    LogCapture log;
    // Must be false although the child has sent its "K": a confirmation does not count when it
    // comes from another user's server.
    EXPECT_FALSE(DocumentHandOver::Send(QString::fromStdString(socket), {photo}, 3000));
    EXPECT_EQ(attacker.Wait(10000), 0) << "1: the other user received the photo's path";
    bool told = false;
    // The refusal must also be logged with the uid of the server's owner, here "served by user
    // 65534".
    for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.launch")))
        told = told || message.text.contains(QStringLiteral("served by user %1").arg(OtherUser::kUid));
    EXPECT_TRUE(told);
}

TEST_F(HandOverUsersTest, AClientOfAnotherUserHandsNothingOver)
{
    const QString folder = base.filePath(QStringLiteral("served"));
    // Mode 0755 lets the other user pass through the folder to the socket. With 0700 the
    // connection would fail and the server's own check would not be reached.
    ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0755), 0);
    const QString serverPath = QDir(folder).filePath(QStringLiteral("KorvelTarnix.socket"));
    DocumentHandOver server;
    ASSERT_TRUE(server.Listen(serverPath));
    // As if the socket's mode had slipped: only the uid check stands between.
    ASSERT_EQ(::chmod(QFile::encodeName(serverPath).constData(), 0777), 0);
    QStringList received;
    QObject::connect(&server, &DocumentHandOver::DocumentsReceived, [&](const QStringList& paths) { received = paths; });

    const std::string socket = Native(serverPath);
    // The message is built by hand because the child writes to a raw socket. The two zero bytes
    // after the path are part of it, so it is sent by size and not as a C string.
    const std::string message = Native(photo) + std::string(2, '\0');
    LogCapture log;
    OtherUser attacker([&](int ready) {
        OtherUser::SayReady(ready);
        const int fd = ConnectTo(socket);
        if (fd < 0)
            return 2;
        (void)!::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
        char answer = 0;
        const ssize_t got = ReadWithin(fd, &answer, 1, 3000);
        // A failed or timed-out read gives 3 and the confirming "K" gives 1. A connection closed
        // without an answer, or any other byte, gives 0.
        return got < 0 ? 3 : got == 1 && answer == 'K' ? 1 : 0;
    });
    if (!attacker.Dropped())
        GTEST_SKIP() << "this process may not change its uid";
    // The server answers from this thread's event loop, so events are processed while waiting;
    // otherwise the child's read would run out of time.
    const int result = attacker.Wait(10000, [] { QCoreApplication::processEvents(); });
    // Goes on for about 100 ms after the child has ended, so a late DocumentsReceived would still
    // be caught by the check below.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_EQ(result, 0) << "1: confirmed; 2: could not connect; 3: held open";
    EXPECT_TRUE(received.isEmpty());
    bool told = false;
    for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.launch")))
        told = told || message.text.contains(QStringLiteral("user %1").arg(OtherUser::kUid));
    EXPECT_TRUE(told);
    // Refusing one client must not end the service for the user's own later copies.
    EXPECT_TRUE(server.IsListening());
}

} // namespace
