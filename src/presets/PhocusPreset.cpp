/*
 * Turns the hue, saturation and luminance corrections of eight colour ranges into a Phocus
 * property list. Compose first maps each range to its source and destination values as text, then
 * writes them as parallel arrays between fixed entries. Position in the arrays is all that links a
 * range's angle, source and destination, so they must keep the same length and order. With
 * corrections of 0 each destination equals its source.
 */
#include "presets/PhocusPreset.h"

#include "foundation/Globals.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

struct PhocusRange
{
    PresetRange range;
    // Centre of the range on the hue circle, in degrees.
    qint64 sourceHue;
    // Width of the range, in degrees.
    qint64 angle;
};

// The order here sets the index of each range in the arrays. Adding or removing a range also means
// changing the two constant arrays of eight in Compose.
constexpr PhocusRange kRanges[] = {
    {PresetRange::Red, 347, 47},    {PresetRange::Orange, 13, 60}, {PresetRange::Yellow, 60, 60},
    {PresetRange::Green, 98, 60},   {PresetRange::Aqua, 154, 60},  {PresetRange::Blue, 238, 60},
    {PresetRange::Purple, 263, 60}, {PresetRange::Magenta, 310, 33},
};

// Collects the lines of the property list. In a plist dictionary a key must be followed directly
// by its one value, so each AddKey needs exactly one value, or one whole array, after it. Nothing
// is escaped: text passed in must already be valid XML, as the fixed words and numbers used here
// are.
class Lines
{
public:
    void Add(qint64 tabs, const QString& text) { fLines.append(Globals::tabChar(tabs) + text); }
    void AddKey(const char* key) { Add(1, QLatin1String("<key>") + QLatin1String(key) + QLatin1String("</key>")); }
    // With one tab and a count of 1 this writes the plain value of a key; with two tabs it fills
    // an array that the caller opens and closes.
    void AddZeroIntegers(qint64 tabs, int count)
    {
        for (int i = 0; i < count; ++i)
            Add(tabs, QStringLiteral("<integer>0</integer>"));
    }
    void AddRealArray(const char* key, const QStringList& values)
    {
        AddKey(key);
        Add(1, QStringLiteral("<array>"));
        for (const QString& value : values)
            Add(2, QLatin1String("<real>") + value + QLatin1String("</real>"));
        Add(1, QStringLiteral("</array>"));
    }
    QByteArray Bytes() const { return (fLines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(); }

private:
    QStringList fLines;
};

QString Quoted(const char* text)
{
    return Globals::quoteChar() + QLatin1String(text) + Globals::quoteChar();
}

} // namespace

// The correction is scaled to degrees and added to the range's centre. Orange at 13 with -100
// gives 13 - 30.03 = -17.03, which becomes 342.97 after one full turn is added.
double PhocusPreset::MapToPhocusH(qint64 src, qint64 adj)
{
    double hue = static_cast<double>(src) + static_cast<double>(adj) / 3.33;
    if (hue < 0.0)
        hue += 360.0;
    return hue;
}

// Linear around 0: a correction of 70 gives 20, and -35 gives -10.
double PhocusPreset::MapToPhocusL(qint64 adj)
{
    return static_cast<double>(adj) / 3.5;
}

// Linear around 0.5: a correction of 100 gives 0.85, and -100 gives 0.15.
double PhocusPreset::MapToPhocusS(qint64 adj)
{
    return static_cast<double>(adj) * 0.0035 + 0.5;
}

QString PhocusPreset::RealText(double value)
{
    // A negative zero would otherwise come out as "-0".
    if (value == 0.0)
        value = 0.0;
    // Fifteen significant digits hide the rounding noise of binary fractions, and the g format
    // drops trailing zeros, so 0.5 stays "0.5". It switches to an exponent below 0.0001 and from
    // 1e15 upwards, which the branch below rewrites.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Fixed notation for the very small and the very large, with the same
        // significant digits and no padding zeros.
        const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // The decimals are counted so that 15 significant digits remain: 0.000025 has exponent -5
        // and gets 19 decimals, then loses its padding zeros. For 2.5e15 the count would be -1 and
        // is held at 0. Zero cannot reach the logarithm, because its text has no exponent.
        text = QString::number(value, 'f', std::max(0, 14 - exponent));
        // Trimming is limited to text with a decimal point; without this test the zeros of a whole
        // number such as 2500000000000000 would be cut off.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    return text;
}

