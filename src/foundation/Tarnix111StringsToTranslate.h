#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

#include <vector>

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

#define KT_TARNIX111_STRINGS_TO_TRANSLATE_ACCESSOR(Name, English) KT_LOCALIZED_TEXT(Tarnix111StringsToTranslate, Name, English)
KT_TARNIX111_STRINGS_TO_TRANSLATE(KT_TARNIX111_STRINGS_TO_TRANSLATE_ACCESSOR)
#undef KT_TARNIX111_STRINGS_TO_TRANSLATE_ACCESSOR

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
#define KT_TARNIX111_STRINGS_TO_TRANSLATE_ENTRY(Name, English) {"Tarnix111StringsToTranslate." #Name, English, &Name},
        KT_TARNIX111_STRINGS_TO_TRANSLATE(KT_TARNIX111_STRINGS_TO_TRANSLATE_ENTRY)
#undef KT_TARNIX111_STRINGS_TO_TRANSLATE_ENTRY
    };
    return texts;
}

} // namespace Tarnix111StringsToTranslate
