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

QString FillPlaceholders(const QString& text, const QList<std::pair<QString, QString>>& tokensAndValues)
{
    QString filled;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype bestAt = -1;
        const std::pair<QString, QString>* best = nullptr;
        for (const auto& pair : tokensAndValues) {
            if (pair.first.isEmpty())
                continue;
            const qsizetype at = text.indexOf(pair.first, from, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            if (bestAt < 0 || at < bestAt || (at == bestAt && pair.first.size() > best->first.size())) {
                bestAt = at;
                best = &pair;
            }
        }
        if (!best)
            break;
        filled += QStringView(text).mid(from, bestAt - from);
        filled += best->second;
        from = bestAt + best->first.size();
    }
    filled += QStringView(text).mid(from);
    return filled;
}
