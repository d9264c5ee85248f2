// The real program, started as a desktop or a script starts it, tells by its
// exit status how its run ended: 0 after the user quit, 1 when it could not
// go on (a part of its installed tree missing, no folder for its
// preferences, too few threads to show a window). It never crashes where the
// system refuses it a thread.
#include "PidsGroup.h"
#include "ProgramHome.h"
#include "X11Windows.h"

#include "foundation/Globals.h"
#include "preferences/OldPreferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr xcb_keysym_t kReturn = 0xff0d;

// A copy of the built program and its Support tree, as a user would have it
// after unpacking; `leaveOut` names a part of Support/ the copy lacks.
bool MakeCopy(const QString& folder, const QString& leaveOut)
{
    const QDir built(QStringLiteral(KT_BUILD_SUPPORT_DIR));
    if (!QFile::copy(QStringLiteral(KT_APP_EXECUTABLE), QDir(folder).filePath(QStringLiteral("KorvelTarnix"))))
        return false;
    QDirIterator files(built.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString relative = built.relativeFilePath(files.next());
        if (!leaveOut.isEmpty() && (relative == leaveOut || relative.startsWith(leaveOut + QLatin1Char('/'))))
            continue;
        const QString target = QDir(folder).filePath(QStringLiteral("Support/") + relative);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(files.filePath(), target))
            return false;
    }
    return true;
}

class ExitStatusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!windowManager.Start(&why))
            GTEST_SKIP() << qPrintable(why);
        ASSERT_TRUE(home.Make());
    }

    void TearDown() override { EndCopy(program); }

    void Start(const QString& executable, const QProcessEnvironment& environment)
    {
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(home.Path());
        program.start(executable, {});
        ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());
    }

    // The program's windows on the screen whose title `accept` takes.
    QList<xcb_window_t> ShownWindows(const std::function<bool(const QByteArray&)>& accept = {})
    {
        QList<xcb_window_t> shown;
        for (xcb_window_t window : X11Windows::ClientWindowsOf(program.processId()))
            if (X11Windows::IsViewable(window) && (!accept || accept(X11Windows::Title(window))))
                shown << window;
        return shown;
    }

    // Answers what the program shows with Return, as a person reading each
    // message would, until it ends; its exit code, or -1 when it crashed or
    // did not end.
    int AnswerUntilEnd()
    {
        for (int round = 0; round < 60 && program.state() != QProcess::NotRunning; ++round) {
            for (xcb_window_t window : ShownWindows())
                X11Windows::PressKey(window, kReturn);
            program.waitForFinished(500);
        }
        if (program.state() != QProcess::NotRunning || program.exitStatus() != QProcess::NormalExit)
            return -1;
        return program.exitCode();
    }

    bool WaitForMainWindow()
    {
        return QTest::qWaitFor(
            [this] {
                return !ShownWindows([](const QByteArray& title) { return title.startsWith("KorvelTarnix 1."); })
                            .isEmpty()
                       || program.state() == QProcess::NotRunning;
            },
            30000)
               && program.state() == QProcess::Running;
    }

    X11Windows::WindowManager windowManager;
    ProgramHome home;
    QProcess program;
};

// Each start that cannot go on shows its message and, once the user has read
// it, ends with status 1 (it ended with 0 before, as after a Quit).
TEST_F(ExitStatusTest, AStartThatCannotGoOnEndsWithStatusOneAfterItsMessage)
{
    const struct
    {
        const char* name;
        const char* leaveOut;
    } cases[] = {
        {"without its help files", "Help Files"},
        {"without a working-space profile", "Resources/Defs/Lab.icc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir copy;
        ASSERT_TRUE(MakeCopy(copy.path(), QString::fromUtf8(c.leaveOut)));
        Start(QDir(copy.path()).filePath(QStringLiteral("KorvelTarnix")), home.Environment());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ShownWindows().isEmpty(); }, 20000))
            << "no message on the screen";
        EXPECT_EQ(program.state(), QProcess::Running) << "it ended before the message could be read";
        EXPECT_EQ(AnswerUntilEnd(), 1) << program.readAllStandardError().constData();
    }
}

