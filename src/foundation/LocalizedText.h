#pragma once

#include <QString>

#include <vector>

// The lookup behind every localisable text: the text for `key`
// ("Module.kName") in `language`, or `englishDefault` when no translation has
// it. The empty language leaves the choice to the installed translators.
QString GetLocalizedString(const char* key, const char* englishDefault, const QString& language = {});

// Declares the accessor of one localisable text of a text module:
//   KT_LOCALIZED_TEXT(CheckerStrings, kOK, "OK")
// gives `QString CheckerStrings::kOK(const QString& language = {})`.
#define KT_LOCALIZED_TEXT(Module, Name, English)                                           \
    inline QString Name(const QString& language = {})                                      \
    {                                                                                      \
        return GetLocalizedString(#Module "." #Name, English, language);                  \
    }

// One text of a text module: its lookup key, its English default and its
// accessor.
struct LocalizedTextEntry
{
    const char* key;
    const char* english;
    QString (*text)(const QString& language);
};

// The body of a text module: for the module's list of texts (a macro
// `LIST(X)` of entries X(kName, "English default")), an accessor
// `QString kName(const QString& language = {})` per text and `AllTexts()`,
// every text in the list's order. The lookup keys start with
// KT_TEXT_MODULE_PREFIX, defined around the use:
//   namespace CheckerStrings {
//   #define KT_TEXT_MODULE_PREFIX "CheckerStrings."
//   KT_TEXT_MODULE(KT_CHECKER_STRINGS)
//   #undef KT_TEXT_MODULE_PREFIX
//   }
#define KT_TEXT_MODULE(LIST)                                                               \
    LIST(KT_TEXT_MODULE_ACCESSOR_)                                                         \
    using Entry = LocalizedTextEntry;                                                      \
    inline const std::vector<Entry>& AllTexts()                                            \
    {                                                                                      \
        static const std::vector<Entry> texts = {LIST(KT_TEXT_MODULE_ENTRY_)};             \
        return texts;                                                                      \
    }

// Helpers of KT_TEXT_MODULE.
#define KT_TEXT_MODULE_ACCESSOR_(Name, English)                                            \
    inline QString Name(const QString& language = {})                                      \
    {                                                                                      \
        return GetLocalizedString(KT_TEXT_MODULE_PREFIX #Name, English, language);        \
    }
#define KT_TEXT_MODULE_ENTRY_(Name, English) {KT_TEXT_MODULE_PREFIX #Name, English, &Name},
