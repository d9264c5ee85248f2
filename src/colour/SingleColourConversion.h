#pragma once

#include "colour/IccTransform.h"
#include "foundation/LabColor.h"

#include <QRgb>

#include <array>
#include <utility>

// One pixel of three doubles, the layout of the application's work buffers
// `fmi` and `fmo`: red, green and blue from 0 to 1, or L (0 to 100), a and b.
using OnePixel = std::array<double, 3>;

// Adobe RGB (1998) `colour` to Lab through `transform` (which must take one
// RGB pixel of doubles and give one Lab pixel of doubles), using `fmi` and
// `fmo` as the work buffers. On success writes L, a and b into `lab` and
// returns true. Without a suitable transform, or when the transform gives no
// finite Lab value, returns false and leaves `lab` as it was.
bool MatchRGBtoLab(const IccTransform& transform, OnePixel& fmi, OnePixel& fmo, const QRgb& colour,
                   LabColor& lab);

// `lab` to an opaque Adobe RGB (1998) colour through `transform` (one Lab
// pixel of doubles in, one RGB pixel of doubles out), using `fmi` and `fmo` as
// the work buffers. Channels outside the Adobe RGB range are clipped to 0 and
// 255, a channel that comes out as no number to 0. Without a suitable
// transform returns false and leaves `colour` as it was.
bool MatchLabToRGB(const IccTransform& transform, OnePixel& fmi, OnePixel& fmo, const LabColor& lab,
                   QRgb& colour);
