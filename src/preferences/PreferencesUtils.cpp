#include "preferences/PreferencesUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <system_error>

#include <sys/stat.h>

namespace PreferencesUtils {

namespace {

// The name on disk of an item called `name`: a "/" cannot be part of a POSIX
// name, so it is kept as ":" (the way colon paths read it back). Empty for a
// name that would not lead to a child of its own.
QString PosixName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return {};
    QString posixName = name;
    return posixName.replace(QLatin1Char('/'), QLatin1Char(':'));
}

// Makes the folder unless it is there; false, with the folder and the
// system's reason in `failure`, when it is still not a folder afterwards.
bool MakeFolder(const QString& folder, mode_t mode, FolderFailure* failure)
{
    if (QFileInfo(folder).isDir())
        return true;
    const int error = ::mkdir(QFile::encodeName(folder).constData(), mode) == 0 ? 0 : errno;
    if (QFileInfo(folder).isDir())
        return true;
    if (failure) {
        failure->folder = folder;
        // mkdir says EEXIST for a file of that name, which reads as if the
        // folder were there.
        failure->reason = QString::fromStdString(
            std::generic_category().message(error == 0 || error == EEXIST ? ENOTDIR : error));
    }
    return false;
}

// Makes the folder and every missing folder above it, each with `mode`.
bool MakePath(const QString& folder, mode_t mode, FolderFailure* failure)
{
    const QString parent = QFileInfo(folder).path();
    if (!QFileInfo(folder).isDir() && parent != folder && !QFileInfo(parent).isDir()
        && !MakePath(parent, mode, failure))
        return false;
    return MakeFolder(folder, mode, failure);
}

// The folder `name` inside `parent`, created when missing; empty when it is
// still not there afterwards (a file of that name, or no right to create it).
QString ChildFolder(const QString& parent, const QString& name, FolderFailure* failure)
{
    const QString posixName = PosixName(name);
    if (posixName.isEmpty()) {
        if (failure)
            *failure = {QDir(parent).filePath(name), QStringLiteral("not a name a folder can have")};
        return {};
    }
    const QString child = QDir::cleanPath(QDir(parent).absoluteFilePath(posixName));
    return MakeFolder(child, 0777, failure) ? child : QString();
}

} // namespace

QString UserPreferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString GetFolderItemForPreferencesFolder(const QString& company, const QString& app, FolderFailure* failure)
{
    const QString base = UserPreferencesFolder();
    if (base.isEmpty()) {
        if (failure)
            *failure = {QString(), QStringLiteral("no home folder is known")};
        return {};
    }
    // A fresh account may have no ~/.config yet. The XDG base directory rules
    // ask a writer to create it, readable by its owner only.
    if (!QFileInfo(base).isDir()) {
        if (!MakePath(base, 0700, failure))
            return {};
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString companyFolder = ChildFolder(base, company, failure);
    if (companyFolder.isEmpty())
        return {};
    return ChildFolder(companyFolder, app, failure);
}

QString GetFolderItemForPreferencesFile(const QString& company, const QString& app, const QString& name)
{
    const QString folder = GetFolderItemForPreferencesFolder(company, app);
    if (folder.isEmpty())
        return {};
    const QString fileName = name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
                                 ? name
                                 : name + QLatin1String(".xml");
    const QString posixName = PosixName(fileName);
    if (posixName.isEmpty())
        return {};
    return QDir(folder).filePath(posixName);
}

} // namespace PreferencesUtils
