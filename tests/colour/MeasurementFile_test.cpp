/*
 * Checks the reader of measurement files, from raw bytes to the chart records it fills. FromBytes
 * and ReadFile sort their input into Read, NotText or Missing and split text into lines;
 * SeparatorOf and ReadLab turn a line into Lab numbers. LoadIntoRecords picks the block that suits
 * the chart, fills the 48 and the 24 records with raw values and, once a photo has been sampled,
 * stretches their lightness onto the photo's. Chart holds the records, and a fake conversion makes
 * the stored colours easy to predict. The last tests check the numbers in the shipped file itself.
 */
#include "colour/MeasurementFile.h"

#include "foundation/CheckerSquare.h"
#include "foundation/Exceptions.h"
#include "platform/ColonPath.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The alerts are compared word for word. The name at the start of this one is the application name
// that Chart::Load passes in.
const QString kNoFileText = QStringLiteral(
    "KorvelTarnix can't locate a measurement file. Please use the Preferences dialog to select one.");
const QString kBadFileText = QStringLiteral(
    "The currently selected measurement file doesn't appear to be correct. Please go into the "
    "Preferences dialog and select an appropriate measurements file.");
const QString kNoVelvraText = QStringLiteral(
    "The currently selected measurement file doesn't contain Korvel Tarnix Velvra measurements; will "
    "continue with original KorvelTarnix measurements instead. Please go into Preferences and select a "
    "measurement file that contains Korvel Tarnix Velvra measurements for best results.");

// Line n (counted from 1) of a numbered file holds L = n, a = n + 0.5, b = -n,
// so a record's raw L names the line it came from.
QByteArray NumberedLines(int count, const char* separator = ",", const char* lineEnd = "\n")
{
    QByteArray text;
    for (int n = 1; n <= count; ++n) {
        const std::string line = std::to_string(n) + separator + std::to_string(n) + ".5" + separator + "-"
                                 + std::to_string(n);
        text += QByteArray::fromStdString(line) + lineEnd;
    }
    return text;
}

QByteArray JoinLines(const std::vector<QByteArray>& lines)
{
    // The last line gets an end too. That adds no extra line, so the file has as many lines as the
    // vector has entries.
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\n";
    return text;
}

// A stand-in for the Lab to Adobe RGB conversion that keeps L and a readable
// in the colour it gives.
QRgb EncodedColour(const LabColor& lab)
{
    // Rounds and clamps to 0 to 255, because qRgb keeps only the low byte of each value. Adding
    // 100 keeps a small negative a visible, and b is negated because the numbered lines hold
    // negative ones. L 30, a 1, b 2 gives (30, 101, 0): a positive b is lost.
    auto channel = [](double v) { return int(std::clamp(std::lround(v), 0L, 255L)); };
    return qRgb(channel(lab.L), channel(lab.a + 100.0), channel(-lab.b));
}

// Has the shape LoadIntoRecords asks for. Returning false would mean that no colour could be made,
// which this one never does.
bool EncodingConversion(const LabColor& lab, QRgb& colour)
{
    colour = EncodedColour(lab);
    return true;
}

// The 48 chart records and the 24 of the 24-patch set, as the main window
// holds them.
struct Chart
{
    Chart()
    {
        for (int k = 0; k < 48; ++k) {
            owned.push_back(std::make_unique<CheckerSquare>());
            squares48.push_back(owned.back().get());
        }
        for (int j = 0; j < 24; ++j) {
            owned.push_back(std::make_unique<CheckerSquare>());
            squares24.push_back(owned.back().get());
        }
    }

    MeasurementLoadOutcome Load(const MeasurementFile& file, MeasurementChart chart,
                                const MeasurementFile::LabToRGB& conversion = EncodingConversion)
    {
        return file.LoadIntoRecords(chart, QStringLiteral("KorvelTarnix"), squares48, squares24, conversion);
    }

    // Sets the photo colours of the white patch (index 4) and the black patch (index 44), the two
    // ends of the lightness stretch. A chart that skips this call loads without normalised values.
    void SamplePhoto(float whiteL, float blackL)
    {
        squares48[4]->fPhotoLabColor.Assign(whiteL, 1.0f, 2.0f);
        squares48[44]->fPhotoLabColor.Assign(blackL, 3.0f, 4.0f);
    }

    // Owns the records; the two lists below only point into it. Each record has its own
    // allocation, so the pointers stay valid while this vector grows.
    std::vector<std::unique_ptr<CheckerSquare>> owned;
    std::vector<CheckerSquare*> squares48;
    std::vector<CheckerSquare*> squares24;
};

void ExpectLab(const LabColor& lab, float L, float a, float b)
{
    EXPECT_FLOAT_EQ(lab.L, L);
    EXPECT_FLOAT_EQ(lab.a, a);
    EXPECT_FLOAT_EQ(lab.b, b);
}

const char* ChartName(MeasurementChart chart)
{
    // Has no default label, so a compiler can warn here when a chart kind is added without a name.
    switch (chart) {
    case MeasurementChart::Patches24:
        return "24";
    case MeasurementChart::Patches48:
        return "48";
    case MeasurementChart::Velvra48:
        return "Velvra 48";
    }
    return "?";
}

} // namespace

