#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// Button captions of the update check's windows beyond OK and Cancel.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_DIALOG_STRINGS(X) \
    X(IDS_Later, "Later")

namespace DialogStrings {

#define KT_TEXT_MODULE_PREFIX "DialogStrings."
KT_TEXT_MODULE(KT_DIALOG_STRINGS)
#undef KT_TEXT_MODULE_PREFIX

} // namespace DialogStrings
