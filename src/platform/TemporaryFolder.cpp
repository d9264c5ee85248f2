#include "platform/TemporaryFolder.h"

#include "platform/NativeFileNames.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

QString TemporaryFolder()
{
    const QByteArray fromEnvironment = qgetenv("TMPDIR");
    struct stat info {};
    // A name Qt cannot spell would name another folder once decoded.
    if (fromEnvironment.startsWith('/') && NativeFileNames::IsRepresentable(fromEnvironment)
        && ::stat(fromEnvironment.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return QDir::cleanPath(QFile::decodeName(fromEnvironment));
    return QStringLiteral("/tmp");
}
