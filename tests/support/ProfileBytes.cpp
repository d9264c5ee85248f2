/*
 * Builds ICC profiles in memory with lcms2; the functions returning bytes pass their new handle to
 * Saved, which serialises and closes it.
 */
#include "support/ProfileBytes.h"

namespace ProfileBytes {

QByteArray Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    // With no buffer, lcms2 only reports the size needed; the second call fills the buffer.
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        // A failed write must not pass for a profile of full length.
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
            bytes.clear();
    }
    if (profile)
        cmsCloseProfile(profile);
    return bytes;
}

QByteArray SRGB()
{
    return Saved(cmsCreate_sRGBProfile());
}

QByteArray Grey()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), gamma);
    cmsFreeToneCurve(gamma);
    return Saved(profile);
}

cmsHPROFILE NewProPhoto()
{
    const cmsCIExyY white = {0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    // All three channels share one curve, so it is freed once, after lcms2 has copied it into the
    // profile.
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return profile;
}

QByteArray ProPhoto()
{
    return Saved(NewProPhoto());
}

} // namespace ProfileBytes
