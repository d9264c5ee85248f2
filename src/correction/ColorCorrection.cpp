/*
 * Turns the differences between photographed and reference patches into slider corrections for
 * eight colour ranges. Seven ranges share one path: the primary patch's differences are truncated,
 * a second patch is blended in where the table names one, then the style's saturation bias is
 * added, the sign flipped, and the result compressed and capped. Orange joins that path at the
 * bias step, with differences that come from a separate estimate. The functions keep no state
 * between calls. The places where values are truncated are part of the result: moving one can
 * shift a slider by a unit.
 */
#include "correction/ColorCorrection.h"

#include "correction/OrangeEstimate.h"
#include "foundation/CheckerSquare.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ColorCorrection {

namespace {

// Added before the sign flip, so -5 pushes the saturation slider up by 5 as long as the result
// stays within the knee.
constexpr qint64 kBaseSaturationBias = -5;
// Beyond 15 the editors' sliders react too strongly to small patch errors.
constexpr qint64 kSliderKnee = 15;
// The hue band is open at 179, not 180: a difference of exactly 179 already
// counts as the shorter way round.
constexpr qint64 kHueBand = 179;
constexpr qint64 kFullTurn = 360;
constexpr double kLowestDifference = -100.0;
// 2^53: every integer up to here is a double, and adding a bias or a turn to
// it cannot overflow.
constexpr double kTruncLimit = 9007199254740992.0;

constexpr std::ptrdiff_t kNoSecondPatch = -1;

// Where one range finds its patches, as indices into squares48 and squares24. The 48-patch chart
// always supplies a second patch; second24 is signed so that it can hold kNoSecondPatch instead of
// an index.
struct RangePatches
{
    ColorRange range;
    std::size_t primary48;
    std::size_t second48;
    std::size_t primary24;
    std::ptrdiff_t second24;
    bool quarterSecond;
};

// The seven ranges read from their own patches; the second patches of all but
// Purple lie in the first column, which the 24-patch chart does not have.
constexpr std::array<RangePatches, 7> kRegularRanges = {{
    {ColorRange::Red, 29, 0, 13, kNoSecondPatch, false},
    {ColorRange::Green, 37, 16, 17, kNoSecondPatch, false},
    {ColorRange::Blue, 45, 32, 21, kNoSecondPatch, false},
    {ColorRange::Cyan, 7, 24, 3, kNoSecondPatch, true},
    {ColorRange::Magenta, 13, 40, 5, kNoSecondPatch, false},
    {ColorRange::Yellow, 21, 8, 9, kNoSecondPatch, false},
    {ColorRange::Purple, 30, 15, 14, 7, false},
}};

struct RangeSlots
{
    CorrectionSlot L;
    CorrectionSlot S;
    CorrectionSlot H;
};

// Rows are picked by the value of ColorRange, so they must stay in the enum's order; a row out of
// place would write one range's corrections into another range's slots.
constexpr std::array<RangeSlots, kColorRangeCount> kSlotsOfRange = {{
    {CorrectionSlot::RedL, CorrectionSlot::RedS, CorrectionSlot::RedH},
    {CorrectionSlot::GreenL, CorrectionSlot::GreenS, CorrectionSlot::GreenH},
    {CorrectionSlot::BlueL, CorrectionSlot::BlueS, CorrectionSlot::BlueH},
    {CorrectionSlot::CyanL, CorrectionSlot::CyanS, CorrectionSlot::CyanH},
    {CorrectionSlot::MagentaL, CorrectionSlot::MagentaS, CorrectionSlot::MagentaH},
    {CorrectionSlot::YellowL, CorrectionSlot::YellowS, CorrectionSlot::YellowH},
    {CorrectionSlot::PurpleL, CorrectionSlot::PurpleS, CorrectionSlot::PurpleH},
    {CorrectionSlot::OrangeL, CorrectionSlot::OrangeS, CorrectionSlot::OrangeH},
}};

std::size_t index(ColorRange range)
{
    return static_cast<std::size_t>(range);
}

RangeFields RegularRangeDifferences(const RangePatches& patches, const ChartValues& chart,
                                    bool use24Patches, bool usePhocusLightness)
{
    if (use24Patches) {
        RangeFields fields =
            TruncatedDifferencesOf(chart.squares24[patches.primary24], usePhocusLightness);
        if (patches.second24 != kNoSecondPatch) {
            const auto& second = chart.squares24[static_cast<std::size_t>(patches.second24)];
            fields = BlendSecondPatch(fields, DifferencesOf(second, usePhocusLightness),
                                      patches.quarterSecond);
        }
        return fields;
    }
    const RangeFields fields =
        TruncatedDifferencesOf(chart.squares48[patches.primary48], usePhocusLightness);
    return BlendSecondPatch(fields,
                            DifferencesOf(chart.squares48[patches.second48], usePhocusLightness),
                            patches.quarterSecond);
}

// Minus the value, through a multiplication as the sliders' sign flip is
// defined.
double Negated(qint64 value)
{
    // For 0 this gives -0.0, which TruncToInteger turns back into a plain 0.
    return -1.0 * static_cast<double>(value);
}

} // namespace

