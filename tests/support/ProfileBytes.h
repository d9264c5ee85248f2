#pragma once

#include <QByteArray>

#include <lcms2.h>

// ICC profiles made by lcms2 for tests, as the bytes a file would hold.
namespace ProfileBytes {

// The profile's bytes; empty when lcms2 cannot save it. Closes the profile.
QByteArray Saved(cmsHPROFILE profile);

// lcms2's own sRGB.
QByteArray SRGB();
// A grey profile: D50 white, gamma 2.2.
QByteArray Grey();
// ProPhoto RGB from its published definition: D50 white, primaries
// 0.7347/0.2653, 0.1596/0.8404, 0.0366/0.0001, gamma 1.8. NewProPhoto gives
// the profile itself, for the caller to close.
cmsHPROFILE NewProPhoto();
QByteArray ProPhoto();

} // namespace ProfileBytes