// LF, CR and the pair CR LF each end one line, while LF CR counts as two ends. Text after the last
// end is one more line, but an end at the very end of the file adds none. So "a\r\r\nb" is "a", an
// empty line and "b". A byte order mark alone is no line.
TEST(MeasurementFile, CountsLinesWhateverTheirEnds)
{
    struct Case
    {
        QByteArray bytes;
        qsizetype lines;
    };
    const std::vector<Case> cases = {
        {"", 0},
        {"1,2,3", 1},
        {"1,2,3\n", 1},
        {"\n", 1},
        {"\n\n", 2},
        {"1,2,3\n\n", 2},
        {"a\nb\nc", 3},
        {"a\r\nb\r\n", 2},
        {"a\rb\r", 2},
        {"a\rb", 2},
        {"a\r\r\nb", 3},
        {"a\n\rb", 3},
        {"a\r\n\r\nb\r\n", 3},
        {"\xEF\xBB\xBF", 0},
        {"\xEF\xBB\xBF" "a\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        const MeasurementFile file = MeasurementFile::FromBytes(c.bytes);
        EXPECT_EQ(file.GetStatus(), MeasurementFile::Status::Read);
        EXPECT_EQ(file.LineCount(), c.lines);
    }
}

TEST(MeasurementFile, LinesComeWithoutTheirEndsOrByteOrderMark)
{
    // The mark is a literal of its own because a hex escape runs on over any hex digits that
    // follow it: the 1 would become part of the last escape.
    const MeasurementFile file = MeasurementFile::FromBytes("\xEF\xBB\xBF" "1,2,3\r\n\r\n4\t5\t6\r7");
    ASSERT_EQ(file.LineCount(), 4);
    EXPECT_EQ(file.Line(0), QByteArrayView("1,2,3"));
    // A blank line is kept as an empty one. Dropping it would shift the lines after it onto the
    // wrong patches.
    EXPECT_EQ(file.Line(1), QByteArrayView(""));
    EXPECT_EQ(file.Line(2), QByteArrayView("4\t5\t6"));
    EXPECT_EQ(file.Line(3), QByteArrayView("7"));
    // An index outside the file gives an empty line, on either side of the range.
    EXPECT_TRUE(file.Line(4).isEmpty());
    EXPECT_TRUE(file.Line(-1).isEmpty());
}

// The mark gives the byte order: FF FE puts the low byte of each character first, FE FF the high
// byte. Both forms must read as the same line.
TEST(MeasurementFile, ReadsUtf16TextWithItsMark)
{
    const QString text = QStringLiteral("12.5,-3,4\n");
    QByteArray little("\xFF\xFE", 2);
    for (QChar c : text)
        little += char(c.unicode() & 0xFF), little += char(c.unicode() >> 8);
    QByteArray big("\xFE\xFF", 2);
    for (QChar c : text)
        big += char(c.unicode() >> 8), big += char(c.unicode() & 0xFF);
    for (const QByteArray& bytes : {little, big}) {
        const MeasurementFile file = MeasurementFile::FromBytes(bytes);
        ASSERT_EQ(file.GetStatus(), MeasurementFile::Status::Read);
        ASSERT_EQ(file.LineCount(), 1);
        ExpectLab(MeasurementFile::ReadLab(file.Line(0), MeasurementFile::FieldSeparator::Comma), 12.5f,
                  -3.0f, 4.0f);
    }
}

TEST(MeasurementFile, BinaryAndOversizedFilesAreNotText)
{
    // The explicit length carries the array past the NUL, where a plain C string would end. That
    // NUL makes the bytes count as binary.
    EXPECT_EQ(MeasurementFile::FromBytes(QByteArray("1,2,3\n\0\x89PNG\n", 13)).GetStatus(),
              MeasurementFile::Status::NotText);
    // UTF-16 without its mark shows NULs between the digits.
    EXPECT_EQ(MeasurementFile::FromBytes(QByteArray("1\0,\0"
                                                    "2\0",
                                                    6))
                  .GetStatus(),
              MeasurementFile::Status::NotText);

    QByteArray big = NumberedLines(60);
    // Spaces fill the file to exactly kMaxBytes, which is still accepted; one more byte is
    // refused. The text is valid both times, so only the size can decide.
    big += QByteArray(MeasurementFile::kMaxBytes - big.size(), ' ');
    EXPECT_EQ(MeasurementFile::FromBytes(big).GetStatus(), MeasurementFile::Status::Read);
    big += ' ';
    EXPECT_EQ(MeasurementFile::FromBytes(big).GetStatus(), MeasurementFile::Status::NotText);
}

// Leading blanks are skipped, then the longest start that forms a decimal number counts and the
// rest is ignored: "12,5" gives 12, and "1e" gives 1 because the exponent has no digits. A field
// with no such start gives 0, and so do the words nan and inf. "0x1F" stops at the x and gives 0.
// Numbers beyond single range, about 3.4e38, give 0 as well, so -1e39 does.
TEST(MeasurementFile, ReadsTheNumberAtTheStartOfAField)
{
    struct Case
    {
        const char* field;
        double value;
    };
    const std::vector<Case> cases = {
        {"12.5", 12.5},
        {"  12.5", 12.5},
        {"\t7", 7.0},
        {"-3.25", -3.25},
        {"+4", 4.0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"96.54 white", 96.54},
        {"7abc", 7.0},
        {"1 2", 1.0},
        {"12,5", 12.0},
        {"1e2", 100.0},
        {"2.5E-1", 0.25},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"3.4e38", 3.4e38},
        {"", 0.0},
        {"   ", 0.0},
        {"abc", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"--5", 0.0},
        {"nan", 0.0},
        {"NaN", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"0x1F", 0.0},
        {"&h1F", 0.0},
        {"1e999", 0.0},
        {"-1e39", 0.0},
        {"\xD9\xA1", 0.0}, // an Arabic-Indic digit one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const double value = MeasurementFile::ReadNumber(QByteArrayView(c.field));
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_DOUBLE_EQ(value, c.value);
    }
}

