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
//
// Only a regular file is ever replaced, or one created where nothing stands.
// A symbolic link to a regular file stays a link: the file it leads to is
// replaced, beside itself. A device, pipe, socket or folder at the path, or a
// link to one of them or to nothing, is refused and left as it is; the
// reason says so.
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

// Keeps what the file at `path` holds, whole and byte for byte whatever its
// size, beside it ("<name>.damaged", then "<name>.damaged-2" and on), before
// the next write replaces a file that does not parse: whatever the user had
// in it can still be recovered by hand. The file itself gets that second
// name where it can (a hard link, which copies nothing and cannot come out
// short); a linked file, or one on a file system without hard links, is
// copied. Damage already kept is not kept again, and no earlier copy is
// overwritten. Returns the copy's path; empty when none was made, with the
// reason in `errorString` when there was something to keep (a file that is
// missing or empty has nothing). A caller that gets no copy must not replace
// the file.
QString KeepDamagedCopy(const QString& path, QString* errorString = nullptr);

} // namespace SafeSave
