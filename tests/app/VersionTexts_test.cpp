/*
 * Checks how the application turns its version numbers into text, and how it expands the markers
 * in a message. A table of cases runs through one parameterised test, which sets the numbers and
 * then asks for the composed text. Two plain tests cover the stage words and the marker
 * characters. SetVersionData has to come first in each version check, because the texts are made
 * from the numbers stored in the application object.
 */
#include "app/KorvelTarnixApp.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    int major, minor, bug, stage, nonRelease;
    const char* prefix;
    bool withStage;
    const char* expected;
};

// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace; failures
// then show the case name instead of raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VersionTextsTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionTextsTest, ComposesTheVersionText)
{
    const VersionCase& c = GetParam();
    KorvelTarnixApp app;
    app.SetVersionData(c.major, c.minor, c.bug, c.stage, c.nonRelease);
    EXPECT_EQ(app.GetVersionString(QString::fromUtf8(c.prefix), c.withStage), QString::fromUtf8(c.expected));
}

// Only the first two numbers replace "##"; the third number and the stage suffix go to the end of
// the whole text, hence "1.6 of Beta.2b". The last three cases fit a division by 90, giving the
// quotient and then character 96 plus the remainder: 182 gives 2 and 2, so "2b".
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, VersionTextsTest,
    ::testing::Values(
        VersionCase{"splash_release", 1, 6, 0, 3, 0, "@@ Version ##", false, " Version 1.6"},
        VersionCase{"about_release_stage_word", 1, 6, 0, 3, 0, "@@ Version ##", true, "Release Version 1.6"},
        VersionCase{"title_release", 1, 6, 0, 3, 0, "KorvelTarnix", true, "KorvelTarnix 1.6"},
        VersionCase{"splash_beta", 1, 6, 2, 2, 3, "@@ Version ##", false, " Version 1.6.2b3"},
        VersionCase{"about_beta", 1, 6, 2, 2, 3, "@@ Version ##", true, "Beta Version 1.6.2b3"},
        VersionCase{"title_beta", 1, 6, 2, 2, 3, "KorvelTarnix", true, "KorvelTarnix 1.6.2b3"},
        VersionCase{"no_hashes_keeps_at_signs", 1, 6, 0, 3, 0, "@@", true, "@@ 1.6"},
        VersionCase{"empty_prefix", 1, 6, 0, 3, 0, "", true, " 1.6"},
        VersionCase{"appends_go_to_the_end", 1, 6, 2, 2, 0, "Version ## of @@", true, "Version 1.6 of Beta.2b"},
        VersionCase{"every_marker_replaced", 1, 6, 0, 3, 0, "## @@ ## @@", true, "1.6 Release 1.6 Release"},
        VersionCase{"unknown_stage_adds_nothing", 1, 6, 0, 7, 0, "@@ Version ##", true, " Version 1.6"},
        VersionCase{"non_release_91", 1, 6, 0, 3, 91, "X", false, "X 1.61a"},
        VersionCase{"non_release_182", 1, 6, 0, 3, 182, "X", false, "X 1.62b"},
        VersionCase{"non_release_90_char_before_a", 1, 6, 0, 3, 90, "X", false, "X 1.61`"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

TEST(StageStrings, FollowTheStageCode)
{
    KorvelTarnixApp app;
    const struct
    {
        int stage;
        const char* shortWord;
        const char* longWord;
    } cases[] = {{0, "d", "Dev"}, {1, "a", "Alpha"}, {2, "b", "Beta"}, {3, "", "Release"}};
    for (const auto& c : cases) {
        app.SetVersionData(1, 6, 0, c.stage, 0);
        // The old text shows that stage 3 really writes an empty short word.
        QString s = QStringLiteral("old");
        QString l = QStringLiteral("old");
        app.GetStageStrings(s, l);
        EXPECT_EQ(s, QString::fromUtf8(c.shortWord)) << c.stage;
        EXPECT_EQ(l, QString::fromUtf8(c.longWord)) << c.stage;
    }
    // An unknown stage leaves both strings as the caller had them.
    app.SetVersionData(1, 6, 0, 9, 0);
    QString s = QStringLiteral("kept");
    QString l = QStringLiteral("kept too");
    app.GetStageStrings(s, l);
    EXPECT_EQ(s, QStringLiteral("kept"));
    EXPECT_EQ(l, QStringLiteral("kept too"));
}

TEST(ReformatString, TurnsMarkersInOrder)
{
    KorvelTarnixApp app;
    // Each marker is replaced on its own, so two "@" signs give two line breaks.
    EXPECT_EQ(app.ReformatString(QStringLiteral("A#@@*B")),
              QStringLiteral("A\u2122\n\n\u2022B"));
    EXPECT_EQ(app.ReformatString(QStringLiteral("plain text")), QStringLiteral("plain text"));
}

} // namespace