TEST(MeasurementFile, NumbersIgnoreTheUserLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text that the
    // returned pointer leads to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Tries the names under which a locale with a decimal comma may be installed and stops at the
    // first that works. If none is installed, only Qt's default below changes.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_ALL, name))
            break;
    // A QLocale built without arguments copies the current default, so this holds the one to put
    // back.
    const QLocale previousQt;
    // Qt's default locale is separate from the C one, so both must be switched to cover either way
    // of parsing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    EXPECT_DOUBLE_EQ(MeasurementFile::ReadNumber("12.5"), 12.5);
    EXPECT_DOUBLE_EQ(MeasurementFile::ReadNumber("12,5"), 12.0);
    ExpectLab(MeasurementFile::ReadLab("52.25,-1.5,3.75", MeasurementFile::FieldSeparator::Comma), 52.25f,
              -1.5f, 3.75f);

    QLocale::setDefault(previousQt);
    std::setlocale(LC_ALL, previous.c_str());
}

// In a comma block only commas split the line; in a tab block both tabs and at signs do. With the
// wrong separator the line stays one field and only its leading number survives: "50\t1\t2" read
// with commas gives 50, 0, 0. Missing fields load as 0, and fields after the third are ignored.
TEST(MeasurementFile, SplitsFieldsAtTheSeparatorOfTheBlock)
{
    using Sep = MeasurementFile::FieldSeparator;
    struct Case
    {
        const char* line;
        Sep separator;
        float L, a, b;
    };
    const std::vector<Case> cases = {
        {"50,1.5,-2", Sep::Comma, 50, 1.5f, -2},
        {"50\t1.5\t-2", Sep::Tab, 50, 1.5f, -2},
        {"50@1.5@-2", Sep::Tab, 50, 1.5f, -2},
        {"50\t1.5@-2", Sep::Tab, 50, 1.5f, -2},
        {"50\t1\t2", Sep::Comma, 50, 0, 0},
        {"1,2,3", Sep::Tab, 1, 0, 0},
        {"1@2,3,4", Sep::Comma, 1, 3, 4},
        {"1,2,3,4,5", Sep::Comma, 1, 2, 3},
        {"1\t2\t3\t4", Sep::Tab, 1, 2, 3},
        {" 1, 2, 3", Sep::Comma, 1, 2, 3},
        {"7", Sep::Comma, 7, 0, 0},
        {"7,", Sep::Comma, 7, 0, 0},
        {",,9", Sep::Comma, 0, 0, 9},
        {"", Sep::Comma, 0, 0, 0},
        {"", Sep::Tab, 0, 0, 0},
        {"L,a,b", Sep::Comma, 0, 0, 0},
        {"nan,inf,-inf", Sep::Comma, 0, 0, 0},
        {"1e999,2,3", Sep::Comma, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ExpectLab(MeasurementFile::ReadLab(QByteArrayView(c.line), c.separator), c.L, c.a, c.b);
    }
}

// A comma anywhere in the line chooses Comma, even beside a tab. A line without one chooses Tab,
// also when it is empty or split by spaces.
TEST(MeasurementFile, TheCommaDecidesTheSeparator)
{
    using Sep = MeasurementFile::FieldSeparator;
    EXPECT_EQ(MeasurementFile::SeparatorOf("1,2,3"), Sep::Comma);
    EXPECT_EQ(MeasurementFile::SeparatorOf("1\t2,3"), Sep::Comma);
    EXPECT_EQ(MeasurementFile::SeparatorOf("1\t2\t3"), Sep::Tab);
    EXPECT_EQ(MeasurementFile::SeparatorOf("1 2 3"), Sep::Tab);
    EXPECT_EQ(MeasurementFile::SeparatorOf(""), Sep::Tab);
}

TEST(MeasurementFile, LineCountAndChartDecideTheBlock)
{
    struct Case
    {
        MeasurementChart chart;
        int lines;
        bool result;
        bool ok;
        QStringList alerts;
        int firstLine; // the file line record 0 holds; 0 when nothing loads
    };
    using C = MeasurementChart;
    const std::vector<Case> cases = {
        {C::Patches48, 0, false, false, {kBadFileText}, 0},
        {C::Patches48, 47, false, false, {kBadFileText}, 0},
        {C::Patches48, 48, true, true, {}, 1},
        {C::Patches48, 96, true, true, {}, 1},
        {C::Patches48, 97, true, true, {}, 1},
        {C::Patches48, 150, true, true, {}, 1},
        {C::Patches24, 47, false, false, {kBadFileText}, 0},
        {C::Patches24, 48, true, true, {}, 1},
        {C::Patches24, 97, true, true, {}, 1},
        {C::Velvra48, 47, false, false, {kBadFileText}, 0},
        {C::Velvra48, 48, true, true, {kNoVelvraText}, 1},
        {C::Velvra48, 96, true, true, {kNoVelvraText}, 1},
        {C::Velvra48, 97, true, true, {}, 50},
        {C::Velvra48, 120, true, true, {}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ChartName(c.chart)) + " chart, " + std::to_string(c.lines) + " lines");
        Chart chart;
        const MeasurementLoadOutcome outcome
            = chart.Load(MeasurementFile::FromBytes(NumberedLines(c.lines)), c.chart);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.alerts, c.alerts);
        // Follows the success of the load and not the chart asked for, so it is set for the
        // 24-patch chart too.
        EXPECT_EQ(outcome.has48Patches, c.ok);
        EXPECT_EQ(outcome.labsLoaded, c.ok);
        EXPECT_FALSE(outcome.normalisation.has_value());
        // Nothing was loaded, so new records must still hold their zeros.
        if (c.firstLine == 0) {
            ExpectLab(chart.squares48[0]->fRawMeasuredLabColor, 0, 0, 0);
            ExpectLab(chart.squares24[0]->fRawMeasuredLabColor, 0, 0, 0);
            continue;
        }
        for (int k = 0; k < 48; ++k) {
            // For the second block the last record is 50 + 47 = 97, the last line of a file with
            // both blocks.
            const float line = float(c.firstLine + k);
            ExpectLab(chart.squares48[size_t(k)]->fRawMeasuredLabColor, line, line + 0.5f, -line);
        }
    }
}

