#include "colour/DisplayColourMap.h"

#include <lcms2.h>

void DisplayColourMap::Use(const IccProfile& workingSpace, const IccProfile& displayProfile)
{
    if (fTransform && fWorkingSpace.IsSameProfile(workingSpace) && fDisplayProfile.IsSameProfile(displayProfile))
        return;
    Clear();
    if (!workingSpace.IsUsableAsRGBSpace() || !displayProfile.IsUsableAsRGBSpace())
        return;
    // The picture conversion's own kind of transform, which gives the
    // preview's pixels their values.
    IccTransform transform = IccTransform::ForRGB32(workingSpace, displayProfile, 0);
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
