// The installed program's command line from a terminal without a display:
// --help and --version answer and end, an unknown option ends with status 2,
// and the man page documents every option the help lists.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What one run left behind. A status of -1 means it did not finish in time or did not start, -2
// that it crashed; otherwise it is the program's own exit code.
struct ProgramRun
{
    int status = -1;
    QString out;
    QString err;
};

// Starts the program in a changed copy of the current environment and waits for it to end, so the
// texts are complete when they are returned.
ProgramRun RunProgram(const QStringList& arguments)
{
    // Deleted when the function returns, which is after the program has ended or been killed.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // No display at all: the options must answer before Qt looks for one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // Runtime, settings and data directories all point into the temporary one, so a run neither
    // depends on the user's own files nor leaves any there.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KT_APP_EXECUTABLE), arguments);
    ProgramRun run;
    // Also false when the program could not be started. After the kill a second wait lets the
    // process end before its QProcess object is destroyed.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

// Covers both streams of each run: an answer goes to standard output with status 0, a complaint to
// standard error with status 2. The pattern ^$ stands for a stream without text. Two cases mix in
// a photo name, to show that options are recognised before and after it.
TEST(CommandLineProcess, OptionsAnswerWithoutADisplay)
{
    struct Case
    {
        QStringList arguments;
        int status;
        const char* outPattern;
        const char* errPattern;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "^Usage: KorvelTarnix \\[options\\] \\[photo\\.\\.\\.\\]\\n", "^$"},
        {{QStringLiteral("-h"), QStringLiteral("chart.jpg")}, 0, "^Usage: KorvelTarnix ", "^$"},
        {{QStringLiteral("--version")}, 0, "^KorvelTarnix \\d+\\.\\d+\\.\\d+\\n$", "^$"},
        {{QStringLiteral("--frobnicate")}, 2, "^$",
         "^KorvelTarnix: unknown option '--frobnicate'\\nTry 'KorvelTarnix --help' for more information\\.\\n$"},
        {{QStringLiteral("chart.jpg"), QStringLiteral("-x")}, 2, "^$", "unknown option '-x'\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun run = RunProgram(c.arguments);
        EXPECT_EQ(run.status, c.status) << qPrintable(run.err);
        EXPECT_TRUE(run.out.contains(QRegularExpression(QString::fromLatin1(c.outPattern)))) << qPrintable(run.out);
        EXPECT_TRUE(run.err.contains(QRegularExpression(QString::fromLatin1(c.errPattern)))) << qPrintable(run.err);
    }
}

// Every option --help lists has its entry in the man page, and the man page
// names no option the program would refuse.
TEST(CommandLineProcess, ManPageDocumentsTheOptionsOfTheHelp)
{
    // The help text is the reference for both directions of the comparison, so a failed run ends
    // the test.
    const ProgramRun help = RunProgram({QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0);
    QFile manPage(QStringLiteral(KT_LINUX_RESOURCES_DIR "/KorvelTarnix.1"));
    ASSERT_TRUE(manPage.open(QIODevice::ReadOnly));
    const QString man = QString::fromUtf8(manPage.readAll());

    QStringList helpOptions;
    // The lookbehind rejects a hyphen inside a word. From "-h, --help" it takes both names.
    const QRegularExpression optionWord(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    for (const QString& line : help.out.split('\n')) {
        if (!line.startsWith(QLatin1String("  -")))
            continue;
        // Two spaces separate the names from the description. Cutting there keeps an option that
        // is merely mentioned in a description out of the list.
        const QString names = line.trimmed().section(QStringLiteral("  "), 0, 0);
        for (const QRegularExpressionMatch& m : optionWord.globalMatch(names))
            helpOptions << m.captured(1);
    }
    // Guards against a changed help layout: with an empty list the loop below would check nothing
    // and pass.
    ASSERT_GE(helpOptions.size(), 4) << qPrintable(help.out);
    // In the man page's source a - is written \-.
    for (const QString& option : helpOptions) {
        QString written = option;
        written.replace(QLatin1Char('-'), QLatin1String("\\-"));
        // The name must stand between spaces, quotes or line ends, so a short option isn't found
        // inside a longer word. Escaping is needed because the written form contains backslashes.
        const QRegularExpression named(QStringLiteral("(^|[ \"])") + QRegularExpression::escape(written)
                                           + QStringLiteral("($|[ \"])"),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(man.contains(named)) << "the man page lacks " << qPrintable(option);
    }
    // Looks only at lines that begin with the bold macros .B or .BR, and takes the first option on
    // such a line.
    const QRegularExpression manOption(QStringLiteral("^\\.BR? ((?:\\\\-)+[a-z][a-z-]*)"),
                                       QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : manOption.globalMatch(man)) {
        // Turns \-\-help back into --help, the form in which the help options were collected.
        const QString option = m.captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        EXPECT_TRUE(helpOptions.contains(option)) << "the man page documents " << qPrintable(option)
                                                  << ", which --help does not list";
    }
    // The synopsis is the help's usage line.
    EXPECT_TRUE(man.contains(QStringLiteral(".B KorvelTarnix\n[\\fIoptions\\fR] [\\fIphoto\\fR...]")));
    // The formatting check runs only where groff is installed; elsewhere the test ends without it.
    if (QFile::exists(QStringLiteral("/usr/bin/groff"))) {
        QProcess groff;
        // All warnings are switched on and the formatted page is suppressed, so standard error
        // carries nothing but complaints about the source.
        groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww"),
                                              QStringLiteral("-z"), manPage.fileName()});
        ASSERT_TRUE(groff.waitForFinished(20000));
        EXPECT_EQ(groff.exitCode(), 0);
        // Checked besides the exit code, because groff can warn and still end with 0.
        EXPECT_EQ(groff.readAllStandardError(), QByteArray());
    }
}

} // namespace