QByteArray PhocusPreset::Compose(const PresetCorrections& corrections)
{
    QStringList angles, destinationHues, destinationL, destinationS, sourceHues;
    // One pass fills all five lists, which keeps index i the same range in each of them.
    for (const PhocusRange& r : kRanges) {
        angles.append(QString::number(r.angle));
        sourceHues.append(QString::number(r.sourceHue));
        destinationHues.append(
            RealText(MapToPhocusH(r.sourceHue, PresetCorrectionAt(corrections, r.range, PresetAdjustment::Hue).value)));
        // Phocus's L array takes the saturation corrections and its S array
        // the luminance corrections: each is centred like the source array of
        // the same key (SelectiveSrcL 0.5, SelectiveSrcS 0).
        destinationL.append(
            RealText(MapToPhocusS(PresetCorrectionAt(corrections, r.range, PresetAdjustment::Saturation).value)));
        destinationS.append(
            RealText(MapToPhocusL(PresetCorrectionAt(corrections, r.range, PresetAdjustment::Luminance).value)));
    }

    Lines lines;
    lines.Add(0, QLatin1String("<?xml version=") + Quoted("1.0") + QLatin1String(" encoding=") + Quoted("UTF-8") +
                     QLatin1String("?>"));
    lines.Add(0, QLatin1String("<!DOCTYPE plist PUBLIC ") + Quoted("-//Apple//DTD PLIST 1.0//EN") +
                     QLatin1Char(' ') + Quoted("http://www.apple.com/DTDs/PropertyList-1.0.dtd") +
                     QLatin1Char('>'));
    lines.Add(0, QLatin1String("<plist version=") + Quoted("1.0") + QLatin1Char('>'));
    lines.Add(0, QStringLiteral("<dict>"));
    // The keys from here on stand in alphabetical order, each followed by its value.
    lines.AddKey("ApplyCC");
    lines.Add(1, QStringLiteral("<true/>"));
    lines.AddKey("ColorCorr");
    lines.Add(1, QStringLiteral("<array>"));
    lines.AddZeroIntegers(2, 36);
    lines.Add(1, QStringLiteral("</array>"));
    lines.AddKey("ColorModel");
    lines.AddZeroIntegers(1, 1);
    lines.AddKey("GradationSliders");
    lines.Add(1, QStringLiteral("<array>"));
    lines.AddZeroIntegers(2, 3);
    lines.Add(1, QStringLiteral("</array>"));
    lines.AddKey("Saturation");
    lines.AddZeroIntegers(1, 1);
    lines.AddRealArray("SelectiveAngle", angles);
    lines.AddRealArray("SelectiveDstH", destinationHues);
    lines.AddRealArray("SelectiveDstL", destinationL);
    lines.AddRealArray("SelectiveDstS", destinationS);
    lines.AddRealArray("SelectiveSrcH", sourceHues);
    // These constants are the neutral points of the mappings: MapToPhocusS(0) is 0.5 and
    // MapToPhocusL(0) is 0. Changing an offset there without the matching constant here would make
    // a zero correction alter the colour.
    lines.AddRealArray("SelectiveSrcL", QStringList(8, QStringLiteral("0.5")));
    lines.AddRealArray("SelectiveSrcS", QStringList(8, QStringLiteral("0")));
    lines.AddKey("Vibrancy");
    lines.AddZeroIntegers(1, 1);
    lines.Add(0, QStringLiteral("</dict>"));
    lines.Add(0, QStringLiteral("</plist>"));
    return lines.Bytes();
}
