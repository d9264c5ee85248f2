#pragma once

#include "foundation/CorrectionNames.h"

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

// The colour ranges in the order in which the editors list them, by the
// editors' names.
enum class PresetRange : std::size_t {
#define KT_PRESET_RANGE(Range, Editors, ...) Editors,
    KT_CORRECTION_RANGES(KT_PRESET_RANGE)
#undef KT_PRESET_RANGE
};

// The three corrections of one range.
enum class PresetAdjustment : std::size_t {
#define KT_PRESET_ADJUSTMENT(Letter, Word, ...) Word,
    KT_CORRECTION_ADJUSTMENTS(KT_PRESET_ADJUSTMENT)
#undef KT_PRESET_ADJUSTMENT
};

inline constexpr std::size_t kPresetRangeCount = CorrectionNames::kRangeCount;
inline constexpr std::size_t kPresetAdjustmentCount = CorrectionNames::kAdjustmentCount;

// The 24 corrections, range by range in the order of PresetRange, and within
// a range hue, saturation, luminance. Each writer picks them in the order of
// its own file.
using PresetCorrections = std::array<PresetCorrection, CorrectionNames::kCount>;

constexpr std::size_t PresetCorrectionIndex(PresetRange range, PresetAdjustment adjustment)
{
    return CorrectionNames::Index(static_cast<std::size_t>(range), static_cast<std::size_t>(adjustment));
}

inline const PresetCorrection& PresetCorrectionAt(const PresetCorrections& corrections, PresetRange range,
                                                  PresetAdjustment adjustment)
{
    return corrections[PresetCorrectionIndex(range, adjustment)];
}
