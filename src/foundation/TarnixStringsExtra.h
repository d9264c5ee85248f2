#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

#include <vector>

// The message of a failed preset averaging and the name of the Lightroom
// external-editor preset.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_TARNIX_STRINGS_EXTRA(X) \
    X(kErrReadingPreset, "There was an unexpected error while reading from or writing to a preset file.") \
    X(kLRExternalEditorName, "KorvelTarnix Editing")

namespace TarnixStringsExtra {

#define KT_TARNIX_STRINGS_EXTRA_ACCESSOR(Name, English) KT_LOCALIZED_TEXT(TarnixStringsExtra, Name, English)
KT_TARNIX_STRINGS_EXTRA(KT_TARNIX_STRINGS_EXTRA_ACCESSOR)
#undef KT_TARNIX_STRINGS_EXTRA_ACCESSOR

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
#define KT_TARNIX_STRINGS_EXTRA_ENTRY(Name, English) {"TarnixStringsExtra." #Name, English, &Name},
        KT_TARNIX_STRINGS_EXTRA(KT_TARNIX_STRINGS_EXTRA_ENTRY)
#undef KT_TARNIX_STRINGS_EXTRA_ENTRY
    };
    return texts;
}

} // namespace TarnixStringsExtra
