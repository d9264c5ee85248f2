#pragma once

#include "foundation/TarnixStringsExtra.h"

#include <QByteArray>
#include <QString>

// Lightroom's external-editor preset that names this application, so that
// Lightroom offers it under "Edit In" and hands each photo over as a TIFF
// file. Rewritten at every start; Lightroom reads it from its "External
// Editor Presets" folder, which the application never creates.
namespace ExternalEditorPreset {

// The file's twelve lines, UTF-8, each ended by a line feed. `editorName`
// goes into internalName and title, `editorPath` (the plain path of the
// program Lightroom is to start) into externalEditorFullPath; both, and `id`,
// are written as escaped Lua strings, so any path survives intact.
QByteArray Compose(const QString& id, const QString& editorPath,
                   const QString& editorName = TarnixStringsExtra::kLRExternalEditorName());

// The preset's file name: the editor name followed by the Lightroom
// template extension ("KorvelTarnix Editing.lrtemplate").
QString FileName();

enum class SaveResult {
    // The file now holds the new preset.
    Written,
    // The folder does not exist (Lightroom is not installed): nothing done.
    FolderMissing,
    // The file could not be written; an older preset stays as it was.
    Failed,
};

// Writes the preset as FileName() into `folder` (a POSIX path) when that
// folder exists, replacing an older preset in one step. `errorString`, when
// given, receives the reason of a failure.
SaveResult Save(const QString& folder, const QString& id, const QString& editorPath,
                QString* errorString = nullptr);

} // namespace ExternalEditorPreset
