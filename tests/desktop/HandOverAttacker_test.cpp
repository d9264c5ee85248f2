// Two real copies of the program started where the user has no runtime
// folder (ssh, su, cron) and another local user has laid out a lock and
// listening sockets under every name the program might use in the shared
// temporary folder: the first copy runs, the second hands its photo to it,
// and the other user receives nothing. The copies then keep their lock and
// socket in the user's cache folder, also on a host whose name is so long
// that a folder named after it would make the socket's path too long.
#include "ProgramHome.h"
#include "support/OtherUser.h"
#include "support/OwnHostName.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

namespace {

void HandOverPastAnotherUsersNames()
{
    ProgramHome home;
    ASSERT_TRUE(home.Make());
    const QString shared = home.FilePath(QStringLiteral("tmp"));
    ASSERT_TRUE(MakeSharedFolder(QFile::encodeName(home.Path()).toStdString(), QFile::encodeName(shared).toStdString()));
    ASSERT_TRUE(home.WriteQuietPreferences());
    const QString photo = home.MakePhoto(QStringLiteral("chart.jpg"));
    ASSERT_FALSE(photo.isEmpty());

    const std::string sharedNative = QFile::encodeName(shared).toStdString();
    const std::string ownFolder = sharedNative + "/KorvelTarnix-" + std::to_string(::geteuid());
    NameHolder attacker(ownFolder, {sharedNative + "/KorvelTarnix.lock", ownFolder + "/KorvelTarnix.lock"},
                        {sharedNative + "/KorvelTarnix.socket", ownFolder + "/KorvelTarnix.socket"});
    ASSERT_TRUE(attacker.Started());
    if (!attacker.Dropped())
        GTEST_SKIP() << "this process may not change its uid";

    QProcessEnvironment environment = home.Environment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("TMPDIR"), shared);
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.launch.info=true"));
    QProcess first;
    QProcess second;
    for (QProcess* copy : {&first, &second}) {
        copy->setProcessEnvironment(environment);
        copy->setWorkingDirectory(home.Path());
    }

    QByteArray firstLog;
    first.start(QStringLiteral(KT_APP_EXECUTABLE), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy at \"" + QFile::encodeName(home.Cache())))
        << firstLog.constData();

    second.start(QStringLiteral(KT_APP_EXECUTABLE), {photo});
    ASSERT_TRUE(second.waitForStarted(10000));
    EXPECT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_TRUE(WaitForLog(first, firstLog, "document opened: \"" + photo.toUtf8() + '"')) << firstLog.constData();
    EXPECT_EQ(first.state(), QProcess::Running);

    EXPECT_EQ(attacker.Release(), 0) << "connections the other user received";
    EndCopy(first);
    EndCopy(second);
}

TEST(HandOverAttacker, AnotherUsersLockAndSocketsInTheSharedFolderTakeNothing)
{
    HandOverPastAnotherUsersNames();
}

TEST(HandOverAttacker, ALongHostNameStillLeavesRoomForTheSocket)
{
    OwnHostName host;
    if (!host.Set(std::string(64, 'h')))
        GTEST_SKIP() << "this process may not set its host name";
    HandOverPastAnotherUsersNames();
}

} // namespace
