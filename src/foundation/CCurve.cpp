#include "foundation/CCurve.h"

#include "foundation/DPoint.h"
#include "foundation/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// The step between table inputs. The sampling adds it up rather than
// computing index / 255, and the tables depend on that to the last bit.
constexpr double kStep = 0.00392156862745098;

} // namespace

CCurve::CCurve()
{
    fPointList.reserve(kMaxPoints);
}

CCurve::~CCurve()
{
    Clear();
}

void CCurve::AddPoint(std::shared_ptr<DPoint> point)
{
    if (!point)
        throw NilObjectException("CCurve.AddPoint: no point");
    if (static_cast<qint64>(fPointList.size()) >= kMaxPoints)
        return;
    const double h = point->h;
    const auto place = std::find_if(fPointList.begin(), fPointList.end(),
                                    [h](const std::shared_ptr<DPoint>& held) { return held->h >= h; });
    fPointList.insert(place, std::move(point));
}

void CCurve::Clear()
{
    fPointList.clear();
}

qint64 CCurve::GetControlPoints(QVector<double>* inputs, QVector<double>* outputs) const
{
    const qint64 count = static_cast<qint64>(fPointList.size());
    if (!inputs || !outputs)
        return count;
    for (qint64 i = 0; i < count; ++i) {
        if (i < inputs->size())
            (*inputs)[i] = fPointList[i]->h;
        if (i < outputs->size())
            (*outputs)[i] = fPointList[i]->v;
    }
    return count;
}

bool CCurve::MakeLut(QByteArray* table) const
{
    if (!table || table->size() < kLutSize)
        return false;

    const qint64 n = static_cast<qint64>(fPointList.size());
    std::vector<double> x(n), y(n), y2(n);
    if (!GetPoints(x, y))
        return false;

    // The spline needs two points to span an interval, and each interval a
    // width to divide by. Points changed by their owner after being added may
    // also have left the input order.
    if (n < 2)
        return false;
    for (qint64 i = 0; i < n; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]))
            return false;
        if (i > 0 && !(x[i - 1] < x[i]))
            return false;
    }

    if (!Spline(x, y, n, y2))
        return false;

    // Built aside and copied only when every entry is good, so a failure
    // leaves the caller's table as it was.
    std::array<std::uint8_t, kLutSize> lut{};
    qsizetype index = 0;
    for (double t = 0.0; t <= 1.0 && index < kLutSize; t += kStep, ++index) {
        double value = 0.0;
        Splint(x, y, y2, n, t, value);
        if (!std::isfinite(value))
            return false;
        if (value < 0.0)
            value = 0.0;
        if (value > 1.0)
            value = 1.0;
        lut[index] = static_cast<std::uint8_t>(value * 255.0 + 0.5);
    }
    if (index != kLutSize)
        return false;
    std::copy(lut.begin(), lut.end(), table->data());
    return true;
}

bool CCurve::GetPoints(std::vector<double>& x, std::vector<double>& y) const
{
    const qsizetype n = static_cast<qsizetype>(fPointList.size());
    if (n <= 0 || static_cast<qsizetype>(x.size()) < n || static_cast<qsizetype>(y.size()) < n)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        x[i] = fPointList[i]->h;
        y[i] = fPointList[i]->v;
    }
    return true;
}

// Natural cubic spline: second derivative 0 at both ends, solved by the
// tridiagonal sweep (Numerical Recipes, "spline"). Needs n >= 2.
bool CCurve::Spline(const std::vector<double>& x, const std::vector<double>& y, qint64 n,
                    std::vector<double>& y2)
{
    if (n < 2)
        return false;
    std::vector<double> u(n);
    y2[0] = 0.0;
    u[0] = 0.0;
    for (qint64 i = 1; i <= n - 2; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = y2[i - 1] * sig + 2.0;
        y2[i] = (sig - 1.0) / p;
        u[i] = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = ((6.0 * u[i]) / (x[i + 1] - x[i - 1]) - u[i - 1] * sig) / p;
    }
    const double qn = 0.0;
    const double un = 0.0;
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    for (qint64 k = n - 2; k >= 0; --k)
        y2[k] = y2[k + 1] * y2[k] + u[k];
    return true;
}

// Inputs outside the points stay in the first or last interval, whose cubic
// then extends beyond it.
void CCurve::Splint(const std::vector<double>& x, const std::vector<double>& y,
                    const std::vector<double>& y2, qint64 n, double t, double& value)
{
    qint64 klo = 0;
    qint64 khi = n - 1;
    while (khi - klo > 1) {
        const qint64 k = (khi + klo) / 2;
        if (x[k] > t)
            khi = k;
        else
            klo = k;
    }
    const double h = x[khi] - x[klo];
    const double a = (x[khi] - t) / h;
    const double b = (t - x[klo]) / h;
    value = (a * y[klo] + b * y[khi])
            + ((y2[klo] * (a * a * a - a) + y2[khi] * (b * b * b - b)) * (h * h)) / 6.0;
}
