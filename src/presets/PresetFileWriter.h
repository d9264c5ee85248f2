#pragma once

#include <QByteArray>
#include <QString>

// Every preset file is written here, whole or not at all: the bytes go to a
// temporary file beside the target, which then takes the target's place in
// one rename. A failure at any point leaves an existing file as it was and no
// partial file behind.
namespace PresetFileWriter {

// Writes `bytes` as the file at `path` (a POSIX path), replacing a file that
// is there. False when the file could not be written completely (no such
// folder, no permission, the path names a folder, the disk is full, ...);
// `errorString`, when given, then receives the system's reason.
bool Write(const QString& path, const QByteArray& bytes, QString* errorString = nullptr);

} // namespace PresetFileWriter
