#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

#include <vector>

// The Phocus counterparts of the Lightroom and Camera Raw texts, the message
// about a missing preset folder ("#1" is the folder's path in double quotes,
// replaced once) and the warning added to it for Lightroom.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_TARNIX11_STRINGS_TO_TRANSLATE(X) \
    X(kSavePhocusPreset, "Save Phocus preset to file:") \
    X(kOpenPhocusPresetsFolder, "Open Phocus Presets Folder...") \
    X(kPhocusPresetsFolder, "Phocus Presets Folder") \
    X(kChoosePhocusPresetsFolder, "Choose Your Phocus Presets Folder") \
    X(kPhocusPreset, "Save To Phocus") \
    X(kPhocus, "Phocus") \
    X(kErrMissingFolder2, "Folder #1 is missing!") \
    X(kLRPrefsWarning, "Make sure that in Lightroom's Preferences:Presets panel, <Store presets with catalog> is unchecked.") \
    X(kCombinePhocus, "Combine Phocus Presets...")

namespace Tarnix11StringsToTranslate {

#define KT_TARNIX11_STRINGS_TO_TRANSLATE_ACCESSOR(Name, English) KT_LOCALIZED_TEXT(Tarnix11StringsToTranslate, Name, English)
KT_TARNIX11_STRINGS_TO_TRANSLATE(KT_TARNIX11_STRINGS_TO_TRANSLATE_ACCESSOR)
#undef KT_TARNIX11_STRINGS_TO_TRANSLATE_ACCESSOR

// One text of the module: its lookup key, its English default and its accessor.
struct Entry
{
    const char* key;
    const char* english;
    QString (*text)(const QString& language);
};

// Every text of the module, in the module's order.
inline const std::vector<Entry>& AllTexts()
{
    static const std::vector<Entry> texts = {
#define KT_TARNIX11_STRINGS_TO_TRANSLATE_ENTRY(Name, English) {"Tarnix11StringsToTranslate." #Name, English, &Name},
        KT_TARNIX11_STRINGS_TO_TRANSLATE(KT_TARNIX11_STRINGS_TO_TRANSLATE_ENTRY)
#undef KT_TARNIX11_STRINGS_TO_TRANSLATE_ENTRY
    };
    return texts;
}

} // namespace Tarnix11StringsToTranslate
