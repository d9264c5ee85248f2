#include "platform/SafeSave.h"

#include "platform/Logging.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What a save would put its new file in place of, as lstat() sees it.
struct Standing
{
    bool exists = false;
    int error = 0; // lstat's errno when it failed for another reason than ENOENT
    struct stat info = {};
};

Standing StandingAt(const QString& path)
{
    Standing standing;
    if (::lstat(QFile::encodeName(path).constData(), &standing.info) == 0)
        standing.exists = true;
    else if (errno != ENOENT)
        standing.error = errno;
    return standing;
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

QString NotRegularReason(mode_t mode, bool throughLink)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a link took its place while it was written, and it is left as it is");
    const QLatin1String kind(KindOf(mode));
    return throughLink ? QStringLiteral("it is a link to %1, not to a regular file, and is left as it is").arg(kind)
                       : QStringLiteral("it is %1, not a regular file, and is left as it is").arg(kind);
}

// The path a symbolic link leads to, relative to the link's own folder when
// its text is relative; empty when it cannot be read.
QString LinkTarget(const QString& link)
{
    char text[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    if (length <= 0 || size_t(length) >= sizeof text)
        return {};
    const QString target = QFile::decodeName(QByteArray(text, qsizetype(length)));
    if (target.startsWith(QLatin1Char('/')))
        return target;
    const qsizetype slash = link.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? target : link.left(slash + 1) + target;
}

// The file a save of `path` replaces: `path` itself when it is a regular
// file or nothing stands there, and for a symbolic link the regular file it
// leads to (a settings file kept in a folder of dotfiles and linked into
// place stays linked, and the file it leads to gets the new content).
// Anything else is refused, and `refusal` says why: a new file renamed over
// a device or a pipe would take its name away from it, and a link that
// leads nowhere or to a device names no file the user meant to save.
// Decided on each name itself (lstat), never on what a link points to.
std::optional<QString> FinalTarget(const QString& path, QString* refusal)
{
    constexpr int kMostLinks = 40; // as the kernel follows them (ELOOP)
    QString current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        const Standing standing = StandingAt(current);
        // A name that cannot be looked at: the save meets the same trouble
        // and reports it.
        if (standing.error != 0)
            return current;
        if (!standing.exists) {
            if (links == 0)
                return current;
            *refusal = QStringLiteral("it is a link to nothing, and is left as it is");
            return std::nullopt;
        }
        const mode_t mode = standing.info.st_mode;
        if (S_ISREG(mode)) {
            if (links == 0)
                return current;
            const QString canonical = QFileInfo(current).canonicalFilePath();
            return canonical.isEmpty() ? current : canonical;
        }
        if (S_ISLNK(mode)) {
            current = LinkTarget(current);
            if (current.isEmpty()) {
                *refusal = QStringLiteral("it is a link that cannot be read, and is left as it is");
                return std::nullopt;
            }
            continue;
        }
        *refusal = NotRegularReason(mode, links > 0);
        return std::nullopt;
    }
    *refusal = QStringLiteral("it is a link in a chain too long to follow, and is left as it is");
    return std::nullopt;
}

// The reason a write failed. A write that stores only part of its data (the
// disk filled up, or a file-size limit was reached half-way) sets no error
// on the file; the reason is then still in errno.
QString ReasonOf(const QSaveFile& file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QStringLiteral("Not all of the file could be written.");
}

// What a writer writes into: the temporary file, with every write and seek
// watched. Writers do not all look at what a write returns (QPdfWriter does
// not), and QFileDevice forgets a failed write once a later seek succeeds;
// here any short write or failed seek marks the whole file as failed.
class WatchedFile : public QIODevice
{
public:
    explicit WatchedFile(QSaveFile& file) : fFile(file) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    bool Failed() const { return fFailed; }

    bool seek(qint64 pos) override
    {
        if (!fFile.seek(pos)) {
            Fail();
            return false;
        }
        return QIODevice::seek(pos);
    }
    qint64 size() const override { return fFile.size(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        errno = 0;
        const qint64 written = fFile.write(data, length);
        if (written != length)
            Fail();
        return written;
    }

private:
    void Fail()
    {
        if (!fFailed)
            setErrorString(ReasonOf(fFile, errno));
        fFailed = true;
    }

    QSaveFile& fFile;
    bool fFailed = false;
};

} // namespace

