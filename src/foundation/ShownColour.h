#pragma once

#include <QRgb>

// How a colour of the measuring space (a sampled or a reference colour) is
// painted on the monitor: through the same conversion as the preview picture
// it is painted over, so that a marker filled with a patch's colour looks
// like the patch.
class ShownColour
{
public:
    virtual ~ShownColour() = default;
    virtual QRgb Shown(QRgb measured) const = 0;
};
