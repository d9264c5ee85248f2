#include "presets/LuaText.h"

QString LuaText::Quoted(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code == u'\\' || code == u'"') {
            quoted += QLatin1Char('\\');
            quoted += ch;
        } else if (code == u'\n') {
            quoted += QLatin1String("\\n");
        } else if (code == u'\r') {
            quoted += QLatin1String("\\r");
        } else if (code < 0x20 || code == 0x7F) {
            // Three digits always, so that a digit after the escape cannot be
            // read as part of it.
            quoted += QStringLiteral("\\%1").arg(static_cast<int>(code), 3, 10, QLatin1Char('0'));
        } else {
            quoted += ch;
        }
    }
    quoted += QLatin1Char('"');
    return quoted;
}
