#pragma once

#include <QString>
#include <QtGlobal>

// The texts the Save Calibration command shows around a preset file, with
// their placeholders filled.
namespace PresetMessages {

// The message about a missing preset folder of the kind: "Folder #1 is
// missing!" with the folder's POSIX path in double quotes; for Lightroom followed by
// a blank and the advice about storing presets with the catalog, for Phocus
// by a blank and the question whether to create the folder.
QString MissingFolderText(qint64 presetType, const QString& folderColonPath);

// The question before an existing file is replaced, naming the file as the
// user typed it (after cleaning).
QString OverwriteQuestion(const QString& cleanedName);

} // namespace PresetMessages
