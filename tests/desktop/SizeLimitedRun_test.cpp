// The real program under a file-size limit (ulimit -f), with the signal such
// a write raises left at its default, which ends a process: a write past the
// limit must fail like any other failed save instead of ending the program.
#include "ProgramHome.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(SizeLimitedRun, AWritePastTheLimitFailsWithoutEndingTheProgram)
{
    ProgramHome home;
    ASSERT_TRUE(home.Make());
    // A damaged preferences file larger than the limit, kept with the user's
    // dotfiles and linked into place: keeping its copy (a linked file is
    // copied byte for byte) is the first write that crosses it, at every
    // start.
    const QString prefs = home.PreferencesFolder();
    ASSERT_TRUE(QDir().mkpath(prefs));
    ASSERT_TRUE(QDir(home.Path()).mkdir(QStringLiteral("dotfiles")));
    const QString stored = QDir(home.Path()).filePath(QStringLiteral("dotfiles/KorvelTarnix Prefs"));
    const QByteArray damaged = QByteArray("\x00\x0b", 2) + QByteArray(4000, 'x');
    {
        QFile file(stored);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    ASSERT_TRUE(QFile::link(stored, QDir(prefs).filePath(QStringLiteral("KorvelTarnix Prefs"))));

    QProcess program;
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.*=true"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(home.Path());
    program.setChildProcessModifier([] {
        // Only the program's own handling may keep it alive.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(KT_APP_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());

    // It tells the user about the file it could not keep a copy of, and
    // waits for an answer.
    QByteArray log;
    EXPECT_TRUE(WaitForLog(program, log, "No copy of it could be kept")) << log.constData();
    EXPECT_FALSE(program.waitForFinished(1000)) << "exit code " << program.exitCode() << ", "
                                                << (program.exitStatus() == QProcess::CrashExit ? "killed" : "ended");
    EXPECT_EQ(program.state(), QProcess::Running);
    EndCopy(program);

    QFile file(QDir(prefs).filePath(QStringLiteral("KorvelTarnix Prefs")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged) << "the file it could not copy is left as it was";
}

} // namespace
