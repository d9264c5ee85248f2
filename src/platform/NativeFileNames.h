#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system holds them: bytes. Qt takes every byte
// string to be UTF-8 and puts a replacement mark where it is not, so a photo
// whose name was written by an older system (a Latin-1 "é" from a camera
// card or a Windows share) cannot be named by a QString at all.
namespace NativeFileNames {

// A path that Qt's file classes can open and that names the file `nativePath`
// names; a relative `nativePath` is taken from the current folder. A name
// that is not valid UTF-8 gets a stand-in: a symbolic link to it in a private
// folder that lasts as long as the program, named like the file with its
// undecodable bytes shown as replacement marks, so the name the user sees and
// its extension stay. Empty when `nativePath` is empty or no stand-in can be
// made.
QString PathForNativePath(const QByteArray& nativePath);

// The bytes that name the file `path` names: the original name behind a
// stand-in made by PathForNativePath, else the path as Qt would pass it on.
QByteArray NativePathFor(const QString& path);

// True when `nativePath` reads back unchanged through QString.
bool IsRepresentable(const QByteArray& nativePath);

} // namespace NativeFileNames