bool SafeSave::WriteFileWith(const QString& path, const Filler& fill, QString* errorString)
{
    const auto fail = [&](const QString& reason) {
        qCWarning(lcFiles) << "could not save" << path << ":" << reason;
        if (errorString != nullptr)
            *errorString = reason;
        return false;
    };

    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    QString refusal;
    const std::optional<QString> target = FinalTarget(path, &refusal);
    if (!target)
        return fail(refusal);
    QSaveFile file(*target);
    // Unbuffered: every write reaches the file at once, so a full disk shows
    // in the write that meets it. Qt 6.4's commit() would otherwise write a
    // small file's buffer itself, and rename a short file over the old one
    // when that write stores only part of it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());

    QString fillReason;
    errno = 0;
    WatchedFile watched(file);
    const bool filled = fill(watched, &fillReason);
    const int fillErrno = errno;
    if (!filled || watched.Failed() || file.error() != QFileDevice::NoError) {
        const QString reason = !fillReason.isEmpty() ? fillReason
                               : watched.Failed()    ? watched.errorString()
                                                     : ReasonOf(file, fillErrno);
        file.cancelWriting();
        return fail(reason);
    }
    // fsync() catches what a file system reports only when it allocates the
    // blocks (delayed allocation, network file systems).
    errno = 0;
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const QString reason = ReasonOf(file, errno);
        file.cancelWriting();
        return fail(reason);
    }
    // Whatever took the target's place while the file was written must be a
    // regular file too, or be gone: the rename would replace it.
    const Standing now = StandingAt(*target);
    if (now.exists && !S_ISREG(now.info.st_mode)) {
        file.cancelWriting();
        return fail(NotRegularReason(now.info.st_mode, false));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool SafeSave::WriteFile(const QString& path, const QByteArray& bytes, QString* errorString)
{
    return WriteFileWith(
        path, [&bytes](QIODevice& device, QString*) { return device.write(bytes) == bytes.size(); }, errorString);
}

namespace {

// Whether `copy` already holds what the open `damaged` file holds: the same
// file under a second name, or the same bytes.
bool HoldsTheSame(const QString& copy, RegularFile& damaged, const struct stat& damagedInfo)
{
    const Standing standing = StandingAt(copy);
    if (!standing.exists || !S_ISREG(standing.info.st_mode))
        return false;
    if (standing.info.st_dev == damagedInfo.st_dev && standing.info.st_ino == damagedInfo.st_ino)
        return true;
    if (standing.info.st_size != damagedInfo.st_size)
        return false;
    RegularFile kept(copy, damagedInfo.st_size);
    constexpr qint64 kChunk = 1024 * 1024;
    QByteArray ours(kChunk, Qt::Uninitialized);
    QByteArray theirs(kChunk, Qt::Uninitialized);
    for (qint64 at = 0; at < damagedInfo.st_size; at += kChunk) {
        const size_t want = size_t(std::min<qint64>(kChunk, damagedInfo.st_size - at));
        if (!kept.IsOpen() || ::pread(damaged.Descriptor(), ours.data(), want, off_t(at)) != ssize_t(want)
            || ::pread(kept.Descriptor(), theirs.data(), want, off_t(at)) != ssize_t(want)
            || std::memcmp(ours.constData(), theirs.constData(), want) != 0)
            return false;
    }
    return true;
}

// Writes every byte of the open `damaged` file as `copy`.
bool CopyWhole(RegularFile& damaged, const QString& copy, QString* errorString)
{
    return SafeSave::WriteFileWith(
        copy,
        [&damaged](QIODevice& device, QString* reason) {
            constexpr qint64 kChunk = 1024 * 1024;
            QByteArray buffer(kChunk, Qt::Uninitialized);
            for (off_t at = 0;;) {
                const ssize_t got = ::pread(damaged.Descriptor(), buffer.data(), size_t(kChunk), at);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    *reason = SystemReason(errno);
                    return false;
                }
                if (got == 0)
                    return true;
                if (device.write(buffer.constData(), got) != got)
                    return false;
                at += got;
            }
        },
        errorString);
}

} // namespace

QString SafeSave::KeepDamagedCopy(const QString& path, QString* errorString)
{
    QString ignored;
    QString& why = errorString ? *errorString : ignored;
    why.clear();
    const Standing own = StandingAt(path);
    if (!own.exists)
        return {};
    const std::optional<QString> target = FinalTarget(path, &why);
    if (!target)
        return {};
    RegularFile damaged(*target, RegularFile::kNoLimit);
    struct stat info = {};
    if (!damaged.IsOpen() || ::fstat(damaged.Descriptor(), &info) != 0) {
        why = damaged.IsOpen() ? SystemReason(errno) : damaged.Error();
        return {};
    }
    if (info.st_size == 0)
        return {};
    constexpr int kMostCopies = 100;
    for (int n = 1; n <= kMostCopies; ++n) {
        const QString copy = path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (StandingAt(copy).exists) {
            if (HoldsTheSame(copy, damaged, info))
                return copy;
            continue;
        }
        // A file under its own name gets a second name beside it: whole at
        // once, whatever its size, and the damaged file keeps its place until
        // a new one is renamed over it. A linked file lives elsewhere (often
        // on another file system), so its bytes are copied instead.
        if (S_ISREG(own.info.st_mode)) {
            if (::link(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0) {
                if (HoldsTheSame(copy, damaged, info))
                    return copy;
                // Something else was put at the path in the meantime.
                ::unlink(QFile::encodeName(copy).constData());
            } else if (errno == EEXIST) {
                continue;
            }
        }
        if (!CopyWhole(damaged, copy, &why))
            return {};
        return copy;
    }
    why = QStringLiteral("there are %1 copies already").arg(kMostCopies);
    return {};
}
