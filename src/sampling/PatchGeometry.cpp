/*
 * Turns a chart layout, a frame scale and a canvas position into patch centres, and decides from
 * sampled lightness which way up the chart lies. ComputeGridScale feeds ComputeGridPitches, which
 * fixes the start point and steps that ComputePatchCenters then walks, in either direction.
 * DecideOrientation compares the whole chart through LightnessCorrelation first and falls back on
 * JudgeOrientation. The functions keep no state between calls, so the orientation decided earlier
 * has to be passed back in as currentCode.
 */
#include "sampling/PatchGeometry.h"

#include <cmath>
#include <numeric>

namespace {

// The grid's design frame, in pixels.
constexpr double kDesignFrameWidth = 900.0;
constexpr double kDesignFrameHeight = 624.0;

// Far beyond any window, yet well inside qint64 and exact in a double.
constexpr double kCoordinateLimit = 1e15;

double HeldWithinLimits(double v)
{
    // NaN fails both comparisons below and would reach the integer casts of the callers, where
    // converting it is undefined behaviour.
    if (std::isnan(v))
        return 0.0;
    if (v > kCoordinateLimit)
        return kCoordinateLimit;
    if (v < -kCoordinateLimit)
        return -kCoordinateLimit;
    return v;
}

} // namespace

ChartLayout GetChartLayout(bool is24Patches, bool isWide, bool is48MiniVersion)
{
    if (is24Patches)
        return isWide ? ChartLayout::Patches24Wide : ChartLayout::Patches24Tall;
    return is48MiniVersion ? ChartLayout::Velvra48 : ChartLayout::Patches48;
}

bool Is24PatchLayout(ChartLayout layout)
{
    return layout == ChartLayout::Patches24Wide || layout == ChartLayout::Patches24Tall;
}

qint64 PatchCount(ChartLayout layout)
{
    return Is24PatchLayout(layout) ? 24 : 48;
}

qint64 Index48Of24(qint64 j)
{
    // Each group of four maps to the last four columns of an eight-column row: j = 5 gives 1 * 8 +
    // 4 + 1 = 13, and j = 23 gives 47.
    return (j / 4) * 8 + 4 + (j % 4);
}

qint64 RoundHalfAway(double v)
{
    return static_cast<qint64>(std::round(HeldWithinLimits(v)));
}

qint64 CeilToInteger(double v)
{
    return static_cast<qint64>(std::ceil(HeldWithinLimits(v)));
}

GridScale ComputeGridScale(qint64 pictureWidth, qint64 pictureHeight, qint64 frameWidth, qint64 frameHeight)
{
    // The picture's size cancels out, but the quotients are kept as they are so
    // that the scale comes out bit for bit as the layout was tuned with.
    auto scale = [](double pictureSide, double designSide, double frameSide) {
        // A zero side would divide by zero or yield NaN. Otherwise a frame 450 wide gives 0.5
        // whatever the picture's width.
        if (pictureSide == 0.0 || frameSide == 0.0)
            return 0.0;
        return (pictureSide / designSide) / (pictureSide / frameSide);
    };
    GridScale s;
    s.sx = scale(static_cast<double>(pictureWidth), kDesignFrameWidth, static_cast<double>(frameWidth));
    s.sy = scale(static_cast<double>(pictureHeight), kDesignFrameHeight, static_cast<double>(frameHeight));
    return s;
}

GridPitches ComputeGridPitches(const GridWalkInput& input)
{
    const double sx = input.scale.sx;
    const double sy = input.scale.sy;
    GridPitches p;
    // Margin and half patch are rounded separately before they are added, so merging the terms
    // could shift the start by a pixel. At scale 1 with the canvas at 0, x0 = 16 + 48 = 64 and y0
    // = 24 + 43 = 67.
    p.x0 = static_cast<double>(input.canvasLeft + RoundHalfAway(16.0 * sx) + RoundHalfAway(96.0 * sx / 2.0));
    p.y0 = static_cast<double>(input.canvasTop + RoundHalfAway(24.0 * sy) + RoundHalfAway(86.0 * sy / 2.0));

    switch (input.layout) {
    case ChartLayout::Patches24Wide:
        // These layout shifts are whole window pixels and do not grow with the scale.
        p.x0 += 12.0;
        p.y0 += 11.0;
        break;
    case ChartLayout::Patches24Tall:
        p.x0 += 16.0;
        p.y0 -= 5.0;
        break;
    case ChartLayout::Velvra48:
        // The factors apply to the window coordinate, canvas place included.
        p.x0 *= 0.97;
        p.y0 *= 0.98;
        break;
    case ChartLayout::Patches48:
        break;
    }
    // Added after the layout factors, so the grid offset moves the start by exactly that many
    // pixels in every layout.
    p.x0 += static_cast<double>(input.gridOffsetX);
    p.y0 += static_cast<double>(input.gridOffsetY);

    p.pX = 105.0 * sx;
    p.pY = 97.0 * sy;
    switch (input.layout) {
    case ChartLayout::Velvra48:
        p.pX *= 0.98;
        p.pY *= 1.04;
        break;
    case ChartLayout::Patches24Tall:
        p.pX *= 2.08;
        p.pY *= 1.05;
        break;
    case ChartLayout::Patches24Wide:
        p.pX *= 1.4;
        p.pY *= 1.55;
        break;
    case ChartLayout::Patches48:
        break;
    }

    // The gap must be taken from the full pitch, before pX shrinks to 8/9 below. For Patches48 at
    // scale 1, pX = 105 gives a gap of 115.5 and then a pitch of 93.33.
    p.gap = (9.9 * p.pX) / 9.0;
    if (input.layout == ChartLayout::Velvra48)
        p.gap *= 1.35;
    if (!Is24PatchLayout(input.layout)) {
        p.pX = (8.0 * p.pX) / 9.0;
    } else {
        p.gap = 0.0;
    }
    return p;
}

