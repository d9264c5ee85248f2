// The command line as the program reads it before Qt starts: options that
// answer and end, usage errors, Qt's own options let through, and photo
// names kept byte for byte.
#include "app/CommandLine.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using Outcome = CommandLine::Outcome;

// One table drives the whole test: each row goes through CommandLine::Read, and the outcome and
// the photo names left over are compared. A new rule for the command line needs only a new row.
TEST(CommandLine, SortsOptionsFromPhotos)
{
    struct Case
    {
        // Goes into SCOPED_TRACE, so a failure tells which row it came from.
        const char* name;
        QByteArrayList arguments;
        Outcome outcome;
        // The names in the order they were typed, with options and their values taken out. For a
        // usage error this field is not compared, so its empty list promises nothing.
        QByteArrayList documents;
    };
    // Two rows worth tracing: in "-display :3 -sync -reverse b.jpg" the ":3" belongs to -display
    // while -sync and -reverse take no value, which leaves b.jpg alone. In "-- --version -x.jpg"
    // the double dash is dropped and both later words are names, although they look like options.
    const Case cases[] = {
        {"nothing", {}, Outcome::Run, {}},
        {"one photo", {"/photos/chart.jpg"}, Outcome::Run, {"/photos/chart.jpg"}},
        {"two photos", {"a.jpg", "b.tif"}, Outcome::Run, {"a.jpg", "b.tif"}},
        {"long help", {"--help"}, Outcome::ShowHelp, {}},
        {"short help", {"-h"}, Outcome::ShowHelp, {}},
        {"help after a photo", {"a.jpg", "--help"}, Outcome::ShowHelp, {"a.jpg"}},
        {"long version", {"--version"}, Outcome::ShowVersion, {}},
        {"short version", {"-v"}, Outcome::ShowVersion, {}},
        {"help wins over version", {"--version", "--help"}, Outcome::ShowHelp, {}},
        {"unknown long option", {"--frobnicate"}, Outcome::UsageError, {}},
        {"unknown short option", {"-x", "a.jpg"}, Outcome::UsageError, {}},
        {"no compacted short options", {"-hv"}, Outcome::UsageError, {}},
        {"a value on a flag", {"--help=yes"}, Outcome::UsageError, {}},
        {"Qt option missing its value", {"a.jpg", "-platform"}, Outcome::UsageError, {}},
        {"double dash ends the options", {"--", "--version", "-x.jpg"}, Outcome::Run, {"--version", "-x.jpg"}},
        {"a lone dash is a name", {"-"}, Outcome::Run, {"-"}},
        {"Qt options with values", {"-platform", "offscreen", "-style=fusion", "a.jpg"}, Outcome::Run, {"a.jpg"}},
        {"Qt X11 options", {"-display", ":3", "-sync", "-reverse", "b.jpg"}, Outcome::Run, {"b.jpg"}},
        {"not UTF-8", {"/photos/Farbkarte-\xe4.jpg"}, Outcome::Run, {"/photos/Farbkarte-\xe4.jpg"}},
        {"UTF-8", {"/photos/Farbkarte \xc3\xa4.jpg"}, Outcome::Run, {"/photos/Farbkarte \xc3\xa4.jpg"}},
        {"file URL", {"file:///photos/My%20Chart.jpg"}, Outcome::Run, {"file:///photos/My%20Chart.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine commandLine = CommandLine::Read(c.arguments);
        EXPECT_EQ(commandLine.GetOutcome(), c.outcome);
        if (c.outcome != Outcome::UsageError) {
            EXPECT_EQ(commandLine.Documents(), c.documents);
        }
    }
}

// The message must quote the argument whole, as in '--bogus=1' or '-hv', not just the part that
// was not understood. With several wrong arguments the first one is named.
TEST(CommandLine, UsageErrorsNameTheOptionAsTypedAndEndWithStatusTwo)
{
    const struct
    {
        QByteArrayList arguments;
        // Compared as the complete text, so any change of wording in the message has to be made
        // here too.
        const char* text;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"a.jpg", "-x"}, "unknown option '-x'"},
        {{"-hv"}, "unknown option '-hv'"},
        {{"--bogus=1"}, "unknown option '--bogus=1'"},
        {{"---x"}, "unknown option '---x'"},
        // The value of a Qt option is no option, even with a dash.
        {{"-display", "-x", "--x"}, "unknown option '--x'"},
        {{"-x", "--", "--x"}, "unknown option '-x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine unknown = CommandLine::Read(c.arguments);
        EXPECT_EQ(unknown.GetOutcome(), Outcome::UsageError);
        EXPECT_EQ(unknown.ErrorText(), QLatin1String(c.text));
        EXPECT_EQ(unknown.Answer(), 2);
    }
    // An option without its value is a different error from an unknown one: only the option's name
    // is looked for in the text, and the status is 2 as well.
    const CommandLine missing = CommandLine::Read(QByteArrayList{"-display"});
    EXPECT_TRUE(missing.ErrorText().contains(QStringLiteral("display"))) << qPrintable(missing.ErrorText());
    EXPECT_EQ(missing.Answer(), 2);
    // Both an option that is answered at once and a plain run give 0, so 2 stays the mark of a
    // usage error.
    EXPECT_EQ(CommandLine::Read(QByteArrayList{"--version"}).Answer(), 0);
    EXPECT_EQ(CommandLine::Read(QByteArrayList{"a.jpg"}).Answer(), 0);
}

TEST(CommandLine, HelpNamesTheProgramItsOptionsAndNoQtInternals)
{
    const QString help = CommandLine::HelpText();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: KorvelTarnix [options] [photo...]"))) << qPrintable(help);
    for (const char* option : {"-h, --help", "-v, --version", "photo"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    // Options that are accepted on the command line, such as -platform, must still not be
    // advertised in the help.
    for (const char* hidden : {"platform", "stylesheet", "help-all", "<executable_name>"})
        EXPECT_FALSE(help.contains(QLatin1String(hidden))) << hidden;
    // Exactly three numbers and then a line break, as in "KorvelTarnix 1.6.2"; a suffix such as
    // "b3" after the last number would fail.
    EXPECT_TRUE(CommandLine::VersionText().contains(QRegularExpression(QStringLiteral("^KorvelTarnix \\d+\\.\\d+\\.\\d+\\n$"))))
        << qPrintable(CommandLine::VersionText());
}

} // namespace
