#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

// One correction as a preset carries it: the name of the editor's develop
// setting (the main window's localised key text) and its value.
struct PresetCorrection
{
    QString keyName;
    qint64 value = 0;
};

// The colour ranges in the order in which the editors list them.
enum class PresetRange : std::size_t { Red, Orange, Yellow, Green, Aqua, Blue, Purple, Magenta };

// The three corrections of one range.
enum class PresetAdjustment : std::size_t { Hue, Saturation, Luminance };

inline constexpr std::size_t kPresetRangeCount = 8;
inline constexpr std::size_t kPresetAdjustmentCount = 3;

// The 24 corrections, range by range in the order of PresetRange, and within
// a range hue, saturation, luminance. Each writer picks them in the order of
// its own file.
using PresetCorrections = std::array<PresetCorrection, kPresetRangeCount * kPresetAdjustmentCount>;

constexpr std::size_t PresetCorrectionIndex(PresetRange range, PresetAdjustment adjustment)
{
    return static_cast<std::size_t>(range) * kPresetAdjustmentCount + static_cast<std::size_t>(adjustment);
}

inline const PresetCorrection& PresetCorrectionAt(const PresetCorrections& corrections, PresetRange range,
                                                  PresetAdjustment adjustment)
{
    return corrections[PresetCorrectionIndex(range, adjustment)];
}
