#include "colour/PictureConversion.h"

#include <QtEndian>

#include <lcms2.h>

#include <list>
#include <mutex>

namespace {

// Format_RGB32 keeps each pixel as the 32-bit word 0xffRRGGBB in host byte
// order; these describe the same bytes to lcms2, the fourth byte being an
// extra channel it passes over.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr cmsUInt32Number kRGB32Format = TYPE_BGRA_8;
#else
constexpr cmsUInt32Number kRGB32Format = TYPE_ARGB_8;
#endif

// A working space, an embedded profile and a display each take a few
// entries: a photo's own profile, the working space to the monitor the window
// stands on and to the one it came from.
constexpr size_t kKeptTransforms = 8;

using SharedTransform = std::shared_ptr<const IccTransform>;

struct KeptTransform
{
    QByteArray source;
    QByteArray destination;
    SharedTransform transform;  // null when lcms2 refused the pair
};

struct Cache
{
    std::mutex mutex;
    std::list<KeptTransform> entries;  // most recently used first
    int builds = 0;
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

IccTransform BuildTransform(const IccProfile& source, const IccProfile& destination)
{
    // Both ends stand for three 8-bit channels of an RGB picture.
    if (!source.isUsableAsRGBSpace() || !destination.isUsableAsRGBSpace())
        return {};
    return IccTransform::adopt(cmsCreateTransform(source.handle(), kRGB32Format, destination.handle(), kRGB32Format,
                                                  INTENT_RELATIVE_COLORIMETRIC, 0));
}

// The transform between the profiles whose bytes are given; `open` makes the
// profiles only when the pair is not kept yet.
template <typename OpenProfiles>
SharedTransform KeptOrBuilt(const QByteArray& sourceKey, const QByteArray& destinationKey, OpenProfiles open)
{
    if (sourceKey.isEmpty() || destinationKey.isEmpty())
        return {};
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
        if (it->source == sourceKey && it->destination == destinationKey) {
            cache.entries.splice(cache.entries.begin(), cache.entries, it);
            return cache.entries.front().transform;
        }
    }
    const auto [source, destination] = open();
    IccTransform built = BuildTransform(source, destination);
    ++cache.builds;
    SharedTransform transform = built ? std::make_shared<const IccTransform>(std::move(built)) : nullptr;
    cache.entries.push_front({sourceKey, destinationKey, transform});
    if (cache.entries.size() > kKeptTransforms)
        cache.entries.pop_back();
    return transform;
}

PictureConversionResult Apply(QImage& picture, const IccTransform& transform)
{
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
                             cmsUInt32Number(source.bytesPerLine()), cmsUInt32Number(converted.bytesPerLine()), 0, 0);
    picture = converted;
    return PictureConversionResult::Converted;
}

} // namespace

PictureConversionResult convertPictureToWorkingSpace(QImage& picture, const QByteArray& embeddedProfile,
                                                     const IccProfile& workingSpace)
{
    if (picture.isNull() || embeddedProfile.isEmpty() || workingSpace.isNull())
        return PictureConversionResult::Unchanged;
    const SharedTransform transform = KeptOrBuilt(embeddedProfile, workingSpace.contentBytes(), [&] {
        return std::pair(IccProfile::openMemory(embeddedProfile), workingSpace);
    });
    if (!transform)
        return PictureConversionResult::Unchanged;
    return Apply(picture, *transform);
}

PictureConversionResult convertPictureToDisplay(QImage& picture, const IccProfile& workingSpace,
                                                const IccProfile& displayProfile)
{
    if (picture.isNull() || workingSpace.isNull() || displayProfile.isNull())
        return PictureConversionResult::Unchanged;
    const SharedTransform transform =
        KeptOrBuilt(workingSpace.contentBytes(), displayProfile.contentBytes(), [&] { return std::pair(workingSpace, displayProfile); });
    if (!transform)
        return PictureConversionResult::Unchanged;
    return Apply(picture, *transform);
}

PictureConversionResult convertPictureToDisplayProfile(QImage& picture, const QByteArray& embeddedProfile,
                                                       const IccProfile& workingSpace,
                                                       const IccProfile& displayProfile)
{
    if (!displayProfile.isUsableAsRGBSpace())
        return PictureConversionResult::Unchanged;
    QImage converted = picture;
    const PictureConversionResult toWorking = convertPictureToWorkingSpace(converted, embeddedProfile, workingSpace);
    if (toWorking != PictureConversionResult::Converted)
        return toWorking;
    const PictureConversionResult toDisplay = convertPictureToDisplay(converted, workingSpace, displayProfile);
    if (toDisplay == PictureConversionResult::ApplyFailed)
        return toDisplay;
    picture = converted;
    return PictureConversionResult::Converted;
}

namespace PictureTransformCache {

int Builds()
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    return cache.builds;
}

void Clear()
{
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.entries.clear();
    cache.builds = 0;
}

} // namespace PictureTransformCache
