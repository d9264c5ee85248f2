#pragma once

// What the tests that start real copies of the program share: a temporary
// home for them, whose folders keep the user's own out of reach, and
// reading what a copy logs.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

class ProgramHome
{
public:
    // Makes the private runtime folder (mode 700); false when it cannot.
    bool Make();

    QString Path() const { return fRoot.path(); }
    QString FilePath(const QString& name) const { return fRoot.filePath(name); }
    QString Runtime() const { return FilePath(QStringLiteral("runtime")); }
    QString Cache() const { return FilePath(QStringLiteral("cache")); }
    // Where a copy keeps its preferences file.
    QString PreferencesFolder() const { return FilePath(QStringLiteral("config/Brannoway/KorvelTarnix")); }

    // Stored preferences that keep a copy off the network and free of the
    // hint at its first start, so that it comes to rest with its window up.
    bool WriteQuietPreferences() const;
    // A plain JPEG photo in the home; its path, empty when it cannot be written.
    QString MakePhoto(const QString& name) const;

    // This process's environment with the runtime, configuration, data and
    // cache folders in the home.
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir fRoot;
};

// Waits until the copy's log (its standard error, gathered into `log`)
// holds `line`; false, with the whole log so far, when it does not within
// the time or the copy ends.
bool WaitForLog(QProcess& copy, QByteArray& log, const QByteArray& line, int timeoutMs = 20000);

// Kills the copy when it still runs.
void EndCopy(QProcess& copy);
