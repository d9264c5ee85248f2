// The text forms of Booleans and numbers in the XML preferences file.
#include "preferences/PreferenceValueText.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace PreferenceValueText;

namespace {

// Pins down how preference values turn into text and back: Booleans, 64-bit integers and doubles.
// Reading is lenient, taking the number at the start of the text and giving zero or false when
// there is none, while writing gives one fixed form. Numbers too large for their type go to its
// limit or to infinity. The last test repeats a few double conversions under a German locale,
// which it must undo because that setting is shared by the whole process.
TEST(PreferenceValueText, BooleansAreTrueOnlyForTrueInAnyCase)
{
    EXPECT_EQ(FromBoolean(true), QStringLiteral("True"));
    EXPECT_EQ(FromBoolean(false), QStringLiteral("False"));
    const struct
    {
        const char* text;
        bool value;
    } cases[] = {
        {"True", true}, {"true", true}, {"TRUE", true}, {"tRuE", true},  {"False", false}, {"1", false},
        {"yes", false}, {" true", false}, {"true ", false}, {"", false}, {"truex", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToBoolean(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

// The nearest double to 9223372036854775807 is 2^63, one above the largest qint64, so a value read
// as a double has to be clamped before it is converted; C++ leaves an out-of-range conversion
// undefined.
TEST(PreferenceValueText, IntegersReadTheLeadingNumberTruncatedTowardZero)
{
    const struct
    {
        const char* text;
        qint64 value;
    } cases[] = {
        {"-5", -5},
        {"7.9", 7},
        {"-7.9", -7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"2.7", 2},
        {"+3", 3},
        {"1e3", 1000},
        {"1e", 1},     // an exponent without digits is not part of the number
        {".5", 0},
        {"-.99", 0},
        {"5.", 5},
        {" 5", 0},     // a blank is not the start of a number
        {"0x1F", 0},   // hexadecimal is not read
        {"9007199254740993", 9007199254740992}, // beyond 2^53: the nearest double
        {"1e30", std::numeric_limits<qint64>::max()},
        {"-1e30", std::numeric_limits<qint64>::min()},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"1e400", std::numeric_limits<qint64>::max()},
        {"INF", std::numeric_limits<qint64>::max()},
        {"-INF", std::numeric_limits<qint64>::min()},
        {"NaN", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToInteger(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
}

// The smallest qint64 has no positive counterpart, so a writer that negates first and then prints
// digits would overflow on it.
TEST(PreferenceValueText, IntegersAreWrittenAsPlainDecimals)
{
    const struct
    {
        qint64 value;
        const char* text;
    } cases[] = {{0, "0"},
                 {-5, "-5"},
                 {1234567, "1234567"},
                 {std::numeric_limits<qint64>::max(), "9223372036854775807"},
                 {std::numeric_limits<qint64>::min(), "-9223372036854775808"}};
    for (const auto& c : cases)
        EXPECT_EQ(FromInteger(c.value), QString::fromLatin1(c.text));
}

TEST(PreferenceValueText, DoublesReadBackExactly)
{
    // Values that strain the round trip: fractions with no exact binary form, such as 0.1 and 1/3,
    // and both ends of the range, down to the smallest denormal.
    const double values[] = {0.0,
                             0.1,
                             -2.5,
                             1.0 / 3.0,
                             6.02214076e23,
                             -1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::epsilon(),
                             123456789012345.0};
    for (double v : values) {
        const QString text = FromDouble(v);
        // Compared exactly, without a tolerance, so that loading and saving a file repeatedly
        // cannot make a value drift.
        EXPECT_EQ(ToDouble(text), v) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
    }
    EXPECT_EQ(FromDouble(0.1), QStringLiteral("0.1")) << "the shortest text that reads back";
    EXPECT_EQ(FromDouble(-2.5), QStringLiteral("-2.5"));
}

TEST(PreferenceValueText, NonFiniteDoublesHaveWordsOfTheirOwn)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FromDouble(inf), QStringLiteral("INF"));
    EXPECT_EQ(FromDouble(-inf), QStringLiteral("-INF"));
    EXPECT_EQ(FromDouble(std::nan("")), QStringLiteral("NaN"));
    EXPECT_EQ(ToDouble(QStringLiteral("INF")), inf);
    EXPECT_EQ(ToDouble(QStringLiteral("+INF")), inf);
    EXPECT_EQ(ToDouble(QStringLiteral("-INF")), -inf);
    // NaN is unequal even to itself, so an equality check would fail here.
    EXPECT_TRUE(std::isnan(ToDouble(QStringLiteral("NaN"))));
    // Other spellings are not numbers.
    for (const char* text : {"inf", "Infinity", "nan", "INFx"})
        EXPECT_EQ(ToDouble(QString::fromLatin1(text)), 0.0) << text;
}

// Digits and exponent count together: "123456e305" is about 1.2e310 and overflows although 305
// alone is in range, while "0e999999" stays zero however large its exponent.
TEST(PreferenceValueText, DoublesOutOfRangeSaturate)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* text;
        double value;
    } cases[] = {{"1e400", inf},         {"-1e400", -inf},         {"123456e305", inf},
                 {"1e-400", 0.0},        {"-1e-400", -0.0},        {"0.000001e-330", 0.0},
                 {"1e99999999999", inf}, {"1e-99999999999", 0.0},  {"0e999999", 0.0}};
    for (const auto& c : cases) {
        const double v = ToDouble(QString::fromLatin1(c.text));
        EXPECT_EQ(v, c.value) << c.text;
        // -0.0 equals 0.0, so the check above cannot see a lost sign; "-1e-400" must give the
        // negative zero.
        EXPECT_EQ(std::signbit(v), std::signbit(c.value)) << c.text;
    }
}

// The length covers only what forms a complete number. In "-1.5e+3x" that is 7 characters, but in
// "1.5e+" only 3, as the exponent has no digits. A sign or point without digits gives 0.
TEST(PreferenceValueText, TheLeadingNumberFollowsTheDecimalGrammar)
{
    const struct
    {
        const char* text;
        qsizetype length;
    } cases[] = {{"12abc", 2},  {"-1.5e+3x", 7}, {"1.5e", 3}, {"1.5e+", 3}, {".", 0}, {"-", 0},
                 {"+.5", 3},    {"5.", 2},       {"e5", 0},   {"1E5", 3},   {"", 0},  {"1.2.3", 3}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumberLength(QString::fromLatin1(c.text)), c.length) << c.text;
}

TEST(PreferenceValueText, TheUsersLocaleChangesNothing)
{
    // A German user writes "0,5"; the file must not.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const char* savedC = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the returned pointer belongs to the C library and a later setlocale call may
    // overwrite its text.
    const std::string savedCopy = savedC ? savedC : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; then nothing changes
    EXPECT_EQ(FromDouble(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(ToDouble(QStringLiteral("0.5")), 0.5);
    // Reading stops at the comma, leaving the leading "0".
    EXPECT_EQ(ToDouble(QStringLiteral("0,5")), 0.0);
    // The EXPECT checks above do not leave the test when they fail, so both locales are put back
    // either way for the tests that follow.
    std::setlocale(LC_NUMERIC, savedCopy.c_str());
    QLocale::setDefault(saved);
}

} // namespace
