/*
 * Gives "Warm.XMP" typed for ".xmp" the file name "Warm.XMP" and the preset name "Warm".
 */
#include "presets/PresetFileName.h"

PresetFileName PresetFileName::FromTypedName(const QString& cleanedName, const QString& extension)
{
    if (!extension.isEmpty() && cleanedName.endsWith(extension, Qt::CaseInsensitive))
        return {cleanedName, cleanedName.left(cleanedName.size() - extension.size())};
    return {cleanedName + extension, cleanedName};
}
