/*
 * Turns the channel means of a chart's grey patches into a tone curve and puts a picture through
 * it. MakeLinearisationPoints gives eight raw points, CurvePointsFrom makes them fit for a spline,
 * and BuildMasterCurve hands them to the curve manager; ApplyLinearisation chains the last two and
 * then maps the picture. No state is kept here between calls: the curve belongs to the CCurveMan
 * passed in. StretchUpLightness and GreyLevelOf stand apart, as plain arithmetic on one lightness
 * or colour.
 */
#include "correction/ToneLinearisation.h"

#include "foundation/CCurveMan.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace ToneLinearisation {

namespace {

constexpr double kLevels = 255.0;
// How far along the photo's grey range points 2 to 5 sit, step by step.
constexpr std::array<double, 4> kRangeSteps = {0.15, 0.20, 0.20, 0.20};
// Only a quarter of each grey's error is corrected: the middle greys of a
// printed chart are not accurate enough to trust further.
constexpr double kStrength = 0.25;

constexpr std::size_t kDarkest = 0;
constexpr std::size_t kLightest = 5;

double Level(qint64 mean)
{
    return static_cast<double>(mean) / kLevels;
}

} // namespace

std::array<DPoint, 8> MakeLinearisationPoints(const GreyRampMeans& means)
{
    // Only the two end points keep these values; points 1 to 6 are overwritten below.
    std::array<DPoint, 8> points = {DPoint(0.0, 0.0),   DPoint(0.15, 0.15), DPoint(0.3, 0.3),
                                    DPoint(0.45, 0.45), DPoint(0.6, 0.6),   DPoint(0.75, 0.75),
                                    DPoint(0.9, 0.9),   DPoint(1.0, 1.0)};

    // Taken in doubles so that no pair of means can overflow the subtraction.
    const double photoRange =
        (static_cast<double>(means.photo[kLightest]) - static_cast<double>(means.photo[kDarkest]))
        / kLevels;

    points[1].h = Level(means.photo[kDarkest]);
    points[1].v = Level(means.reference[kDarkest]);
    for (std::size_t i = 0; i < kRangeSteps.size(); ++i) {
        DPoint& point = points[i + 2];
        // Each step starts from the input of the point before, so the steps add up. Photo greys
        // from 51 to 204 give a range of 0.6 and inputs of 0.2, 0.29, 0.41, 0.53 and 0.65.
        const double h = points[i + 1].h + kRangeSteps[i] * photoRange;
        const double g = Level(means.photo[i + 1]);
        point.h = h;
        // With h = 0.41 and g = 0.49 the output is 0.41 - 0.25 x 0.08 = 0.39.
        point.v = h - kStrength * (g - h);
    }
    // Set from the mean itself, since the four steps cover only 0.75 of the range.
    points[6].h = Level(means.photo[kLightest]);
    points[6].v = Level(means.reference[kLightest]);
    return points;
}

std::vector<DPoint> CurvePointsFrom(const std::array<DPoint, 8>& points)
{
    std::vector<DPoint> usable;
    // Dropped before sorting: a NaN input would break the strict ordering that std::stable_sort
    // relies on.
    for (const DPoint& point : points)
        if (std::isfinite(point.h) && std::isfinite(point.v))
            usable.push_back(point);
    std::stable_sort(usable.begin(), usable.end(),
                     [](const DPoint& a, const DPoint& b) { return a.h < b.h; });

    // A spline divides by the width between neighbouring inputs, so points
    // on one input become one.
    std::vector<DPoint> merged;
    // Each pass takes one run of equal inputs, which the sort has put side by side. If the darkest
    // photo grey is 0 and its reference level 0.1, points 0 and 1 become (0, 0.05).
    for (std::size_t first = 0; first < usable.size();) {
        std::size_t end = first + 1;
        double sum = usable[first].v;
        while (end < usable.size() && usable[end].h == usable[first].h) {
            sum += usable[end].v;
            ++end;
        }
        merged.emplace_back(usable[first].h, sum / static_cast<double>(end - first));
        first = end;
    }

    if (merged.size() < 2)
        return {DPoint(0.0, 0.0), DPoint(1.0, 1.0)};
    return merged;
}

bool BuildMasterCurve(CCurveMan& curveMan, const std::vector<DPoint>& points)
{
    if (points.empty())
        return false;
    bool built = false;
    for (std::size_t i = 0; i < points.size(); ++i)
        built = curveMan.BuildAddToCheckerCurveFrom(static_cast<qint64>(i),
                                                    std::make_shared<DPoint>(points[i]));
    return built;
}

bool ApplyLinearisation(CCurveMan& curveMan, const std::array<DPoint, 8>& points,
                        const QImage& source, QImage& destination)
{
    if (!BuildMasterCurve(curveMan, CurvePointsFrom(points)))
        return false;
    return curveMan.ApplyCheckerCurvePictures(source, destination);
}

float StretchUpLightness(float L, double blackL, double upStretch, double upOffset)
{
    // Narrowed to float after each operation; folding the three steps into one expression could
    // change the last digits.
    const float fromBlack = static_cast<float>(static_cast<double>(L) - blackL);
    const float stretched = static_cast<float>(static_cast<double>(fromBlack) * upStretch);
    return static_cast<float>(static_cast<double>(stretched) + upOffset);
}

double GreyLevelOf(QRgb colour)
{
    const qint64 sum = qint64(qRed(colour)) + qint64(qGreen(colour)) + qint64(qBlue(colour));
    return static_cast<double>(sum) / 3.0 / 255.0;
}

} // namespace ToneLinearisation
