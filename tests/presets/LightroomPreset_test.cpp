/*
 * Checks the Lua text of a develop preset, which Compose builds from a name, two ids, 24 colour
 * corrections and a tone curve. Stored fixtures fix the whole layout, while the line tests pin
 * single positions, so that a failure points at the part that moved. The curve is the part that
 * changes the line count; names and translated keys must not. The last tests run the text through
 * Lua and compare the values it reads with the inputs, and they are skipped where the interpreter
 * is not installed.
 */
#include "presets/LightroomPreset.h"

#include "LuaReader.h"
#include "PresetTestData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace PresetTestData;

// Fills in the fixed ids so that tests vary just the name, corrections and curve. Leaving the
// curve out passes one without points, which yields the default curve of six pairs.
QByteArray compose(const QString& name, const PresetCorrections& corrections, const PresetToneCurve& curve = {})
{
    return LightroomPreset::Compose(name, QLatin1String(kId), QLatin1String(kUuid), corrections, curve);
}

// Builds a straight line from 0 to 1 with evenly spaced points, so a count of 3 gives 0, 0.5 and
// 1. A count of 1 needs its own value because the division by count - 1 would be 0 / 0. A count of
// 0 leaves both lists empty.
PresetToneCurve PointsCurve(qint64 count, qint64 linMode)
{
    PresetToneCurve curve;
    curve.linMode = linMode;
    for (qint64 i = 0; i < count; ++i) {
        curve.inputs.append(count == 1 ? 0.5 : double(i) / double(count - 1));
        curve.outputs.append(count == 1 ? 0.5 : double(i) / double(count - 1));
    }
    return curve;
}

TEST(LightroomPreset, DefaultCurveFileMatchesTheLayoutByteForByte)
{
    const QByteArray expected = Fixture("lightroom_default_curve.lrtemplate");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(compose(QStringLiteral("Studio Daylight"), SampleCorrections()), expected);
}

TEST(LightroomPreset, OwnCurvePointsReplaceTheDefaultNumbers)
{
    const QByteArray expected = Fixture("lightroom_custom_curve.lrtemplate");
    ASSERT_FALSE(expected.isEmpty());
    // Inputs come first, then outputs, then linMode. Mode 0 lets these three points take the place
    // of the default ones.
    const PresetToneCurve curve{{0.0, 0.25, 1.0}, {0.0, 0.2, 1.0}, 0};
    EXPECT_EQ(compose(QStringLiteral("Studio Daylight"), SampleCorrections(), curve), expected);
}

TEST(LightroomPreset, LineCountFollowsTheCurveAndCorrectionLinesNeverMove)
{
    // A preset has 48 lines besides the curve numbers, and each point adds two, its input and its
    // output. The default six points give 48 + 12 = 60, one point gives 50 and 32 points give 112.
    // With linMode 1 the five given points are ignored and the default 60 lines remain.
    const struct
    {
        const char* name;
        PresetToneCurve curve;
        qsizetype lines;
    } cases[] = {
        {"colour-only mode, no points", PointsCurve(0, 1), 60},
        {"colour-only mode ignores points", PointsCurve(5, 1), 60},
        {"other mode, no points", PointsCurve(0, 0), 60},
        {"one point", PointsCurve(1, 2), 50},
        {"two points", PointsCurve(2, 0), 52},
        {"32 points", PointsCurve(32, 0), 112},
    };
    for (const auto& c : cases) {
        const QList<QByteArray> lines = Lines(compose(QStringLiteral("P"), SampleCorrections(), c.curve));
        ASSERT_EQ(lines.size(), c.lines) << c.name;
        // These indexes lie before the curve, so they hold for any number of points.
        EXPECT_EQ(lines[9], "\t\t\tHueAdjustmentAqua = -11,") << c.name;
        EXPECT_EQ(lines[24], "\t\t\tLuminanceAdjustmentYellow = -6,") << c.name;
        EXPECT_EQ(lines[39], "\t\t\tSaturationAdjustmentYellow = 5,") << c.name;
        EXPECT_EQ(lines[40], "\t\t\tToneCurve = {") << c.name;
        // This line follows the curve, so it is counted from the end: index 54 of 60 lines, but
        // index 46 of 52.
        EXPECT_EQ(lines[lines.size() - 6], "\t\t\tToneCurveName = \"Medium Contrast\",") << c.name;
    }
}

TEST(LightroomPreset, TwoPointCurveClosesRightAfterItsFourNumbers)
{
    const QList<QByteArray> lines =
        Lines(compose(QStringLiteral("P"), ZeroCorrections(), PresetToneCurve{{0.0, 1.0}, {0.0, 1.0}, 2}));
    ASSERT_EQ(lines.size(), 52);
    // Numbers are written as input then output per point, scaled from 0..1 to 0..255. The points
    // (0, 0) and (1, 1) therefore give 0, 0, 255, 255, and no default number may follow them.
    EXPECT_EQ(lines[41], "\t\t\t\t0,");
    EXPECT_EQ(lines[42], "\t\t\t\t0,");
    EXPECT_EQ(lines[43], "\t\t\t\t255,");
    EXPECT_EQ(lines[44], "\t\t\t\t255,");
    EXPECT_EQ(lines[45], "\t\t\t},");
}

TEST(LightroomPreset, AllZeroCorrectionsGiveZeroOnEveryCorrectionLine)
{
    const QList<QByteArray> lines = Lines(compose(QStringLiteral("P"), ZeroCorrections()));
    int zeroLines = 0;
    for (const QByteArray& line : lines) {
        if (IsCorrectionLine(line)) {
            EXPECT_TRUE(line.startsWith("\t\t\t")) << line.constData();
            EXPECT_TRUE(line.endsWith(" = 0,")) << line.constData();
            ++zeroLines;
        }
    }
    // Eight colour ranges with three adjustments each make 24. The count also catches the case
    // where no line is recognised and the loop checks nothing.
    EXPECT_EQ(zeroLines, 24);
}

