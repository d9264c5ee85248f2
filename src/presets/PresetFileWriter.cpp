#include "presets/PresetFileWriter.h"

#include "platform/SafeSave.h"

#include <QFileInfo>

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

    return SafeSave::WriteFile(path, bytes, errorString);
}