TEST(MeasurementFile, TheTwentyFourPatchSetTakesTheRightHalf)
{
    struct Case
    {
        int record24;
        int fileLine;
    };
    // Record j is chart index (j div 4) x 8 + 4 + (j mod 4), which is file line index + 1.
    const std::vector<Case> cases = {
        {0, 5},  {1, 6},   {2, 7},   {3, 8},   {4, 13},  {7, 16},
        {8, 21}, {12, 29}, {16, 37}, {20, 45}, {21, 46}, {23, 48},
    };
    for (MeasurementChart kind : {MeasurementChart::Patches24, MeasurementChart::Patches48}) {
        Chart chart;
        ASSERT_TRUE(chart.Load(MeasurementFile::FromBytes(NumberedLines(97)), kind).ok);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ChartName(kind)) + " chart, 24-record " + std::to_string(c.record24));
            const float line = float(c.fileLine);
            ExpectLab(chart.squares24[size_t(c.record24)]->fRawMeasuredLabColor, line, line + 0.5f, -line);
            EXPECT_EQ(chart.squares24[size_t(c.record24)]->fRawMeasuredRGBColor,
                      EncodedColour(LabColor(line, line + 0.5f, -line)));
        }
    }
}

// The 24 records must follow the block chosen for the 48, not simply the start of the file.
TEST(MeasurementFile, VelvraBlockFillsTheTwentyFourSetFromItsOwnRightHalf)
{
    Chart chart;
    ASSERT_TRUE(chart.Load(MeasurementFile::FromBytes(NumberedLines(97)), MeasurementChart::Velvra48).ok);
    EXPECT_FLOAT_EQ(chart.squares24[0]->fRawMeasuredLabColor.L, 54.0f);  // line 50 + 4
    EXPECT_FLOAT_EQ(chart.squares24[23]->fRawMeasuredLabColor.L, 97.0f); // the last line
}

TEST(MeasurementFile, LineEndsTabsAndMarkDoNotChangeTheValues)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"LF commas", NumberedLines(48)},
        {"CRLF commas", NumberedLines(48, ",", "\r\n")},
        {"CR commas", NumberedLines(48, ",", "\r")},
        {"LF tabs", NumberedLines(48, "\t")},
        {"CRLF tabs", NumberedLines(48, "\t", "\r\n")},
        {"at signs", NumberedLines(48, "@")},
        {"UTF-8 mark", "\xEF\xBB\xBF" + NumberedLines(48)},
        {"UTF-8 mark and tabs", "\xEF\xBB\xBF" + NumberedLines(48, "\t", "\r\n")},
        {"no final line end", NumberedLines(48).chopped(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        const MeasurementLoadOutcome outcome
            = chart.Load(MeasurementFile::FromBytes(c.bytes), MeasurementChart::Patches48);
        ASSERT_TRUE(outcome.ok);
        // A mark left in the text would spoil record 0, and a lost last line would show in record
        // 47.
        for (int k : {0, 4, 23, 44, 47}) {
            const float line = float(k + 1);
            ExpectLab(chart.squares48[size_t(k)]->fRawMeasuredLabColor, line, line + 0.5f, -line);
        }
    }
}

namespace {

// `count` lines of `fill`, with the lines given by index changed.
std::vector<QByteArray> LinesOf(size_t count, const QByteArray& fill,
                                const std::vector<std::pair<size_t, QByteArray>>& changed)
{
    std::vector<QByteArray> lines(count, fill);
    // Indexes count from zero and are not checked, so each must be below count. If an index comes
    // twice, the later text stays.
    for (const auto& [index, text] : changed)
        lines[index] = text;
    return lines;
}

} // namespace

