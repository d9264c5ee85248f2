#include "colour/DisplayColourMap.h"

#include "colour/PictureConversion.h"

#include <lcms2.h>

void DisplayColourMap::Use(const IccProfile& workingSpace, const IccProfile& displayProfile)
{
    if (fTransform && fWorkingSpace.IsSameProfile(workingSpace) && fDisplayProfile.IsSameProfile(displayProfile))
        return;
    Clear();
    if (!workingSpace.IsUsableAsRGBSpace() || !displayProfile.IsUsableAsRGBSpace())
        return;
    // The very transform the preview's pixels were converted with, which
    // the picture conversion keeps: not a second one built for the markers.
    std::shared_ptr<const IccTransform> transform = DisplayTransform(workingSpace, displayProfile);
    if (!transform)
        return;
    fWorkingSpace = workingSpace;
    fDisplayProfile = displayProfile;
    fTransform = std::move(transform);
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
