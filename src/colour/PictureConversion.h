#pragma once

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <utility>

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

// A photo's colours reach two pictures. The sampling picture is the photo in
// the working space (the space every sampled colour is read in): a tagged
// photo converted from its embedded profile, an untagged one as read. The
// shown picture is the sampling picture converted from the working space to
// the monitor's profile. Both conversions are relative colorimetric, 8 bits a
// channel, Format_RGB32 in and out, and each takes one two-profile transform.
//
// Any bytes are safe to pass as an embedded profile: it is used only when it
// is an RGB profile that describes colour (not a device link, abstract or
// named-colour profile), so that lcms2 reads three channels a pixel.

// Converts `picture` from the embedded profile into the working space.
PictureConversionResult ConvertPictureToWorkingSpace(QImage& picture, const QByteArray& embeddedProfile,
                                                     const IccProfile& workingSpace);

// Converts `picture`, taken to be in the working space, to the display
// profile.
PictureConversionResult ConvertPictureToDisplay(QImage& picture, const IccProfile& workingSpace,
                                                const IccProfile& displayProfile);

// ConvertPictureToWorkingSpace and then, when that converted `picture`,
// ConvertPictureToDisplay of the converted picture into `shown`, in one pass
// over the pixels that looks each colour up once for both: the same two
// pictures, in about the time of one conversion. `shown` is left null when
// the picture was not converted, when the display profile gives no
// conversion (the picture is shown as it is) and when there was no memory
// for it (ConvertPictureToDisplay then says so itself).
PictureConversionResult ConvertPictureToWorkingSpaceAndDisplay(QImage& picture, const QByteArray& embeddedProfile,
                                                               const IccProfile& workingSpace,
                                                               const IccProfile& displayProfile, QImage& shown);

// The transform ConvertPictureToDisplay converts with, kept or built now:
// a colour run through it on its own takes the value the same pixel of a
// converted picture takes. Nothing when the pair gives no transform.
std::shared_ptr<const IccTransform> DisplayTransform(const IccProfile& workingSpace,
                                                     const IccProfile& displayProfile);

// Builds and keeps the transform of each conversion without converting
// anything, so that the first photo opened does not wait for it: what a
// window does for its monitor and for untagged sRGB photos while it waits
// for a photo. True when the pair gives a transform.
bool PrepareConversionToWorkingSpace(const QByteArray& embeddedProfile, const IccProfile& workingSpace);
bool PrepareConversionToDisplay(const IccProfile& workingSpace, const IccProfile& displayProfile);

// The picture transforms are built once and kept, keyed by the contents of
// their two profiles, so that opening another photo with the same embedded
// profile, or moving back to a monitor, costs no new transform (building one
// takes lcms2 several milliseconds; a 570 x 422 preview converts in less).
// Transforms lcms2 refused are remembered as well. The cache holds the few
// most recently used pairs.
namespace PictureTransformCache {
// How many transforms were built since the start (or the last clear).
int Builds();
// Drops every kept transform.
void Clear();
} // namespace PictureTransformCache