// The first line of a block decides its separator for every line of it; a
// field that is no finite number in single range loads as zero.
TEST(MeasurementFile, EachLineIsReadWithTheSeparatorOfItsBlock)
{
    struct Record
    {
        size_t index;
        float L, a, b;
    };
    struct Case
    {
        const char* name;
        MeasurementChart chart;
        std::vector<QByteArray> lines;
        std::vector<Record> records;
    };
    const std::vector<Case> cases = {
        {"comma on the first line", MeasurementChart::Patches48,
         LinesOf(48, "70,1,2", {{1, "60\t5\t6"}, {2, ""}, {3, "not a number"}}),
         {{0, 70, 1, 2}, {1, 60, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}}},
        {"tab on the first line", MeasurementChart::Patches48, LinesOf(48, "70\t1\t2", {{1, "60,5,6"}}),
         {{0, 70, 1, 2}, {1, 60, 0, 0}}},
        {"blank first line", MeasurementChart::Patches48, LinesOf(48, "70,1,2", {{0, ""}, {1, "60\t5\t6"}}),
         {{0, 0, 0, 0}, {1, 60, 5, 6}, {2, 70, 0, 0}}},
        {"Velvra block, decided on line fifty", MeasurementChart::Velvra48,
         [] {
             // Index 48 is the line between the blocks, and its comma must not decide anything.
             // The first block gets commas and other numbers, so reading the wrong block or taking
             // the separator from the wrong line would show.
             std::vector<QByteArray> lines = LinesOf(97, "1\t2\t3", {{48, "separator, with a comma"}});
             std::fill_n(lines.begin(), 48, QByteArray("9,8,7"));
             return lines;
         }(),
         {{0, 1, 2, 3}, {47, 1, 2, 3}}},
        {"non-finite and huge numbers", MeasurementChart::Patches48,
         LinesOf(48, "50,1,2", {{0, "nan,inf,-inf"}, {1, "1e999,-1e999,1e39"}, {2, "3.4e38,-3.4e38,0"}}),
         {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 3.4e38f, -3.4e38f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chart chart;
        ASSERT_TRUE(chart.Load(MeasurementFile::FromBytes(JoinLines(c.lines)), c.chart).ok);
        for (const Record& r : c.records) {
            SCOPED_TRACE("record " + std::to_string(r.index));
            ExpectLab(chart.squares48[r.index]->fRawMeasuredLabColor, r.L, r.a, r.b);
        }
    }
}

TEST(MeasurementFile, MissingFileLeavesTheRecordsAlone)
{
    Chart chart;
    // Gives one record known values, since new records are all zero and would hide a reset.
    chart.squares48[7]->SetRawMeasuredColor(LabColor(11, 12, 13), qRgb(1, 2, 3));
    const MeasurementLoadOutcome outcome = chart.Load(MeasurementFile(), MeasurementChart::Patches48);
    // A missing file is not a failed load: result stays true while ok is false. A file that is
    // there but refused gives false for both.
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.alerts, QStringList{kNoFileText});
    EXPECT_FALSE(outcome.has48Patches);
    EXPECT_FALSE(outcome.labsLoaded);
    EXPECT_FALSE(outcome.normalisation.has_value());
    ExpectLab(chart.squares48[7]->fRawMeasuredLabColor, 11, 12, 13);
    EXPECT_EQ(chart.squares48[7]->fRawMeasuredRGBColor, qRgb(1, 2, 3));
}

TEST(MeasurementFile, TheApplicationNameFillsTheMissingFileMessage)
{
    Chart chart;
    const MeasurementLoadOutcome outcome
        = MeasurementFile().LoadIntoRecords(MeasurementChart::Patches48, QStringLiteral("Other"),
                                            chart.squares48, chart.squares24, EncodingConversion);
    ASSERT_EQ(outcome.alerts.size(), 1);
    EXPECT_TRUE(outcome.alerts[0].startsWith(QStringLiteral("Other can't locate a measurement file.")));
}

TEST(MeasurementFile, RefusedFilesLeaveTheRecordsAlone)
{
    // One file for each reason to refuse: a line too few, a NUL behind sixty good lines, and one
    // byte over the size limit.
    const std::vector<QByteArray> refused = {
        NumberedLines(47),
        QByteArray("1,2,3\n", 6).repeated(60) + QByteArray(1, '\0'),
        QByteArray(MeasurementFile::kMaxBytes + 1, '\n'),
    };
    for (const QByteArray& bytes : refused) {
        Chart chart;
        // With a photo sampled the normalisation would have all it needs, so the unchanged
        // measured values below show that the load stopped before it.
        chart.SamplePhoto(80, 20);
        chart.squares48[7]->SetRawMeasuredColor(LabColor(11, 12, 13), qRgb(1, 2, 3));
        chart.squares48[7]->SetMeasuredColor(LabColor(21, 22, 23), qRgb(4, 5, 6));
        const MeasurementLoadOutcome outcome
            = chart.Load(MeasurementFile::FromBytes(bytes), MeasurementChart::Velvra48);
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(outcome.ok);
        // Only this alert may appear. A refused file must not also raise the one about missing
        // Velvra measurements, though that chart was asked for.
        EXPECT_EQ(outcome.alerts, QStringList{kBadFileText});
        EXPECT_FALSE(outcome.has48Patches);
        EXPECT_FALSE(outcome.labsLoaded);
        EXPECT_FALSE(outcome.normalisation.has_value());
        ExpectLab(chart.squares48[7]->fRawMeasuredLabColor, 11, 12, 13);
        ExpectLab(chart.squares48[7]->fMeasuredLabColor, 21, 22, 23);
    }
}

TEST(MeasurementFile, EachRecordStoresTheConvertedColour)
{
    Chart chart;
    ASSERT_TRUE(chart.Load(MeasurementFile::FromBytes(NumberedLines(48)), MeasurementChart::Patches48).ok);
    const CheckerSquare& record = *chart.squares48[9];
    // Line 10 holds L 10, a 10.5, b -10.
    EXPECT_EQ(record.fRawMeasuredRGBColor, qRgb(10, 111, 10));
    EXPECT_EQ(record.fRawMedianMeasuredRGBValue, 44); // (10 + 111 + 10) / 3 rounded
}

TEST(MeasurementFile, AFailedConversionKeepsThePreviousColour)
{
    std::vector<QByteArray> lines(48, "50,1,2");
    lines[0] = "0,5,5";
    lines[1] = "30,1,2";
    lines[2] = "";
    // The conversion refuses black, as a broken transform would.
    auto refusesBlack = [](const LabColor& lab, QRgb& colour) {
        if (lab.L == 0.0f)
            return false;
        colour = EncodedColour(lab);
        return true;
    };
    Chart chart;
    ASSERT_TRUE(
        chart.Load(MeasurementFile::FromBytes(JoinLines(lines)), MeasurementChart::Patches48, refusesBlack)
            .ok);
    // A failed conversion leaves the colour made for the record before it. Record 0 has none
    // before it and gets black; record 2, blank and so L 0, repeats the colour of record 1. The
    // Lab values are stored all the same, and the load still counts as good.
    EXPECT_EQ(chart.squares48[0]->fRawMeasuredRGBColor, qRgb(0, 0, 0));
    EXPECT_EQ(chart.squares48[1]->fRawMeasuredRGBColor, EncodedColour(LabColor(30, 1, 2)));
    EXPECT_EQ(chart.squares48[2]->fRawMeasuredRGBColor, EncodedColour(LabColor(30, 1, 2)));
    ExpectLab(chart.squares48[2]->fRawMeasuredLabColor, 0, 0, 0);
}

TEST(MeasurementFile, NoPhotoMeansNoNormalisedValues)
{
    for (MeasurementChart kind :
         {MeasurementChart::Patches24, MeasurementChart::Patches48, MeasurementChart::Velvra48}) {
        SCOPED_TRACE(ChartName(kind));
        Chart chart;
        int conversions = 0;
        auto counting = [&conversions](const LabColor& lab, QRgb& colour) {
            ++conversions;
            return EncodingConversion(lab, colour);
        };
        const MeasurementLoadOutcome outcome =
            chart.Load(MeasurementFile::FromBytes(NumberedLines(97)), kind, counting);
        EXPECT_TRUE(outcome.ok);
        EXPECT_TRUE(outcome.labsLoaded);
        EXPECT_TRUE(outcome.has48Patches);
        EXPECT_FALSE(outcome.normalisation.has_value());
        // One conversion for each chart record. The 24 records get their colours without further
        // calls, and no second pass runs for normalised values.
        EXPECT_EQ(conversions, 48);
        ExpectLab(chart.squares48[10]->fMeasuredLabColor, 0, 0, 0);
        EXPECT_EQ(chart.squares48[10]->fMeasuredRGBColor, qRgb(0, 0, 0));
        ExpectLab(chart.squares24[0]->fMeasuredLabColor, 0, 0, 0);
    }
}

// White patch (line 5) at L 90 and black patch (line 45) at L 10 in the file.
QByteArray WhiteAndBlackFile()
{
    // The white and black patches span a file range of 90 - 10 = 80. The other marked lines sit at
    // known places on that ramp.
    std::vector<QByteArray> lines(48, "50,-4,6");
    lines[4] = "90,1,-1";
    lines[44] = "10,2,-2";
    lines[0] = "30,7,8";
    // Darker than the black patch, to show that the stretch runs on past its ends and is not
    // clamped there.
    lines[1] = "-10,0,0";
    lines[47] = "70,3,-3";
    return JoinLines(lines);
}

TEST(MeasurementFile, LightnessIsStretchedOntoThePhoto)
{
    struct Case
    {
        float photoWhite, photoBlack;
        // File range over photo range. A normalised L is photoBlackL + (L - upOffset) / upStretch,
        // with upOffset the file's black. In the first case L 30 gives 20 + (30 - 10) / (80 / 60)
        // = 35. In the second the photo range is 30 - 70 = -40, so the stretch is -2 and L 30
        // gives 70 + 20 / -2 = 60.
        double upStretch;
        // Normalised L of file lightness 90 (white), 10 (black), 50, 30, -10 and 70.
        float white, black, mid, l30, lMinus10, l70;
    };
    // A photo range of 60 against a file range of 80 stretches by 3/4; a photo
    // whose white came out darker than its black turns the ramp round.
    const std::vector<Case> cases = {
        {80, 20, 80.0 / 60.0, 80, 20, 50, 35, 5, 65},
        {30, 70, -2.0, 30, 70, 50, 60, 80, 40},
        {90, 10, 1.0, 90, 10, 50, 30, -10, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("photo white " + std::to_string(c.photoWhite) + ", black "
                     + std::to_string(c.photoBlack));
        Chart chart;
        chart.SamplePhoto(c.photoWhite, c.photoBlack);
        const MeasurementLoadOutcome outcome = chart.Load(MeasurementFile::FromBytes(WhiteAndBlackFile()),
                                                          MeasurementChart::Patches48);
        ASSERT_TRUE(outcome.ok);
        ASSERT_TRUE(outcome.normalisation.has_value());
        EXPECT_DOUBLE_EQ(outcome.normalisation->photoBlackL, c.photoBlack);
        EXPECT_DOUBLE_EQ(outcome.normalisation->upOffset, 10.0);
        EXPECT_DOUBLE_EQ(outcome.normalisation->upStretch, c.upStretch);

        // Only the lightness is stretched; a and b come through as the file has them.
        ExpectLab(chart.squares48[4]->fMeasuredLabColor, c.white, 1, -1);
        ExpectLab(chart.squares48[44]->fMeasuredLabColor, c.black, 2, -2);
        ExpectLab(chart.squares48[10]->fMeasuredLabColor, c.mid, -4, 6);
        ExpectLab(chart.squares48[0]->fMeasuredLabColor, c.l30, 7, 8);
        ExpectLab(chart.squares48[1]->fMeasuredLabColor, c.lMinus10, 0, 0);
        ExpectLab(chart.squares48[47]->fMeasuredLabColor, c.l70, 3, -3);
        // The measured colour must be converted from the normalised Lab and not copied from the
        // raw colour.
        EXPECT_EQ(chart.squares48[0]->fMeasuredRGBColor, EncodedColour(LabColor(c.l30, 7, 8)));
        // The raw values stay as the file gives them.
        ExpectLab(chart.squares48[0]->fRawMeasuredLabColor, 30, 7, 8);
        // The 24-patch set is normalised alike: its record 0 is the white
        // patch, 20 the black and 23 the chart's last patch.
        ExpectLab(chart.squares24[0]->fMeasuredLabColor, c.white, 1, -1);
        ExpectLab(chart.squares24[20]->fMeasuredLabColor, c.black, 2, -2);
        ExpectLab(chart.squares24[23]->fMeasuredLabColor, c.l70, 3, -3);
        EXPECT_EQ(chart.squares24[23]->fMeasuredRGBColor, EncodedColour(LabColor(c.l70, 3, -3)));
    }
}

TEST(MeasurementFile, EqualFileWhiteAndBlackSkipTheNormalisation)
{
    // White and black both read L 50, so the file range is 0 and the stretch would become a
    // divisor of zero. The load then succeeds without normalising, and the measured values from
    // before stay.
    std::vector<QByteArray> lines(48, "50,1,2");
    Chart chart;
    chart.SamplePhoto(80, 20);
    chart.squares48[3]->SetMeasuredColor(LabColor(21, 22, 23), qRgb(4, 5, 6));
    const MeasurementLoadOutcome outcome = chart.Load(MeasurementFile::FromBytes(JoinLines(lines)),
                                                      MeasurementChart::Patches48);
    EXPECT_TRUE(outcome.ok);
    EXPECT_TRUE(outcome.labsLoaded);
    EXPECT_FALSE(outcome.normalisation.has_value());
    ExpectLab(chart.squares48[3]->fMeasuredLabColor, 21, 22, 23);
    ExpectLab(chart.squares48[3]->fRawMeasuredLabColor, 50, 1, 2);
}

TEST(MeasurementFile, AHugeStretchStaysWithinSingleRange)
{
    // The file range is only 1e-30 against a photo range of 100, so the stretch is 1e-32. L 3e38
    // would become 3e70, far above what a float holds, and has to be kept finite. The white patch
    // still lands on 1e-30 / 1e-32 = 100.
    std::vector<QByteArray> lines(48, "3e38,0,0");
    lines[4] = "1e-30,0,0";
    lines[44] = "0,0,0";
    Chart chart;
    chart.SamplePhoto(100, 0);
    const MeasurementLoadOutcome outcome = chart.Load(MeasurementFile::FromBytes(JoinLines(lines)),
                                                      MeasurementChart::Patches48);
    ASSERT_TRUE(outcome.normalisation.has_value());
    EXPECT_TRUE(std::isfinite(chart.squares48[0]->fMeasuredLabColor.L));
    EXPECT_GT(chart.squares48[0]->fMeasuredLabColor.L, 3e38f);
    EXPECT_FLOAT_EQ(chart.squares48[4]->fMeasuredLabColor.L, 100.0f);
}

TEST(MeasurementFile, WrongRecordSetsAreRefusedBeforeAnythingChanges)
{
    Chart chart;
    const MeasurementFile file = MeasurementFile::FromBytes(NumberedLines(48));
    // One record short of 48. A wrong count raises a different exception from a null record or an
    // empty conversion.
    std::vector<CheckerSquare*> short48(chart.squares48.begin(), chart.squares48.end() - 1);
    EXPECT_THROW(file.LoadIntoRecords(MeasurementChart::Patches48, "KorvelTarnix", short48, chart.squares24,
                                      EncodingConversion),
                 OutOfBoundsException);
    std::vector<CheckerSquare*> holed24 = chart.squares24;
    // The hole is in the last place of the second set, so a load that checked records only as it
    // reached them would already have written others.
    holed24[23] = nullptr;
    EXPECT_THROW(file.LoadIntoRecords(MeasurementChart::Patches48, "KorvelTarnix", chart.squares48, holed24,
                                      EncodingConversion),
                 NilObjectException);
    EXPECT_THROW(file.LoadIntoRecords(MeasurementChart::Patches48, "KorvelTarnix", chart.squares48,
                                      chart.squares24, MeasurementFile::LabToRGB()),
                 NilObjectException);
    // After three refused calls the first record is still zero, so the arguments are checked
    // before anything is written.
    ExpectLab(chart.squares48[0]->fRawMeasuredLabColor, 0, 0, 0);
}

TEST(MeasurementFile, ReadsFilesFromDisk)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The name holds a colon and a space, which must survive the way through the colon path and
    // back to the file.
    const QString path = dir.filePath(QStringLiteral("measured: chart.txt"));
    {
        // The scope closes the file, so that all of it is on disk before it is read.
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\xEF\xBB\xBF" + NumberedLines(97, "\t", "\r\n"));
    }
    const MeasurementFile file = MeasurementFile::ReadColonPath(ColonPathFromPosix(path, false));
    EXPECT_EQ(file.GetStatus(), MeasurementFile::Status::Read);
    EXPECT_EQ(file.LineCount(), 97);
    ExpectLab(MeasurementFile::ReadLab(file.Line(0), MeasurementFile::SeparatorOf(file.Line(0))), 1, 1.5f,
              -1);

    const QString big = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile out(big);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(MeasurementFile::kMaxBytes + 10, '\n'));
    }
    // The file exists and can be read, so its size makes it NotText and not Missing.
    EXPECT_EQ(MeasurementFile::ReadFile(big).GetStatus(), MeasurementFile::Status::NotText);
}

