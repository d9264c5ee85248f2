// A second copy of the program, started by the desktop with photos while one
// runs, hands them to the running copy and ends; both are real processes on
// the test's X server.
#include "preferences/OldPreferences.h"
#include "foundation/Globals.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DocumentHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        runtime = root.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Settings that keep the first copy off the network and free of the
        // hint at its first start, so that it comes to rest with its window up.
        PreferenceProperties stored;
        stored.fCheckForUpdates = false;
        stored.fCheckForUpgrades = false;
        stored.fDSATargetTypeNag = false;
        stored.fMeasurementFilePath = Globals::AbsolutePathRS(QStringLiteral(KT_BUILD_SUPPORT_DIR))
                                      + QStringLiteral("KorvelTarnix Default Measurements.txt");
        const QString prefs = root.filePath(QStringLiteral("config/Brannoway/KorvelTarnix"));
        ASSERT_TRUE(QDir().mkpath(prefs));
        ASSERT_TRUE(OldPreferences::OldPrefsWrite(prefs, QStringLiteral("KorvelTarnix"), stored));
    }

    void TearDown() override
    {
        for (QProcess* copy : {&first, &second}) {
            if (copy->state() != QProcess::NotRunning) {
                copy->kill();
                copy->waitForFinished(5000);
            }
        }
    }

    QString MakePhoto(const QString& name)
    {
        const QString path = root.filePath(name);
        QImage picture(240, 160, QImage::Format_RGB32);
        picture.fill(qRgb(120, 110, 100));
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }

    void Start(QProcess& copy, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.launch.info=true"));
        copy.setProcessEnvironment(environment);
        copy.setWorkingDirectory(root.path());
        copy.setProcessChannelMode(QProcess::SeparateChannels);
        copy.start(QStringLiteral(KT_APP_EXECUTABLE), arguments);
        ASSERT_TRUE(copy.waitForStarted(10000)) << qPrintable(copy.errorString());
    }

    // Waits until the copy's log holds `line`; the whole log so far when it
    // does not within the time.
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

    QTemporaryDir root;
    QString runtime;
    QProcess first;
    QProcess second;
};

TEST_F(DocumentHandOverTest, ASecondCopyHandsItsPhotosToTheRunningCopyAndEnds)
{
    // A socket left behind by a copy that crashed is in the way.
    QFile leftOver(QDir(runtime).filePath(QStringLiteral("KorvelTarnix.socket")));
    ASSERT_TRUE(leftOver.open(QIODevice::WriteOnly));
    leftOver.close();

    const QString duringSplash = MakePhoto(QStringLiteral("during splash.jpg"));
    const QString whileIdle = MakePhoto(QStringLiteral("while idle.jpg"));
    const QString missing = root.filePath(QStringLiteral("gone.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("pipe.jpg"))).constData(), 0600), 0);

    QByteArray firstLog;
    Start(first, {});
    ASSERT_TRUE(WaitForLog(first, firstLog, "taking documents from a second copy")) << firstLog.constData();
    const QFileInfo socket(QDir(runtime).filePath(QStringLiteral("KorvelTarnix.socket")));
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
    for (const QString& refused : {missing, root.filePath(QStringLiteral("pipe.jpg"))}) {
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

} // namespace
