#pragma once

#include "foundation/PresetTypes.h"

#include <QString>
#include <QtGlobal>

// The three preset kinds the application writes, the localisable tails of
// the editors' preset folders, the file extensions, and the default folders
// built from them. The texts are the application object's constants: their
// lookup keys are "KorvelTarnixApp." and the constant's name.
namespace PresetKinds {

// Values of the stored preset kind (fPresetType).
using PresetTypes::kCameraRaw;
using PresetTypes::kLightroom;
using PresetTypes::kPhocus;

bool UseLRPresetFile(qint64 presetType);
bool UseACRPresetFile(qint64 presetType);
bool UsePhocusPresetFile(qint64 presetType);

// Folder tails below the user's Application Support folder, colon-separated,
// without a leading or trailing ":".
QString kLRPresetsFolderAddition(const QString& language = {});
QString kACRPresetsFolderAddition(const QString& language = {});
QString kPhocusColorCorrectionsFolderAddition(const QString& language = {});
QString kLREditingPresetsFolder(const QString& language = {});

// File extensions, dot included.
QString kExtensionLRTemplate(const QString& language = {});
QString kExtensionXMP(const QString& language = {});
QString kExtensionXML(const QString& language = {});

// The extension and the name prompt of a kind; the empty text for a value
// that is none of the three kinds.
QString Extension(qint64 presetType);
QString SavePromptText(qint64 presetType);

// The colon path of the user's Application Support folder ($XDG_DATA_HOME),
// always ending in ":", also while the folder does not exist yet.
QString ApplicationSupportColonPath();

// The default Phocus preset folder and Lightroom's external-editor preset
// folder: the Application Support colon path followed by the folder's tail.
QString DefaultPhocusFolderPath();
QString DefaultLREditorPresetPath();

} // namespace PresetKinds
