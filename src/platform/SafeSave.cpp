#include "platform/SafeSave.h"

#include "platform/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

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
    QSaveFile file(path);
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
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool SafeSave::WriteFile(const QString& path, const QByteArray& bytes, QString* errorString)
{
    return WriteFileWith(
        path, [&bytes](QIODevice& device, QString*) { return device.write(bytes) == bytes.size(); }, errorString);
}

QString SafeSave::KeepDamagedCopy(const QString& path, const QByteArray& content, QString* errorString)
{
    if (errorString)
        errorString->clear();
    if (content.isEmpty())
        return {};
    constexpr int kMostCopies = 100;
    for (int n = 1; n <= kMostCopies; ++n) {
        const QString copy = path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (QFileInfo::exists(copy)) {
            QFile kept(copy);
            if (kept.open(QIODevice::ReadOnly) && kept.read(content.size() + 1) == content)
                return copy;
            continue;
        }
        return WriteFile(copy, content, errorString) ? copy : QString();
    }
    if (errorString)
        *errorString = QStringLiteral("there are %1 copies already").arg(kMostCopies);
    return {};
}