PatchValues PatchValuesFrom(const CheckerSquare& square, bool raw)
{
    // The raw flag switches the reference side only; the photo colours are the same either way.
    const LabColor& refLab = square.GetMeasuredLabColor(raw);
    const HSLColor& refHSL = square.GetMeasuredHSLColor(raw);
    PatchValues values;
    values.photoLabL = square.fPhotoLabColor.L;
    values.photoH = square.fPhotoHSLColor.H;
    values.photoS = square.fPhotoHSLColor.S;
    values.photoL = square.fPhotoHSLColor.L;
    values.refLabL = refLab.L;
    values.refH = refHSL.H;
    values.refS = refHSL.S;
    values.refL = refHSL.L;
    return values;
}

// Saturation mode lowers all ranges to -17. Portrait mode sets red to 11, yellow to 1 and orange
// to 6 and leaves the others at -5; any other style keeps -5 throughout. Because the sign is
// flipped later, a lower bias means a higher saturation slider.
std::array<qint64, kColorRangeCount> SaturationBiasTable(qint64 satMode)
{
    std::array<qint64, kColorRangeCount> bias{};
    bias.fill(kBaseSaturationBias);
    if (satMode == kSaturationMode) {
        bias.fill(kBaseSaturationBias - 12);
    } else if (satMode == kPortraitMode) {
        bias[index(ColorRange::Red)] = kBaseSaturationBias + 16;
        bias[index(ColorRange::Yellow)] = kBaseSaturationBias + 6;
        bias[index(ColorRange::Orange)] = kBaseSaturationBias + 11;
    }
    return bias;
}

qint64 TruncToInteger(double x)
{
    // NaN has to be caught before the clamp, which would let it through to an integer conversion
    // that is undefined for it.
    if (std::isnan(x))
        return 0;
    const double held = std::clamp(x, -kTruncLimit, kTruncLimit);
    return static_cast<qint64>(std::trunc(held));
}

// The knee is tested on the truncated value but the excess is halved from x itself. So 15.9 gives
// 15, 16 gives 15 + trunc(0.5) = 15, and 25 gives 15 + 5 = 20; the negative side mirrors this,
// with -25 giving -20.
qint64 AdjustSliderVal(double x)
{
    const qint64 v = TruncToInteger(x);
    if (v >= -kSliderKnee && v <= kSliderKnee)
        return v;
    if (v > kSliderKnee)
        return kSliderKnee + TruncToInteger((x - 15.0) / 2.0);
    return -kSliderKnee + TruncToInteger((x + 15.0) / 2.0);
}

qint64 DoCapToPlusMinus(qint64 limit, qint64 value)
{
    // Only 10 and 20 are ever asked for; this keeps -limit defined for any
    // limit.
    if (limit == std::numeric_limits<qint64>::min())
        limit = std::numeric_limits<qint64>::max();
    if (value >= -limit && value <= limit)
        return value;
    return value > 0 ? limit : -limit;
}

qint64 GetHueOffset(float photoHue, float referenceHue)
{
    const float difference = photoHue - referenceHue;
    // Truncation comes before the turn is taken off: 359.5 becomes 359 and then -1, where wrapping
    // first would end at 0.
    const qint64 d = TruncToInteger(static_cast<double>(difference));
    if (d > -kHueBand && d < kHueBand)
        return d;
    // A photo hue of 350 against a reference of 10 differs by 340, which becomes 340 - 360 = -20.
    return d > 0 ? d - kFullTurn : d + kFullTurn;
}

