#include "presets/PresetToneCurve.h"

#include "foundation/CCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

PresetToneCurve PresetToneCurve::FromCurve(const CCurve& curve, qint64 linMode)
{
    PresetToneCurve result;
    result.linMode = linMode;
    const qint64 count = curve.GetControlPoints(nullptr, nullptr);
    if (count > 0) {
        result.inputs.resize(count);
        result.outputs.resize(count);
        const qint64 filled = curve.GetControlPoints(&result.inputs, &result.outputs);
        // The curve cannot change between the two calls, but a list must
        // never claim points it was not given.
        const qint64 kept = std::clamp<qint64>(filled, 0, count);
        result.inputs.resize(kept);
        result.outputs.resize(kept);
    }
    return result;
}

QVector<PresetCurveLevel> PresetToneCurve::Levels() const
{
    const qsizetype count = std::min(inputs.size(), outputs.size());
    if (linMode == 1 || count <= 0)
        return {{0, 0}, {32, 22}, {64, 56}, {128, 128}, {192, 196}, {255, 255}};

    QVector<PresetCurveLevel> levels;
    levels.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        levels.append({Level(inputs[i]), Level(outputs[i])});
    return levels;
}

qint64 PresetToneCurve::Level(double coordinate)
{
    const double scaled = std::round(coordinate * 255.0);
    if (!std::isfinite(scaled))
        return 0;
    // 2^63 is exactly representable; anything at or past it would overflow
    // the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    if (scaled >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (scaled < -kLimit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(scaled);
}
