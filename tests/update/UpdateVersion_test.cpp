/*
 * Pins how dotted version strings are read, compared with the installed version and turned into
 * display text. A string is split into up to five used fields, in the order of InstalledVersion's
 * members, and VersionFieldNumber gives the number a field begins with. CheckVersion returns
 * whether the installed copy is up to date and reports through its last argument whether it is
 * ahead. The tests are tables of inputs and results that share only the two constants below.
 */
#include "update/UpdateVersion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The members are major, minor, bug, stage and nonRelease. Stage 3 is a final release and 2 a
// beta, so the second constant is 1.6 beta 4.
constexpr InstalledVersion kRelease16{1, 6, 0, 3, 0};
constexpr InstalledVersion kBeta16b4{1, 6, 0, 2, 4};

TEST(UpdateVersion, ComparingWithTheInstalledVersion)
{
    const struct
    {
        InstalledVersion installed;
        // Missing or unreadable fields count as 0 and fields after the fifth are ignored, so ""
        // and "x.y" both compare as version 0.
        const char* version;
        bool upToDate;
        // Set when the installed copy is ahead, in which case it is up to date as well. A lower
        // last number alone does not set it: 1.6.0.2.3 against beta 4 is up to date but not newer.
        bool newer;
    } cases[] = {
        // An installed final release 1.6.0.
        {kRelease16, "1.7", false, false},
        {kRelease16, "1.6", true, false},
        {kRelease16, "1.6.0.0.9", true, false},
        {kRelease16, "1.6.0.2.1", true, false},
        {kRelease16, "1.5.9", true, true},
        {kRelease16, "2", false, false},
        {kRelease16, "0.99", true, true},
        {kRelease16, "1.6.1", false, false},
        {kRelease16, "", true, true},
        {kRelease16, "x.y", true, true},
        {kRelease16, "1.6.0.3.0.7.8", true, false},
        // An installed beta 4 of 1.6.0.
        {kBeta16b4, "1.6.0.3.0", false, false},
        {kBeta16b4, "1.6.0.1.9", true, true},
        {kBeta16b4, "1.6.0.2.5", false, false},
        {kBeta16b4, "1.6.0.2.4", true, false},
        {kBeta16b4, "1.6.0.2.3", true, false},
        {kBeta16b4, "1.6", true, true}, // stage 0 reads below beta
        // A pre-release without a non-release number counts as final.
        {{1, 6, 0, 0, 0}, "1.6.0.3.0", true, false},
        {{1, 6, 0, 1, 0}, "1.6.0.2.9", true, false},
        // Numbers as the field begins with them.
        {kRelease16, "1.7beta", false, false},
        {kRelease16, " 1.6", true, false},
        {kRelease16, "1e1", false, false},
        {kRelease16, "+1.6", true, false},
        {kRelease16, "-1", true, true},
        {kRelease16, "99999999999999999999999999999999", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " against " << c.installed.major << "."
                                        << c.installed.minor << "." << c.installed.bug << " stage "
                                        << c.installed.stage << " #" << c.installed.nonRelease);
        bool newer = !c.newer; // must be set either way
        EXPECT_EQ(CheckVersion(QString::fromLatin1(c.version), c.installed, newer), c.upToDate);
        EXPECT_EQ(newer, c.newer);
    }
}

TEST(UpdateVersion, FieldNumbers)
{
    const struct
    {
        const char* field;
        // Reading stops where the number does: "12abc" gives 12, and "2e+" gives 2 because an
        // exponent without digits is dropped. A field that does not begin with a number gives 0.
        double number;
    } cases[] = {
        {"", 0}, {"7", 7}, {"07", 7}, {"12abc", 12}, {"abc", 0}, {"-3", -3}, {"+4", 4},
        {" 5", 5}, {"2e2", 200}, {"2e", 2}, {"2e+", 2}, {"1e-2", 0.01}, {"-", 0}, {"e5", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(VersionFieldNumber(QString::fromLatin1(c.field)), c.number) << c.field;
    // Too large a number becomes infinity with its sign kept, so it still orders correctly in a
    // comparison; too small a one becomes 0.
    EXPECT_TRUE(std::isinf(VersionFieldNumber(QStringLiteral("1e999"))));
    EXPECT_GT(VersionFieldNumber(QStringLiteral("1e999")), 0);
    EXPECT_LT(VersionFieldNumber(QStringLiteral("-1e999")), 0);
    EXPECT_EQ(VersionFieldNumber(QStringLiteral("1e-999")), 0);
    // U+0663 is the Arabic-Indic digit three, which a Unicode-aware reader would take as 3.
    EXPECT_EQ(VersionFieldNumber(QString(QChar(0x0663))), 0) << "only ASCII digits are read";
}

TEST(UpdateVersion, TheLatestVersionText)
{
    const struct
    {
        const char* version;
        // Major and minor are copied as text, so "01.06" keeps its zeros. A bug number of 0 is
        // left out, and a pre-release adds a stage letter and its number: 1.7.1.1.3 becomes
        // 1.7.1a3. An unreadable stage counts as 0, whose letter is d.
        const char* shown;
    } cases[] = {
        {"1.7", "1.7"},
        {"1.7.2", "1.7.2"},
        {"1.7.0.3.4", "1.7"},
        {"1.7.0.2.5", "1.7b5"},
        {"1.7.1.1.3", "1.7.1a3"},
        {"2.0.0.0.12", "2.0d12"},
        {"1.7.0.5.2", "1.72"},
        {"1.7.0.x.2", "1.7d2"},
        {"01.06", "01.06"},
        {"1", "1."},
        {"", "."},
        {"1.7.0.2.5.9", "1.7b5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LatestVersionText(QString::fromLatin1(c.version)),
                  QStringLiteral("Latest Version: ") + QString::fromLatin1(c.shown))
            << c.version;
    }
}

TEST(UpdateVersion, TheInstalledVersionText)
{
    const struct
    {
        InstalledVersion installed;
        // The suffix needs both a stage below final and a number other than 0: {1, 6, 0, 2, 0}
        // shows 1.6, and the 7 of {1, 6, 3, 3, 7} is dropped.
        const char* shown;
    } cases[] = {
        {kRelease16, "1.6"},
        {kBeta16b4, "1.6b4"},
        {{1, 6, 2, 1, 3}, "1.6.2a3"},
        {{2, 0, 0, 0, 12}, "2.0d12"},
        {{1, 6, 0, 2, 0}, "1.6"},
        {{1, 6, 3, 3, 7}, "1.6.3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InstalledVersionText(c.installed), QStringLiteral("Installed Version: ") + QString::fromLatin1(c.shown));
}

} // namespace
