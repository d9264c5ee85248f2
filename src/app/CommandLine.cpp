#include "app/CommandLine.h"

#include "foundation/CheckerStrings.h"

#include "Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QStringList>
#include <cstdio>

namespace {

const QString kHelpName = QStringLiteral("help");
const QString kVersionName = QStringLiteral("version");

// Qt's own options, which QApplication takes out of argv after this reading:
// the QGuiApplication and QApplication ones and the X11 platform's. They are
// accepted here and shown nowhere.
struct QtOption
{
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true},  {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true}, {"qwindowicon", true},    {"qwindowtitle", true},
    {"session", true},    {"display", true},            {"geometry", true},       {"style", true},
    {"stylesheet", true}, {"name", true},               {"title", true},          {"visual", true},
    {"reverse", false},   {"widgetcount", false},       {"testability", false},   {"nograb", false},
    {"dograb", false},    {"sync", false},
};

void SetUp(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Measures a photographed colour chart and writes camera colour-correction presets "
                       "for Lightroom, Camera Raw and Phocus."));
    // -platform and the other Qt options are single-dash words, so -hv is not -h -v.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), kHelpName},
                                        QStringLiteral("Show this help and end.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), kVersionName},
                                        QStringLiteral("Show the program's version and end.")));
    for (const QtOption& qtOption : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name), QString(),
                                  qtOption.takesValue ? QStringLiteral("value") : QString());
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("photo"),
                                 QStringLiteral("A photo of the chart (JPEG or TIFF) to open; a name "
                                                "beginning with - follows --."),
                                 QStringLiteral("[photo...]"));
}

QString ProgramName()
{
    return CheckerStrings::kAppName();
}

bool TakesValue(const QString& name)
{
    for (const QtOption& qtOption : kQtOptions) {
        if (qtOption.takesValue && name == QLatin1String(qtOption.name))
            return true;
    }
    return false;
}

// The argument in which the parser found the unknown option `name`, as the
// user typed it: the parser names an option without its dashes, and "-x"
// and "--x" are different mistakes.
QByteArray TypedOption(const QByteArrayList& arguments, const QString& name)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QByteArray& argument = arguments[i];
        if (argument == "--")
            break;
        if (argument.size() < 2 || !argument.startsWith('-'))
            continue;
        const QByteArray word = argument.mid(argument.startsWith("--") ? 2 : 1);
        const qsizetype equals = word.indexOf('=');
        const QString typedName = QString::fromLatin1(equals < 0 ? word : word.left(equals));
        if (typedName == name)
            return argument;
        // The value of a Qt option may itself begin with a dash.
        if (equals < 0 && TakesValue(typedName))
            ++i;
    }
    return name.toLatin1();
}

} // namespace

CommandLine CommandLine::Read(const QByteArrayList& arguments)
{
    // Latin-1 turns each byte into one character and back, so the photo
    // names come out of the parser as the bytes they went in as.
    QStringList words{ProgramName()};
    for (const QByteArray& argument : arguments)
        words << QString::fromLatin1(argument);

    QCommandLineParser parser;
    SetUp(parser);
    CommandLine commandLine;
    if (!parser.parse(words)) {
        commandLine.fOutcome = Outcome::UsageError;
        const QStringList unknown = parser.unknownOptionNames();
        commandLine.fErrorText = unknown.isEmpty()
            ? QFile::decodeName(parser.errorText().toLatin1())
            : QStringLiteral("unknown option '%1'").arg(QFile::decodeName(TypedOption(arguments, unknown.first())));
        return commandLine;
    }
    if (parser.isSet(kHelpName))
        commandLine.fOutcome = Outcome::ShowHelp;
    else if (parser.isSet(kVersionName))
        commandLine.fOutcome = Outcome::ShowVersion;
    for (const QString& photo : parser.positionalArguments())
        commandLine.fDocuments << photo.toLatin1();
    return commandLine;
}

CommandLine CommandLine::Read(int argc, char** argv)
{
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return Read(arguments);
}

QString CommandLine::HelpText()
{
    QCommandLineParser parser;
    SetUp(parser);
    QString text = parser.helpText();
    // Qt names the program as it was started (a path, or a placeholder before
    // the application object exists); the help and the man page use its name.
    const QString usage = QStringLiteral("Usage: ");
    const qsizetype nameEnd = text.indexOf(QStringLiteral(" [options]"));
    if (text.startsWith(usage) && nameEnd > 0)
        text.replace(usage.size(), nameEnd - usage.size(), ProgramName());
    return text;
}

QString CommandLine::VersionText()
{
    return QStringLiteral("%1 %2.%3.%4\n")
        .arg(ProgramName())
        .arg(AppVersion::kMajor)
        .arg(AppVersion::kMinor)
        .arg(AppVersion::kBug);
}

int CommandLine::Answer() const
{
    switch (fOutcome) {
    case Outcome::Run:
        return 0;
    case Outcome::ShowHelp:
        std::fputs(HelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case Outcome::ShowVersion:
        std::fputs(VersionText().toLocal8Bit().constData(), stdout);
        return 0;
    case Outcome::UsageError:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(ProgramName()),
                     fErrorText.toLocal8Bit().constData(), qPrintable(ProgramName()));
        return kUsageErrorStatus;
    }
    return 0;
}
