#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// The message of a failed preset averaging and the name of the Lightroom
// external-editor preset.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_TARNIX_STRINGS_EXTRA(X) \
    X(kErrReadingPreset, "There was an unexpected error while reading from or writing to a preset file.") \
    X(kLRExternalEditorName, "KorvelTarnix Editing")

namespace TarnixStringsExtra {

#define KT_TEXT_MODULE_PREFIX "TarnixStringsExtra."
KT_TEXT_MODULE(KT_TARNIX_STRINGS_EXTRA)
#undef KT_TEXT_MODULE_PREFIX

} // namespace TarnixStringsExtra
