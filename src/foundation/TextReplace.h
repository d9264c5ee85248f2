#pragma once

#include <QList>
#include <QString>

#include <utility>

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

// Every placeholder of a message filled in one pass: at each place where one
// of the tokens stands (the earliest, then the longest), its value goes in,
// and values are never searched again, so a file name or a system's reason
// holding "#1" or "#2" stays as it is.
QString FillPlaceholders(const QString& text, const QList<std::pair<QString, QString>>& tokensAndValues);