TEST(LightroomPreset, TranslatedKeysChangeTheWordsButNotThePositions)
{
    PresetCorrections corrections = SampleCorrections();
    // The new key texts would sort the other way round, AaaRed before ZzzAqua. Aqua must still
    // come at index 9 and Red at 15, so the order may not be derived from the translated text.
    corrections[PresetCorrectionIndex(PresetRange::Red, PresetAdjustment::Hue)].keyName = QStringLiteral("AaaRed");
    corrections[PresetCorrectionIndex(PresetRange::Aqua, PresetAdjustment::Hue)].keyName = QStringLiteral("ZzzAqua");
    const QList<QByteArray> lines = Lines(compose(QStringLiteral("P"), corrections));
    EXPECT_EQ(lines[9], "\t\t\tZzzAqua = -11,");
    EXPECT_EQ(lines[15], "\t\t\tAaaRed = -7,");
}

// Names that would end the Lua string early, run it onto another line or
// smuggle code into the preset.
const QString kHostileNames[] = {
    QStringLiteral("Say \"cheese\""),
    QStringLiteral("back\\slash"),
    QStringLiteral("ends with \\"),
    QStringLiteral("\\\""),
    QStringLiteral("two\nlines"),
    QStringLiteral("carriage\rreturn\r\n"),
    QStringLiteral("\", os.exit(3), x = \""),
    QStringLiteral("]]} s = nil --"),
    QStringLiteral("tab\tand\abell"),
    QStringLiteral("<&>'"),
    QString::fromUtf8("Ünïcødé ☀ 日本"),
    QStringLiteral("   "),
};

TEST(LightroomPreset, HostileNamesStayInsideTheirStringAndOnTheirLine)
{
    for (const QString& name : kHostileNames) {
        // An unescaped line break in the name would raise the count above 60 and push the type
        // line away from index 4. The test needs no interpreter, so it guards the escaping even
        // where Lua is missing.
        const QList<QByteArray> lines = Lines(compose(name, SampleCorrections()));
        EXPECT_EQ(lines.size(), 60) << name.toStdString();
        EXPECT_TRUE(lines[2].startsWith("\tinternalName = \"")) << name.toStdString();
        EXPECT_TRUE(lines[3].startsWith("\ttitle = \"")) << name.toStdString();
        EXPECT_EQ(lines[4], "\ttype = \"Develop\",") << name.toStdString();
    }
}

TEST(LightroomPreset, LuaReadsHostileNamesBackUnchanged)
{
    for (const QString& name : kHostileNames) {
        // A name that escaped its string would show here as a load error or a changed value. For
        // example, os.exit(3) would end the interpreter with status 3, which the reader reports as
        // not loaded.
        const LuaReader::Result read =
            LuaReader::Read(compose(name, SampleCorrections()), {"s.title", "s.internalName", "s.type"});
        if (!read.available)
            GTEST_SKIP() << "lua5.4 is not installed";
        ASSERT_TRUE(read.loaded) << name.toStdString() << ": " << read.error.constData();
        EXPECT_EQ(read.fields.value("s.title"), name.toUtf8()) << name.toStdString();
        EXPECT_EQ(read.fields.value("s.internalName"), name.toUtf8()) << name.toStdString();
        EXPECT_EQ(read.fields.value("s.type"), "Develop") << name.toStdString();
    }
}

TEST(LightroomPreset, LuaSeesTheDevelopSettings)
{
    // Each expression's text is also the key of its result, so the lookups below must repeat it
    // letter for letter. The curve is a table, which tostring could not show usefully, so
    // table.concat joins its numbers into one text.
    QList<QByteArray> expressions = {"s.id",
                                     "s.value.uuid",
                                     "s.version",
                                     "s.value.settings.ConvertToGrayscale",
                                     "s.value.settings.ToneCurveName",
                                     "table.concat(s.value.settings.ToneCurve, ' ')",
                                     "s.value.settings.ParametricHighlightSplit"};
    for (const char* key : kEnglishKeys)
        expressions.append(QByteArray("s.value.settings.") + key);
    const LuaReader::Result read = LuaReader::Read(compose(QStringLiteral("P"), SampleCorrections()), expressions);
    if (!read.available)
        GTEST_SKIP() << "lua5.4 is not installed";
    ASSERT_TRUE(read.loaded) << read.error.constData();
    EXPECT_EQ(read.fields.value("s.id"), kId);
    EXPECT_EQ(read.fields.value("s.value.uuid"), kUuid);
    // Lua 5.4 prints an integer as 0 and a float as 0.0, so this also shows that the version is
    // written without a decimal point.
    EXPECT_EQ(read.fields.value("s.version"), "0");
    EXPECT_EQ(read.fields.value("s.value.settings.ConvertToGrayscale"), "false");
    EXPECT_EQ(read.fields.value("s.value.settings.ToneCurveName"), "Medium Contrast");
    EXPECT_EQ(read.fields.value("table.concat(s.value.settings.ToneCurve, ' ')"),
              "0 0 32 22 64 56 128 128 192 196 255 255");
    EXPECT_EQ(read.fields.value("s.value.settings.ParametricHighlightSplit"), "75");
    // kEnglishKeys and kSampleValues are read in parallel, so an entry at one index must describe
    // the same correction in both.
    for (std::size_t i = 0; i < kEnglishKeys.size(); ++i) {
        EXPECT_EQ(read.fields.value(QByteArray("s.value.settings.") + kEnglishKeys[i]),
                  QByteArray::number(kSampleValues[i]))
            << kEnglishKeys[i];
    }
}

} // namespace
