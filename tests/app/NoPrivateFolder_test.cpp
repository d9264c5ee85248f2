// A runtime folder that others may enter is passed over for one of our own;
// where no folder can be had that only the user may enter, the program runs
// without the single-instance lock and the hand-over rather than keep them
// where another user could take them. Either way the log tells why once.
#include "support/AppSandbox.h"
#include "app/DocumentHandOver.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <QSet>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class NoPrivateFolderTest : public AppSandbox
{
protected:
    // A folder anyone may write to, made the user's runtime folder.
    QString OpenRuntimeFolder()
    {
        const QString open = root.filePath(QStringLiteral("open"));
        EXPECT_TRUE(QDir().mkdir(open));
        EXPECT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        SaveEnv("XDG_RUNTIME_DIR", open);
        return open;
    }

    // An empty temporary folder, made the program's.
    QString TemporaryFolder()
    {
        const QString temporary = root.filePath(QStringLiteral("tmp"));
        EXPECT_TRUE(QDir().mkdir(temporary));
        SaveEnv("TMPDIR", temporary);
        return temporary;
    }

    static QString OwnFolderIn(const QString& folder)
    {
        return QDir(folder).filePath(QStringLiteral("KorvelTarnix-%1").arg(::geteuid()));
    }

    // How often the start-up's log said that the runtime folder is not
    // private; no warning of the start-up may come twice.
    static int NotPrivateWarnings(const LogCapture& log)
    {
        QStringList warnings;
        for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.launch"))) {
            if (message.type == QtWarningMsg)
                warnings << message.text;
        }
        EXPECT_EQ(warnings.size(), QSet<QString>(warnings.cbegin(), warnings.cend()).size())
            << warnings.join(QLatin1Char('\n')).toStdString();
        return int(warnings.filter(QStringLiteral("is not private")).size());
    }
};

TEST_F(NoPrivateFolderTest, AnOpenRuntimeFolderIsPassedOverOnceForBothLockAndSocket)
{
    const QString open = OpenRuntimeFolder();
    const QString own = OwnFolderIn(TemporaryFolder());

    LogCapture log;
    StartUp();
    EXPECT_EQ(NotPrivateWarnings(log), 1);
    EXPECT_TRUE(QDir(open).isEmpty()) << "nothing was put in the folder open to all";
    // The lock and the socket are both in the program's own folder.
    QLockFile other(QDir(own).filePath(QStringLiteral("KorvelTarnix.lock")));
    EXPECT_FALSE(other.tryLock(0)) << "the running copy holds the lock there";
    const QString serverPath = QDir(own).filePath(QStringLiteral("KorvelTarnix.socket"));
    EXPECT_EQ(app.HandOverServerPath(), serverPath);
    struct stat status {};
    ASSERT_EQ(::lstat(QFile::encodeName(serverPath).constData(), &status), 0);
    EXPECT_TRUE(S_ISSOCK(status.st_mode));

    // A second copy finds the same folder, and says why once itself.
    log.Clear();
    KorvelTarnixApp second;
    int secondQuits = 0;
    OpenAnotherCopy(second, secondQuits); // another copy is running: OK
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("There is already a copy of KorvelTarnix running")))
        << messages[0].toStdString();
    EXPECT_EQ(secondQuits, 1);
    EXPECT_EQ(NotPrivateWarnings(log), 1);
    EXPECT_EQ(second.HandOverServerPath(), serverPath);
}

TEST_F(NoPrivateFolderTest, TheProgramRunsAloneWithoutLockOrHandOver)
{
    const QString open = OpenRuntimeFolder();
    // The names of our own folders are taken by files.
    const QString notAFolder = root.filePath(QStringLiteral("cache"));
    for (const QString& path : {OwnFolderIn(TemporaryFolder()), notAFolder}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SaveEnv("XDG_CACHE_HOME", notAFolder);
    ASSERT_TRUE(DocumentHandOver::PrivateRuntimeFolder().isEmpty());

    LogCapture log;
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_EQ(NotPrivateWarnings(log), 1);
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(QDir(open).isEmpty()) << "nothing was put in the folder open to all";
    // No lock was taken and nothing listens for a second copy: there is no
    // address to hand over to, and no lock file or socket anywhere in the
    // user's folders.
    EXPECT_TRUE(app.HandOverServerPath().isEmpty());
    QDirIterator entries(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString entry = entries.next();
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(entry).constData(), &status), 0) << entry.toStdString();
        EXPECT_FALSE(S_ISSOCK(status.st_mode)) << "a socket at " << entry.toStdString();
        EXPECT_FALSE(entry.endsWith(QLatin1String(".lock"))) << entry.toStdString();
    }
}

} // namespace
