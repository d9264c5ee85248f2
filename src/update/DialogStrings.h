#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

#include <vector>

// Button captions of the update check's windows beyond OK and Cancel.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_DIALOG_STRINGS(X) \
    X(IDS_Later, "Later")

namespace DialogStrings {

#define KT_DIALOG_STRINGS_ACCESSOR(Name, English) KT_LOCALIZED_TEXT(DialogStrings, Name, English)
KT_DIALOG_STRINGS(KT_DIALOG_STRINGS_ACCESSOR)
#undef KT_DIALOG_STRINGS_ACCESSOR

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
#define KT_DIALOG_STRINGS_ENTRY(Name, English) {"DialogStrings." #Name, English, &Name},
        KT_DIALOG_STRINGS(KT_DIALOG_STRINGS_ENTRY)
#undef KT_DIALOG_STRINGS_ENTRY
    };
    return texts;
}

} // namespace DialogStrings
