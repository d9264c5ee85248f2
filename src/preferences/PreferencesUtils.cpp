#include "preferences/PreferencesUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

// The folder `name` inside `parent`, created when missing; empty when it is
// still not there afterwards (a file of that name, or no right to create it).
QString ChildFolder(const QString& parent, const QString& name)
{
    const QString posixName = PosixName(name);
    if (posixName.isEmpty())
        return {};
    const QString child = QDir::cleanPath(QDir(parent).absoluteFilePath(posixName));
    if (!QFileInfo(child).isDir())
        QDir(parent).mkdir(posixName);
    return QFileInfo(child).isDir() ? child : QString();
}

} // namespace

QString UserPreferencesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString GetFolderItemForPreferencesFolder(const QString& company, const QString& app)
{
    const QString base = UserPreferencesFolder();
    if (base.isEmpty())
        return {};
    // A fresh account may have no ~/.config yet. The XDG base directory rules
    // ask a writer to create it, readable by its owner only.
    if (!QFileInfo(base).isDir()) {
        if (!QDir().mkpath(base))
            return {};
        QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString companyFolder = ChildFolder(base, company);
    if (companyFolder.isEmpty())
        return {};
    return ChildFolder(companyFolder, app);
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