TEST(MeasurementFile, WhatCannotBeReadCountsAsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty path, a file that is not there, a folder, and a device that opens for reading but
    // is no regular file.
    const std::vector<QString> paths = {
        QString(),
        dir.filePath(QStringLiteral("no such file.txt")),
        dir.path(),
        QStringLiteral("/dev/null"),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(MeasurementFile::ReadFile(path).GetStatus(), MeasurementFile::Status::Missing);
    }
    EXPECT_EQ(MeasurementFile::ReadColonPath(QString()).GetStatus(), MeasurementFile::Status::Missing);
    EXPECT_EQ(MeasurementFile::ReadColonPath(QStringLiteral("not a colon path")).GetStatus(),
              MeasurementFile::Status::Missing);
    EXPECT_EQ(MeasurementFile::ReadColonPath(ColonPathFromPosix(dir.path(), true)).GetStatus(),
              MeasurementFile::Status::Missing);
}

TEST(MeasurementFile, AFileWithoutReadPermissionCountsAsMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("locked.txt"));
    {
        QFile out(locked);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(NumberedLines(48));
    }
    QFile::setPermissions(locked, QFileDevice::Permissions());
    // A user such as root can read the file whatever its permissions say. The test can prove
    // nothing then, so it tries first and skips.
    QFile probe(locked);
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(MeasurementFile::ReadFile(locked).GetStatus(), MeasurementFile::Status::Missing);
}

