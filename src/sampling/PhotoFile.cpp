#include "sampling/PhotoFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PhotoFile::PhotoFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        fError = QStringLiteral("no file name");
        return;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        fError = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        fError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fError = S_ISDIR(info.st_mode) ? QStringLiteral("a folder, not a file")
                                       : QStringLiteral("not a regular file (a pipe, socket or device)");
        ::close(fd);
        return;
    }
    if (info.st_size > kMaxImageFileBytes) {
        fError = QStringLiteral("the file is larger than any photo that can be opened (%1 bytes)").arg(info.st_size);
        ::close(fd);
        return;
    }
    // Reads of a regular file never block for long; the decoders expect
    // ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        fError = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return;
    }
    fFd = fd;
    fSize = static_cast<qint64>(info.st_size);
}

PhotoFile::~PhotoFile()
{
    if (fFd >= 0)
        ::close(fFd);
}

int PhotoFile::Release()
{
    const int fd = fFd;
    fFd = -1;
    return fd;
}
