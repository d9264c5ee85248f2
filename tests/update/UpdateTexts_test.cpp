/*
 * Pins the English wording of the update texts, the keys they are listed under and the way an
 * error code is put into one of them. A text is a function that takes a language and returns a
 * QString; the tests call it directly or through the lists from AllTexts(), whose entries pair a
 * key with such a function. The expected strings are the English defaults, so they hold only while
 * no translation is in effect.
 */
#include "foundation/TextReplace.h"
#include "update/DialogStrings.h"
#include "update/SoftwareUpdateSTRs.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(UpdateTexts, WithoutATranslationEveryTextIsItsEnglishDefault)
{
    const struct
    {
        // A call through a pointer cannot use a default argument, so the loop passes the language
        // explicitly.
        QString (*text)(const QString&);
        const char* english;
    } cases[] = {
        {SoftwareUpdateSTRs::IDS_SU_Checking, "Checking for updates..."},
        {SoftwareUpdateSTRs::IDS_SU_CommError, "There was a problem retrieving information about the latest "
                                               "release. Please try again later (#1)."},
        {SoftwareUpdateSTRs::IDS_SU_InstalledVersion, "Installed Version:"},
        {SoftwareUpdateSTRs::IDS_SU_LatestVersion, "Latest Version:"},
        {SoftwareUpdateSTRs::IDS_SU_MoreInformation, "More information..."},
        {SoftwareUpdateSTRs::IDS_SU_NewerVersion,
         "This application is newer than the currently available version on the web."},
        {SoftwareUpdateSTRs::IDS_SU_UpToDate, "Your software is up to date."},
        {SoftwareUpdateSTRs::IDS_SU_UpToDate1,
         "The newest version of the software is already installed on this computer."},
        {SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable,
         "A newer version of this application is available.\rClick OK to download from the web site."},
        {DialogStrings::IDS_Later, "Later"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text({}), QString::fromUtf8(c.english));
        // A language that is not installed falls back to English too.
        EXPECT_EQ(c.text(QStringLiteral("DEU")), QString::fromUtf8(c.english));
    }
}

TEST(UpdateTexts, TheModulesListTheirTextsUnderTheirOwnKeys)
{
    ASSERT_EQ(SoftwareUpdateSTRs::AllTexts().size(), 9u);
    for (const auto& entry : SoftwareUpdateSTRs::AllTexts())
        EXPECT_TRUE(QByteArray(entry.key).startsWith("SoftwareUpdateSTRs.IDS_SU_")) << entry.key;
    // ASSERT ends the test on a wrong count, because front() below needs an entry to read.
    ASSERT_EQ(DialogStrings::AllTexts().size(), 1u);
    EXPECT_STREQ(DialogStrings::AllTexts().front().key, "DialogStrings.IDS_Later");
}

TEST(UpdateTexts, OnlyTheNewVersionTextHasALineBreak)
{
    const QString text = SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable();
    EXPECT_EQ(text.size(), 89);
    // The first sentence fills indexes 0 to 48, the carriage return sits at 49 and 39 characters
    // follow it, which makes 89.
    EXPECT_EQ(text.indexOf(QChar(13)), 49);
    for (const auto& entry : SoftwareUpdateSTRs::AllTexts()) {
        // The entry is recognised by its function's address, so neither its key nor its place in
        // the list matters.
        if (entry.text == &SoftwareUpdateSTRs::IDS_SU_NewVersionAvailable)
            continue;
        const QString other = entry.text({});
        EXPECT_FALSE(other.contains(QChar(13)) || other.contains(QChar(10))) << entry.key;
    }
}

TEST(UpdateTexts, TheErrorCodeFillsTheParentheses)
{
    // Zero, a positive and a negative code; the last must keep its sign, ending the text in
    // "(-1005).".
    for (const int code : {0, 42, -1005}) {
        const QString text =
            ReplaceFirst(SoftwareUpdateSTRs::IDS_SU_CommError(), QStringLiteral("#1"), QString::number(code));
        EXPECT_EQ(text, QStringLiteral("There was a problem retrieving information about the latest release. "
                                       "Please try again later (")
                            + QString::number(code) + QStringLiteral(")."));
    }
}

} // namespace
