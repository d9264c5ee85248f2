#include "foundation/HSLColor.h"

namespace {
// Channels are scaled by multiplying with this constant, not by dividing by
// 255: the two differ in the last bit for some levels, and stored results
// (and the patches compared through them) depend on the exact bits.
constexpr double kOneOver255 = 0.00392156862745098;
static_assert(kOneOver255 == 1.0 / 255.0);
}

HSLColor::HSLColor(float H, float S, float L) : H(H), S(S), L(L) {}

void HSLColor::Assign(float H, float S, float L)
{
    this->H = H;
    this->S = S;
    this->L = L;
}

double HSLColor::fMax(const double& a, const double& b, const double& c)
{
    double m = a;
    if (b > m)
        m = b;
    if (c > m)
        m = c;
    return m;
}

double HSLColor::fMin(const double& a, const double& b, const double& c)
{
    double m = a;
    if (b < m)
        m = b;
    if (c < m)
        m = c;
    return m;
}

void HSLColor::ConvertFromRGBColor(QRgb c)
{
    const double r = qRed(c) * kOneOver255;
    const double g = qGreen(c) * kOneOver255;
    const double b = qBlue(c) * kOneOver255;
    const double max = fMax(r, g, b);
    const double min = fMin(r, g, b);
    const double l = (max + min) / 2.0;
    double h = 0.0;
    double s = 0.0;

    if (max != min) {
        // (2 - max) - min is zero only for white, which took the grey branch.
        if (l < 0.5)
            s = (max - min) / (max + min);
        else
            s = (max - min) / ((2.0 - max) - min);

        const double d = 1.0 / (max - min);
        const double rc = (max - r) * d;
        const double gc = (max - g) * d;
        const double bc = (max - b) * d;
        // Exact comparisons, red first: a tie for the largest channel takes
        // the rule of the earlier channel.
        if (r == max)
            h = bc - gc;
        else if (g == max)
            h = (2.0 + rc) - bc;
        else
            h = (4.0 + gc) - rc;
        h = 60.0 * h;
        if (h < 0.0)
            h = h + 360.0;
    }

    H = static_cast<float>(h);
    S = static_cast<float>(100.0 * s);
    L = static_cast<float>(100.0 * l);
}
