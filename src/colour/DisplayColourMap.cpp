#include "colour/DisplayColourMap.h"

#include <QtEndian>

#include <lcms2.h>

namespace {

// The pixel layout of a Format_RGB32 picture, as the picture conversion hands
// it to lcms2: the same format gives the same optimised transform, and so the
// very values the preview's pixels were given.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kRGB32Format = TYPE_BGRA_8;
#else
constexpr cmsUInt32Number kRGB32Format = TYPE_ARGB_8;
#endif

} // namespace

void DisplayColourMap::Use(const IccProfile& workingSpace, const IccProfile& displayProfile)
{
    if (fTransform && fWorkingSpace.IsSameProfile(workingSpace) && fDisplayProfile.IsSameProfile(displayProfile))
        return;
    Clear();
    if (!workingSpace.IsUsableAsRGBSpace() || !displayProfile.IsUsableAsRGBSpace())
        return;
    IccTransform transform = IccTransform::Adopt(cmsCreateTransform(
        workingSpace.Handle(), kRGB32Format, displayProfile.Handle(), kRGB32Format, INTENT_RELATIVE_COLORIMETRIC, 0));
    if (!transform)
        return;
    fWorkingSpace = workingSpace;
    fDisplayProfile = displayProfile;
    fTransform = std::make_shared<const IccTransform>(std::move(transform));
}

void DisplayColourMap::Clear()
{
    fTransform.reset();
    fWorkingSpace = IccProfile();
    fDisplayProfile = IccProfile();
}

QRgb DisplayColourMap::Shown(QRgb measured) const
{
    if (!fTransform)
        return measured;
    const quint32 in = measured | 0xff000000u;
    quint32 out = 0xff000000u;
    cmsDoTransform(fTransform->Handle(), &in, &out, 1);
    return out | 0xff000000u;
}