namespace {

MeasurementFile ShippedFile()
{
    return MeasurementFile::ReadFile(
        QStringLiteral(KT_BUILD_SUPPORT_DIR "/KorvelTarnix Default Measurements.txt"));
}

double HueDegrees(const LabColor& lab)
{
    // atan2 gives -180 to 180 degrees, and adding 360 to the negative half makes the scale run
    // from 0 to 360. With a 0 and b -1 the angle is -90 and becomes 270, so the blue ranges need
    // no special case.
    const double h = std::atan2(double(lab.b), double(lab.a)) * 180.0 / M_PI;
    return h < 0 ? h + 360.0 : h;
}

} // namespace

TEST(MeasurementFile, TheShippedFileHoldsBothBlocks)
{
    const MeasurementFile file = ShippedFile();
    ASSERT_EQ(file.GetStatus(), MeasurementFile::Status::Read);
    EXPECT_EQ(file.LineCount(), 97);
    for (qsizetype i = 0; i < 97; ++i) {
        if (i == 48)
            continue; // the separator
        SCOPED_TRACE("line " + std::to_string(i + 1));
        const QList<QByteArray> parts = file.Line(i).toByteArray().split(',');
        ASSERT_EQ(parts.size(), 3);
        for (const QByteArray& part : parts) {
            bool ok = false;
            part.toDouble(&ok);
            EXPECT_TRUE(ok) << part.toStdString();
        }
    }
}

