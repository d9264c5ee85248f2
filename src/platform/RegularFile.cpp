/*
 * Opens a path and keeps it open only if the descriptor itself proves to be a regular file within
 * the size limit. The constructor makes these checks, and a refusal ends in Fail, which records
 * the reason and closes the descriptor. Later reads use that same descriptor, so swapping the name
 * afterwards does not change what is read. ReadAll builds on ReadStart, and the static Read joins
 * opening and reading in one call.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

RegularFile::RegularFile(const QString& path, qint64 maxBytes) : fMaxBytes(maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty()) {
        Fail(Problem::NoName, QStringLiteral("no file name"));
        return;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        Fail(Problem::Missing, SystemReason(errno));
        return;
    }
    // Stored before the checks so that Fail can close it on a refusal.
    fFd = fd;
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        Fail(Problem::Missing, SystemReason(errno));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode))
            Fail(Problem::Folder, QStringLiteral("a folder, not a file"));
        else
            Fail(Problem::NotRegular, QStringLiteral("not a regular file (a pipe, socket or device)"));
        return;
    }
    fSize = static_cast<qint64>(info.st_size);
    if (fSize > maxBytes) {
        Fail(Problem::TooLarge,
             QStringLiteral("the file is too large (%1 bytes; at most %2 are read)").arg(info.st_size).arg(maxBytes));
        return;
    }
    // Reads of a regular file never block for long; readers expect ordinary
    // blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Fail(Problem::Missing, SystemReason(errno));
        return;
    }
}

RegularFile::~RegularFile()
{
    if (fFd >= 0)
        ::close(fFd);
}

void RegularFile::Fail(Problem problem, const QString& error)
{
    fProblem = problem;
    fError = error;
    if (fFd >= 0)
        ::close(fFd);
    fFd = -1;
}

int RegularFile::Release()
{
    const int fd = fFd;
    // Ownership has passed on: the destructor no longer closes the descriptor, and later reads
    // return nothing.
    fFd = -1;
    return fd;
}

std::optional<QByteArray> RegularFile::ReadStart(qint64 maxBytes)
{
    if (fFd < 0)
        return std::nullopt;
    constexpr qint64 kChunk = 64 * 1024;
    QByteArray bytes;
    // The size may have changed since the file was opened: it only guides
    // the first allocation.
    bytes.reserve(qsizetype(std::min({maxBytes, fSize, fMaxBytes}) + 1));
    qint64 at = 0;
    while (at < maxBytes) {
        const qint64 want = std::min(kChunk, maxBytes - at);
        bytes.resize(qsizetype(at + want));
        // pread takes its own offset and leaves the descriptor's position alone, so each call of
        // ReadStart begins at byte 0 again.
        const ssize_t got = ::pread(fFd, bytes.data() + at, size_t(want), off_t(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // Set here and not through Fail, which would also close the descriptor.
            fProblem = Problem::Unreadable;
            fError = SystemReason(errno);
            return std::nullopt;
        }
        at += got;
        if (got == 0)
            break;
    }
    // Drops the unfilled tail of the last chunk. For a 10-byte file and a large maxBytes, the
    // buffer grows to 65536, then 65546 for the read that finds the end, and is cut to 10.
    bytes.resize(qsizetype(at));
    return bytes;
}

std::optional<QByteArray> RegularFile::ReadAll()
{
    // One byte past the limit tells a file that grew since it was opened.
    const qint64 limit = fMaxBytes == kNoLimit ? kNoLimit : fMaxBytes + 1;
    // With a limit of 100 this asks for 101 bytes: getting 100 passes, getting 101 means the file
    // grew. kNoLimit goes in unchanged because adding one would overflow.
    std::optional<QByteArray> bytes = ReadStart(limit);
    if (bytes && bytes->size() > fMaxBytes) {
        fProblem = Problem::TooLarge;
        fError = QStringLiteral("the file is too large (more than %1 bytes)").arg(fMaxBytes);
        return std::nullopt;
    }
    return bytes;
}

std::optional<QByteArray> RegularFile::Read(const QString& path, qint64 maxBytes, QString* error, Problem* problem)
{
    RegularFile file(path, maxBytes);
    // A file that did not open needs no check of its own: ReadAll returns nothing at once and
    // leaves the constructor's reason in place.
    std::optional<QByteArray> bytes = file.ReadAll();
    if (error)
        *error = bytes ? QString() : file.Error();
    if (problem)
        *problem = bytes ? Problem::None : file.GetProblem();
    return bytes;
}
