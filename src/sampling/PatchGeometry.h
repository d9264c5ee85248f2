#pragma once

#include <QtGlobal>

#include <vector>

// Where the patch centres of the chart lie over the preview. Everything is
// written for a grid frame of 900 x 624 pixels and scaled to the actual frame.
// Positions are window coordinates; they accumulate in double precision and a
// centre is the Ceil of its accumulated position.

enum class ChartLayout {
    Patches48,     // 6 rows x 8 columns
    Velvra48,      // 6 rows x 8 columns, its own pitches
    Patches24Wide, // the 24-patch chart a quarter turn counter-clockwise: 4 rows x 6 columns
    Patches24Tall, // the 24-patch chart upright: 6 rows x 4 columns
};

ChartLayout GetChartLayout(bool is24Patches, bool isWide, bool is48MiniVersion);
bool Is24PatchLayout(ChartLayout layout);
// 48 or 24.
qint64 PatchCount(ChartLayout layout);
// The 48-patch index of patch j of the 24-patch chart: (j div 4) * 8 + 4 + (j mod 4).
qint64 Index48Of24(qint64 j);

// Nearest integer, a half rounding away from zero.
qint64 RoundHalfAway(double v);
// The least integer not below v, held within +-1e15 so that a frame dragged
// to absurd sizes cannot overflow the conversion.
qint64 CeilToInteger(double v);

struct GridScale
{
    double sx = 0.0;
    double sy = 0.0;
};

// (W / 900) / (W / frameWidth) and (H / 624) / (H / frameHeight). A frame of
// zero size gives a scale of zero.
GridScale ComputeGridScale(qint64 pictureWidth, qint64 pictureHeight, qint64 frameWidth, qint64 frameHeight);

struct GridWalkInput
{
    ChartLayout layout = ChartLayout::Patches48;
    // The preview canvas's place in the window.
    qint64 canvasLeft = 0;
    qint64 canvasTop = 0;
    qint64 gridOffsetX = 0;
    qint64 gridOffsetY = 0;
    GridScale scale;
};

// The start point and steps of the walk.
struct GridPitches
{
    double x0 = 0.0; // centre of the upright grid's top-left patch
    double y0 = 0.0;
    double pX = 0.0; // pitch across
    double pY = 0.0; // pitch down
    double gap = 0.0; // extra step after the fourth column (48-patch layouts only)
};

GridPitches ComputeGridPitches(const GridWalkInput& input);

struct PatchCentre
{
    qint64 x = 0;
    qint64 y = 0;
};

// The centres of the chart's patches, element k holding chart patch k, for
// the chart upright in the photo or rotated by 180 degrees (reversed).
std::vector<PatchCentre> ComputePatchCenters(const GridWalkInput& input, bool reversed);

// How much lighter (HSL lightness, 0 to 100) one end of the grid must be than
// the other before it tells which way up the chart lies. Two corners of the
// background, which is what an unfitted grid sees around a chart with a
// margin, differ by less; a chart's first and last patches in a fair exposure
// by more.
inline constexpr double kOrientationTolerance = 4.0;

// The two-patch test, on the lightness sampled at the first and the last
// patch position of the upright grid: the chart's first patch is the lighter
// one. Gives 1 (upright) when the first position is clearly lighter, 2
// (rotated by 180 degrees) when the last one is, and otherwise the code
// decided before (0 while undecided). It only breaks ties: in a dark photo
// the two ends come closer than the tolerance.
qint64 JudgeOrientation(qint64 currentCode, double uprightFirstLightness, double uprightLastLightness);

// Pearson's correlation of two equally long series; 0 when either does not
// vary (a grid on an even background) or they differ in length.
double LightnessCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// How well the chart's lightness pattern must match the reference (the
// correlation), and by how much better than the other way up, before the
// whole chart decides. A fitted grid on a chart correlates above 0.9 at any
// exposure; a grid on the background or half off the chart stays far below.
inline constexpr double kChartFitMinimum = 0.6;
inline constexpr double kChartFitMargin = 0.25;

// What the sampling saw for the orientation test, each series by chart patch
// index: the reference lightness (L*, empty when the reference values could
// not be read), the lightness (L*) sampled where the upright grid puts each
// patch and where the grid turned half round puts it, and the HSL lightness
// at the two ends of the upright grid for the two-patch test.
struct OrientationEvidence
{
    std::vector<double> reference;
    std::vector<double> upright;
    std::vector<double> rotated;
    double uprightFirstLightness = 0.0;
    double uprightLastLightness = 0.0;
};

// The orientation from the whole chart: the way up whose sampled lightness
// correlates with the reference lightness, which holds at any exposure, since
// a darker or lighter photo shifts and scales the lightness but keeps its
// pattern. Only when neither way fits clearly (the grid is not on a chart, or
// there are no reference values) the two-patch test decides, and that keeps
// the decision before when the ends are alike.
qint64 DecideOrientation(qint64 currentCode, const OrientationEvidence& evidence);
