/*
 * Probes two places in a fixed order, so a tree beside the executable wins over an installed one.
 */
#include "app/AppFolder.h"

#include <QDir>
#include <QFileInfo>

QString LocateAppFolder(const QString& executableFolder, const QString& supportFolderName)
{
    const QDir beside(executableFolder);
    // A plain file of that name does not count.
    if (QFileInfo(beside.filePath(supportFolderName)).isDir())
        return QDir::cleanPath(executableFolder);
    const QString installed = QDir::cleanPath(beside.filePath(QStringLiteral(KT_DATA_FROM_BIN)));
    if (QFileInfo(QDir(installed).filePath(supportFolderName)).isDir())
        return installed;
    return QDir::cleanPath(executableFolder);
}
