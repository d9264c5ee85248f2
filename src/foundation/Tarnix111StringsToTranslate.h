#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// The question whether to create a missing Phocus preset folder, its No and
// Yes captions, and the message when the folder still cannot be found.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_TARNIX111_STRINGS_TO_TRANSLATE(X) \
    X(kCreateUserPresetFolderPrompt, "Would you like to create the user presets folder at this location?") \
    X(kUnexpectedError, "Unexpected error.") \
    X(kNo, "No") \
    X(kYes, "Yes")

namespace Tarnix111StringsToTranslate {

#define KT_TEXT_MODULE_PREFIX "Tarnix111StringsToTranslate."
KT_TEXT_MODULE(KT_TARNIX111_STRINGS_TO_TRANSLATE)
#undef KT_TEXT_MODULE_PREFIX

} // namespace Tarnix111StringsToTranslate
