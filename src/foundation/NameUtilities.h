#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// Small operations of the shell that work on one value: cleaning a file name
// the user typed, new identifiers for preset files, the preset kind, and a
// few tests of files, windows and the machine. They take values rather than
// the application object, which exposes them as its own methods.
//
// The guarded ones report an exception through the fatal-error exit with the
// caller's module number (the application object's is 1) and return their
// type's default; a name passed by reference then keeps what it held.
namespace NameUtilities {

inline constexpr qint64 kAppModuleNumber = 1;

// Removes every occurrence of `ch` from `name`; true when there was one. An
// empty `ch` removes nothing. Guarded, location 30.
bool DoFixNameForChar(QString& name, const QString& ch, qint64 moduleNumber = kAppModuleNumber);

// Makes a typed name usable as a file name in a chosen folder: removes every
// "/" and ":" and every NUL character, and empties a name that is "." or
// ".." (which would name the folder itself or its parent). True when the
// name changed; the caller then tells the user and goes on with the cleaned
// name, which may be empty: check it with IsUsableFileName before building a
// path from it. Guarded, location 31.
bool DoStripIllegalChars(QString& name, qint64 moduleNumber = kAppModuleNumber);

// True when `name` names a file inside its folder and nothing else: not
// empty, not "." or "..", and free of "/", ":" and NUL.
bool IsUsableFileName(const QString& name);

// A new identifier: 36 characters, upper-case hexadecimal digits in groups
// of 8, 4, 4, 4 and 12 separated by "-", from the 16 bytes of a new random
// UUID in their stored order.
QString GetUUID();

// Two-digit hexadecimal text: `s` itself when it has two characters,
// otherwise "0" followed by `s`.
QString Get2ByteHex(const QString& s);

// The preset kind (0 Lightroom, 1 Camera Raw, 2 Phocus) tests.
bool UseLRPresetFile(qint64 presetType);
bool UseACRPresetFile(qint64 presetType);

// No file is invisible by its name: the averaging window lists every file.
bool IsInvisible(const QString& name);

// True when `presetFolderItem` (a path; empty for none) names an existing
// file or folder.
bool HasPresetFile(const QString& presetFolderItem);

// True when the preset item exists and its name ends in the sidecar
// extension ".xmp", in any letter case, with something before it.
bool IsFileSidecar(const QString& presetFolderItem);

// Every line feed (character 10) becomes character 1, and back. Guarded,
// locations 26 and 27; the empty text on an exception.
QString ReplaceLineFeeds(const QString& s, qint64 moduleNumber = kAppModuleNumber);
QString RestoreLineFeeds(const QString& s, qint64 moduleNumber = kAppModuleNumber);

// Waits until `ticks` sixtieths of a second have passed since the call,
// handling the application's events meanwhile.
void AllowEventsFor(qint64 ticks);

// The first visible top-level window that is a document window or a dialog
// (the active window first, then the others): floating tool windows, sheets,
// popups, splash screens and frameless boxes do not count. nullptr when there
// is none. Guarded, location 16.
QWidget* FirstVisibleWindow(qint64 moduleNumber = kAppModuleNumber);

// Only a PowerPC Mac reports the hardware model "PowerMac"; no Linux machine
// runs the application translated, so this is always false.
bool IsRosetta();

// The values the application object stores from its remaining start-up
// probes, which nothing reads: not Windows Vista, and launched.
bool GetWindowsInfo();
bool DoParseLauncher();

} // namespace NameUtilities
