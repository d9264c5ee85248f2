#include "platform/SafeSave.h"

#include "platform/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Qt reports a write that stored only part of its buffer (the disk filled up,
// or a file-size limit was reached half-way) as a failed flush without
// setting an error, and QSaveFile::commit() then renames the short temporary
// file over the original. The reason is still in errno.
QString reasonOf(const QSaveFile& file, int savedErrno)
{
    if (file.error() != QFileDevice::NoError && !file.errorString().isEmpty())
        return file.errorString();
    if (savedErrno != 0)
        return QString::fromLocal8Bit(std::strerror(savedErrno));
    return QStringLiteral("Not all of the file could be written.");
}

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
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    QString fillReason;
    errno = 0;
    if (!fill(file, &fillReason) || file.error() != QFileDevice::NoError) {
        const QString reason = fillReason.isEmpty() ? reasonOf(file, errno) : fillReason;
        file.cancelWriting();
        return fail(reason);
    }
    // Everything reaches the disk, and is checked, before the rename: commit()
    // alone would not notice a short last write. fsync() catches what a
    // file system reports only when it allocates the blocks.
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError || ::fsync(file.handle()) != 0) {
        const QString reason = reasonOf(file, errno);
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

QString SafeSave::KeepDamagedCopy(const QString& path, const QByteArray& content)
{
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
        return WriteFile(copy, content) ? copy : QString();
    }
    return {};
}
