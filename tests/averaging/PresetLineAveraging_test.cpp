// Mixing two presets line by line, on presets made by the application's own
// writers.
#include "support/PresetFixtures.h"

#include "averaging/PresetLineAveraging.h"
#include "presets/PhocusPreset.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PresetLineAveraging;
using PresetFixtures::Lines;
using PresetFixtures::Preset;

// What one call of Average gave, with the identifiers it asked for in the order of asking. A test
// can thus check both how many were drawn and which line each went to.
struct Pass
{
    Result result;
    QStringList uuids;
};

// Runs Average on two presets held in memory. The arrays are taken by value because QBuffer works
// on a modifiable array that must outlive it. EXPECT_TRUE is used since the ASSERT macros need a
// function that returns void.
Pass average(qint64 kind, QByteArray first, QByteArray second, qint64 weight,
            const QString& name = QStringLiteral("Out"))
{
    QBuffer a(&first);
    QBuffer b(&second);
    EXPECT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_TRUE(b.open(QIODevice::ReadOnly));
    Pass run;
    run.result = Average(kind, a, b, name, weight, [&run] {
        // The count is read before the new text is appended, so the first identifier is NEW-UUID-1
        // and the second NEW-UUID-2.
        run.uuids << QStringLiteral("NEW-UUID-%1").arg(run.uuids.size() + 1);
        return run.uuids.last();
    });
    return run;
}

// The number of an averaged Lightroom line ("\t\t\tKey = 18,").
QByteArray LightroomValue(const QByteArray& line)
{
    // Three characters go for " = " and one for the final comma. For "K = 18," the size is 7 and
    // at is 1, so two characters are taken from position 4: "18".
    const qsizetype at = line.indexOf(" = ");
    return line.mid(at + 3, line.size() - at - 4);
}

const char* KindName(qint64 kind)
{
    return kind == kLightroom ? "Lightroom" : kind == kCameraRaw ? "Camera Raw" : "Phocus";
}

