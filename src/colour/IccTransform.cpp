/*
 * Gives an lcms2 transform a single owner that deletes it: ForRGB32 passes its new handle through
 * Adopt, and the format queries and Apply test for an empty transform before they call lcms2.
 */
#include "colour/IccTransform.h"

#include <QtEndian>

#include <lcms2.h>

// unique_ptr calls its deleter only for a non-null pointer, so an empty transform never gets here.
void IccTransform::Deleter::operator()(void* handle) const
{
    cmsDeleteTransform(handle);
}

IccTransform IccTransform::Adopt(cmsHTRANSFORM handle)
{
    IccTransform transform;
    transform.fHandle.reset(handle);
    return transform;
}

IccTransform IccTransform::ForRGB32(const IccProfile& source, const IccProfile& destination, uint32_t flags)
{
    // These describe the bytes of a Format_RGB32 pixel to lcms2, the fourth
    // byte being an extra channel it passes over.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    constexpr cmsUInt32Number kRGB32Format = TYPE_BGRA_8;
#else
    // The word 0xffRRGGBB lies in memory as BB GG RR ff on a little-endian machine and as ff RR GG
    // BB on a big-endian one, hence a format for each.
    constexpr cmsUInt32Number kRGB32Format = TYPE_ARGB_8;
#endif
    return Adopt(cmsCreateTransform(source.Handle(), kRGB32Format, destination.Handle(), kRGB32Format,
                                    INTENT_RELATIVE_COLORIMETRIC, flags));
}

uint32_t IccTransform::InputFormat() const
{
    return fHandle ? cmsGetTransformInputFormat(Handle()) : 0;
}

uint32_t IccTransform::OutputFormat() const
{
    return fHandle ? cmsGetTransformOutputFormat(Handle()) : 0;
}

bool IccTransform::Apply(const void* input, void* output, uint32_t pixelCount) const
{
    if (!fHandle || !input || !output)
        return false;
    cmsDoTransform(Handle(), input, output, pixelCount);
    return true;
}
