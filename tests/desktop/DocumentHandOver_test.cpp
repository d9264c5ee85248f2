// A second copy of the program, started by the desktop with photos while one
// runs, hands them to the running copy and ends; both are real processes on
// the test's X server.
#include "ProgramHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DocumentHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Make());
        ASSERT_TRUE(home.WriteQuietPreferences());
    }

    void TearDown() override
    {
        EndCopy(first);
        EndCopy(second);
    }

    void Start(QProcess& copy, const QStringList& arguments)
    {
        QProcessEnvironment environment = home.Environment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.launch.info=true"));
        copy.setProcessEnvironment(environment);
        copy.setWorkingDirectory(home.Path());
        copy.setProcessChannelMode(QProcess::SeparateChannels);
        copy.start(QStringLiteral(KT_APP_EXECUTABLE), arguments);
        ASSERT_TRUE(copy.waitForStarted(10000)) << qPrintable(copy.errorString());
    }

    ProgramHome home;
    QProcess first;
    QProcess second;
};

TEST_F(DocumentHandOverTest, ASecondCopyHandsItsPhotosToTheRunningCopyAndEnds)
{
    // A socket left behind by a copy that crashed is in the way.
    QFile leftOver(QDir(home.Runtime()).filePath(QStringLiteral("KorvelTarnix.socket")));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    const QString duringSplash = home.MakePhoto(QStringLiteral("during splash.jpg"));
    const QString whileIdle = home.MakePhoto(QStringLiteral("while idle.jpg"));
    ASSERT_FALSE(duringSplash.isEmpty() || whileIdle.isEmpty());
    const QString missing = home.FilePath(QStringLiteral("gone.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(home.FilePath(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);

    QByteArray firstLog;
    Start(first, {});
    ASSERT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy")) << firstLog.constData();
    const QFileInfo socket(QDir(home.Runtime()).filePath(QStringLiteral("KorvelTarnix.socket")));
    EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions()) << "only the user may hand documents over";

    // While the splash window shows, the photo waits for the main window.
    // A relative path is taken from the second copy's folder.
    Start(second, {QStringLiteral("during splash.jpg")});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_TRUE(WaitForLog(first, firstLog, "document opened: \"" + duringSplash.toUtf8() + '"'))
        << firstLog.constData();

    // Once it runs idle, a photo opens at once; what is no photo file is
    // refused without holding the window up.
    Start(second, {missing, QStringLiteral("pipe.jpg"), whileIdle});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    EXPECT_TRUE(WaitForLog(first, firstLog, "document opened: \"" + whileIdle.toUtf8() + '"'))
        << firstLog.constData();
    for (const QString& refused : {missing, home.FilePath(QStringLiteral("pipe.jpg"))}) {
        EXPECT_TRUE(firstLog.contains("no regular file: \"" + refused.toUtf8() + '"')) << firstLog.constData();
        EXPECT_FALSE(firstLog.contains("document opened: \"" + refused.toUtf8()));
    }
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(DocumentHandOverTest, ASecondCopyWithoutPhotosSaysOneIsRunning)
{
    QByteArray firstLog;
    Start(first, {});
    ASSERT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy")) << firstLog.constData();

    // It shows the message and waits for the user to read it.
    QByteArray secondLog;
    Start(second, {});
    EXPECT_TRUE(WaitForLog(second, secondLog, "another copy is running")) << secondLog.constData();
    EXPECT_FALSE(secondLog.contains("handed"));
    EXPECT_FALSE(second.waitForFinished(1000)) << "it ended before the message could be read";
}

// The copy that holds the lock cannot be reached (a cleaner took its socket
// out of the folder): a second copy started with a photo does not claim that
// a copy runs, which would leave the photo unopened, but opens it itself,
// and leaves the lock to the copy that holds it.
TEST_F(DocumentHandOverTest, ASecondCopyThatCannotReachTheRunningCopyOpensItsPhotoItself)
{
    const QString photo = home.MakePhoto(QStringLiteral("chart.jpg"));
    ASSERT_FALSE(photo.isEmpty());
    QByteArray firstLog;
    Start(first, {});
    ASSERT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy")) << firstLog.constData();
    ASSERT_TRUE(QFile::remove(QDir(home.Runtime()).filePath(QStringLiteral("KorvelTarnix.socket"))));

    QByteArray secondLog;
    Start(second, {photo});
    EXPECT_TRUE(WaitForLog(second, secondLog, "document opened: \"" + photo.toUtf8() + '"')) << secondLog.constData();
    EXPECT_FALSE(secondLog.contains("another copy is running")) << secondLog.constData();
    EXPECT_FALSE(secondLog.contains("taking documents from a second copy")) << "the hand-over stays the first copy's";
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The lock still names the first copy.
    QFile lock(QDir(home.Runtime()).filePath(QStringLiteral("KorvelTarnix.lock")));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(lock.readLine().trimmed(), QByteArray::number(first.processId()));
}

} // namespace
