#pragma once

// The embedded profiles the benchmarks' photos carry, made by lcms2 from their
// published definitions, as the bytes a file would hold.

#include <QByteArray>

#include <lcms2.h>

namespace BenchProfiles {

// The profile's bytes; empty when lcms2 cannot save it. Closes the profile.
inline QByteArray Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(static_cast<qsizetype>(size));
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsCloseProfile(profile);
    return bytes;
}

inline QByteArray Rgb(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, double gamma)
{
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return Saved(profile);
}

// Adobe RGB (1998): D65 white, gamma 563/256 — what a camera set to Adobe RGB embeds.
inline QByteArray AdobeRgb()
{
    return Rgb({0.3127, 0.3290, 1.0}, {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}}, 563.0 / 256.0);
}

// ProPhoto RGB: D50 white, gamma 1.8 — a profile whose transform lcms2 cannot
// reduce to a copy.
inline QByteArray ProPhotoRgb()
{
    return Rgb({0.3457, 0.3585, 1.0}, {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}}, 1.8);
}

} // namespace BenchProfiles
