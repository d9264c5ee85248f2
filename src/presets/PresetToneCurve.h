#pragma once

#include <QVector>
#include <QtGlobal>

class CCurve;

// One tone-curve point in the 0..255 levels that the Lightroom and Camera Raw
// files carry.
struct PresetCurveLevel
{
    qint64 input = 0;
    qint64 output = 0;

    friend bool operator==(const PresetCurveLevel&, const PresetCurveLevel&) = default;
};

// The master tone curve as the Save command reads it, and the rule that
// decides which curve a Lightroom or Camera Raw preset carries. A
// default-constructed value carries the fixed "Medium Contrast" points.
struct PresetToneCurve
{
    // The control points, inputs and outputs on 0..1 in ascending order of
    // input; a point exists where both lists have an entry.
    QVector<double> inputs;
    QVector<double> outputs;
    // The linearisation preference: the curve's own points go into a preset
    // only when it is not 1 (colour corrections only).
    qint64 linMode = 1;

    // Copies the points of `curve` (none when it holds none).
    static PresetToneCurve FromCurve(const CCurve& curve, qint64 linMode);

    // The points a preset carries: the curve's own when linMode is not 1 and
    // the curve has a point, otherwise (0,0) (32,22) (64,56) (128,128)
    // (192,196) (255,255).
    QVector<PresetCurveLevel> Levels() const;

    // A coordinate on 0..1 as a level: c x 255 rounded to the nearest whole
    // number, halves away from zero. Not clamped to 0..255; a coordinate that
    // is not a finite number gives 0, one beyond the range of qint64 its
    // nearest end.
    static qint64 Level(double coordinate);
};