TEST_F(ExitStatusTest, AFolderForThePreferencesThatCannotBeMadeEndsWithStatusOne)
{
    QFile blocker(home.FilePath(QStringLiteral("not a folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), blocker.fileName() + QStringLiteral("/config"));
    Start(QStringLiteral(KT_APP_EXECUTABLE), environment);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ShownWindows().isEmpty(); }, 20000)) << "no message on the screen";
    EXPECT_EQ(AnswerUntilEnd(), 1);
    const QByteArray log = program.readAllStandardError();
    EXPECT_TRUE(log.contains(QFile::encodeName(blocker.fileName()) + " could not be made: Not a directory"))
        << log.constData();
}

TEST_F(ExitStatusTest, AQuitEndsWithStatusZero)
{
    ASSERT_TRUE(home.WriteQuietPreferences());
    Start(QStringLiteral(KT_APP_EXECUTABLE), home.Environment());
    ASSERT_TRUE(WaitForMainWindow()) << program.readAllStandardError().constData();
    // The user closes the main window, which quits.
    for (xcb_window_t window : ShownWindows())
        X11Windows::AskToClose(window);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

// Four tasks are what the program cannot do without: itself, Qt's thread
// reading the display, one drawing thread and the desktop bus's thread.
// With them it comes up, its update check fails quietly for want of a
// thread (it crashed in libproxy before), and it quits as usual; with fewer
// it says why and ends with status 1 instead of hanging.
TEST_F(ExitStatusTest, WithFewThreadsAllowedTheProgramRunsOrSaysWhyNot)
{
    {
        PidsGroup probe(4);
        if (!probe.IsActive())
            GTEST_SKIP() << "no pids control group can be made here (needs root and the cgroup v1 pids hierarchy)";
    }
    // Stored settings that check for updates at launch but skip the hint.
    PreferenceProperties stored;
    stored.fDSATargetTypeNag = false;
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QStringLiteral(KT_BUILD_SUPPORT_DIR))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    ASSERT_TRUE(QDir().mkpath(home.PreferencesFolder()));
    ASSERT_TRUE(OldPreferences::OldPrefsWrite(home.PreferencesFolder(), QStringLiteral("KorvelTarnix"), stored));
    QProcessEnvironment environment = home.Environment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("korveltarnix.update=true"));
    // Should a request go out after all, it goes to a closed port here.
    environment.insert(QStringLiteral("https_proxy"), QStringLiteral("http://127.0.0.1:9"));

    {
        SCOPED_TRACE("four tasks");
        PidsGroup group(4);
        ASSERT_TRUE(group.IsActive());
        program.setChildProcessModifier([&group] { group.Join(); });
        Start(QStringLiteral(KT_APP_EXECUTABLE), environment);
        ASSERT_TRUE(WaitForMainWindow()) << "exit code " << program.exitCode() << ", "
                                         << (program.exitStatus() == QProcess::CrashExit ? "crashed" : "ended")
                                         << ": " << program.readAllStandardError().constData();
        QByteArray log;
        EXPECT_TRUE(WaitForLog(program, log, "The update request")) << log.constData();
        EXPECT_EQ(program.state(), QProcess::Running) << log.constData();
        for (xcb_window_t window : ShownWindows())
            X11Windows::AskToClose(window);
        ASSERT_TRUE(program.waitForFinished(15000)) << "it does not quit";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }
    {
        SCOPED_TRACE("three tasks");
        PidsGroup group(3);
        ASSERT_TRUE(group.IsActive());
        program.setChildProcessModifier([&group] { group.Join(); });
        Start(QStringLiteral(KT_APP_EXECUTABLE), environment);
        ASSERT_TRUE(program.waitForFinished(15000)) << "it hangs";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_TRUE(program.readAllStandardError().contains("too few threads"));
    }
}

} // namespace
