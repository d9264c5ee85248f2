#pragma once

#include <QString>

// The file name and the preset name that a cleaned, typed name gives for a
// kind's extension. A name that already ends with the extension, in any
// letter case, keeps it as typed and the preset name is the name without
// it; any other name gets the extension appended and is itself the preset
// name.
struct PresetFileName
{
    QString fileName;
    QString presetName;

    static PresetFileName FromTypedName(const QString& cleanedName, const QString& extension);

    // False when nothing would be saved under a name of its own: the typed
    // name was empty or was the extension alone.
    bool IsUsable() const { return !presetName.isEmpty(); }
};
