/*
 * Checks the XML property list that Compose builds from the 24 corrections, starting with the
 * functions it rests on. The mapping functions turn an adjustment into a hue, luminance or
 * saturation value, and RealText turns a number into its text. Fixtures and line positions then
 * fix the layout, and two independent readers, Qt's XML reader and plistutil, show that the result
 * parses. If a mapping changes, the worked values, the corrections fixture and the reader test
 * have to change together.
 */
#include "presets/PhocusPreset.h"

#include "PresetTestData.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace PresetTestData;

TEST(PhocusPreset, HueMappingWorkedValues)
{
    // The hue is src + adj / 3.33, so 347 with 20 gives 347 + 6.006 = 353.006. Just a result below
    // 0 is moved by 360: 13 with -50 gives -2.015 and becomes 357.985. At the upper end nothing is
    // wrapped, so 362.015 stays.
    const struct
    {
        qint64 src;
        qint64 adj;
        double hue;
    } cases[] = {
        {347, 20, 353.006006006006},  // Red at the correction bound
        {13, -20, 6.993993993994},    // Orange at the other bound
        {13, -50, 357.984984984985},  // below 0: once round the circle
        {347, 50, 362.015015015015},  // 360 or more stays
        {0, -1, 359.6996996996997},
        {0, 0, 0.0},                  // exactly 0 is not below 0
        {360, 0, 360.0},
        {310, 0, 310.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(PhocusPreset::MapToPhocusH(c.src, c.adj), c.hue, 1e-9) << c.src << " " << c.adj;
}

TEST(PhocusPreset, LuminanceAndSaturationMappingWorkedValues)
{
    // Luminance is adj / 3.5, so 7 gives 2. Saturation is 0.5 + adj * 0.0035, so 7 gives 0.5245
    // and an adjustment of 0 lands on the neutral 0.5.
    const struct
    {
        qint64 adj;
        double luminance;
        double saturation;
    } cases[] = {
        {0, 0.0, 0.5},
        {7, 2.0, 0.5245},
        {-20, -5.714285714285714, 0.43},
        {20, 5.714285714285714, 0.57},
        {-10, -2.857142857142857, 0.465},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PhocusPreset::MapToPhocusL(c.adj), c.luminance, 1e-12) << c.adj;
        EXPECT_NEAR(PhocusPreset::MapToPhocusS(c.adj), c.saturation, 1e-12) << c.adj;
    }
}

TEST(PhocusPreset, RealTextIsPlainDecimalWithAPoint)
{
    // The texts carry at most 15 significant digits, which hides binary rounding in sums such as
    // 0.07 + 0.5. Negative zero loses its sign, and very small or large values are written out
    // without an exponent.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {347.0, "347"},
        {0.5, "0.5"},
        {0.0, "0"},
        {-0.0, "0"},
        {2.0, "2"},
        {-4.0, "-4"},
        {0.07 + 0.5, "0.57"},
        {-20.0 / 3.5, "-5.71428571428571"},
        {347.0 + 20.0 / 3.33, "353.006006006006"},
        {1e-7, "0.0000001"},
        {-2.5e-6, "-0.0000025"},
        {1.5e20, "150000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhocusPreset::RealText(c.value), QLatin1String(c.text)) << c.value;
}

TEST(PhocusPreset, RealTextIgnoresTheUsersLocale)
{
    // A German default locale writes a decimal comma, which would spoil the file. The default
    // applies to the whole process, so the old one is put back before the check, whatever its
    // outcome.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = PhocusPreset::RealText(0.465);
    QLocale::setDefault(previous);
    EXPECT_EQ(text, QLatin1String("0.465"));
}

TEST(PhocusPreset, NeutralFileMatchesTheLayoutByteForByte)
{
    const QByteArray expected = Fixture("phocus_neutral.xml");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(PhocusPreset::Compose(ZeroCorrections()), expected);
}

TEST(PhocusPreset, CorrectedFileMatchesTheLayoutByteForByte)
{
    const QByteArray expected = Fixture("phocus_corrections.xml");
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(PhocusPreset::Compose(SampleCorrections()), expected);
}

TEST(PhocusPreset, AlwaysExactly136LinesWithTheValuesInPlace)
{
    // The corrections are filled to 20 and -20, the two bounds, where the numbers have other
    // lengths and signs than in the samples. None of that may change the line count.
    std::array<qint64, 24> highest{}, lowest{};
    highest.fill(20);
    lowest.fill(-20);
    const struct
    {
        const char* name;
        PresetCorrections corrections;
    } cases[] = {
        {"zero", ZeroCorrections()},
        {"sample", SampleCorrections()},
        {"highest", Corrections(highest)},
        {"lowest", Corrections(lowest)},
    };
    for (const auto& c : cases) {
        const QList<QByteArray> lines = Lines(PhocusPreset::Compose(c.corrections));
        ASSERT_EQ(lines.size(), 136) << c.name;
        EXPECT_EQ(lines[66], "\t<key>SelectiveDstH</key>") << c.name;
        EXPECT_EQ(lines[77], "\t<key>SelectiveDstL</key>") << c.name;
        EXPECT_EQ(lines[88], "\t<key>SelectiveDstS</key>") << c.name;
        for (int line : {69, 76, 80, 87, 91, 98}) {
            EXPECT_TRUE(lines[line - 1].startsWith("\t\t<real>")) << c.name << " line " << line;
            EXPECT_TRUE(lines[line - 1].endsWith("</real>")) << c.name << " line " << line;
        }
        // These two values do not depend on the corrections and must be the same in all four
        // cases.
        EXPECT_EQ(lines[57], "\t\t<real>47</real>") << c.name;
        EXPECT_EQ(lines[101], "\t\t<real>347</real>") << c.name;
    }
}

TEST(PhocusPreset, TabsFollowTheNesting)
{
    const QList<QByteArray> lines = Lines(PhocusPreset::Compose(SampleCorrections()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        qsizetype tabs = 0;
        while (tabs < line.size() && line[tabs] == '\t')
            ++tabs;
        const int number = int(i) + 1;
        const bool outer = number <= 4 || number >= 135;
        // A number counts as an array element when exactly two tabs precede it. With three tabs it
        // would not match, one tab would be expected, and the check would fail.
        const bool element = !outer && (line.startsWith("\t\t<real>") || (line.startsWith("\t\t<integer>")));
        EXPECT_EQ(tabs, outer ? 0 : element ? 2 : 1) << "line " << number << ": " << line.constData();
    }
}

TEST(PhocusPreset, KeyTextsOfTheCorrectionsChangeNothing)
{
    PresetCorrections renamed = SampleCorrections();
    // The new text holds characters that XML would need escaped. Equal output shows that the key
    // texts are not used at all, so translations cannot reach this file.
    for (PresetCorrection& c : renamed)
        c.keyName = QStringLiteral("<übersetzt & anders>");
    EXPECT_EQ(PhocusPreset::Compose(renamed), PhocusPreset::Compose(SampleCorrections()));
}

// The property list as a reader sees it: every key with its values.
QMap<QString, QStringList> ReadPlist(const QByteArray& bytes, bool* ok)
{
    // Numbers are collected under the key read last, so an array becomes a list in file order.
    // Since readElementText also consumes the closing tag, depth is lowered by hand after it. The
    // true element is not read that way; its end arrives as a separate token. A depth of 0 at the
    // end means that the tags were balanced.
    QMap<QString, QStringList> entries;
    QXmlStreamReader reader(bytes);
    QString key;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            const auto name = reader.name();
            if (name == QLatin1String("key")) {
                key = reader.readElementText();
                --depth;
            } else if (name == QLatin1String("real") || name == QLatin1String("integer")) {
                entries[key].append(reader.readElementText());
                --depth;
            } else if (name == QLatin1String("true")) {
                entries[key].append(QStringLiteral("true"));
            }
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    *ok = !reader.hasError() && depth == 0;
    return entries;
}

TEST(PhocusPreset, APropertyListReaderFindsTheMappedValues)
{
    bool ok = false;
    const QMap<QString, QStringList> plist = ReadPlist(PhocusPreset::Compose(SampleCorrections()), &ok);
    ASSERT_TRUE(ok);
    // QMap returns its keys sorted, so this list is alphabetical and says nothing about the order
    // in the file.
    EXPECT_EQ(plist.keys(), (QStringList{"ApplyCC", "ColorCorr", "ColorModel", "GradationSliders", "Saturation",
                                         "SelectiveAngle", "SelectiveDstH", "SelectiveDstL", "SelectiveDstS",
                                         "SelectiveSrcH", "SelectiveSrcL", "SelectiveSrcS", "Vibrancy"}));
    EXPECT_EQ(plist.value("ColorCorr").size(), 36);
    EXPECT_EQ(plist.value("GradationSliders").size(), 3);
    // Red: hue -7, saturation 3, luminance 12; Blue: saturation at its bound -10.
    const struct
    {
        const char* key;
        int position;
        double value;
    } cases[] = {
        {"SelectiveDstH", 0, 347.0 - 2.1021021021021},
        {"SelectiveDstL", 0, 0.5105},
        {"SelectiveDstS", 0, 3.4285714285714},
        {"SelectiveDstL", 5, 0.465},
        {"SelectiveDstH", 7, 316.006006006006},
    };
    for (const auto& c : cases) {
        bool number = false;
        const double value = plist.value(c.key).value(c.position).toDouble(&number);
        EXPECT_TRUE(number) << c.key;
        EXPECT_NEAR(value, c.value, 1e-12) << c.key << " " << c.position;
    }
}

TEST(PhocusPreset, PlistutilConvertsTheFile)
{
    QTemporaryDir dir;
    const QString xml = dir.filePath(QStringLiteral("preset.xml"));
    const QString binary = dir.filePath(QStringLiteral("preset.bin"));
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PhocusPreset::Compose(SampleCorrections()));
    // Closing flushes the buffered bytes, which the separate process could otherwise miss.
    file.close();
    const ToolRun run = RunTool(QStringLiteral("plistutil"), {"-i", xml, "-o", binary});
    if (!run.found)
        GTEST_SKIP() << "plistutil is not installed";
    // plistutil reports a failed conversion only on its error output.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    QFile converted(binary);
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    // A binary property list starts with these eight bytes, so the tool really did convert the
    // file.
    EXPECT_TRUE(converted.readAll().startsWith("bplist00"));
}

} // namespace
