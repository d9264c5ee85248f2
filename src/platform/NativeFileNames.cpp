#include "platform/NativeFileNames.h"

#include "platform/Logging.h"
#include "platform/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace NativeFileNames {

namespace {

QByteArray CurrentFolderBytes()
{
    // getcwd, not QDir::currentPath(): the folder's own name may not be UTF-8.
    QByteArray buffer(4096, '\0');
    while (::getcwd(buffer.data(), static_cast<size_t>(buffer.size())) == nullptr) {
        if (errno != ERANGE || buffer.size() > (1 << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.constData());
}

// The folder of stand-in links, made on first use in the user's temporary
// folder (mode 0700) and removed when the program ends.
QTemporaryDir* StandInFolder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(TemporaryFolder() + QStringLiteral("/korveltarnix-names-XXXXXX"));
        if (!folder->isValid()) {
            qCWarning(lcLaunch) << "no folder for file names that are not UTF-8:" << folder->errorString();
            folder.reset();
            return nullptr;
        }
    }
    return folder.get();
}

// Each stand-in link and the name it stands for.
QHash<QString, QByteArray>& StandIns()
{
    static QHash<QString, QByteArray> standIns;
    return standIns;
}

} // namespace

QByteArray NativePathFor(const QString& path)
{
    const auto found = StandIns().constFind(path);
    return found != StandIns().constEnd() ? *found : QFile::encodeName(path);
}

bool IsRepresentable(const QByteArray& nativePath)
{
    return QFile::encodeName(QFile::decodeName(nativePath)) == nativePath;
}

QString PathForNativePath(const QByteArray& nativePath)
{
    if (nativePath.isEmpty())
        return {};
    QByteArray absolute = nativePath;
    if (!absolute.startsWith('/')) {
        const QByteArray here = CurrentFolderBytes();
        if (here.isEmpty())
            return {};
        absolute = here + '/' + nativePath;
    }
    if (IsRepresentable(absolute))
        return QDir::cleanPath(QFile::decodeName(absolute));

    QTemporaryDir* folder = StandInFolder();
    if (!folder)
        return {};
    // One sub-folder a name: two files that differ only in their undecodable
    // bytes must not meet.
    static int count = 0;
    const QString subFolder = folder->filePath(QString::number(++count));
    if (!QDir().mkdir(subFolder))
        return {};
    QString name = QFileInfo(QFile::decodeName(absolute)).fileName();
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("photo");
    const QString link = subFolder + QLatin1Char('/') + name;
    if (::symlink(absolute.constData(), QFile::encodeName(link).constData()) != 0) {
        qCWarning(lcLaunch) << "cannot make a stand-in for a file name that is not UTF-8:" << std::strerror(errno);
        return {};
    }
    StandIns().insert(link, absolute);
    return link;
}

} // namespace NativeFileNames
