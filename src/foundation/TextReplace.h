#pragma once

#include <QString>

// Placeholder filling for fetched texts. Translations may spell a token with
// other capitals ("{appName}" for "{appname}"), so letters match without
// regard to case. A text whose translation dropped the token comes back as it
// was, and an empty token changes nothing.

// Every occurrence of `token` in `text` becomes `value`. Occurrences are found
// in the original text only: a value that itself holds the token is not
// filled again.
QString ReplaceAllNoCase(QString text, const QString& token, const QString& value);

// Only the first occurrence of `token` becomes `value`, for messages whose
// later occurrences must stay as they are.
QString ReplaceFirst(QString text, const QString& token, const QString& value);