std::vector<PatchCentre> ComputePatchCenters(const GridWalkInput& input, bool reversed)
{
    const GridPitches p = ComputeGridPitches(input);
    std::vector<PatchCentre> centres;
    centres.reserve(static_cast<size_t>(PatchCount(input.layout)));

    // Rounds up only the stored copy; the walk goes on with the unrounded position, so the
    // rounding does not build up from patch to patch.
    auto place = [&centres](double x, double y) { centres.push_back({CeilToInteger(x), CeilToInteger(y)}); };

    // Positions move by repeated addition, never start plus a multiple of the
    // pitch: the accumulated rounding decides some centres.
    switch (input.layout) {
    case ChartLayout::Patches48:
    case ChartLayout::Velvra48: {
        // Reversed, the 48-patch walk starts 8.25 pitches across, within a
        // pixel of the upright grid's far column (7 pitches and the gap). The
        // Velvra chart's wider gap puts its far column 8.67 pitches across:
        // its walk starts there, so that a chart turned half round is
        // sampled on its patches.
        const double farColumn = input.layout == ChartLayout::Velvra48 ? 7.0 * p.pX + p.gap : 8.25 * p.pX;
        const double startX = reversed ? p.x0 + farColumn : p.x0;
        double y = reversed ? p.y0 + 5.0 * p.pY : p.y0;
        for (int row = 0; row < 6; ++row) {
            double x = startX;
            for (int column = 0; column < 8; ++column) {
                place(x, y);
                x = reversed ? x - p.pX : x + p.pX;
                // The gap comes on top of the normal pitch, after the fourth column in walking
                // order. Both directions cross it there because four columns lie on each side.
                if (column == 3)
                    x = reversed ? x - p.gap : x + p.gap;
            }
            y = reversed ? y - p.pY : y + p.pY;
        }
        break;
    }
    case ChartLayout::Patches24Tall: {
        const double startX = reversed ? p.x0 + 3.0 * p.pX : p.x0;
        double y = reversed ? p.y0 + 5.0 * p.pY : p.y0;
        for (int row = 0; row < 6; ++row) {
            double x = startX;
            for (int column = 0; column < 4; ++column) {
                place(x, y);
                x = reversed ? x - p.pX : x + p.pX;
            }
            y = reversed ? y - p.pY : y + p.pY;
        }
        break;
    }
    // The chart lies on its side, so consecutive patches run along a column: upright from the
    // bottom left upwards, then to the right; reversed from the top right downwards, then to the
    // left.
    case ChartLayout::Patches24Wide: {
        double x = reversed ? p.x0 + 5.0 * p.pX : p.x0;
        const double startY = reversed ? p.y0 : p.y0 + 3.0 * p.pY;
        for (int column = 0; column < 6; ++column) {
            double y = startY;
            for (int row = 0; row < 4; ++row) {
                place(x, y);
                y = reversed ? y + p.pY : y - p.pY;
            }
            x = reversed ? x - p.pX : x + p.pX;
        }
        break;
    }
    }
    return centres;
}

qint64 JudgeOrientation(qint64 currentCode, double uprightFirstLightness, double uprightLastLightness)
{
    // The comparison is strict: 60 against 55 decides, while 60 against 56 differs by exactly the
    // tolerance and keeps currentCode.
    if (uprightFirstLightness - uprightLastLightness > kOrientationTolerance)
        return 1;
    if (uprightLastLightness - uprightFirstLightness > kOrientationTolerance)
        return 2;
    return currentCode;
}

double LightnessCorrelation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = a.size();
    // Checked before the means, which would otherwise divide by zero for empty series, and before
    // the loop, which indexes b by the length of a.
    if (n < 2 || b.size() != n)
        return 0.0;
    const double meanA = std::accumulate(a.begin(), a.end(), 0.0) / double(n);
    const double meanB = std::accumulate(b.begin(), b.end(), 0.0) / double(n);
    double ab = 0.0;
    double aa = 0.0;
    double bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double da = a[i] - meanA;
        const double db = b[i] - meanB;
        ab += da * db;
        aa += da * da;
        bb += db * db;
    }
    // Below this the series is flat but for rounding: nothing to compare.
    constexpr double kFlat = 1e-9;
    // The finite test catches NaN samples, which slip past both flatness comparisons. Returning 0
    // keeps such a series below kChartFitMinimum.
    if (aa < kFlat || bb < kFlat || !std::isfinite(ab))
        return 0.0;
    // Shift and scale cancel out: {20, 50, 80} against {10, 25, 40} gives 900 / sqrt(1800 * 450) =
    // 1.
    return ab / std::sqrt(aa * bb);
}

qint64 DecideOrientation(qint64 currentCode, const OrientationEvidence& evidence)
{
    if (!evidence.reference.empty()) {
        const double upright = LightnessCorrelation(evidence.reference, evidence.upright);
        const double rotated = LightnessCorrelation(evidence.reference, evidence.rotated);
        // Both conditions must hold: 0.9 against 0.7 is a good fit but leads by only 0.2, so the
        // two-patch test decides.
        if (upright >= kChartFitMinimum && upright - rotated >= kChartFitMargin)
            return 1;
        if (rotated >= kChartFitMinimum && rotated - upright >= kChartFitMargin)
            return 2;
    }
    return JudgeOrientation(currentCode, evidence.uprightFirstLightness, evidence.uprightLastLightness);
}
