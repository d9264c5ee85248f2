#include "colour/PictureConversion.h"

#include "platform/UsableCpus.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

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
    if (!source.IsUsableAsRGBSpace() || !destination.IsUsableAsRGBSpace())
        return {};
    // Without lcms2's one-pixel cache a transform keeps no state between
    // calls, so that several threads may run it at once; the fourth byte of
    // each pixel is copied through, so the converted picture needs no fill.
    return IccTransform::ForRGB32(source, destination, cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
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

// The colours a chain of transforms has converted, kept by their value: the
// first transform's result of each colour, the second's of that, and so on.
// A reduced photo repeats colours all over (a chart's patches and
// background, smooth gradients, neighbours alike): a pixel whose colour is
// kept is not converted again, and one look-up gives every picture of the
// chain its pixel. What comes out is lcms2's own conversion of every pixel,
// only not recomputed. One for each thread that converts.
template <size_t kChain>
class ConvertedColours
{
public:
    using Transforms = std::array<const IccTransform*, kChain>;
    using Rows = std::array<quint32*, kChain>;

    explicit ConvertedColours(const Transforms& transforms)
        : fTransforms(transforms)
    {
    }

    // Converts `count` Format_RGB32 pixels of `from` into to[0] through the
    // first transform, that into to[1] through the second, and so on; to[0]
    // may be `from` itself. The fourth byte is copied through.
    void Convert(const quint32* from, const Rows& to, int count)
    {
        constexpr int kBatch = 256;
        quint32 missed[kBatch];
        std::array<std::array<quint32, kBatch>, kChain> converted;
        int missedAt[kBatch];
        for (int start = 0; start < count; start += kBatch) {
            const int n = std::min(kBatch, count - start);
            int misses = 0;
            for (int i = 0; i < n; ++i) {
                const quint32 pixel = from[start + i];
                const Kept& kept = fKept[Slot(pixel)];
                if (kept.key == Key(pixel)) {
                    for (size_t k = 0; k < kChain; ++k)
                        to[k][start + i] = kept.colour[k] | (pixel & ~kColour);
                } else {
                    missed[misses] = pixel;
                    missedAt[misses] = i;
                    ++misses;
                }
            }
            if (misses == 0)
                continue;
            const quint32* in = missed;
            for (size_t k = 0; k < kChain; ++k) {
                cmsDoTransform(fTransforms[k]->Handle(), in, converted[k].data(), static_cast<cmsUInt32Number>(misses));
                in = converted[k].data();
            }
            for (int m = 0; m < misses; ++m) {
                Kept& kept = fKept[Slot(missed[m])];
                kept.key = Key(missed[m]);
                for (size_t k = 0; k < kChain; ++k) {
                    kept.colour[k] = converted[k][m] & kColour;
                    to[k][start + missedAt[m]] = converted[k][m];
                }
            }
        }
    }

private:
    static constexpr int kSlotBits = 14;
    static constexpr quint32 kColour = 0x00FFFFFFu;
    // The colour with a bit above it, so that an empty slot matches none.
    static quint32 Key(quint32 pixel) { return (pixel & kColour) | 0x01000000u; }
    static size_t Slot(quint32 pixel) { return ((pixel & kColour) * 0x9E3779B1u) >> (32 - kSlotBits); }

    struct Kept
    {
        quint32 key = 0;
        std::array<quint32, kChain> colour {};
    };

    Transforms fTransforms;
    // On the converting thread's stack: nothing to allocate, nothing to fail.
    std::array<Kept, size_t(1) << kSlotBits> fKept {};
};

// Converts every row of `from` into to[0], that into to[1] and so on (see
// ConvertedColours; to[0] may be the same memory as `from`: each pixel is
// read before it is written). Each thread keeps the colours it converts
// and starts with none, so a thread pays for itself only over enough
// pixels: the usual preview (570 x 380) goes to two, which nearly halves its
// time for a few per cent more CPU time, where four would save another
// quarter of it for a quarter more CPU time. Larger pictures are shared
// among up to four threads, all joined before this returns. The rows go in
// small bands to whichever thread is free: a thread may take a while to
// start (a CPU that sleeps is slow to wake), and the threads that run
// meanwhile, this one first, take its share instead of waiting for it.
template <size_t kChain>
void TransformPicture(const typename ConvertedColours<kChain>::Transforms& transforms, const uchar* from,
                      qsizetype fromStride, const std::array<uchar*, kChain>& to,
                      const std::array<qsizetype, kChain>& toStride, int width, int height)
{
    constexpr qint64 kPixelsPerThread = 100'000;
    constexpr int kMostThreads = 4;
    constexpr int kBandsPerThread = 8;
    const qint64 pixels = static_cast<qint64>(width) * height;
    const int threads = static_cast<int>(
        std::clamp<qint64>(std::min<qint64>({pixels / kPixelsPerThread, UsableCpus(), kMostThreads, height}), 1,
                           kMostThreads));
    const int bands = std::min(height, threads * kBandsPerThread);
    std::atomic<int> nextBand = 0;
    auto convertBands = [&] {
        ConvertedColours<kChain> colours(transforms);
        for (int band = nextBand++; band < bands; band = nextBand++) {
            const auto first = static_cast<int>(static_cast<qint64>(height) * band / bands);
            const auto end = static_cast<int>(static_cast<qint64>(height) * (band + 1) / bands);
            for (int y = first; y < end; ++y) {
                typename ConvertedColours<kChain>::Rows rows;
                for (size_t k = 0; k < kChain; ++k)
                    rows[k] = reinterpret_cast<quint32*>(to[k] + y * toStride[k]);
                colours.Convert(reinterpret_cast<const quint32*>(from + y * fromStride), rows, width);
            }
        }
    };
    std::vector<std::thread> workers;
    // Reserved first: a vector that grew while threads run could throw and
    // leave them joinable.
    workers.reserve(static_cast<size_t>(threads - 1));
    try {
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(convertBands);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are take every band.
    }
    convertBands();
    for (std::thread& worker : workers)
        worker.join();
}

// Converts `picture` with `transform` and, given `next` and `following`,
// that result with `next` into `following` in the same pass: each colour is
// looked up once for both.
PictureConversionResult Apply(QImage& picture, const IccTransform& transform, const IccTransform* next = nullptr,
                              QImage* following = nullptr)
{
    if (picture.isNull())
        return PictureConversionResult::ApplyFailed;
    if (picture.format() != QImage::Format_RGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
        if (picture.isNull())
            return PictureConversionResult::ApplyFailed;
    }
    // A picture of its own is converted where it lies. One whose pixels are
    // shared with another picture (the shown picture is made from the
    // sampling one) is converted into new memory, read straight from the
    // shared pixels. A picture made over memory of its maker's may have rows
    // longer than its pixels, so each side steps by its own row length.
    QImage converted = picture.isDetached() ? QImage() : QImage(picture.size(), QImage::Format_RGB32);
    QImage& into = picture.isDetached() ? picture : converted;
    if (into.isNull())
        return PictureConversionResult::ApplyFailed;
    // Asked for first: the picture converted where it lies may only now
    // have memory of its own to write.
    uchar* const out = into.bits();
    const uchar* from = picture.constBits();
    const qsizetype fromStride = picture.bytesPerLine();
    if (next && following) {
        QImage last(picture.size(), QImage::Format_RGB32);
        if (!last.isNull()) {
            TransformPicture<2>({&transform, next}, from, fromStride, {out, last.bits()},
                                {into.bytesPerLine(), last.bytesPerLine()}, picture.width(), picture.height());
            *following = last;
            if (!converted.isNull())
                picture = converted;
            return PictureConversionResult::Converted;
        }
        // Without room for both the first picture is converted alone.
    }
    TransformPicture<1>({&transform}, from, fromStride, {out}, {into.bytesPerLine()}, picture.width(),
                        picture.height());
    if (!converted.isNull())
        picture = converted;
    return PictureConversionResult::Converted;
}

SharedTransform WorkingSpaceTransform(const QByteArray& embeddedProfile, const IccProfile& workingSpace)
{
    if (embeddedProfile.isEmpty() || workingSpace.IsNull())
        return {};
    return KeptOrBuilt(embeddedProfile, workingSpace.ContentBytes(), [&] {
        return std::pair(IccProfile::OpenMemory(embeddedProfile), workingSpace);
    });
}

} // namespace

