/*
 * Writes a Lightroom develop preset as Lua source, line by line, with the tab depth showing the
 * table nesting. Names and identifiers pass through LuaText::Quoted, while setting keys and
 * numbers go in bare. The order of the calls in Compose is itself the key order of the settings
 * table, so a new setting has to be placed by its name, and it also moves the later lines that are
 * read back by position.
 */
#include "presets/LightroomPreset.h"

#include "foundation/Globals.h"
#include "presets/LuaText.h"

#include <QStringList>

namespace {

// Lightroom writes the keys of every table in ascending character-code order;
// the ranges of each adjustment therefore stand in the alphabetical order of
// their English names. The order is fixed here rather than taken from the
// (possibly translated) key texts, so a translation never moves a line.
constexpr PresetRange kAlphabeticalRanges[] = {
    PresetRange::Aqua,   PresetRange::Blue,   PresetRange::Green, PresetRange::Magenta,
    PresetRange::Orange, PresetRange::Purple, PresetRange::Red,   PresetRange::Yellow,
};

void AddLine(QStringList& lines, qint64 tabs, const QString& text)
{
    lines.append(Globals::tabChar(tabs) + text);
}

// Writes eight lines at the depth of the settings table, zeros included, so the block has a
// constant length. The key stands unquoted on the left of the equals sign and must therefore be a
// valid Lua name.
void AddCorrections(QStringList& lines, const PresetCorrections& corrections, PresetAdjustment adjustment)
{
    for (const PresetRange range : kAlphabeticalRanges) {
        const PresetCorrection& c = PresetCorrectionAt(corrections, range, adjustment);
        AddLine(lines, 3, c.keyName + QLatin1String(" = ") + QString::number(c.value) + QLatin1Char(','));
    }
}

} // namespace

QByteArray LightroomPreset::Compose(const QString& presetName, const QString& id, const QString& uuid,
                                    const PresetCorrections& corrections, const PresetToneCurve& curve)
{
    const QString name = LuaText::Quoted(presetName);
    QStringList lines;
    // Three tables open in turn: the outer one here, then value, then settings. Their closing
    // braces below must come in reverse order and at the same depths.
    AddLine(lines, 0, QStringLiteral("s = {"));
    AddLine(lines, 1, QLatin1String("id = ") + LuaText::Quoted(id) + QLatin1Char(','));
    AddLine(lines, 1, QLatin1String("internalName = ") + name + QLatin1Char(','));
    AddLine(lines, 1, QLatin1String("title = ") + name + QLatin1Char(','));
    AddLine(lines, 1, QLatin1String("type = ") + LuaText::Quoted(QStringLiteral("Develop")) + QLatin1Char(','));
    AddLine(lines, 1, QStringLiteral("value = {"));
    AddLine(lines, 2, QStringLiteral("settings = {"));
    AddLine(lines, 3, QStringLiteral("ConvertToGrayscale = false,"));
    AddLine(lines, 3, QStringLiteral("EnableColorAdjustments = true,"));
    AddCorrections(lines, corrections, PresetAdjustment::Hue);
    AddCorrections(lines, corrections, PresetAdjustment::Luminance);
    AddLine(lines, 3, QStringLiteral("ParametricDarks = 0,"));
    // Character-code order puts capitals before small letters, so ParametricHighlightSplit
    // precedes ParametricHighlights. The same holds for ParametricShadowSplit and
    // ParametricShadows below.
    AddLine(lines, 3, QStringLiteral("ParametricHighlightSplit = 75,"));
    AddLine(lines, 3, QStringLiteral("ParametricHighlights = 0,"));
    AddLine(lines, 3, QStringLiteral("ParametricLights = 0,"));
    AddLine(lines, 3, QStringLiteral("ParametricMidtoneSplit = 50,"));
    AddLine(lines, 3, QStringLiteral("ParametricShadowSplit = 25,"));
    AddLine(lines, 3, QStringLiteral("ParametricShadows = 0,"));
    AddCorrections(lines, corrections, PresetAdjustment::Saturation);
    AddLine(lines, 3, QStringLiteral("ToneCurve = {"));
    // The curve is a flat list in which only position tells input from output, so the two must
    // stay paired and in this order. Each level adds two lines: six levels give 12, and with the
    // 48 other lines the file has 60.
    for (const PresetCurveLevel& level : curve.Levels()) {
        AddLine(lines, 4, QString::number(level.input) + QLatin1Char(','));
        AddLine(lines, 4, QString::number(level.output) + QLatin1Char(','));
    }
    AddLine(lines, 3, QStringLiteral("},"));
    AddLine(lines, 3,
            QLatin1String("ToneCurveName = ") + LuaText::Quoted(QStringLiteral("Medium Contrast")) + QLatin1Char(','));
    AddLine(lines, 2, QStringLiteral("},"));
    // The settings table is already closed here, so uuid belongs to value, beside settings, while
    // version below belongs to the outer table.
    AddLine(lines, 2, QLatin1String("uuid = ") + LuaText::Quoted(uuid) + QLatin1Char(','));
    AddLine(lines, 1, QStringLiteral("},"));
    AddLine(lines, 1, QStringLiteral("version = 0,"));
    AddLine(lines, 0, QStringLiteral("}"));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}
