#include "foundation/TextReplace.h"

QString ReplaceAllNoCase(QString text, const QString& token, const QString& value)
{
    // QString::replace with an empty `before` would insert the value between
    // every two characters.
    if (token.isEmpty())
        return text;
    // Qt collects the matches in the original text before it inserts
    // anything, so the inserted values are never searched.
    return text.replace(token, value, Qt::CaseInsensitive);
}

QString ReplaceFirst(QString text, const QString& token, const QString& value)
{
    if (token.isEmpty())
        return text;
    const qsizetype at = text.indexOf(token, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    return text.replace(at, token.size(), value);
}
