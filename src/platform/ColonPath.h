#pragma once

#include <QString>

#include <utility>

// The colon-separated form in which the application shows and stores every
// path: the volume name first, then each folder down to the item, joined by
// ":"; a folder's path ends in ":". Linux has one file tree, so "/" is a single
// volume with a fixed name. A ":" inside a file or folder name is written as
// "/" (which no POSIX name can hold), so each colon path leads back to exactly
// one POSIX path.
inline const QString kRootVolumeName = QStringLiteral("Linux");

// The colon path of `posixPath`, made absolute against the current folder and
// cleaned of "." and ".." (symbolic links are kept as they are). `isFolder`
// asks for the trailing ":"; the root folder is always "Linux:". An empty path
// gives the empty text.
QString ColonPathFromPosix(const QString& posixPath, bool isFolder);

// The absolute POSIX path that `colonPath` stands for, without a trailing "/"
// (except for the root, "/"). A text that is not one of our colon paths — not
// starting with "Linux:", or holding an empty, "." or ".." level — gives the
// empty text.
QString PosixPathFromColon(const QString& colonPath);

// The path a person reads for `colonPath`: the POSIX path it stands for, as
// a shell or a file manager takes it. A text that is not one of our colon
// paths (a placeholder, a path written by another system) is shown as it
// stands rather than hidden.
QString ShownPathFromColon(const QString& colonPath);

// The path a person reads for the file or folder at `posixPath`: absolute
// and cleaned of "." and "..", without a trailing "/". Empty stays empty.
QString ShownPathFromPosix(const QString& posixPath);
