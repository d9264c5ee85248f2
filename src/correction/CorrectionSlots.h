#pragma once

#include <QtGlobal>

#include <array>
#include <cstddef>

// Where each correction stands in a CorrectionValues array: range by range
// (Red, Orange, Yellow, Green, Aqua, Blue, Purple, Magenta), hue, saturation,
// luminance within a range, which is the order of the Camera Raw and Phocus
// files. The aqua range is Cyan in our names.
enum class CorrectionSlot : std::size_t {
    RedH, RedS, RedL,
    OrangeH, OrangeS, OrangeL,
    YellowH, YellowS, YellowL,
    GreenH, GreenS, GreenL,
    CyanH, CyanS, CyanL,
    BlueH, BlueS, BlueL,
    PurpleH, PurpleS, PurpleL,
    MagentaH, MagentaS, MagentaL,
};

inline constexpr std::size_t kCorrectionCount = 24;

using CorrectionValues = std::array<qint64, kCorrectionCount>;

constexpr std::size_t SlotIndex(CorrectionSlot slot)
{
    return static_cast<std::size_t>(slot);
}
