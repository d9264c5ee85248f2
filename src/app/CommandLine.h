#pragma once

#include <QByteArrayList>
#include <QString>

// The program's command line: --help and --version answer and end the
// program, an option it does not know is a usage error, and every other
// argument names a photo to open. Qt's own options (-platform, -style,
// -display, …) are let through for QApplication to take.
//
// Arguments are read as bytes, before Qt connects to the display: --help and
// --version then answer in a terminal without one, and a photo name that is
// not UTF-8 reaches the opening code as the bytes the file system holds.
class CommandLine
{
public:
    enum class Outcome { Run, ShowHelp, ShowVersion, UsageError };

    // The exit status of a usage error, as getopt-style tools give it.
    static constexpr int kUsageErrorStatus = 2;

    // arguments are argv without the program name.
    static CommandLine Read(const QByteArrayList& arguments);
    static CommandLine Read(int argc, char** argv);

    Outcome GetOutcome() const { return fOutcome; }
    // The photo names, in their order on the command line, as given.
    const QByteArrayList& Documents() const { return fDocuments; }
    // What a usage error says, without the program's name.
    const QString& ErrorText() const { return fErrorText; }

    // Prints the help, the version or the usage error and gives the exit
    // status; Run prints nothing.
    int Answer() const;

    static QString HelpText();
    static QString VersionText();

private:
    Outcome fOutcome = Outcome::Run;
    QByteArrayList fDocuments;
    QString fErrorText;
};
