#pragma once

#include <QRgb>

// Hue (degrees, 0 up to 360), saturation and lightness (percent, 0 to 100).
// The one colour conversion the application computes itself rather than
// through the colour management.
class HSLColor
{
public:
    HSLColor() = default;
    HSLColor(float H, float S, float L);

    void Assign(float H, float S, float L);

    // Replaces H, S and L with the HSL form of the colour; the top byte of the
    // colour is ignored.
    void ConvertFromRGBColor(QRgb c);

    static double fMax(const double& a, const double& b, const double& c);
    static double fMin(const double& a, const double& b, const double& c);

    float H = 0.0f;
    float S = 0.0f;
    float L = 0.0f;
};
