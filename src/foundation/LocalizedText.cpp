#include "foundation/LocalizedText.h"

#include <QCoreApplication>

// Translations are installed as ordinary QTranslators whose context is
// "KorvelTarnix" and whose source texts are the text keys. A translator that
// has nothing for a key hands the key back, which is how a missing
// translation is told apart from a real one.
QString GetLocalizedString(const char* key, const char* englishDefault, const QString& language)
{
    // Only the installed translators' language is available; a request for
    // another language falls back to English like any untranslated key.
    if (!language.isEmpty()) {
        const QString installed =
            QCoreApplication::translate("KorvelTarnix", "LanguageCode");
        if (installed != language)
            return QString::fromUtf8(englishDefault);
    }
    const QString translated = QCoreApplication::translate("KorvelTarnix", key);
    if (translated == QLatin1String(key))
        return QString::fromUtf8(englishDefault);
    return translated;
}
