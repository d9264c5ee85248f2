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

} // namespace ProfileBytes
