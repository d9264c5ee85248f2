#pragma once

#include "support/ScopedEnv.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

// The user's folders in a temporary place for the life of the object:
// $XDG_CONFIG_HOME is root/config and $XDG_DATA_HOME root/data, so that
// QStandardPaths, and with it every preferences file and preset folder the
// code under test finds, lead there instead of into the real home folder.
// The folders themselves are made by whoever needs them, as on a first run.
class UserFolders
{
public:
    UserFolders()
        : fConfigHome("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config"))),
          fDataHome("XDG_DATA_HOME", root.filePath(QStringLiteral("data")))
    {
    }

    bool IsValid() const { return root.isValid(); }
    QString ConfigHome() const { return root.filePath(QStringLiteral("config")); }
    QString DataHome() const { return root.filePath(QStringLiteral("data")); }
    // Where the application keeps its preferences file.
    QString PreferencesFolder() const { return root.filePath(QStringLiteral("config/Brannoway/KorvelTarnix")); }

    // Declared first: the variables point into it.
    QTemporaryDir root;

private:
    ScopedEnv fConfigHome;
    ScopedEnv fDataHome;
};
