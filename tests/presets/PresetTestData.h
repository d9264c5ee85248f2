#pragma once

#include "presets/PresetCorrection.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <array>

// Shared inputs of the preset-file tests.
namespace PresetTestData {

inline constexpr char kId[] = "11111111-2222-3333-4444-555555555555";
inline constexpr char kUuid[] = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";

// The editors' setting names, range by range (Red, Orange, Yellow, Green,
// Aqua, Blue, Purple, Magenta), hue, saturation, luminance.
inline const std::array<const char*, 24> kEnglishKeys = {
    "HueAdjustmentRed",     "SaturationAdjustmentRed",     "LuminanceAdjustmentRed",
    "HueAdjustmentOrange",  "SaturationAdjustmentOrange",  "LuminanceAdjustmentOrange",
    "HueAdjustmentYellow",  "SaturationAdjustmentYellow",  "LuminanceAdjustmentYellow",
    "HueAdjustmentGreen",   "SaturationAdjustmentGreen",   "LuminanceAdjustmentGreen",
    "HueAdjustmentAqua",    "SaturationAdjustmentAqua",    "LuminanceAdjustmentAqua",
    "HueAdjustmentBlue",    "SaturationAdjustmentBlue",    "LuminanceAdjustmentBlue",
    "HueAdjustmentPurple",  "SaturationAdjustmentPurple",  "LuminanceAdjustmentPurple",
    "HueAdjustmentMagenta", "SaturationAdjustmentMagenta", "LuminanceAdjustmentMagenta",
};

// The values of the fixtures: no two ranges alike, so a line taken from the
// wrong range or the wrong adjustment shows.
inline const std::array<qint64, 24> kSampleValues = {
    -7,  3,   12,  // Red
    1,   -2,  0,   // Orange
    4,   5,   -6,  // Yellow
    -8,  9,   10,  // Green
    -11, 13,  -14, // Aqua
    15,  -10, 16,  // Blue
    -17, 18,  -19, // Purple
    20,  -20, 2,   // Magenta
};

inline PresetCorrections Corrections(const std::array<qint64, 24>& values)
{
    PresetCorrections corrections;
    for (std::size_t i = 0; i < corrections.size(); ++i)
        corrections[i] = {QString::fromLatin1(kEnglishKeys[i]), values[i]};
    return corrections;
}

inline PresetCorrections SampleCorrections()
{
    return Corrections(kSampleValues);
}

inline PresetCorrections ZeroCorrections()
{
    return Corrections({});
}

inline QByteArray Fixture(const char* name)
{
    QFile file(QStringLiteral(KT_TEST_DATA_DIR "/presets/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// True for the line of one of the 24 corrections.
inline bool IsCorrectionLine(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    return t.contains("Adjustment") && (t.startsWith("Hue") || t.startsWith("Saturation") || t.startsWith("Luminance"));
}

// Runs a command-line tool of the system; false when it is not installed.
struct ToolRun
{
    bool found = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun RunTool(const QString& tool, const QStringList& arguments)
{
    ToolRun run;
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return run;
    run.found = true;
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

} // namespace PresetTestData
