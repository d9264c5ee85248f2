/*
 * Turns a stored preset kind into its file extension and save prompt, and builds default preset
 * folders as colon paths. The kind's number is compared in the three Use tests alone; Extension
 * and SavePromptText ask them in turn. Folder tails and extensions are looked up by key through
 * GetLocalizedString, and the path functions append a tail to the Application Support base.
 * Nothing is stored here, so the functions can be called in any order.
 */
#include "presets/PresetKinds.h"

#include "foundation/LocalizedText.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "platform/ColonPath.h"

#include <QStandardPaths>

bool PresetKinds::UseLRPresetFile(qint64 presetType)
{
    return presetType == kLightroom;
}

bool PresetKinds::UseACRPresetFile(qint64 presetType)
{
    return presetType == kCameraRaw;
}

bool PresetKinds::UsePhocusPresetFile(qint64 presetType)
{
    return presetType == kPhocus;
}

QString PresetKinds::kLRPresetsFolderAddition(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kLRPresetsFolderAddition",
                              "Adobe:Lightroom:Develop Presets:User Presets", language);
}

QString PresetKinds::kACRPresetsFolderAddition(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kACRPresetsFolderAddition", "Adobe:CameraRaw:Settings", language);
}

QString PresetKinds::kPhocusColorCorrectionsFolderAddition(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kPhocusColorCorrectionsFolderAddition",
                              "Phocus:Settings:User defined:Color Corrections", language);
}

QString PresetKinds::kLREditingPresetsFolder(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kLREditingPresetsFolder", "Adobe:Lightroom:External Editor Presets",
                              language);
}

QString PresetKinds::kExtensionLRTemplate(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kExtensionLRTemplate", ".lrtemplate", language);
}

QString PresetKinds::kExtensionXMP(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kExtensionXMP", ".xmp", language);
}

QString PresetKinds::kExtensionXML(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kExtensionXML", ".xml", language);
}

// Looks the text up with the default language argument; a caller that wants a particular language
// has to call the kExtension functions itself.
QString PresetKinds::Extension(qint64 presetType)
{
    if (UseLRPresetFile(presetType))
        return kExtensionLRTemplate();
    if (UseACRPresetFile(presetType))
        return kExtensionXMP();
    if (UsePhocusPresetFile(presetType))
        return kExtensionXML();
    // With this empty text PresetFileName::FromTypedName adds nothing: "Warm" stays "Warm" as file
    // name and as preset name.
    return {};
}

QString PresetKinds::SavePromptText(qint64 presetType)
{
    if (UseLRPresetFile(presetType))
        return TarnixStringsToTranslate::kSaveLRPreset();
    if (UseACRPresetFile(presetType))
        return TarnixStringsToTranslate::kSaveACRPreset();
    if (UsePhocusPresetFile(presetType))
        return Tarnix11StringsToTranslate::kSavePhocusPreset();
    return {};
}

QString PresetKinds::ApplicationSupportColonPath()
{
    // The generic location has no organisation or application name in it, so the editors' own
    // folder tails can follow it directly.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Asked for as a folder, so the ":" that separates the tail is there even
    // before anything has created the folder.
    return ColonPathFromPosix(folder, true);
}

QString PresetKinds::DefaultPhocusFolderPath()
{
    // Joined without a separator, because the base already ends in ":"; a tail with a leading ":"
    // would double it.
    return ApplicationSupportColonPath() + kPhocusColorCorrectionsFolderAddition();
}

QString PresetKinds::DefaultLREditorPresetPath()
{
    return ApplicationSupportColonPath() + kLREditingPresetsFolder();
}
