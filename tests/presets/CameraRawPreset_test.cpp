/*
 * Checks the settings file that CameraRawPreset::Compose builds from a set of corrections and a
 * tone curve. Some tests hold the layout still, comparing whole files with fixtures or looking at
 * fixed line positions. Others read the file back through ReadXmp or xmllint, so that a file with
 * the right look but broken XML also fails. The last one compares its corrections with those
 * LightroomPreset writes from the same input. Expected numbers such as -7 or 13 come from
 * SampleCorrections() and change with it.
 */
#include "presets/CameraRawPreset.h"

#include "PresetTestData.h"
#include "presets/LightroomPreset.h"

#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

using namespace PresetTestData;

// What an XMP reader finds in a settings file.
struct ReadBack
{
    bool wellFormed = false;
    QString error;
    QMap<QString, QString> settings; // crs elements with text content
    QStringList curvePoints;         // rdf:li items
    QString toolkit;
    int descriptions = 0;
};

// Goes through the start tags once and sorts them by namespace and local name, so the prefixes
// used in the file do not matter. A setting that appears twice keeps its last value.
ReadBack ReadXmp(const QByteArray& bytes)
{
    const QString crs = QLatin1String(CameraRawPreset::kCameraRawSettingsNamespace);
    const QString rdf = QLatin1String(CameraRawPreset::kRdfNamespace);
    ReadBack result;
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.namespaceUri() == QLatin1String(CameraRawPreset::kXmpMetaNamespace) &&
            reader.name() == QLatin1String("xmpmeta")) {
            result.toolkit = reader.attributes()
                                 .value(QLatin1String(CameraRawPreset::kXmpMetaNamespace), QLatin1String("xmptk"))
                                 .toString();
        } else if (reader.namespaceUri() == rdf && reader.name() == QLatin1String("Description")) {
            ++result.descriptions;
        } else if (reader.namespaceUri() == rdf && reader.name() == QLatin1String("li")) {
            // readElementText moves on to the end tag of the element, and the loop carries on from
            // there.
            result.curvePoints.append(reader.readElementText());
        } else if (reader.namespaceUri() == crs && reader.name() != QLatin1String("ToneCurve")) {
            const QString name = reader.name().toString();
            result.settings.insert(name, reader.readElementText());
        }
    }
    // Asked after the loop, since an error also ends it; before that the answer would cover just
    // the part already read.
    result.wellFormed = !reader.hasError();
    result.error = reader.errorString();
    return result;
}

TEST(CameraRawPreset, DefaultCurveFileMatchesTheLayoutByteForByte)
{
    const QByteArray expected = Fixture("camera_raw_default_curve.xmp");
    // An empty expected text would make the comparison below say nothing useful, so the test stops
    // here.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(CameraRawPreset::Compose(SampleCorrections(), PresetToneCurve{}), expected);
}

TEST(CameraRawPreset, OwnCurvePointsReplaceTheDefaultPoints)
{
    const QByteArray expected = Fixture("camera_raw_custom_curve.xmp");
    ASSERT_FALSE(expected.isEmpty());
    const PresetToneCurve curve{{0.0, 0.25, 1.0}, {0.0, 0.75, 1.0}, 0};
    EXPECT_EQ(CameraRawPreset::Compose(SampleCorrections(), curve), expected);
}

TEST(CameraRawPreset, LineCountFollowsTheCurveAndCorrectionLinesNeverMove)
{
    const auto curveOf = [](int count, qint64 linMode) {
        PresetToneCurve curve;
        curve.linMode = linMode;
        for (int i = 0; i < count; ++i) {
            // The points lie on a straight line in steps of 1/31, so the 32nd one lands exactly on
            // 1.0.
            curve.inputs.append(i / 31.0);
            curve.outputs.append(i / 31.0);
        }
        return curve;
    };
    // A file has 46 lines plus one per curve point: 1 point gives 47, 3 give 49 and 32 give 78.
    // Mode 1 ignores the points passed in and, like a curve without points, takes the six default
    // ones, hence 52.
    const struct
    {
        const char* name;
        PresetToneCurve curve;
        qsizetype lines;
    } cases[] = {
        {"colour-only mode", curveOf(3, 1), 52},
        {"other mode, no points", curveOf(0, 0), 52},
        {"one point", curveOf(1, 0), 47},
        {"three points", curveOf(3, 2), 49},
        {"32 points", curveOf(32, 0), 78},
    };
    for (const auto& c : cases) {
        const QList<QByteArray> lines = Lines(CameraRawPreset::Compose(SampleCorrections(), c.curve));
        ASSERT_EQ(lines.size(), c.lines) << c.name;
        EXPECT_EQ(lines[5], "   <crs:HueAdjustmentRed>-7</crs:HueAdjustmentRed>") << c.name;
        EXPECT_EQ(lines[28], "   <crs:LuminanceAdjustmentMagenta>2</crs:LuminanceAdjustmentMagenta>") << c.name;
        EXPECT_EQ(lines[39], "    <rdf:Seq>") << c.name;
        EXPECT_EQ(lines[lines.size() - 1], "</x:xmpmeta>") << c.name;
    }
}

