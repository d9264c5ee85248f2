#pragma once

#include <QString>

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
