#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Every file the user would hate to lose is written here, whole or not at
// all: the bytes go to a temporary file beside the target, are pushed to the
// disk and checked, and only then take the target's place in one rename. A
// failure at any point (a full disk, a file-size limit, no permission) leaves
// an existing file as it was and no temporary file behind.
namespace SafeSave {

// Writes `bytes` as the file at `path` (a POSIX path). False when the file
// could not be written completely; `errorString`, when given, then receives
// the system's reason (the caller names the file in its message; the reason
// and the path also go to the korveltarnix.files log).
bool WriteFile(const QString& path, const QByteArray& bytes, QString* errorString = nullptr);

// For writers that stream into a device (a TIFF, a PDF): `fill` writes into
// the open temporary file and returns false, with a reason when it has one,
// when it could not. The same guarantees as WriteFile.
using Filler = std::function<bool(QIODevice& device, QString* errorString)>;
bool WriteFileWith(const QString& path, const Filler& fill, QString* errorString = nullptr);

// Keeps a copy of a file that does not parse beside it ("<name>.damaged",
// then "<name>.damaged-2" and on), before the next write replaces the file:
// whatever the user had in it can still be recovered by hand. Damage already
// kept is not copied again, and no earlier copy is overwritten. Returns the
// copy's path, empty when none was made (with the reason in `errorString`
// when there was something to keep).
QString KeepDamagedCopy(const QString& path, const QByteArray& content, QString* errorString = nullptr);

} // namespace SafeSave