// Weight 0 takes a quarter of the first value and three quarters of the second, weight 1 takes
// halves, and weight 2 is weight 0 reversed. So 10 and 21 give 18.25, which becomes 18, at weight
// 0 and 12.75, which becomes 13, at weight 2. A half goes away from zero: 0 and -1 at weight 1
// give -0.5, written as -1.
TEST(PresetLineAveraging, IntegerPresetsRoundTheMixToTheNearestWholeNumber)
{
    const struct
    {
        double first, second;
        qint64 weight;
        const char* text;
    } cases[] = {
        {10, 21, 0, "18"},  {10, 21, 2, "13"},  {-10, -21, 0, "-18"}, {-10, -21, 2, "-13"},
        {10, 22, 1, "16"},  {0, 1, 0, "1"},     {0, 1, 2, "0"},       {0, -1, 0, "-1"},
        {0, -1, 2, "0"},    {5, 5, 0, "5"},     {-20, 20, 1, "0"},    {100, -100, 2, "50"},
        {10, 20, 0, "18"},  {0, -1, 1, "-1"},   {20, -20, 0, "-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " and " << c.second << " at weight " << c.weight);
        EXPECT_EQ(IntegerText(WeightedValue(c.first, c.second, c.weight)), QString::fromLatin1(c.text));
    }
}

// A value that rounds to zero loses its minus sign. 1e20 is beyond a 64-bit integer and must still
// be written in full, while a value that is not finite becomes 0.
TEST(PresetLineAveraging, IntegerTextStaysSafeOutsideTheUsualRange)
{
    EXPECT_EQ(IntegerText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(IntegerText(-0.4), QStringLiteral("0"));
    EXPECT_EQ(IntegerText(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(IntegerText(std::nan("")), QStringLiteral("0"));
    EXPECT_EQ(IntegerText(HUGE_VAL), QStringLiteral("0"));
}

// The eighth decimal decides the rounding, and trailing zeros are dropped. 0.00000004 is below
// half of the last place kept and becomes 0; its negative must not come out as "-0".
TEST(PresetLineAveraging, PhocusNumbersKeepAtMostSevenDecimals)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {60, "60"},
        {0.25, "0.25"},
        {-1.5, "-1.5"},
        {1.0 / 3.0, "0.3333333"},
        {2.0 / 3.0, "0.6666667"},
        {344.897897897898, "344.8978979"},
        {0.00000004, "0"},
        {-0.00000004, "0"},
        {-0.0, "0"},
        {0.51225, "0.51225"},
        {-4.000000001, "-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RealText(c.value), QString::fromLatin1(c.text));
    }
}

// Reading takes an optional minus, ASCII digits and one decimal point, and stops at the first
// character that does not fit. Hence "1.2.3" gives 1.2 and "12e3" gives 12, as exponents are not
// read. A plus sign or digits of another script give 0.
TEST(PresetLineAveraging, OnlyTheNumberAtTheStartOfAValueCounts)
{
    const struct
    {
        const char* text;
        double value;
    } cases[] = {
        {"16,", 16},         {"-7</HueAdjustmentRed", -7}, {"0.5105", 0.5105}, {"344.897897897898", 344.897897897898},
        {"", 0},             {"-", 0},                     {"abc", 0},         {"x12", 0},
        {"3.x", 3},          {"1.2.3", 1.2},               {"-0.25,", -0.25},  {".5", 0.5},
        {"12e3", 12},        {"+4", 0},                    {"\u0661\u0662", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value);
    }
    // Too many digits for a double: no infinity gets into a preset.
    EXPECT_EQ(LeadingNumber(QString(400, u'9')), 0.0);
}

// ReadLines returns true when the two lines differ. With the last argument set, it also removes
// tabs and spaces before comparing, and the lines handed back are the stripped ones.
TEST(PresetLineAveraging, ReadLinesComparesWithoutCaseAndStripsOnRequest)
{
    QString text1 = QStringLiteral("\tKey = 1,\nSame\nabc\n");
    QString text2 = QStringLiteral("Key=1,\nSAME\nabd\n");
    QTextStream a(&text1);
    QTextStream b(&text2);
    QString line1, line2;

    EXPECT_FALSE(ReadLines(&a, &b, line1, line2, true));
    EXPECT_EQ(line1, QStringLiteral("Key=1,"));
    EXPECT_EQ(line2, QStringLiteral("Key=1,"));

    EXPECT_FALSE(ReadLines(&a, &b, line1, line2, false));
    EXPECT_EQ(line1, QStringLiteral("Same")) << "each line keeps its own case";

    EXPECT_TRUE(ReadLines(&a, &b, line1, line2, false));

    // Without both inputs nothing is read; the lines passed in are compared.
    line1 = QStringLiteral("x");
    line2 = QStringLiteral("X");
    // The earlier contents of line1 and line2 take part in the result here: x and X agree, x and y
    // do not.
    EXPECT_FALSE(ReadLines(&a, nullptr, line1, line2, true));
    EXPECT_EQ(line1, QStringLiteral("x"));
    line2 = QStringLiteral("y");
    EXPECT_TRUE(ReadLines(nullptr, &b, line1, line2, false));
}

// Counting stops one line past the limit: four lines with a limit of 2 give 3. That is enough to
// tell that a text is too long without reading all of it.
TEST(PresetLineAveraging, CountLinesCountsAFinalLineWithOrWithoutItsLineFeed)
{
    const struct
    {
        const char* text;
        qint64 limit;
        qint64 count;
    } cases[] = {
        {"", 10, 0},         {"a\n", 10, 1},      {"a\nb\n", 10, 2}, {"a\nb", 10, 2},
        {"a\r\nb\r\n", 10, 2}, {"\n\n\n", 10, 3}, {"a\nb\nc\nd\n", 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" limit " << c.limit);
        QByteArray bytes(c.text);
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
        EXPECT_EQ(CountLines(buffer, c.limit), c.count);
    }
}

// LineCount must match what the preset writers produce, since Average walks both inputs by that
// layout. A change to a writer that adds or drops a line fails here first. Kinds without a layout
// count 0 lines.
TEST(PresetLineAveraging, TheLayoutLengthsAreThoseOfTheWrittenPresets)
{
    for (const qint64 kind : {kLightroom, kCameraRaw, kPhocus}) {
        SCOPED_TRACE(KindName(kind));
        const QByteArray preset = Preset(kind, 3);
        EXPECT_EQ(Lines(preset).size(), LineCount(kind));
        // A blend is itself a preset that can be listed and blended again.
        const Pass run = average(kind, preset, Preset(kind, -3), 1);
        ASSERT_TRUE(run.result.Succeeded());
        EXPECT_EQ(Lines(run.result.bytes).size(), LineCount(kind));
        EXPECT_TRUE(run.result.bytes.endsWith('\n'));
    }
    EXPECT_EQ(LineCount(3), 0);
    EXPECT_EQ(LineCount(-1), 0);
}

// The names and identifiers of the two inputs all differ from each other and from the expected
// ones, so a line copied where a new one belongs is noticed.
TEST(PresetLineAveraging, LightroomMixesTheCorrectionsAndRenamesThePreset)
{
    const QByteArray first =
        Preset(kLightroom, PresetFixtures::AllEqual(10), QStringLiteral("First"), QStringLiteral("A-ID"),
               QStringLiteral("A-UUID"));
    const QByteArray second =
        Preset(kLightroom, PresetFixtures::AllEqual(21), QStringLiteral("Second"), QStringLiteral("B-ID"),
               QStringLiteral("B-UUID"));
    const QList<QByteArray> firstLines = Lines(first);

    // From 10 and 21 the mixes are 18.25, 15.5 and 12.75; the middle one is a half and rounds up
    // to 16.
    for (const auto& [weight, value] : {std::pair<qint64, QByteArray>{0, "18"}, {1, "16"}, {2, "13"}}) {
        SCOPED_TRACE(testing::Message() << "weight " << weight);
        const Pass run = average(kLightroom, first, second, weight, QStringLiteral("Blend"));
        ASSERT_TRUE(run.result.Succeeded());
        const QList<QByteArray> out = Lines(run.result.bytes);
        ASSERT_EQ(out.size(), 60);

        // Indexes into out start at 0, so out[1] is the second line of the file. The identifier
        // for id must be drawn before the one for uuid, as the numbers show.
        EXPECT_EQ(out[1], "\tid = \"NEW-UUID-1\",");
        EXPECT_EQ(out[2], "\tinternalName = \"Blend\",");
        EXPECT_EQ(out[3], "\ttitle = \"Blend\",");
        EXPECT_EQ(out[56], "\t\tuuid = \"NEW-UUID-2\",");
        EXPECT_EQ(run.uuids.size(), 2) << "one new identifier for id, another for uuid";

        for (int i = 0; i < 60; ++i) {
            if (i >= 1 && i <= 3)
                continue;
            if (i == 56)
                continue;
            SCOPED_TRACE(testing::Message() << "line " << i + 1 << ": " << firstLines[i].constData());
            if (i >= 9 && i <= 39 && firstLines[i].contains("Adjustment")) {
                EXPECT_EQ(LightroomValue(out[i]), value);
            } else {
                // Parametric settings are the same in both, so their mix is too;
                // all other lines are copied.
                EXPECT_EQ(out[i], firstLines[i]);
            }
        }
    }
}

// The mixes are -18.25 and -12.75. Rounding mirrors that of positive values, giving -18 and -13,
// where always rounding down would give -19 at weight 0.
TEST(PresetLineAveraging, CameraRawMixesNegativeValuesSymmetrically)
{
    const QByteArray first = Preset(kCameraRaw, -10);
    const QList<QByteArray> firstLines = Lines(first);
    for (const auto& [weight, value] : {std::pair<qint64, QByteArray>{0, "-18"}, {2, "-13"}}) {
        const Pass run = average(kCameraRaw, first, Preset(kCameraRaw, -21), weight);
        ASSERT_TRUE(run.result.Succeeded());
        const QList<QByteArray> out = Lines(run.result.bytes);
        ASSERT_EQ(out.size(), 52);
        for (int i = 0; i < 52; ++i) {
            SCOPED_TRACE(testing::Message() << "line " << i + 1);
            if (i >= 5 && i <= 28) {
                const qsizetype start = firstLines[i].indexOf("<crs:") + 5;
                const QByteArray key = firstLines[i].mid(start, firstLines[i].indexOf('>') - start);
                EXPECT_EQ(out[i], "   <crs:" + key + ">" + value + "</crs:" + key + ">");
            } else {
                EXPECT_EQ(out[i], firstLines[i]);
            }
        }
    }
}

TEST(PresetLineAveraging, PhocusHalfwayIsThePresetOfTheHalfwayCorrections)
{
    // The Phocus values are linear in the corrections, so the mix of the
    // presets of 0 and 14 is the preset of 7.
    const Pass run = average(kPhocus, Preset(kPhocus, 0), Preset(kPhocus, 14), 1);
    ASSERT_TRUE(run.result.Succeeded());
    const QList<QByteArray> out = Lines(run.result.bytes);
    const QList<QByteArray> expected = Lines(Preset(kPhocus, 7));
    ASSERT_EQ(out.size(), expected.size());
    int averaged = 0;
    for (int i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        if (out[i] == expected[i])
            continue;
        ++averaged;
        ASSERT_TRUE(out[i].startsWith("\t\t<real>") && out[i].endsWith("</real>"));
        // The two tabs and the opening tag take 8 characters and the closing tag 7, so the number
        // is the line's size less 15.
        const double got = out[i].mid(8, out[i].size() - 15).toDouble();
        const double want = expected[i].mid(8, expected[i].size() - 15).toDouble();
        // Half a unit of the seventh decimal is the most that rounding to seven decimals can add.
        EXPECT_NEAR(got, want, 0.5e-7);
    }
    // Without this, a run in which every line matched exactly would pass without the numeric
    // comparison ever being used.
    EXPECT_GT(averaged, 0) << "most values have more than seven decimals";
}

TEST(PresetLineAveraging, EqualPresetsGiveTheirOwnValuesAtEveryWeight)
{
    // The corrections run -35, -32, -29 and so on, each different, so a value taken from a
    // neighbouring line cannot go unnoticed.
    const auto varied = PresetFixtures::Corrections([](std::size_t i) { return qint64(i) * 3 - 35; });
    for (const qint64 kind : {kLightroom, kCameraRaw, kPhocus}) {
        const QByteArray preset = Preset(kind, varied);
        const QList<QByteArray> presetLines = Lines(preset);
        for (const qint64 weight : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << KindName(kind) << ", weight " << weight);
            // The name given must be the one the fixture uses by default, since the name lines are
            // compared with the original as well.
            const Pass run = average(kind, preset, preset, weight, QStringLiteral("P"));
            ASSERT_TRUE(run.result.Succeeded());
            const QList<QByteArray> out = Lines(run.result.bytes);
            ASSERT_EQ(out.size(), presetLines.size());
            for (int i = 0; i < out.size(); ++i) {
                if (kind == kLightroom && (i == 1 || i == 56))
                    continue; // new identifiers
                if (kind == kPhocus && out[i] != presetLines[i]) {
                    // Reals come back with at most seven decimals.
                    EXPECT_NEAR(out[i].mid(8, out[i].size() - 15).toDouble(),
                                presetLines[i].mid(8, presetLines[i].size() - 15).toDouble(), 0.5e-7);
                    continue;
                }
                EXPECT_EQ(out[i], presetLines[i]) << "line " << i + 1;
            }
        }
    }
}

// The comparison ignores case, so neither changed line counts as a disagreement. On the averaged
// line both values are 5 and the key keeps the spelling of the first preset.
TEST(PresetLineAveraging, ALineThatDiffersOnlyInCaseIsCopiedFromTheFirstPreset)
{
    const QByteArray first = Preset(kLightroom, 5);
    QList<QByteArray> secondLines = Lines(Preset(kLightroom, 5));
    secondLines[7] = secondLines[7].toUpper(); // ConvertToGrayscale = false,
    secondLines[20] = secondLines[20].toLower(); // an averaged key
    const Pass run = average(kLightroom, first, PresetFixtures::Joined(secondLines), 1);
    ASSERT_TRUE(run.result.Succeeded());
    const QList<QByteArray> out = Lines(run.result.bytes);
    EXPECT_EQ(out[7], Lines(first)[7]);
    EXPECT_EQ(out[20], Lines(first)[20]);
}

// One line of the second preset is changed for each case, in copied and in averaged parts. On
// averaged lines the key alone must cause the refusal, and the line reported counts from 1.
TEST(PresetLineAveraging, ADisagreementStopsThePassWhereItIs)
{
    const struct
    {
        qint64 kind;
        int line; // 1-based line changed in the second preset
        QByteArray replacement;
        Result::Status status;
    } cases[] = {
        // A tone-curve number of Lightroom (copied lines 41-56).
        {kLightroom, 44, "\t\t\t\t22222,", Result::Status::Mismatch},
        // An averaged Lightroom key.
        {kLightroom, 12, "\t\t\tHueAdjustmentGrey = 3,", Result::Status::Mismatch},
        // The 7th averaged Camera Raw element.
        {kCameraRaw, 12, "   <crs:HueAdjustmentTeal>1</crs:HueAdjustmentTeal>", Result::Status::Mismatch},
        // The closing line of a Phocus preset.
        {kPhocus, 136, "</plist2>", Result::Status::Mismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << KindName(c.kind) << " line " << c.line);
        QList<QByteArray> second = Lines(Preset(c.kind, 4));
        second[c.line - 1] = c.replacement;
        const Pass run = average(c.kind, Preset(c.kind, 4), PresetFixtures::Joined(second), 1);
        EXPECT_EQ(run.result.status, c.status);
        EXPECT_EQ(run.result.line, c.line);
        EXPECT_TRUE(run.result.bytes.isEmpty()) << "nothing of a failed pass is handed out";
    }
}

// A number no preset holds is refused, not mixed into digits that neither
// preset had (1e23 came out as 74999999999999993708544).
TEST(PresetLineAveraging, ANumberBeyondWhatAPresetHoldsStopsThePass)
{
    const struct
    {
        qint64 kind;
        int line; // 1-based, an averaged line
    } places[] = {{kLightroom, 12}, {kCameraRaw, 6}, {kPhocus, 69}};
    // The limit is 2^53, from where a double can no longer tell every whole number from the next.
    // The limit itself is refused and the number one below it is accepted; the sign makes no
    // difference.
    const struct
    {
        const char* number;
        bool refused;
    } numbers[] = {
        {"99999999999999999999999", true},
        {"-99999999999999999999999", true},
        {"9007199254740992", true}, // 2^53
        {"9007199254740991", false},
        {"-42", false},
    };
    for (const auto& place : places) {
        for (const auto& n : numbers) {
            SCOPED_TRACE(testing::Message() << KindName(place.kind) << " " << n.number);
            QList<QByteArray> second = Lines(Preset(place.kind, 3));
            QString line = QString::fromUtf8(second[place.line - 1]);
            // The pattern takes in the sign and the fraction, so the whole number is swapped while
            // the key or tags around it still agree with the first preset. Otherwise the pass
            // could stop with Mismatch instead of OutOfRange.
            line.replace(QRegularExpression(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")), QString::fromUtf8(n.number));
            second[place.line - 1] = line.toUtf8();
            const Pass run = average(place.kind, Preset(place.kind, 3), PresetFixtures::Joined(second), 1);
            if (n.refused) {
                EXPECT_EQ(run.result.status, Result::Status::OutOfRange);
                EXPECT_EQ(run.result.line, place.line);
                EXPECT_TRUE(run.result.bytes.isEmpty());
            } else {
                EXPECT_TRUE(run.result.Succeeded());
            }
        }
    }
}

TEST(PresetLineAveraging, PhocusValuesAreNotComparedAndANonNumberCountsAsZero)
{
    QList<QByteArray> first = Lines(Preset(kPhocus, 0));
    QList<QByteArray> second = Lines(Preset(kPhocus, 0));
    first[68] = "\t\t<real>80</real>";
    second[68] = "\t\t<string>oops</string>";
    const Pass run = average(kPhocus, PresetFixtures::Joined(first), PresetFixtures::Joined(second), 2);
    ASSERT_TRUE(run.result.Succeeded());
    EXPECT_EQ(Lines(run.result.bytes)[68], "\t\t<real>60</real>");
}

TEST(PresetLineAveraging, APresetShorterThanTheLayoutIsNoPreset)
{
    for (const qint64 kind : {kLightroom, kCameraRaw, kPhocus}) {
        SCOPED_TRACE(KindName(kind));
        QList<QByteArray> shorter = Lines(Preset(kind, 1));
        // Only the last line goes, so everything before it agrees and the line reported is the
        // first one that could not be read: LineCount(kind), or 1 for empty input.
        shorter.removeLast();
        const QByteArray whole = Preset(kind, 1);
        const QByteArray cut = PresetFixtures::Joined(shorter);

        Pass run = average(kind, whole, cut, 1);
        EXPECT_EQ(run.result.status, Result::Status::Truncated);
        EXPECT_EQ(run.result.line, LineCount(kind));

        run = average(kind, QByteArray(), QByteArray(), 1);
        EXPECT_EQ(run.result.status, Result::Status::Truncated) << "two empty files agree on nothing";
        EXPECT_EQ(run.result.line, 1);
    }
}

// A quote in the name would end the Lua string early, so quotes get a backslash in front and a
// backslash is doubled. Both name lines need this.
TEST(PresetLineAveraging, ANameThatHoldsQuotesCannotBreakTheLightroomFile)
{
    const Pass run = average(kLightroom, Preset(kLightroom, 1), Preset(kLightroom, 1), 1,
                            QStringLiteral("My \"best\" \\ one"));
    ASSERT_TRUE(run.result.Succeeded());
    const QList<QByteArray> out = Lines(run.result.bytes);
    EXPECT_EQ(out[2], "\tinternalName = \"My \\\"best\\\" \\\\ one\",");
    EXPECT_EQ(out[3], "\ttitle = \"My \\\"best\\\" \\\\ one\",");
    // The writer of a new preset quotes the name the same way.
    EXPECT_EQ(out[2], Lines(Preset(kLightroom, PresetFixtures::AllEqual(1), QStringLiteral("My \"best\" \\ one")))[2]);
}

TEST(PresetLineAveraging, AKindWithoutLayoutWritesNothing)
{
    // Both inputs are complete, equal Lightroom presets, so the unknown kind 7 is the only ground
    // for refusal.
    const Pass run = average(7, Preset(kLightroom, 1), Preset(kLightroom, 1), 1);
    EXPECT_EQ(run.result.status, Result::Status::NoLayout);
    EXPECT_TRUE(run.result.bytes.isEmpty());
}

} // namespace
