// Where no folder can be had that only the user may enter, the program runs
// without the single-instance lock and the hand-over rather than keep them
// where another user could take them.
#include "support/AppSandbox.h"
#include "app/DocumentHandOver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using NoPrivateFolderTest = AppSandbox;

TEST_F(NoPrivateFolderTest, TheProgramRunsAloneWithoutLockOrHandOver)
{
    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    // The names of our own folders are taken by files.
    const QString temporary = root.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    const QString notAFolder = root.filePath(QStringLiteral("cache"));
    for (const QString& path : {QDir(temporary).filePath(QStringLiteral("KorvelTarnix-%1").arg(::geteuid())), notAFolder}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SaveEnv("XDG_RUNTIME_DIR", open);
    SaveEnv("TMPDIR", temporary);
    SaveEnv("XDG_CACHE_HOME", notAFolder);
    ASSERT_TRUE(DocumentHandOver::PrivateRuntimeFolder().isEmpty());

    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(QDir(open).isEmpty()) << "nothing was put in the folder open to all";
    // No lock was taken and nothing listens for a second copy: there is no
    // address to hand over to, and no lock file or socket anywhere in the
    // user's folders.
    EXPECT_TRUE(KorvelTarnixApp::HandOverServerPath().isEmpty());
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
