#pragma once

#include <QString>

// The application's own folder for its per-user files (the preferences file,
// the "Tag Profile" file): a folder named after the application inside one
// named after the company, inside the user's Preferences folder. On Linux that
// folder is $XDG_CONFIG_HOME, or ~/.config when it is not set.
//
// Folders are POSIX paths; the empty text stands for no folder.
namespace PreferencesUtils {

// The user's Preferences folder, whether or not it exists yet.
QString UserPreferencesFolder();

// Why there is no preferences folder: the folder that could not be made
// (or that a file stands in place of) and the system's reason.
struct FolderFailure
{
    QString folder;
    QString reason;
};

// The preferences folder for `company` and `app`, with every missing level
// created; empty when it cannot be found or created, with the reason in
// `failure` when one is given. A "/" in a name is stored as ":", as in colon
// paths; an empty name, "." or ".." gives no folder. Nothing is shown or
// logged.
QString GetFolderItemForPreferencesFolder(const QString& company, const QString& app,
                                          FolderFailure* failure = nullptr);

// The file `name` in that folder, with ".xml" added unless the name already
// ends in it (in any letter case); empty when there is no folder.
QString GetFolderItemForPreferencesFile(const QString& company, const QString& app, const QString& name);

} // namespace PreferencesUtils