TEST(CameraRawPreset, HeaderLinesEndExactlyWhereTheLayoutSays)
{
    const QList<QByteArray> lines = Lines(CameraRawPreset::Compose(ZeroCorrections(), PresetToneCurve{}));
    // The eight blanks before the closing quote are part of the attribute value, and trimming them
    // would change the layout.
    EXPECT_TRUE(lines[0].endsWith("23:21:40        \">"));
    EXPECT_TRUE(lines[2].endsWith("rdf:about=\"\""));
    EXPECT_TRUE(lines[3].endsWith("/\">"));
    for (const QByteArray& line : lines)
        EXPECT_FALSE(line.contains('\t')) << line.constData();
}

TEST(CameraRawPreset, AnXmpReaderFindsTheCorrectionsAndTheCurve)
{
    const ReadBack read = ReadXmp(CameraRawPreset::Compose(SampleCorrections(), PresetToneCurve{}));
    ASSERT_TRUE(read.wellFormed) << read.error.toStdString();
    EXPECT_EQ(read.descriptions, 1);
    // The length includes the trailing blanks, which a reader must hand back untouched.
    EXPECT_EQ(read.toolkit.size(), 66);
    EXPECT_TRUE(read.toolkit.endsWith(QLatin1String("        ")));
    for (std::size_t i = 0; i < kEnglishKeys.size(); ++i) {
        EXPECT_EQ(read.settings.value(QLatin1String(kEnglishKeys[i])), QString::number(kSampleValues[i]))
            << kEnglishKeys[i];
    }
    EXPECT_EQ(read.settings.value("ToneCurveName"), "Medium Contrast");
    EXPECT_EQ(read.settings.value("HasSettings"), "True");
    EXPECT_EQ(read.settings.value("ConvertToGrayscale"), "False");
    // Each item is an input and output pair on a scale of 0 to 255, and the list order is the
    // order along the curve.
    EXPECT_EQ(read.curvePoints, (QStringList{"0, 0", "32, 22", "64, 56", "128, 128", "192, 196", "255, 255"}));
    // The file calls this colour range Aqua, so a name with Cyan in it would be a key from some
    // other naming.
    for (const QString& name : read.settings.keys())
        EXPECT_FALSE(name.contains(QLatin1String("Cyan"))) << name.toStdString();
}

TEST(CameraRawPreset, XmllintFindsTheDocumentWellFormed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preset.xmp"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CameraRawPreset::Compose(SampleCorrections(), PresetToneCurve{{0.0, 1.0}, {0.0, 1.0}, 0}));
    // Closed before xmllint starts, because buffered bytes might not be on disk yet.
    file.close();
    // With --noout the tool checks the file without printing it, so the exit code carries the
    // result.
    const ToolRun run = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    if (!run.found)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
}

TEST(CameraRawPreset, TranslatedKeyNamesBothTagsOfItsLine)
{
    PresetCorrections corrections = SampleCorrections();
    // Changes the name alone. The value stays 13, and the line stays where it was.
    corrections[PresetCorrectionIndex(PresetRange::Aqua, PresetAdjustment::Saturation)].keyName =
        QStringLiteral("SaettigungAqua");
    const QList<QByteArray> lines = Lines(CameraRawPreset::Compose(corrections, PresetToneCurve{}));
    // Eight hue lines start at 5, so saturation starts at 13, and Aqua as the fifth range lands on
    // 17.
    EXPECT_EQ(lines[17], "   <crs:SaettigungAqua>13</crs:SaettigungAqua>");
}

TEST(CameraRawPreset, CarriesTheSameSettingsAsTheLightroomPreset)
{
    const PresetCorrections corrections = SampleCorrections();
    const ReadBack xmp = ReadXmp(CameraRawPreset::Compose(corrections, PresetToneCurve{}));
    QMap<QString, QString> lightroom;
    const QByteArray lrtemplate = LightroomPreset::Compose(QStringLiteral("P"), QLatin1String(kId),
                                                           QLatin1String(kUuid), corrections, PresetToneCurve{});
    for (const QByteArray& line : Lines(lrtemplate)) {
        if (!IsCorrectionLine(line))
            continue;
        // Drops the last character of the trimmed line and splits the rest at the blanks, which
        // must leave name, separator and value.
        const QList<QByteArray> parts = line.trimmed().chopped(1).split(' ');
        ASSERT_EQ(parts.size(), 3) << line.constData();
        lightroom.insert(QString::fromUtf8(parts[0]), QString::fromUtf8(parts[2]));
    }
    // Three adjustments for eight ranges. Without this count the loop below would pass on an empty
    // map, and two lines with the same name would go unnoticed.
    EXPECT_EQ(lightroom.size(), 24);
    for (auto it = lightroom.cbegin(); it != lightroom.cend(); ++it)
        EXPECT_EQ(xmp.settings.value(it.key()), it.value()) << it.key().toStdString();
}

} // namespace
