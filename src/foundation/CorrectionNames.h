#pragma once

#include <QtGlobal>

#include <cstddef>

// The one list of the 24 colour corrections: eight colour ranges, each with a
// hue, a saturation and a luminance correction. The correction arithmetic,
// the main window's fields and getters, and the preset writers all take
// their names and their order from here, so that a value can only ever reach
// the slot, field and file line of its own range.
//
// The ranges stand in the order in which the editors list them (Red, Orange,
// Yellow, Green, Aqua, Blue, Purple, Magenta): the order of the Camera Raw and
// Phocus files. Each entry is (our name, the editors' name): the editors call
// the cyan range "Aqua".
#define KT_CORRECTION_RANGES(X, ...)       \
    X(Red, Red, __VA_ARGS__)               \
    X(Orange, Orange, __VA_ARGS__)         \
    X(Yellow, Yellow, __VA_ARGS__)         \
    X(Green, Green, __VA_ARGS__)           \
    X(Cyan, Aqua, __VA_ARGS__)             \
    X(Blue, Blue, __VA_ARGS__)             \
    X(Purple, Purple, __VA_ARGS__)         \
    X(Magenta, Magenta, __VA_ARGS__)

// The corrections of one range, in their order: (letter of our names, the
// editors' word).
#define KT_CORRECTION_ADJUSTMENTS(X, ...)  \
    X(H, Hue, __VA_ARGS__)                 \
    X(S, Saturation, __VA_ARGS__)          \
    X(L, Luminance, __VA_ARGS__)

// Every correction, range by range and within a range in the order above, as
// X(our range name, letter, English preset key). The preset key is the
// Lightroom and Camera Raw develop setting the correction fills, such as
// "HueAdjustmentAqua" for the cyan range's hue (CyanH, fCyanAdjustH).
#define KT_CORRECTIONS(X) KT_CORRECTION_RANGES(KT_CORRECTIONS_OF_RANGE_, X)

// Helpers of KT_CORRECTIONS.
#define KT_CORRECTIONS_OF_RANGE_(Range, Editors, X) KT_CORRECTION_ADJUSTMENTS(KT_CORRECTION_ENTRY_, Range, Editors, X)
#define KT_CORRECTION_ENTRY_(Letter, Word, Range, Editors, X) X(Range, Letter, #Word "Adjustment" #Editors)

namespace CorrectionNames {

#define KT_CORRECTION_COUNT_(...) +1
inline constexpr std::size_t kRangeCount = 0 KT_CORRECTION_RANGES(KT_CORRECTION_COUNT_);
inline constexpr std::size_t kAdjustmentCount = 0 KT_CORRECTION_ADJUSTMENTS(KT_CORRECTION_COUNT_);
inline constexpr std::size_t kCount = 0 KT_CORRECTIONS(KT_CORRECTION_COUNT_);
#undef KT_CORRECTION_COUNT_

static_assert(kCount == kRangeCount * kAdjustmentCount);

// Where the correction of the range at `range` and the adjustment at
// `adjustment` (positions in the lists above) stands among all 24.
constexpr std::size_t Index(std::size_t range, std::size_t adjustment)
{
    return range * kAdjustmentCount + adjustment;
}

} // namespace CorrectionNames
