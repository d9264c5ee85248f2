#pragma once

#include "colour/IccProfile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The message for a conversion that could not be carried out once the
// transform existed.
inline const QString kErrApplyingTransform = QStringLiteral("Unexpected error applying a transform!");

enum class PictureConversionResult {
    // The picture was replaced by the converted one.
    Converted,
    // Nothing to do or nothing that could be done: no picture, no embedded
    // profile, profile bytes that do not open, a profile that cannot stand for
    // the picture's RGB pixels, no working space or display profile, or a
    // transform lcms2 refused. The picture is as it was; nothing is shown.
    Unchanged,
    // The transform existed but the picture could not be converted (no memory
    // for the converted copy). The picture is as it was; the caller shows
    // kErrApplyingTransform.
    ApplyFailed,
};

// Converts a photo that carried an embedded ICC profile for the screen: from
// `embeddedProfile` (the profile's raw bytes) into the RGB working space and
// from there to `displayProfile`, relative colorimetric, 8 bits a channel. On
// success `picture` is replaced by a new Format_RGB32 picture of the same size;
// otherwise it is left as it was. Any bytes are safe to pass: the profile is
// used only when both ends of the chain are RGB profiles that describe colour
// (not device links, abstract or named-colour profiles).
PictureConversionResult convertPictureToDisplayProfile(QImage& picture, const QByteArray& embeddedProfile,
                                                       const IccProfile& workingSpace,
                                                       const IccProfile& displayProfile);
