#pragma once

#include "foundation/PreferenceProperties.h"
#include "foundation/LocalizedText.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The preferences file: one small binary record of every setting that
// outlives a run, read once at start-up and rewritten whole whenever a
// setting changes.
//
// Layout: a two-byte version, then the fields that version holds, in a fixed
// order, with nothing between or after them. Two-byte integers are unsigned
// and big-endian, Booleans one byte (1 or 0), strings one length byte
// (0 to 255) and that many bytes, no terminator. Newer versions only ever
// added fields at the end, so a file of version v holds exactly the fields
// introduced up to v.
//
// The format functions work on bytes; the file functions take the
// preferences folder (a POSIX path, empty when there is none) and the
// application's name, which begins the file's name.
namespace OldPreferences {

// The module number that the error reports of the guarded operations carry.
inline constexpr qint64 fMyModuleNumber = 112;

// The version this build writes; any version up to it can be read.
inline constexpr quint16 kCurrentVersion = 10;

// The most bytes one string field can hold: its length is a single byte.
inline constexpr qsizetype kMaxStringBytes = 255;

// The end of the file's name, after the application's name and a blank.
KT_LOCALIZED_TEXT(OldPreferences, kPrefsFileEndName, "Prefs")

// Why a write failed: #1 the file's colon path, #2 the reason.
KT_LOCALIZED_TEXT(OldPreferences, kErrCantSavePrefsFile,
                  "The preferences file \"#1\" could not be saved: #2. Your settings stay in effect until you quit.")

// Added to the reason a file could not be read when it was replaced: #1 the
// path of the copy of the damaged file.
KT_LOCALIZED_TEXT(OldPreferences, kPrefsResetCopyKept,
                  "The settings have been reset; a copy of the damaged file is kept as \"#1\".")
KT_LOCALIZED_TEXT(OldPreferences, kPrefsReset, "The settings have been reset.")
// Added when it could not be replaced: #1 the copy's path, or (below) why no
// copy could be made.
KT_LOCALIZED_TEXT(OldPreferences, kPrefsDamagedCopyKept, "A copy of the damaged file is kept as \"#1\".")
KT_LOCALIZED_TEXT(OldPreferences, kPrefsDamagedLeft,
                  "No copy of it could be kept (#1), so it is left as it is, and the default settings are used "
                  "until you quit.")
// Why a write did not replace a damaged file: #1 why no copy could be made.
KT_LOCALIZED_TEXT(OldPreferences, kErrCantKeepDamagedCopy, "a copy of the damaged file could not be kept (#1)")

// Whether `text` fits one text field of the file (a path of the measurement
// file or of a preset folder): at most kMaxStringBytes bytes of UTF-8.
bool FitsTextField(const QString& text);

// --- The format -----------------------------------------------------------

// The whole file, version 10, from `values`. A string the format cannot hold
// (more than 255 bytes, or a check-after text with characters beyond
// Latin-1) is not shortened: the result is then empty and `error` says which
// field did not fit.
QByteArray EncodePreferences(const PreferenceProperties& values, QString* error = nullptr);

// Reads a whole file into `values`. Each field is stored as soon as it has
// been read whole; the fields the file does not hold, or does not hold whole,
// keep what `values` had. False, with the reason in `error`, when the file is
// too short for what its version promises or is of a version above 10
// (nothing is read then). Bytes after the last field are ignored, and the
// stored values are taken as they are.
bool DecodePreferences(const QByteArray& bytes, PreferenceProperties& values, QString* error = nullptr);

// The fields of a file of `version` (0 to 10) from `fields`, the bytes that
// follow the version; results as for DecodePreferences. Guarded.
bool OldPrefsRead(const QByteArray& fields, qint64 version, PreferenceProperties& values,
                  QString* error = nullptr);

// --- The file ---------------------------------------------------------------

// The file's colon path: the folder's colon path, the application's name, a
// blank and kPrefsFileEndName. With no folder the error exit runs and the
// result is empty. Guarded.
QString OldPrefsFileAbsolutePath(const QString& preferencesFolder, const QString& appName);

// Whether the file exists; false also when the folder has gone.
bool IsOldPrefsFileExists(const QString& preferencesFolder, const QString& appName);

// Loads the file at start-up. With Shift held the file is deleted and
// nothing is read. A file that reads whole stays as it is, also when its
// version is older. A missing, unreadable, damaged or newer file is replaced
// by one written from `values` (including what a damaged file yielded); a
// damaged or newer one only once a copy of it is kept beside it
// (SafeSave::KeepDamagedCopy). When no copy can be kept the file stays as it
// is and `values` keep what they were before the call.
// True when there is nothing to report; false, with the reason in `error`
// (for the user: what was wrong, whether the settings were reset, and where
// the copy is), when the stored settings could not all be read or the file
// could not be written. `written` tells whether a sound file was put in place
// of a missing, unreadable, damaged or newer one. Guarded.
bool OldPrefsOpen(const QString& preferencesFolder, const QString& appName, bool shiftKeyDown,
                  PreferenceProperties& values, QString* error = nullptr, bool* written = nullptr);

// Replaces the file with version 10 of `values`. The old file stays as it was
// unless the new one was written whole; a file that already holds exactly
// these bytes is left alone, and one that does not read is replaced only
// once a copy of it is kept. False, with the reason in `error`,
// when a field does not fit the format or the file cannot be written; a
// folder that has gone is an unexpected error for the error exit. Guarded.
bool OldPrefsWrite(const QString& preferencesFolder, const QString& appName,
                   const PreferenceProperties& values, QString* error = nullptr);

// Deletes the file when it exists. False, with the reason in `error`, when it
// stays; a folder that has gone is an unexpected error. Guarded.
bool OldPrefsDelete(const QString& preferencesFolder, const QString& appName, QString* error = nullptr);

} // namespace OldPreferences
