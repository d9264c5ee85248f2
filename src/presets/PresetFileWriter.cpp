#include "presets/PresetFileWriter.h"

#include <QFileInfo>
#include <QSaveFile>

bool PresetFileWriter::Write(const QString& path, const QByteArray& bytes, QString* errorString)
{
    const auto fail = [errorString](const QString& reason) {
        if (errorString != nullptr)
            *errorString = reason;
        return false;
    };

    if (path.isEmpty())
        return fail(QStringLiteral("No file name was given."));
    // Refused before a temporary file is made, with a reason the user can act on.
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("%1 is a folder.").arg(path));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // commit() flushes, syncs and renames; any failure there leaves the old
    // file in place and removes the temporary one.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}
