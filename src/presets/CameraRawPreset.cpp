/*
 * Builds a Camera Raw settings document as a list of text lines, without an XML writer, so that
 * each element stands on a line known in advance. The corrections go in as three blocks of eight,
 * the tone curve as one line per level, and everything else is fixed text. The lines are joined
 * and encoded only at the end. Adding, dropping or merging a line shifts all that follow and
 * breaks readers that go by position.
 */
#include "presets/CameraRawPreset.h"

#include "foundation/Globals.h"

#include <QStringList>

namespace {

// Camera Raw lists the ranges hue first, then saturation, then luminance,
// each in the editors' own order of the ranges.
constexpr PresetRange kRanges[] = {
    PresetRange::Red,  PresetRange::Orange, PresetRange::Yellow, PresetRange::Green,
    PresetRange::Aqua, PresetRange::Blue,   PresetRange::Purple, PresetRange::Magenta,
};

// Only adds the quotes and escapes nothing, so the text must hold no double quote, ampersand or
// less-than sign. The fixed namespaces and the toolkit text meet this.
QString Quoted(const QString& text)
{
    return Globals::quoteChar() + text + Globals::quoteChar();
}

// Appends exactly eight lines, one per entry of kRanges, whatever the values are; a correction of
// 0 is written too, since leaving it out would move the later lines up. The key name goes
// unescaped into both the opening and the closing tag.
void AddCorrections(QStringList& lines, const PresetCorrections& corrections, PresetAdjustment adjustment)
{
    for (const PresetRange range : kRanges) {
        const PresetCorrection& c = PresetCorrectionAt(corrections, range, adjustment);
        lines.append(QLatin1String("   <crs:") + c.keyName + QLatin1Char('>') + QString::number(c.value) +
                     QLatin1String("</crs:") + c.keyName + QLatin1Char('>'));
    }
}

} // namespace

QByteArray CameraRawPreset::Compose(const PresetCorrections& corrections, const PresetToneCurve& curve)
{
    // The toolkit identifier of the Camera Raw release whose layout this is,
    // eight trailing blanks included.
    const QString toolkit = QStringLiteral("Adobe XMP Core 4.2-c020 1.124078, Tue Sep 11 2007 23:21:40        ");

    QStringList lines;
    lines.append(QLatin1String("<x:xmpmeta xmlns:x=") + Quoted(QLatin1String(kXmpMetaNamespace)) +
                 QLatin1String(" x:xmptk=") + Quoted(toolkit) + QLatin1Char('>'));
    lines.append(QLatin1String(" <rdf:RDF xmlns:rdf=") + Quoted(QLatin1String(kRdfNamespace)) + QLatin1Char('>'));
    // The start tag is left open here and ends on the next line, after the crs declaration. The
    // two lines count separately in the fixed layout.
    lines.append(QLatin1String("  <rdf:Description rdf:about=") + Quoted(QString()));
    lines.append(QLatin1String("    xmlns:crs=") + Quoted(QLatin1String(kCameraRawSettingsNamespace)) +
                 QLatin1Char('>'));
    lines.append(QStringLiteral("   <crs:Version>6.1</crs:Version>"));
    AddCorrections(lines, corrections, PresetAdjustment::Hue);
    AddCorrections(lines, corrections, PresetAdjustment::Saturation);
    AddCorrections(lines, corrections, PresetAdjustment::Luminance);
    lines.append(QStringLiteral("   <crs:ParametricShadows>0</crs:ParametricShadows>"));
    lines.append(QStringLiteral("   <crs:ParametricDarks>0</crs:ParametricDarks>"));
    lines.append(QStringLiteral("   <crs:ParametricLights>0</crs:ParametricLights>"));
    lines.append(QStringLiteral("   <crs:ParametricHighlights>0</crs:ParametricHighlights>"));
    lines.append(QStringLiteral("   <crs:ParametricShadowSplit>25</crs:ParametricShadowSplit>"));
    lines.append(QStringLiteral("   <crs:ParametricMidtoneSplit>50</crs:ParametricMidtoneSplit>"));
    lines.append(QStringLiteral("   <crs:ParametricHighlightSplit>75</crs:ParametricHighlightSplit>"));
    lines.append(QStringLiteral("   <crs:ConvertToGrayscale>False</crs:ConvertToGrayscale>"));
    lines.append(QStringLiteral("   <crs:ToneCurveName>Medium Contrast</crs:ToneCurveName>"));
    lines.append(QStringLiteral("   <crs:ToneCurve>"));
    lines.append(QStringLiteral("    <rdf:Seq>"));
    // Each level takes a single line, input first: input 64 with output 56 gives an item reading
    // "64, 56". Forty lines precede the loop and six follow it, so six levels give 52 lines.
    for (const PresetCurveLevel& level : curve.Levels()) {
        lines.append(QLatin1String("     <rdf:li>") + QString::number(level.input) + QLatin1String(", ") +
                     QString::number(level.output) + QLatin1String("</rdf:li>"));
    }
    lines.append(QStringLiteral("    </rdf:Seq>"));
    lines.append(QStringLiteral("   </crs:ToneCurve>"));
    lines.append(QStringLiteral("   <crs:HasSettings>True</crs:HasSettings>"));
    lines.append(QStringLiteral("  </rdf:Description>"));
    lines.append(QStringLiteral(" </rdf:RDF>"));
    lines.append(QStringLiteral("</x:xmpmeta>"));
    // The join puts line feeds only between lines; the extra one ends the last line.
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}
