#include "platform/ColonPath.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

const QChar kColon(u':');
const QChar kSlash(u'/');

QString ColonNameFromPosixName(QString name)
{
    return name.replace(kColon, kSlash);
}

QString PosixNameFromColonName(QString name)
{
    return name.replace(kSlash, kColon);
}

} // namespace

QString ColonPathFromPosix(const QString& posixPath, bool isFolder)
{
    if (posixPath.isEmpty())
        return {};

    const QString absolute = QDir::cleanPath(QFileInfo(posixPath).absoluteFilePath());
    const QStringList names = absolute.split(kSlash, Qt::SkipEmptyParts);

    QString result = kRootVolumeName;
    for (const QString& name : names) {
        result += kColon;
        result += ColonNameFromPosixName(name);
    }
    // "/" can only be a folder, and "Linux" alone would not read back as ours.
    if (isFolder || names.isEmpty())
        result += kColon;
    return result;
}

QString PosixPathFromColon(const QString& colonPath)
{
    const QString prefix = kRootVolumeName + kColon;
    if (!colonPath.startsWith(prefix))
        return {};

    QStringList names = colonPath.mid(prefix.size()).split(kColon);
    // A folder's trailing ":" leaves one empty level at the end; the root
    // folder "Linux:" leaves nothing else.
    if (names.last().isEmpty())
        names.removeLast();

    QString result;
    for (const QString& name : names) {
        // No level of a path we wrote is empty, "." or ".."; reading such a
        // text would reach somewhere other than where it claims to lead.
        if (name.isEmpty() || name == u"." || name == u"..")
            return {};
        result += kSlash;
        result += PosixNameFromColonName(name);
    }
    return result.isEmpty() ? QString(kSlash) : result;
}

QString ShownPathFromColon(const QString& colonPath)
{
    const QString posixPath = PosixPathFromColon(colonPath);
    return posixPath.isEmpty() ? colonPath : posixPath;
}

QString ShownPathFromPosix(const QString& posixPath)
{
    if (posixPath.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(posixPath).absoluteFilePath());
}