std::shared_ptr<const IccTransform> DisplayTransform(const IccProfile& workingSpace,
                                                     const IccProfile& displayProfile)
{
    if (workingSpace.IsNull() || displayProfile.IsNull())
        return {};
    return KeptOrBuilt(workingSpace.ContentBytes(), displayProfile.ContentBytes(),
                       [&] { return std::pair(workingSpace, displayProfile); });
}

bool PrepareConversionToWorkingSpace(const QByteArray& embeddedProfile, const IccProfile& workingSpace)
{
    return WorkingSpaceTransform(embeddedProfile, workingSpace) != nullptr;
}

bool PrepareConversionToDisplay(const IccProfile& workingSpace, const IccProfile& displayProfile)
{
    return DisplayTransform(workingSpace, displayProfile) != nullptr;
}

PictureConversionResult ConvertPictureToWorkingSpace(QImage& picture, const QByteArray& embeddedProfile,
                                                     const IccProfile& workingSpace)
{
    if (picture.isNull())
        return PictureConversionResult::Unchanged;
    const SharedTransform transform = WorkingSpaceTransform(embeddedProfile, workingSpace);
    if (!transform)
        return PictureConversionResult::Unchanged;
    return Apply(picture, *transform);
}

PictureConversionResult ConvertPictureToDisplay(QImage& picture, const IccProfile& workingSpace,
                                                const IccProfile& displayProfile)
{
    if (picture.isNull())
        return PictureConversionResult::Unchanged;
    const SharedTransform transform = DisplayTransform(workingSpace, displayProfile);
    if (!transform)
        return PictureConversionResult::Unchanged;
    return Apply(picture, *transform);
}

PictureConversionResult ConvertPictureToWorkingSpaceAndDisplay(QImage& picture, const QByteArray& embeddedProfile,
                                                               const IccProfile& workingSpace,
                                                               const IccProfile& displayProfile, QImage& shown)
{
    shown = QImage();
    if (picture.isNull())
        return PictureConversionResult::Unchanged;
    const SharedTransform transform = WorkingSpaceTransform(embeddedProfile, workingSpace);
    if (!transform)
        return PictureConversionResult::Unchanged;
    const SharedTransform display = DisplayTransform(workingSpace, displayProfile);
    return Apply(picture, *transform, display.get(), &shown);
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