TEST(MeasurementFile, TheShippedFileLoadsForEveryChart)
{
    for (MeasurementChart kind :
         {MeasurementChart::Patches24, MeasurementChart::Patches48, MeasurementChart::Velvra48}) {
        SCOPED_TRACE(ChartName(kind));
        Chart chart;
        const MeasurementLoadOutcome outcome = chart.Load(ShippedFile(), kind);
        EXPECT_TRUE(outcome.result);
        EXPECT_TRUE(outcome.ok);
        // This holds for the Velvra chart too, so the shipped file must be long enough to have the
        // second block.
        EXPECT_TRUE(outcome.alerts.isEmpty());
        // The 24-patch set runs from its white (record 0) to its black (record 20).
        float lightest = -1, darkest = 101;
        // The start values lie just outside the L range of 0 to 100, so the first record replaces
        // them both.
        for (const CheckerSquare* square : chart.squares24) {
            lightest = std::max(lightest, square->fRawMeasuredLabColor.L);
            darkest = std::min(darkest, square->fRawMeasuredLabColor.L);
        }
        EXPECT_FLOAT_EQ(chart.squares24[0]->fRawMeasuredLabColor.L, lightest);
        EXPECT_FLOAT_EQ(chart.squares24[20]->fRawMeasuredLabColor.L, darkest);
    }
}

TEST(MeasurementFile, TheShippedGreyRampFallsInEvenNeutralSteps)
{
    for (qsizetype firstLine : {qsizetype(0), MeasurementFile::kSecondBlockFirstLine}) {
        const auto labs = ShippedFile().ReadBlock(firstLine);
        // The fifth patch of each row of eight, from the white at 4 down to the black at 44.
        const int ramp[] = {4, 12, 20, 28, 36, 44};
        // The step from the first grey to the second is the measure for the other four.
        const float step = labs[4].L - labs[12].L;
        // Five steps of more than 10 above a black of more than 10 put the white above L 60; it
        // must also stay below 100.
        EXPECT_GT(step, 10.0f);
        EXPECT_GT(labs[44].L, 10.0f);
        EXPECT_LT(labs[4].L, 100.0f);
        for (size_t i = 0; i < std::size(ramp); ++i) {
            const LabColor& grey = labs[size_t(ramp[i])];
            SCOPED_TRACE("patch " + std::to_string(ramp[i]));
            EXPECT_FLOAT_EQ(grey.a, 0.0f);
            EXPECT_FLOAT_EQ(grey.b, 0.0f);
            if (i > 0) {
                EXPECT_FLOAT_EQ(labs[size_t(ramp[i - 1])].L - grey.L, step);
            }
        }
    }
}

TEST(MeasurementFile, TheShippedPatchesSuitTheirColourRanges)
{
    struct Case
    {
        int index;
        const char* range;
        // No range crosses from 360 back to 0: magenta ends at 360 and red starts at 15. Two plain
        // comparisons are therefore enough.
        double hueFrom, hueTo; // CIE Lab hue angle, degrees
    };
    // The primary and second patches the correction reads on the 48-patch chart.
    const std::vector<Case> cases = {
        {29, "red", 15, 45},      {0, "red", 15, 45},        {37, "green", 115, 165}, {16, "green", 115, 165},
        {45, "blue", 255, 300},   {32, "blue", 255, 300},    {7, "cyan", 170, 240},   {24, "cyan", 170, 240},
        {13, "magenta", 320, 360}, {40, "magenta", 320, 360}, {21, "yellow", 80, 100}, {8, "yellow", 80, 100},
        {30, "purple", 285, 330}, {15, "purple", 285, 330},  {6, "orange", 45, 80},   {46, "orange", 45, 80},
        {2, "orange", 40, 70},    {10, "orange", 40, 70},    {18, "orange", 40, 70},  {26, "orange", 40, 70},
        {34, "orange", 40, 70},
    };
    const auto labs = ShippedFile().ReadBlock(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " patch " + std::to_string(c.index));
        const LabColor& lab = labs[size_t(c.index)];
        const double hue = HueDegrees(lab);
        EXPECT_GE(hue, c.hueFrom);
        EXPECT_LE(hue, c.hueTo);
        // The distance from the grey axis. Close to that axis the hue angle means little, so a
        // patch must also be clearly coloured.
        EXPECT_GT(std::hypot(double(lab.a), double(lab.b)), 20.0);
    }
}
