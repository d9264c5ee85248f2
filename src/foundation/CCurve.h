#pragma once

#include <QByteArray>
#include <QVector>
#include <QtGlobal>

#include <memory>
#include <vector>

class DPoint;

// A tone curve through up to 32 control points (input h, output v, both 0..1),
// interpolated by a natural cubic spline and sampled into a 256-entry table.
// The curve shares the points it is given: changing a point after adding it
// changes the curve.
class CCurve
{
public:
    static constexpr qint64 kMaxPoints = 32;
    static constexpr qsizetype kLutSize = 256;

    CCurve();
    ~CCurve();

    // Inserts the point in order of input; among equal inputs the newest comes
    // first. A 33rd point is dropped. A null point throws NilObjectException.
    void AddPoint(std::shared_ptr<DPoint> point);
    void Clear();

    // Fills entries 0..255 of `table` (entry i: output level for input i/255).
    // False, with the table untouched, when the table is missing or shorter
    // than 256 bytes, when fewer than two points are held, when the inputs are
    // not strictly increasing or a coordinate is not finite, or when the
    // spline is not finite somewhere on 0..1.
    bool MakeLut(QByteArray* table) const;

    // The number of points. With both lists present, entry i of `inputs` gets
    // h and entry i of `outputs` gets v of point i, as far as each list
    // already reaches; the lists are never lengthened.
    qint64 GetControlPoints(QVector<double>* inputs, QVector<double>* outputs) const;

private:
    bool GetPoints(std::vector<double>& x, std::vector<double>& y) const;
    static bool Spline(const std::vector<double>& x, const std::vector<double>& y, qint64 n,
                       std::vector<double>& y2);
    static void Splint(const std::vector<double>& x, const std::vector<double>& y,
                       const std::vector<double>& y2, qint64 n, double t, double& value);

    // In order of input; never more than kMaxPoints.
    std::vector<std::shared_ptr<DPoint>> fPointList;
};
