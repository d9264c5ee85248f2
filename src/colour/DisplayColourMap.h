#pragma once

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"
#include "foundation/ShownColour.h"

#include <memory>

// Colours of the measuring space as the monitor shows them: the conversion
// from the working space to the display profile with which the preview
// picture is shown (8 bits a channel, relative colorimetric, the transform
// PictureConversion builds), applied to one colour at a time. Without a
// conversion (an untagged photo, whose preview is shown as it is, or no
// display profile) colours pass unchanged.
class DisplayColourMap : public ShownColour
{
public:
    // Converts from `workingSpace` to `displayProfile` from now on; either
    // one null (or not an RGB space) passes colours unchanged. The same two
    // profiles as last time keep the transform.
    void Use(const IccProfile& workingSpace, const IccProfile& displayProfile);
    // Passes colours unchanged from now on.
    void Clear();

    bool Converts() const { return static_cast<bool>(fTransform); }
    QRgb Shown(QRgb measured) const override;

private:
    IccProfile fWorkingSpace;
    IccProfile fDisplayProfile;
    std::shared_ptr<const IccTransform> fTransform;
};
