// Two real copies of the program started where the user has no runtime
// folder (ssh, su, cron) and another local user has laid out a lock and
// listening sockets under every name the program might use in the shared
// temporary folder: the first copy runs, the second hands its photo to it,
// and the other user receives nothing.
#include "preferences/OldPreferences.h"
#include "foundation/Globals.h"
#include "support/OtherUser.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

int ListenAt(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path)
        return -1;
    path.copy(address.sun_path, path.size());
    ::unlink(path.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::chmod(path.c_str(), 0777) != 0
        || ::listen(fd, 16) != 0)
        return -1;
    return fd;
}

bool MakeLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return false;
    const char lock[] = "1\nKorvelTarnix\nelsewhere\n";
    const bool written = ::write(fd, lock, sizeof lock - 1) == ssize_t(sizeof lock - 1);
    ::fchmod(fd, 0666);
    ::close(fd);
    return written;
}

bool WaitForLog(QProcess& copy, QByteArray& log, const QByteArray& line, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!log.contains(line)) {
        if (clock.elapsed() > timeoutMs || copy.state() == QProcess::NotRunning) {
            log += copy.readAllStandardError();
            return log.contains(line);
        }
        copy.waitForReadyRead(100);
        log += copy.readAllStandardError();
    }
    return true;
}

TEST(HandOverAttacker, AnotherUsersLockAndSocketsInTheSharedFolderTakeNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    const QString shared = root.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);

    PreferenceProperties stored;
    stored.fCheckForUpdates = false;
    stored.fCheckForUpgrades = false;
    stored.fDSATargetTypeNag = false;
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QStringLiteral(KT_BUILD_SUPPORT_DIR))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    const QString prefs = root.filePath(QStringLiteral("config/Brannoway/KorvelTarnix"));
    ASSERT_TRUE(QDir().mkpath(prefs));
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(prefs, QStringLiteral("KorvelTarnix"), stored));
    const QString photo = root.filePath(QStringLiteral("chart.jpg"));
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(qRgb(120, 110, 100));
    ASSERT_TRUE(picture.save(photo, "JPEG"));

    const std::string sharedNative = QFile::encodeName(shared).toStdString();
    const std::string ownFolder = sharedNative + "/KorvelTarnix-" + std::to_string(::geteuid());
    int stop[2];
    ASSERT_EQ(::pipe2(stop, O_CLOEXEC), 0);
    OtherUser attacker([&](int ready) {
        ::close(stop[1]);
        if (::mkdir(ownFolder.c_str(), 0777) != 0 || ::chmod(ownFolder.c_str(), 0777) != 0)
            return 10;
        if (!MakeLock(sharedNative + "/KorvelTarnix.lock") || !MakeLock(ownFolder + "/KorvelTarnix.lock"))
            return 11;
        pollfd waits[3] = {{stop[0], POLLIN, 0},
                           {ListenAt(sharedNative + "/KorvelTarnix.socket"), POLLIN, 0},
                           {ListenAt(ownFolder + "/KorvelTarnix.socket"), POLLIN, 0}};
        if (waits[1].fd < 0 || waits[2].fd < 0)
            return 12;
        OtherUser::SayReady(ready);
        int connections = 0;
        while (::poll(waits, 3, 60000) > 0 && waits[0].revents == 0) {
            for (int i = 1; i < 3; ++i) {
                if (waits[i].revents & POLLIN) {
                    const int peer = ::accept(waits[i].fd, nullptr, nullptr);
                    if (peer >= 0) {
                        ++connections;
                        (void)!::send(peer, "K", 1, MSG_NOSIGNAL);
                        ::close(peer);
                    }
                }
            }
        }
        return connections;
    });
    ::close(stop[0]);
    if (!attacker.Dropped()) {
        ::close(stop[1]);
        GTEST_SKIP() << "this process may not change its uid";
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), shared);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), root.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.launch.info=true"));
    QProcess first;
    QProcess second;
    for (QProcess* copy : {&first, &second}) {
        copy->setProcessEnvironment(environment);
        copy->setWorkingDirectory(root.path());
    }

    QByteArray firstLog;
    first.start(QStringLiteral(KT_APP_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy at \"" + QFile::encodeName(
                                                root.filePath(QStringLiteral("cache")))))
        << firstLog.constData();

    second.start(QStringLiteral(KT_APP_EXECUTABLE), {photo});
    ASSERT_TRUE(second.waitForStarted(10000));
    EXPECT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_TRUE(WaitForLog(first, firstLog, "document opened: \"" + photo.toUtf8() + '"')) << firstLog.constData();
    EXPECT_EQ(first.state(), QProcess::Running);

    ::close(stop[1]);
    EXPECT_EQ(attacker.Wait(10000), 0) << "connections the other user received";
    for (QProcess* copy : {&first, &second}) {
        if (copy->state() != QProcess::NotRunning) {
            copy->kill();
            copy->waitForFinished(5000);
        }
    }
}

} // namespace
