#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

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

#define KT_TEXT_MODULE_PREFIX "Tarnix11StringsToTranslate."
KT_TEXT_MODULE(KT_TARNIX11_STRINGS_TO_TRANSLATE)
#undef KT_TEXT_MODULE_PREFIX

} // namespace Tarnix11StringsToTranslate
