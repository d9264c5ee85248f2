/*
 * Checks how GetLocalizedString picks between an installed translation and the English default
 * given by the caller. The tests count on a TableTranslator answering from its construction until
 * it goes out of scope, so each one keeps it as a local and leaves nothing behind for the next
 * test. All of them use the same key, which has no translation until a table supplies one.
 */
#include "foundation/LocalizedText.h"

#include "support/TableTranslator.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

const char* const kKey = "LocalizedTextTest.kGreeting";
const char* const kEnglish = "Hello";

TEST(LocalizedText, WithoutTranslationGivesTheEnglishDefaultForAnyLanguage)
{
    for (const QString& language : {QString(), QString("en"), QString("de")}) {
        SCOPED_TRACE(language.toStdString());
        EXPECT_EQ(GetLocalizedString(kKey, kEnglish, language), QString("Hello"));
    }
}

TEST(LocalizedText, EnglishDefaultIsDecodedAsUtf8)
{
    // "Café ™ •": two- and three-byte sequences must become single characters.
    const QString text = GetLocalizedString(kKey, "Caf\xC3\xA9 \xE2\x84\xA2 \xE2\x80\xA2");
    const QString expected = QString("Caf") + QChar(0x00E9) + ' ' + QChar(0x2122) + ' '
                             + QChar(0x2022);
    EXPECT_EQ(text, expected);
    // "Café" is 4 characters, and two spaces and two symbols make 8. Reading the bytes as Latin-1
    // would give 13.
    EXPECT_EQ(text.size(), 8);
}

TEST(LocalizedText, EmptyDefaultStaysEmpty)
{
    EXPECT_TRUE(GetLocalizedString(kKey, "").isEmpty());
}

TEST(LocalizedText, InstalledTranslationAnswersItsKeysInItsLanguage)
{
    // The "LanguageCode" entry tells which language the table serves: "de" matches it, "fr" does
    // not and gets English, and an empty language takes whatever is installed.
    TableTranslator german({{"LanguageCode", "de"}, {kKey, QString("Hallo")}});

    struct Case
    {
        const char* name;
        const char* key;
        QString language;
        QString expected;
    };
    const Case cases[] = {
        {"translated key, platform's choice", kKey, QString(), "Hallo"},
        {"translated key, installed language", kKey, "de", "Hallo"},
        {"translated key, other language", kKey, "fr", "Hello"},
        {"untranslated key, platform's choice", "LocalizedTextTest.kOther", QString(), "Hello"},
        {"untranslated key, installed language", "LocalizedTextTest.kOther", "de", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetLocalizedString(c.key, kEnglish, c.language), c.expected);
    }
}

TEST(LocalizedText, TranslationWithoutLanguageCodeServesOnlyThePlatformsChoice)
{
    // With no "LanguageCode" entry there is nothing to match "de" against, so only the call that
    // names no language gets "Hallo".
    TableTranslator unnamed({{kKey, QString("Hallo")}});
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hallo"));
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish, "de"), QString("Hello"));
}

TEST(LocalizedText, TranslationOfAnotherContextIsIgnored)
{
    TableTranslator german({{"LanguageCode", "de"}, {kKey, QString("Hallo")}});
    // Qt returns the source text when no translator answers, so getting the key back shows that
    // the table stayed silent for this context.
    EXPECT_EQ(QCoreApplication::translate("SomeOtherContext", kKey), QString(kKey));
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hallo"));
}

TEST(LocalizedText, RemovingTheTranslationBringsEnglishBack)
{
    {
        TableTranslator german({{"LanguageCode", "de"}, {kKey, QString("Hallo")}});
        ASSERT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hallo"));
    }
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hello"));
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish, "de"), QString("Hello"));
}

TEST(LocalizedText, EveryCallIsAFreshLookup)
{
    // This lookup must come before the table exists: an English answer remembered from here would
    // make the second one fail.
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hello"));
    TableTranslator german({{"LanguageCode", "de"}, {kKey, QString("Hallo")}});
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish), QString("Hallo"));
}

TEST(LocalizedText, NonAsciiTranslationComesBackUnchanged)
{
    const QString translated = QString("Gr") + QChar(0x00FC) + QChar(0x00DF) + QString(" Gott");
    TableTranslator german({{"LanguageCode", "de"}, {kKey, translated}});
    EXPECT_EQ(GetLocalizedString(kKey, kEnglish, "de"), translated);
}

} // namespace
