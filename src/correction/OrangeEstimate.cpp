#include "correction/OrangeEstimate.h"

#include <array>
#include <cstddef>

namespace ColorCorrection {

namespace {

constexpr std::size_t kPrimary48 = 6;
constexpr std::size_t kSecond48 = 46;
constexpr std::array<std::size_t, 5> kSidePatches48 = {2, 10, 18, 26, 34};
constexpr std::size_t kPrimary24 = 2;
constexpr std::size_t kSecond24 = 22;

constexpr double kEndWeight = 0.25;
constexpr double kSideWeight = 0.1;
// Seven patches around orange only hint at it: a quarter of their mean is
// all that is applied.
constexpr double kDamping = 0.25;

// One measure's weighted sum, added term by term in the order of the patches
// so that the rounding of each step is always the same.
struct Accumulator
{
    double L = 0.0;
    double S = 0.0;
    double H = 0.0;

    void Add(double weight, const PatchDifferences& d)
    {
        L = L + weight * static_cast<double>(d.L);
        S = S + weight * static_cast<double>(d.S);
        H = H + weight * static_cast<double>(d.H);
    }
};

} // namespace

RangeFields EstimateOrangeDifferences(const ChartValues& chart, bool use24Patches,
                                      bool usePhocusLightness)
{
    if (use24Patches) {
        const RangeFields first =
            TruncatedDifferencesOf(chart.squares24[kPrimary24], usePhocusLightness);
        return BlendSecondPatch(first, DifferencesOf(chart.squares24[kSecond24], usePhocusLightness),
                                false);
    }

    const PatchDifferences primary = DifferencesOf(chart.squares48[kPrimary48], usePhocusLightness);
    Accumulator acc;
    acc.L = kEndWeight * static_cast<double>(primary.L);
    acc.S = kEndWeight * static_cast<double>(primary.S);
    acc.H = kEndWeight * static_cast<double>(primary.H);
    acc.Add(kEndWeight, DifferencesOf(chart.squares48[kSecond48], usePhocusLightness));
    for (std::size_t side : kSidePatches48)
        acc.Add(kSideWeight, DifferencesOf(chart.squares48[side], usePhocusLightness));

    RangeFields fields;
    fields.L = TruncToInteger(kDamping * acc.L);
    fields.S = TruncToInteger(kDamping * acc.S);
    fields.H = TruncToInteger(kDamping * acc.H);
    return fields;
}

} // namespace ColorCorrection
