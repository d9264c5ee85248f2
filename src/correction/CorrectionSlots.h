#pragma once

#include "foundation/CorrectionNames.h"

#include <QtGlobal>

#include <array>
#include <cstddef>

// Where each correction stands in a CorrectionValues array: range by range
// (Red, Orange, Yellow, Green, Aqua, Blue, Purple, Magenta), hue, saturation,
// luminance within a range, which is the order of the Camera Raw and Phocus
// files. The aqua range is Cyan in our names.
enum class CorrectionSlot : std::size_t {
#define KT_CORRECTION_SLOT(Range, Letter, English) Range##Letter,
    KT_CORRECTIONS(KT_CORRECTION_SLOT)
#undef KT_CORRECTION_SLOT
};

inline constexpr std::size_t kCorrectionCount = CorrectionNames::kCount;

using CorrectionValues = std::array<qint64, kCorrectionCount>;

constexpr std::size_t SlotIndex(CorrectionSlot slot)
{
    return static_cast<std::size_t>(slot);
}
