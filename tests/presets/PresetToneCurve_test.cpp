/*
 * Checks how a tone curve becomes pairs of whole-number levels. FromCurve copies point coordinates
 * and the mode out of a CCurve, Levels either converts those points or answers with a fixed medium
 * contrast curve, and Level does the rounding of a single coordinate.
 */
#include "presets/PresetToneCurve.h"

#include "foundation/CCurve.h"
#include "foundation/DPoint.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// The fallback expected in mode 1 or when either coordinate list is empty.
const QVector<PresetCurveLevel> kMediumContrast = {{0, 0}, {32, 22}, {64, 56}, {128, 128}, {192, 196}, {255, 255}};

TEST(PresetToneCurve, LevelRoundsTheCoordinateTimes255)
{
    // NaN and infinity give 0, whereas finite values beyond the range of qint64 stop at its
    // limits; converting such a double directly would be undefined behaviour.
    const struct
    {
        double coordinate;
        qint64 level;
    } cases[] = {
        {0.0, 0},
        {1.0, 255},
        {0.25, 64},  // 63.75
        {0.2, 51},
        {0.75, 191}, // 191.25
        {0.5, 128},  // 127.5: halves go away from zero
        {-0.1, -26}, // -25.5
        {1.2, 306},  // not clamped to 0..255
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {1e300, std::numeric_limits<qint64>::max()},
        {-1e300, std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PresetToneCurve::Level(c.coordinate), c.level) << c.coordinate;
}

TEST(PresetToneCurve, OwnPointsOnlyOutsideColourOnlyModeAndWhenThereAreAny)
{
    const QVector<double> in = {0.0, 0.25, 1.0};
    const QVector<double> out = {0.0, 0.75, 1.0};
    const QVector<PresetCurveLevel> own = {{0, 0}, {64, 191}, {255, 255}};
    // With lists of unequal length the points pair up to the end of the shorter one: three inputs
    // and two outputs give two levels, and the input 1.0 is dropped.
    const struct
    {
        const char* name;
        PresetToneCurve curve;
        QVector<PresetCurveLevel> levels;
    } cases[] = {
        {"default value", PresetToneCurve{}, kMediumContrast},
        {"mode 1 with points", PresetToneCurve{in, out, 1}, kMediumContrast},
        {"mode 0 without points", PresetToneCurve{{}, {}, 0}, kMediumContrast},
        {"mode 0 with points", PresetToneCurve{in, out, 0}, own},
        {"mode 2 with points", PresetToneCurve{in, out, 2}, own},
        {"lists of different length", PresetToneCurve{in, {0.0, 0.75}, 0}, {{0, 0}, {64, 191}}},
        {"one list empty", PresetToneCurve{in, {}, 0}, kMediumContrast},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.curve.Levels(), c.levels) << c.name;
}

TEST(PresetToneCurve, FromCurveCopiesTheCurvesPointsInOrder)
{
    CCurve empty;
    const PresetToneCurve none = PresetToneCurve::FromCurve(empty, 0);
    EXPECT_TRUE(none.inputs.isEmpty());
    EXPECT_TRUE(none.outputs.isEmpty());
    EXPECT_EQ(none.linMode, 0);

    CCurve curve;
    // Points are added with inputs 1.0, 0.0, 0.25 but expected in rising order, so the order meant
    // here is that of the curve, not of insertion. Coordinates stay unrounded in the copy; only
    // Levels turns 0.2 into 51.
    curve.AddPoint(std::make_shared<DPoint>(1.0, 1.0));
    curve.AddPoint(std::make_shared<DPoint>(0.0, 0.0));
    curve.AddPoint(std::make_shared<DPoint>(0.25, 0.2));
    const PresetToneCurve copied = PresetToneCurve::FromCurve(curve, 2);
    EXPECT_EQ(copied.inputs, (QVector<double>{0.0, 0.25, 1.0}));
    EXPECT_EQ(copied.outputs, (QVector<double>{0.0, 0.2, 1.0}));
    EXPECT_EQ(copied.linMode, 2);
    EXPECT_EQ(copied.Levels(), (QVector<PresetCurveLevel>{{0, 0}, {64, 51}, {255, 255}}));
}

} // namespace
