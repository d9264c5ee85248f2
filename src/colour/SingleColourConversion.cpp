/*
 * Carries one colour at a time between 8-bit RGB and Lab through an lcms2 transform the caller
 * supplies. Each direction first checks that the transform's pixel layouts fit the three-double
 * buffers, then fills the input buffer, applies the transform and turns the output into the
 * caller's type. The result is written only after each check has passed, though the work buffers
 * may have changed by then.
 */
#include "colour/SingleColourConversion.h"

#include <lcms2.h>

#include <cmath>
#include <limits>

namespace {

// The work buffers hold exactly one pixel of three doubles; a transform of any
// other layout would read or write past them.
bool TakesThreeDoubles(uint32_t format, int colourSpace)
{
    // lcms2 codes a double as a sample size of 0, since 8 does not fit the format's three-bit size
    // field.
    return T_FLOAT(format) == 1 && T_BYTES(format) == 0 && T_CHANNELS(format) == 3 && T_EXTRA(format) == 0
           && T_PLANAR(format) == 0 && static_cast<int>(T_COLORSPACE(format)) == colourSpace;
}

bool ConvertsBetween(const IccTransform& transform, int fromSpace, int toSpace)
{
    return transform && TakesThreeDoubles(transform.InputFormat(), fromSpace)
           && TakesThreeDoubles(transform.OutputFormat(), toSpace);
}

// A Lab component the record can hold: finite and within float range.
bool FitsLabRecord(double v)
{
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

int ChannelFrom(double v)
{
    // Tested first because NaN fails both range comparisons below and would reach lround, which
    // has no defined result for it.
    if (std::isnan(v))
        return 0;
    const double level = v * 255.0;
    if (level >= 255.0)
        return 255;
    if (level <= 0.0)
        return 0;
    // Rounds to nearest: 0.5 gives 127.5 and so 128.
    return static_cast<int>(std::lround(level));
}

} // namespace

bool MatchRGBtoLab(const IccTransform& transform, OnePixel& fmi, OnePixel& fmo, const QRgb& colour,
                   LabColor& lab)
{
    if (!ConvertsBetween(transform, PT_RGB, PT_Lab))
        return false;
    fmi[0] = qRed(colour) / 255.0;
    fmi[1] = qGreen(colour) / 255.0;
    fmi[2] = qBlue(colour) / 255.0;
    if (!transform.Apply(fmi.data(), fmo.data(), 1))
        return false;
    if (!FitsLabRecord(fmo[0]) || !FitsLabRecord(fmo[1]) || !FitsLabRecord(fmo[2]))
        return false;
    lab.L = static_cast<float>(fmo[0]);
    lab.a = static_cast<float>(fmo[1]);
    lab.b = static_cast<float>(fmo[2]);
    return true;
}

bool MatchLabToRGB(const IccTransform& transform, OnePixel& fmi, OnePixel& fmo, const LabColor& lab,
                   QRgb& colour)
{
    if (!ConvertsBetween(transform, PT_Lab, PT_RGB))
        return false;
    fmi[0] = lab.L;
    fmi[1] = lab.a;
    fmi[2] = lab.b;
    if (!transform.Apply(fmi.data(), fmo.data(), 1))
        return false;
    colour = qRgb(ChannelFrom(fmo[0]), ChannelFrom(fmo[1]), ChannelFrom(fmo[2]));
    return true;
}
