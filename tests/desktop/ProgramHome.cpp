/*
 * Gives each test that starts real copies of the program a temporary home, and follows what a copy
 * logs. Make comes first, since Environment hands the copy the runtime folder Make creates;
 * preferences and photos are then written under the same root. WaitForLog gathers a copy's
 * standard error into the caller's buffer, and EndCopy stops the copy.
 */
#include "ProgramHome.h"

#include "foundation/Globals.h"
#include "preferences/OldPreferences.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

bool ProgramHome::Make()
{
    // A runtime folder is expected to be open to its owner alone, so the mode is set explicitly
    // instead of being left to the umask.
    return fRoot.isValid() && QDir().mkpath(Runtime())
           && QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool ProgramHome::WriteQuietPreferences() const
{
    PreferenceProperties stored;
    stored.fCheckForUpdates = false;
    stored.fCheckForUpgrades = false;
    stored.fDSATargetTypeNag = false;
    stored.fMeasurementFilePath = Globals::AbsolutePathRS(QStringLiteral(KT_BUILD_SUPPORT_DIR))
                                  + QStringLiteral("KorvelTarnix Default Measurements.txt");
    return QDir().mkpath(PreferencesFolder())
           && OldPreferences::OldPrefsWrite(PreferencesFolder(), QStringLiteral("KorvelTarnix"), stored);
}

QString ProgramHome::MakePhoto(const QString& name) const
{
    const QString path = FilePath(name);
    QImage picture(240, 160, QImage::Format_RGB32);
    picture.fill(qRgb(120, 110, 100));
    return picture.save(path, "JPEG") ? path : QString();
}

QProcessEnvironment ProgramHome::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), FilePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FilePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), Cache());
    return environment;
}

bool WaitForLog(QProcess& copy, QByteArray& log, const QByteArray& line, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!log.contains(line)) {
        // One last read before giving up: a line the copy wrote just before it ended still counts.
        if (clock.elapsed() > timeoutMs || copy.state() == QProcess::NotRunning) {
            log += copy.readAllStandardError();
            return log.contains(line);
        }
        // Waiting in steps of 100 ms lets the loop notice the time limit, or the end of the copy,
        // while nothing is logged.
        copy.waitForReadyRead(100);
        log += copy.readAllStandardError();
    }
    return true;
}

void EndCopy(QProcess& copy)
{
    if (copy.state() != QProcess::NotRunning) {
        copy.kill();
        copy.waitForFinished(5000);
    }
}
