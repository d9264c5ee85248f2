#pragma once

#include "correction/CorrectionSlots.h"
#include "foundation/PresetTypes.h"

#include <QtGlobal>

#include <array>
#include <cstddef>

class CheckerSquare;

// The arithmetic that turns sampled patch colours and their reference colours
// into the 24 hue, saturation and luminance corrections. Every conversion of
// a difference to an integer truncates toward zero; nothing is rounded.
namespace ColorCorrection {

// What the computation reads of one chart record: the photo colour and the
// reference colour, each as Lab L* (0..100) and HSL (H in degrees 0 up to
// 360, S and L in percent).
struct PatchValues
{
    float photoLabL = 0.0f;
    float photoH = 0.0f;
    float photoS = 0.0f;
    float photoL = 0.0f;
    float refLabL = 0.0f;
    float refH = 0.0f;
    float refS = 0.0f;
    float refL = 0.0f;
};

// The record's photo colour and its raw (raw true) or normalised reference
// colour.
PatchValues PatchValuesFrom(const CheckerSquare& square, bool raw);

// Both record sets of the main window. On the 24-patch chart only squares24
// is read, on either 48-patch chart only squares48.
struct ChartValues
{
    std::array<PatchValues, 48> squares48{}; // the 48-patch chart's records
    std::array<PatchValues, 24> squares24{}; // the 24-patch chart's records
};

// The colour ranges in the order they are computed; the index also picks the
// range's saturation bias.
enum class ColorRange : std::size_t { Red, Green, Blue, Cyan, Magenta, Yellow, Purple, Orange };
inline constexpr std::size_t kColorRangeCount = 8;

// The correction styles (fSatMode) and the Phocus output kind (fPresetType).
inline constexpr qint64 kSaturationMode = 0;
inline constexpr qint64 kColorimetricMode = 1;
inline constexpr qint64 kPortraitMode = 2;
inline constexpr qint64 kPhocusPresetType = PresetTypes::kPhocus;

inline constexpr qint64 kCorrectionLimit = 20;
inline constexpr qint64 kBlueSaturationLimit = 10;

// The three fields of one range while it is being computed: first the
// photo-minus-reference differences, at the end the corrections.
struct RangeFields
{
    qint64 L = 0;
    qint64 S = 0;
    qint64 H = 0;
};

// The photo-minus-reference differences of one record before any
// truncation: lightness and saturation as single-precision differences, hue
// as GetHueOffset gives it.
struct PatchDifferences
{
    float L = 0.0f;
    float S = 0.0f;
    qint64 H = 0;
};

// The saturation bias of each range, indexed by ColorRange, for a style.
std::array<qint64, kColorRangeCount> SaturationBiasTable(qint64 satMode);

// x truncated toward zero. A difference that is not a number counts as no
// difference (0); magnitudes beyond 2^53 are held at 2^53, which every bound
// of the computation lies far within.
qint64 TruncToInteger(double x);

// Slider compression: the part beyond plus or minus 15 is halved.
qint64 AdjustSliderVal(double x);
// value bounded to -limit .. limit.
qint64 DoCapToPlusMinus(qint64 limit, qint64 value);
// The photo hue minus the reference hue, truncated, brought into the band
// -179 < d < 179 by one turn when it falls outside it.
qint64 GetHueOffset(float photoHue, float referenceHue);

// usePhocusLightness: HSL L instead of Lab L* as the lightness measure.
PatchDifferences DifferencesOf(const PatchValues& patch, bool usePhocusLightness);
// The differences of a first (primary) record, each truncated.
RangeFields TruncatedDifferencesOf(const PatchValues& patch, bool usePhocusLightness);
// Blends the untruncated differences of a second record into fields that hold
// the first record's truncated ones: equal weights, or 3/4 on the first and
// 1/4 on the second when quarterSecond is set.
RangeFields BlendSecondPatch(const RangeFields& first, const PatchDifferences& second,
                             bool quarterSecond);
// Adds the bias to the saturation and turns all three into bounded slider
// values (the saturation bounded to saturationLimit, the others to 20).
RangeFields SliderCorrections(const RangeFields& differences, qint64 saturationBias,
                              qint64 saturationLimit);

// The 24 corrections, in CorrectionSlot order, for the chart in use
// (use24Patches), the correction style (fSatMode) and the output kind
// (fPresetType). The caller picks raw or normalised reference colours when it
// fills `chart`.
CorrectionValues ComputeCorrections(const ChartValues& chart, bool use24Patches, qint64 satMode,
                                    qint64 presetType);

} // namespace ColorCorrection
