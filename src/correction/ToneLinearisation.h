#pragma once

#include "foundation/DPoint.h"

#include <QImage>
#include <QRgb>
#include <QtGlobal>

#include <array>
#include <vector>

class CCurveMan;

// The tone curve made from the chart's six grey patches (the grey ramp), as
// plain functions on the patches' channel means (0..255).
namespace ToneLinearisation {

// The grey ramp, darkest first: column 4 of the upright chart from the bottom
// row to the top row, as 48-patch and as 24-patch indices.
inline constexpr std::array<qint64, 6> kGreyRampIndices48 = {44, 36, 28, 20, 12, 4};
inline constexpr std::array<qint64, 6> kGreyRampIndices24 = {20, 16, 12, 8, 4, 0};

// Channel means of the six grey patches in ramp order: the photo's, and the
// normalised reference's (only the darkest and the lightest are used).
struct GreyRampMeans
{
    std::array<qint64, 6> photo{};
    std::array<qint64, 6> reference{};
};

// The eight control points, in the order they are handed to the curve:
// (0, 0); the darkest grey's photo level against its reference level; four
// points at 15, 35, 55 and 75 percent of the photo's grey range, each output
// off the diagonal by a quarter of how far the photo's grey there is off it,
// on the other side; the lightest grey's photo level against its reference level;
// (1, 1). Outputs outside 0..1 are kept; the table clamps them.
std::array<DPoint, 8> MakeLinearisationPoints(const GreyRampMeans& means);

// The points a spline can pass through: in ascending order of input, with
// points that share an input merged into one whose output is the mean of
// theirs, and points with a coordinate that is not a number dropped. Fewer
// than two distinct inputs give the identity (0, 0), (1, 1).
std::vector<DPoint> CurvePointsFrom(const std::array<DPoint, 8>& points);

// Makes the points the master curve of `curveMan` and builds its table.
// True when the table was built.
bool BuildMasterCurve(CCurveMan& curveMan, const std::vector<DPoint>& points);

// The whole linearisation of a preview: the master curve from the points
// (through CurvePointsFrom), then every pixel of `source` mapped through the
// table into `destination`. True when the table was built and the picture
// mapped; when the table could not be built the destination is untouched.
// A null picture throws NilObjectException, as the curve manager does.
bool ApplyLinearisation(CCurveMan& curveMan, const std::array<DPoint, 8>& points,
                        const QImage& source, QImage& destination);

// The photo lightness re-stretched to the reference file's lightness range:
// (L - blackL) x upStretch + upOffset, each step held in single precision.
float StretchUpLightness(float L, double blackL, double upStretch, double upOffset);

// (red + green + blue) / 3 / 255, not rounded.
double GreyLevelOf(QRgb colour);

} // namespace ToneLinearisation