PatchDifferences DifferencesOf(const PatchValues& patch, bool usePhocusLightness)
{
    PatchDifferences d;
    d.L = usePhocusLightness ? patch.photoL - patch.refL : patch.photoLabL - patch.refLabL;
    d.S = patch.photoS - patch.refS;
    d.H = GetHueOffset(patch.photoH, patch.refH);
    return d;
}

RangeFields TruncatedDifferencesOf(const PatchValues& patch, bool usePhocusLightness)
{
    const PatchDifferences d = DifferencesOf(patch, usePhocusLightness);
    RangeFields fields;
    fields.L = TruncToInteger(static_cast<double>(d.L));
    fields.S = TruncToInteger(static_cast<double>(d.S));
    fields.H = d.H;
    return fields;
}

RangeFields BlendSecondPatch(const RangeFields& first, const PatchDifferences& second,
                             bool quarterSecond)
{
    // The sum is formed in double and truncated once at the end. With 8 held from the first patch
    // and 4 from the second, the quarter weighting gives 0.25 * 4 + 0.75 * 8 = 7, the even one 6.
    const auto blend = [quarterSecond](double secondDifference, qint64 field) {
        const double held = static_cast<double>(field);
        if (quarterSecond)
            return TruncToInteger(0.25 * secondDifference + 0.75 * held);
        return TruncToInteger((secondDifference + held) / 2.0);
    };
    RangeFields fields;
    fields.L = blend(static_cast<double>(second.L), first.L);
    fields.S = blend(static_cast<double>(second.S), first.S);
    fields.H = blend(static_cast<double>(second.H), first.H);
    return fields;
}

RangeFields SliderCorrections(const RangeFields& differences, qint64 saturationBias,
                              qint64 saturationLimit)
{
    // A photo 30 points too saturated with a bias of -5 leaves 25; negated to -25 and compressed,
    // that becomes a slider value of -20, or -10 under the blue limit.
    const qint64 saturation = differences.S + saturationBias;
    RangeFields corrections;
    corrections.L = DoCapToPlusMinus(
        kCorrectionLimit, AdjustSliderVal(std::max(kLowestDifference, Negated(differences.L))));
    corrections.S = DoCapToPlusMinus(
        saturationLimit, AdjustSliderVal(std::max(kLowestDifference, Negated(saturation))));
    // Hue takes no bias and no lower floor; the cap alone bounds it.
    corrections.H = DoCapToPlusMinus(kCorrectionLimit, AdjustSliderVal(Negated(differences.H)));
    return corrections;
}

CorrectionValues ComputeCorrections(const ChartValues& chart, bool use24Patches, qint64 satMode,
                                    qint64 presetType)
{
    const std::array<qint64, kColorRangeCount> bias = SaturationBiasTable(satMode);
    const bool usePhocusLightness = presetType == kPhocusPresetType;
    CorrectionValues values{};

    // Slots are looked up by range and field, so the order in which ranges are computed has no
    // bearing on where their values land.
    const auto store = [&values](ColorRange range, const RangeFields& corrections) {
        const RangeSlots& place = kSlotsOfRange[index(range)];
        values[SlotIndex(place.L)] = corrections.L;
        values[SlotIndex(place.S)] = corrections.S;
        values[SlotIndex(place.H)] = corrections.H;
    };

    for (const RangePatches& patches : kRegularRanges) {
        const RangeFields differences =
            RegularRangeDifferences(patches, chart, use24Patches, usePhocusLightness);
        // The tighter limit reaches saturation only; blue lightness and hue still run to plus or
        // minus 20.
        const qint64 limit =
            patches.range == ColorRange::Blue ? kBlueSaturationLimit : kCorrectionLimit;
        store(patches.range, SliderCorrections(differences, bias[index(patches.range)], limit));
    }

    // The estimate has to be photo minus reference without bias or sign flip, because
    // SliderCorrections applies both, just as for the other ranges.
    const RangeFields orange = EstimateOrangeDifferences(chart, use24Patches, usePhocusLightness);
    store(ColorRange::Orange,
          SliderCorrections(orange, bias[index(ColorRange::Orange)], kCorrectionLimit));
    return values;
}

} // namespace ColorCorrection
