#include "colour/PictureConversion.h"

#include "colour/IccTransform.h"

#include <QtEndian>

#include <lcms2.h>

namespace {

// Format_RGB32 keeps each pixel as the 32-bit word 0xffRRGGBB in host byte
// order; these describe the same bytes to lcms2, the fourth byte being an
// extra channel it passes over.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kRGB32Format = TYPE_BGRA_8;
#else
constexpr cmsUInt32Number kRGB32Format = TYPE_ARGB_8;
#endif

IccTransform makePictureTransform(const IccProfile& embedded, const IccProfile& workingSpace,
                                  const IccProfile& displayProfile)
{
    // The working space stands twice, so that the colours pass from the
    // embedded profile into the working space and from there to the display.
    cmsHPROFILE chain[4] = {embedded.handle(), workingSpace.handle(), workingSpace.handle(),
                            displayProfile.handle()};
    return IccTransform::adopt(cmsCreateMultiprofileTransform(chain, 4, kRGB32Format, kRGB32Format,
                                                              INTENT_RELATIVE_COLORIMETRIC, 0));
}

} // namespace

PictureConversionResult convertPictureToDisplayProfile(QImage& picture, const QByteArray& embeddedProfile,
                                                       const IccProfile& workingSpace,
                                                       const IccProfile& displayProfile)
{
    if (picture.isNull() || embeddedProfile.isEmpty())
        return PictureConversionResult::Unchanged;
    const IccProfile embedded = IccProfile::openMemory(embeddedProfile);
    // The pixels are three 8-bit channels: a grey or CMYK profile embedded in
    // the file would have lcms2 read them as something else, so such a photo
    // is shown as it is. The middle of the chain only has to exist.
    if (!embedded.isUsableAsRGBSpace() || workingSpace.isNull() || !displayProfile.isUsableAsRGBSpace())
        return PictureConversionResult::Unchanged;
    const IccTransform transform = makePictureTransform(embedded, workingSpace, displayProfile);
    if (!transform)
        return PictureConversionResult::Unchanged;

    const QImage source =
        picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    QImage converted(source.size(), QImage::Format_RGB32);
    if (source.isNull() || converted.isNull())
        return PictureConversionResult::ApplyFailed;
    // lcms2 leaves the fourth byte alone; it must read 0xff in an RGB32 picture.
    converted.fill(qRgb(0, 0, 0));
    // A picture made over memory of its maker's may have rows longer than
    // its pixels, so each side of the transform steps by its own row length.
    cmsDoTransformLineStride(transform.handle(), source.constBits(), converted.bits(),
                             cmsUInt32Number(source.width()), cmsUInt32Number(source.height()),
                             cmsUInt32Number(source.bytesPerLine()), cmsUInt32Number(converted.bytesPerLine()),
                             0, 0);
    picture = converted;
    return PictureConversionResult::Converted;
}
